// The server-style entity classes the predicted weapons stand on:
//   CBaseEntity -> CBaseDelay -> CBaseAnimating -> CBasePlayerItem -> CBasePlayerWeapon
//   CBaseAnimating -> CBaseToggle -> CBaseMonster -> CBasePlayer
// Each object owns an entvars_t record (pev) handed out by the prediction's set-up. The
// virtual operations stand in the server's slot order with the client's default bodies;
// the client calls only a few of them. No class in the chain has a virtual destructor:
// every object is static and lives as long as the library.
#pragma once

#include "dlls/server_engine.h"
#include "dlls/vector.h"
#include "dlls/wpn_shared/weapon_types.h"

typedef int BOOL;

class CBaseEntity;
class CBaseMonster;
class CBasePlayer;
class CBasePlayerItem;
class CBasePlayerWeapon;
class CSquadMonster;
class CSave;
class CRestore;
class CWeaponBox;

enum USE_TYPE
{
	USE_OFF = 0,
	USE_ON = 1,
	USE_SET = 2,
	USE_TOGGLE = 3
};

// An animation event of a model.
struct MonsterEvent_t
{
	int event;
	char *options;
};

// entvars_t.effects: a muzzle flash; the entity is not drawn.
#define EF_MUZZLEFLASH 2
#define EF_NODRAW 128
// entvars_t.flags: the entity stands on the ground; it is ducking.
#define FL_ONGROUND 512
#define FL_DUCKING 16384
// entvars_t.solid and movetype of brush entities.
#define SOLID_BSP 4
#define MOVETYPE_PUSHSTEP 13
// ObjectCaps: the entity keeps across level transitions.
#define FCAP_ACROSS_TRANSITION 2

// A safe reference to an entity: its edict and the edict's serial number, which changes
// when the slot is reused.
class EHANDLE
{
public:
	edict_t *Get() const;
	edict_t *Set(edict_t *edict);
	EHANDLE &operator=(CBaseEntity *entity);
	operator CBaseEntity *() const;
	operator int() const { return Get() != nullptr; }

private:
	edict_t *m_pent = nullptr;
	int m_serialnumber = 0;
};

class CBaseEntity
{
public:
	entvars_t *pev = nullptr;
	CBaseEntity *m_pGoalEnt = nullptr;
	CBaseEntity *m_pLink = nullptr;

	void (CBaseEntity::*m_pfnThink)() = nullptr;
	void (CBaseEntity::*m_pfnTouch)(CBaseEntity *pOther) = nullptr;
	void (CBaseEntity::*m_pfnUse)(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value) = nullptr;
	void (CBaseEntity::*m_pfnBlocked)(CBaseEntity *pOther) = nullptr;

	int current_ammo = 0;
	float currentammo = 0.0f;

	// The player's counter per ammunition kind; the maxammo_ twins stay 0 on the client.
	int maxammo_buckshot = 0, ammo_buckshot = 0;
	int maxammo_9mm = 0, ammo_9mm = 0;
	int maxammo_556nato = 0, ammo_556nato = 0;
	int maxammo_556natobox = 0, ammo_556natobox = 0;
	int maxammo_762nato = 0, ammo_762nato = 0;
	int maxammo_45acp = 0, ammo_45acp = 0;
	int maxammo_50ae = 0, ammo_50ae = 0;
	int maxammo_338mag = 0, ammo_338mag = 0;
	int maxammo_57mm = 0, ammo_57mm = 0;
	int maxammo_357sig = 0, ammo_357sig = 0;

	float m_flStartThrow = 0.0f;    // grenades: the time the pin was pulled, 0 for none
	float m_flReleaseThrow = 0.0f;  // grenades: the time the button was seen released
	int m_iSwing = 0;               // knife: slashes since the deploy
	bool has_disconnected = false;

	virtual void Spawn() {}
	virtual void Precache() {}
	virtual void Restart() {}
	virtual void KeyValue(KeyValueData *pkvd) { pkvd->fHandled = 0; }
	virtual int Save(CSave &save) { return 1; }
	virtual int Restore(CRestore &restore) { return 1; }
	virtual int ObjectCaps() { return FCAP_ACROSS_TRANSITION; }
	virtual void Activate() {}
	virtual void SetObjectCollisionBox() {}
	virtual int Classify() { return 0; }
	virtual void DeathNotice(entvars_t *pevChild) {}
	virtual void TraceAttack(entvars_t *pevAttacker, float flDamage, Vector vecDir, TraceResult *ptr, int bitsDamageType) {}
	virtual int TakeDamage(entvars_t *pevInflictor, entvars_t *pevAttacker, float flDamage, int bitsDamageType) { return 1; }
	virtual int TakeHealth(float flHealth, int bitsDamageType) { return 1; }
	virtual void Killed(entvars_t *pevAttacker, int iGib);
	virtual int BloodColor() { return -1; }
	virtual void TraceBleed(float flDamage, Vector vecDir, TraceResult *ptr, int bitsDamageType) {}
	virtual BOOL IsTriggered(CBaseEntity *pActivator) { return 1; }
	virtual CBaseMonster *MyMonsterPointer() { return nullptr; }
	virtual CSquadMonster *MySquadMonsterPointer() { return nullptr; }
	virtual int GetToggleState() { return 0; }
	virtual void AddPoints(int score, BOOL bAllowNegativeScore) {}
	virtual void AddPointsToTeam(int score, BOOL bAllowNegativeScore) {}
	virtual BOOL AddPlayerItem(CBasePlayerItem *pItem) { return 0; }
	virtual BOOL RemovePlayerItem(CBasePlayerItem *pItem) { return 0; }
	virtual int GiveAmmo(int iAmount, const char *szName, int iMax) { return -1; }
	virtual float GetDelay() { return 0.0f; }
	virtual int IsMoving() { return Vector(pev->velocity) != g_vecZero; }
	virtual void OverrideReset() {}
	virtual int DamageDecal(int bitsDamageType) { return -1; }
	virtual void SetToggleState(int state) {}
	virtual void StartSneaking() {}
	virtual void StopSneaking() {}
	virtual BOOL OnControls(entvars_t *onpev) { return 0; }
	virtual BOOL IsSneaking() { return 0; }
	virtual BOOL IsAlive() { return pev->deadflag == 0 && pev->health > 0; }
	virtual BOOL IsBSPModel() { return pev->solid == SOLID_BSP || pev->movetype == MOVETYPE_PUSHSTEP; }
	virtual BOOL ReflectGauss() { return IsBSPModel() && pev->takedamage == 0; }
	virtual BOOL HasTarget(string_t targetname);
	virtual BOOL IsInWorld() { return 1; }
	virtual BOOL IsPlayer() { return 0; }
	virtual BOOL IsNetClient() { return 0; }
	virtual const char *TeamID() { return ""; }
	virtual CBaseEntity *GetNextTarget() { return nullptr; }
	virtual void Think();
	virtual void Touch(CBaseEntity *pOther);
	virtual void Use(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value);
	virtual void Blocked(CBaseEntity *pOther);
	virtual CBaseEntity *Respawn() { return nullptr; }
	virtual void UpdateOwner() {}
	virtual BOOL FBecomeProne() { return 0; }
	virtual Vector Center() { return (Vector(pev->absmax) + Vector(pev->absmin)) * 0.5f; }
	virtual Vector EyePosition() { return Vector(pev->origin) + Vector(pev->view_ofs); }
	virtual Vector EarPosition() { return Vector(pev->origin) + Vector(pev->view_ofs); }
	virtual Vector BodyTarget(const Vector &posSrc) { return Center(); }
	virtual int Illumination();
	virtual BOOL FVisible(CBaseEntity *pEntity) { return 0; }
	virtual BOOL FVisible(const Vector &vecOrigin) { return 0; }

	// The spread offsets of one shot (x, y, 0) from the shared random numbers; the
	// bullets themselves are traced by the fire event.
	Vector FireBullets3(Vector vecSrc, Vector vecDirShooting, float vecSpread, float flDistance, int iPenetration,
		int iBulletType, int iDamage, float flRangeModifier, entvars_t *pevAttacker, bool bPistol, int shared_rand);

	edict_t *edict() { return pev != nullptr ? pev->pContainingEntity : nullptr; }
	// The object that owns an edict, or none.
	static CBaseEntity *Instance(edict_t *pent);
};

class CBaseDelay : public CBaseEntity
{
public:
	float m_flDelay = 0.0f;
	string_t m_iszKillTarget = 0;

	void KeyValue(KeyValueData *pkvd) override {}
};

class CBaseAnimating : public CBaseDelay
{
public:
	float m_flFrameRate = 0.0f;
	float m_flGroundSpeed = 0.0f;
	float m_flLastEventCheck = 0.0f;
	BOOL m_fSequenceFinished = 0;
	BOOL m_fSequenceLoops = 0;

	void KeyValue(KeyValueData *pkvd) override {}
	virtual void HandleAnimEvent(MonsterEvent_t *pEvent) {}
};

class CBaseToggle : public CBaseAnimating
{
public:
	int m_toggle_state = 0;
	float m_flWait = 0.0f;

	int GetToggleState() override { return m_toggle_state; }
	float GetDelay() override { return m_flWait; }
};

class CBaseMonster : public CBaseToggle
{
public:
	float m_flNextAttack = 0.0f;  // the player's weapon timer: seconds until any weapon may be used
	int m_bloodColor = 0;

	void KeyValue(KeyValueData *pkvd) override {}
	int BloodColor() override { return m_bloodColor; }
	virtual float ChangeYaw(int speed) { return 0.0f; }
	virtual BOOL HasHumanGibs() { return 0; }
	virtual BOOL HasAlienGibs() { return 0; }
	virtual void FadeMonster() {}
	virtual void GibMonster() {}
	virtual int GetDeathActivity() { return 66; }
	virtual void BecomeDead() {}
	virtual BOOL ShouldFadeOnDeath() { return 0; }
	virtual int IRelationship(CBaseEntity *pTarget) { return 0; }
	virtual void PainSound() {}
	virtual void ResetMaxSpeed() {}
	virtual void ReportAIState() {}
	virtual void MonsterInitDead() {}
	virtual void Look(int iDistance) {}
	virtual CBaseEntity *BestVisibleEnemy() { return nullptr; }
	virtual BOOL FInViewCone(CBaseEntity *pEntity) { return 0; }
	virtual BOOL FInViewCone(const Vector *pOrigin) { return 0; }
};

// The predicted player for any entity index (the client predicts only its own player).
CBasePlayer *UTIL_PlayerByIndex(int playerIndex);
// gpGlobals->v_forward, v_right and v_up of the angles, by the engine's angle vectors.
void UTIL_MakeVectors(const Vector &vecAngles);
// The result is cleared and reports no hit (fraction 1); where the engine table serves a
// line trace (the game server), the engine then traces. The client's table has none, so
// nothing is ever hit there.
void UTIL_TraceLine(const Vector &vecStart, const Vector &vecEnd, int igmon, edict_t *pentIgnore, TraceResult *ptr);
// The material letter of a traced surface: the client never traces one, so 0.
char UTIL_TextureHit(TraceResult *ptr, Vector vecSrc, Vector vecEnd);
