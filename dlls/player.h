// The predicted local player: the one CBasePlayer the weapon step loads from the engine's
// records before every command and reads back after it.
#pragma once

#include "dlls/cbase.h"

#define MAX_AMMO_SLOTS 32

// The player's signal record: signals raised this frame and the state they left.
class CUnifiedSignals
{
public:
	int m_flSignal = 0;
	int m_flState = 0;
};

// m_signals state bit: the player may plant the explosive charge here.
#define SIGNAL_PLANTING 2

class CBasePlayer : public CBaseMonster
{
public:
	int random_seed = 0;  // the shared random seed of the command being run
	int m_iLastZoom = 0;
	bool m_bResumeZoom = false;
	bool m_bCanShoot = false;
	int m_afButtonLast = 0;
	int m_afButtonPressed = 0;
	int m_afButtonReleased = 0;
	float m_tSneaking = 0.0f;
	int m_iFOV = 0;
	int m_iWeaponVolume = 0;      // how far the last shot was heard
	int m_iWeaponFlash = 0;       // how bright its muzzle flash was
	float m_flEjectBrass = 0.0f;  // when a bolt-action shot's shell is thrown
	CBasePlayerItem *m_pActiveItem = nullptr;
	CBasePlayerItem *m_pLastItem = nullptr;
	int m_rgAmmo[MAX_AMMO_SLOTS] = {};
	char m_szAnimExtention[32] = {};
	bool m_bShieldDrawn = false;
	bool m_bHasC4 = false;
	CUnifiedSignals m_signals;

	void Spawn() override;
	void Precache() override {}
	void Restart() override {}
	int Save(CSave &save) override { return 1; }
	int Restore(CRestore &restore) override { return 1; }
	int ObjectCaps() override { return 0; }
	int Classify() override { return 0; }
	void TraceAttack(entvars_t *pevAttacker, float flDamage, Vector vecDir, TraceResult *ptr, int bitsDamageType) override {}
	int TakeDamage(entvars_t *pevInflictor, entvars_t *pevAttacker, float flDamage, int bitsDamageType) override { return 0; }
	int TakeHealth(float flHealth, int bitsDamageType) override { return 0; }
	void Killed(entvars_t *pevAttacker, int iGib) override;
	void AddPoints(int score, BOOL bAllowNegativeScore) override {}
	void AddPointsToTeam(int score, BOOL bAllowNegativeScore) override {}
	BOOL AddPlayerItem(CBasePlayerItem *pItem) override { return 0; }
	BOOL RemovePlayerItem(CBasePlayerItem *pItem) override { return 0; }
	int GiveAmmo(int iAmount, const char *szName, int iMax) override { return 0; }
	void StartSneaking() override { m_tSneaking = gpGlobals->time - 1; }
	void StopSneaking() override { m_tSneaking = gpGlobals->time + 30; }
	BOOL IsSneaking() override { return m_tSneaking <= gpGlobals->time; }
	BOOL IsAlive() override { return CBaseEntity::IsAlive(); }
	BOOL IsPlayer() override { return 1; }
	BOOL IsNetClient() override { return 1; }
	const char *TeamID() override { return nullptr; }
	BOOL FBecomeProne() override { return 1; }
	Vector BodyTarget(const Vector &posSrc) override;
	int Illumination() override { return 0; }
	BOOL ShouldFadeOnDeath() override { return 0; }
	void ResetMaxSpeed() override {}

	virtual void Jump() {}
	virtual void Duck() {}
	virtual void PreThink() {}
	virtual void PostThink() {}
	virtual Vector GetGunPosition();
	virtual BOOL IsBot() { return 0; }
	virtual void UpdateClientData() {}
	virtual void ImpulseCommands() {}
	virtual void RoundRespawn() {}
	virtual Vector GetAutoaimVector(float flDelta) { return g_vecZero; }
	virtual void Blind(float flUntilTime, float flHoldTime, float flFadeTime, int iAlpha) {}
	virtual void OnTouchingWeapon(CWeaponBox *pWeapon) {}

	// The shield comes with the held weapon: the prediction's g_bHoldingShield.
	bool HasShield();
	// The animation extension, cut to its 31 characters.
	void SetAnimExtension(const char *extension);
	void SelectLastItem();
	// The radio call plays its sound by name at the pitch; the text and the icon are the
	// server's business.
	void Radio(const char *msg_id, const char *msg_verbose, int pitch, bool showIcon);
};
