// The predicted weapons' base: the item and the weapon with the shared weapon logic, the
// frame that decides what the held weapon does (ItemPostFrame), deploying, reloading,
// the shield, view-model animations and the remaining shots of 3-round bursts.
#pragma once

#include "dlls/player.h"

// iItemSlot values.
#define PRIMARY_WEAPON_SLOT 1
#define PISTOL_SLOT 2
#define KNIFE_SLOT 3
#define GRENADE_SLOT 4
#define C4_SLOT 5

class CBasePlayerItem : public CBaseAnimating
{
public:
	// The item information of every weapon identifier, filled when the weapons are prepared.
	static ItemInfo ItemInfoArray[MAX_WEAPONS];

	CBasePlayer *m_pPlayer = nullptr;
	CBasePlayerItem *m_pNext = nullptr;
	int m_iId = WEAPON_NONE;

	void SetObjectCollisionBox() override {}
	CBaseEntity *Respawn() override { return this; }

	virtual int AddToPlayer(CBasePlayer *pPlayer) { return 0; }
	virtual int AddDuplicate(CBasePlayerItem *pItem) { return 0; }
	virtual int GetItemInfo(ItemInfo *p) { return 0; }
	virtual BOOL CanDeploy() { return 1; }
	virtual BOOL CanDrop() { return 1; }
	virtual BOOL Deploy() { return 1; }
	virtual BOOL IsWeapon() { return 0; }
	virtual BOOL CanHolster() { return 1; }
	virtual void Holster(int skiplocal = 0) {}
	virtual void UpdateItemInfo() {}
	virtual void ItemPreFrame() {}
	virtual void ItemPostFrame() {}
	virtual void Drop() {}
	virtual void Kill() {}
	virtual void AttachToPlayer(CBasePlayer *pPlayer) {}
	virtual int PrimaryAmmoIndex() { return -1; }
	virtual int SecondaryAmmoIndex() { return -1; }
	virtual int UpdateClientData(CBasePlayer *pPlayer) { return 0; }
	virtual CBasePlayerItem *GetWeaponPtr() { return nullptr; }
	virtual float GetMaxSpeed() { return 260.0f; }
	virtual int iItemSlot() { return 0; }

	// Does nothing on the client; the explosive charge installs it as its think.
	void FallThink() {}
};

class CBasePlayerWeapon : public CBasePlayerItem
{
public:
	int m_iPlayEmptySound = 0;
	int m_fFireOnEmpty = 0;  // the trigger was pulled on an empty weapon
	float m_flNextPrimaryAttack = 0.0f;
	float m_flNextSecondaryAttack = 0.0f;
	float m_flTimeWeaponIdle = 0.0f;
	// Indices into the player's m_rgAmmo, always 0 to 31: only the weapon step sets the
	// primary one, from a checked value.
	int m_iPrimaryAmmoType = 0;
	int m_iSecondaryAmmoType = 0;
	int m_iClip = 0;
	int m_iClientClip = 0;
	int m_iClientWeaponState = 0;
	int m_fInReload = 0;
	int m_fInSpecialReload = 0;
	int m_iDefaultAmmo = 0;
	int m_iShellId = 0;
	int m_fMaxSpeed = 0;
	bool m_bDelayFire = false;  // a shot was fired and the trigger not yet released
	int m_iDirection = 0;
	bool m_bSecondarySilencerOn = false;
	float m_flAccuracy = 0.0f;
	float m_flLastFire = 0.0f;
	int m_iShotsFired = 0;
	Vector m_vVecAiming;
	string_t model_name = 0;
	float m_flGlock18Shoot = 0.0f;  // time of the next burst shot, 0 while no burst runs
	int m_iGlock18ShotsFired = 0;
	float m_flFamasShoot = 0.0f;
	int m_iFamasShotsFired = 0;
	float m_fBurstSpread = 0.0f;
	int m_iWeaponState = 0;
	float m_flNextReload = 0.0f;
	float m_flDecreaseShotsFired = 0.0f;
	unsigned short m_usFireGlock18 = 0;
	unsigned short m_usFireFamas = 0;

	int AddToPlayer(CBasePlayer *pPlayer) override { return 0; }
	int AddDuplicate(CBasePlayerItem *pItem) override { return 0; }
	int Save(CSave &save) override { return 1; }
	int Restore(CRestore &restore) override { return 1; }
	BOOL CanDeploy() override { return 1; }
	BOOL IsWeapon() override { return 1; }
	void Holster(int skiplocal = 0) override;
	void UpdateItemInfo() override {}
	void ItemPostFrame() override;
	int PrimaryAmmoIndex() override { return -1; }
	int SecondaryAmmoIndex() override { return -1; }
	int UpdateClientData(CBasePlayer *pPlayer) override { return 0; }
	CBasePlayerItem *GetWeaponPtr() override { return this; }

	virtual int ExtractAmmo(CBasePlayerWeapon *pWeapon) { return 0; }
	virtual int ExtractClipAmmo(CBasePlayerWeapon *pWeapon) { return 0; }
	virtual int AddWeapon()
	{
		ExtractAmmo(this);
		return 1;
	}
	virtual BOOL PlayEmptySound() { return 0; }
	virtual void ResetEmptySound() { m_iPlayEmptySound = 1; }
	virtual void SendWeaponAnim(int iAnim, int skiplocal = 0);
	virtual BOOL IsUseable() { return 1; }
	virtual void PrimaryAttack() {}
	virtual void SecondaryAttack() {}
	virtual void Reload() {}
	virtual void WeaponIdle() {}
	virtual void RetireWeapon() {}
	virtual BOOL ShouldWeaponIdle() { return 0; }
	virtual BOOL UseDecrement() { return 0; }

	// The player's reserve of the weapon's primary ammunition type.
	int &PrimaryReserve() { return m_pPlayer->m_rgAmmo[m_iPrimaryAmmoType]; }

	BOOL DefaultDeploy(const char *szViewModel, const char *szWeaponModel, int iAnim, const char *szAnimExt, int skiplocal = 0);
	int DefaultReload(int iClipSize, int iAnim, float fDelay, int body = 0);
	// The client's time base is 0: a delay is the time itself.
	float GetNextAttackDelay(float delay) { return delay; }
	// View kick comes from the server's punch angle in the client data: nothing here.
	void KickBack(float up_base, float lateral_base, float up_modifier, float lateral_modifier, float up_max,
		float lateral_max, int direction_change)
	{
	}
	bool HasSecondaryAttack();
	bool ShieldSecondaryFire(int iUpAnim, int iDownAnim);
	void SetPlayerShieldAnim();
	void ResetPlayerShieldAnim();
	// One remaining shot of a 3-round burst; the counter and time are the weapon's own.
	void FireRemaining(int &shotsFired, float &shootTime, BOOL isGlock18);

	// Raises a lowered shield or lowers a raised one: the shield bit, the up or down
	// animation, the player's animation extension ("shielded" raised, `lowered`
	// otherwise), the speed (180 raised, 250) and the player's shield flag.
	void ToggleShield(int iUpAnim, int iDownAnim, const char *lowered);
	// With a shield: the extension "shield" while raised, `lowered` while not.
	void SetShieldAnimExtension(const char *lowered);
	// With the shield raised: the extension `lowered`.
	void ResetShieldAnimExtension(const char *lowered);
};
