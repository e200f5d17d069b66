#include "dlls/wpn_shared/automatic_fire.h"
#include "dlls/wpn_shared/recoil_sets.h"
#include "dlls/wpn_shared/rifles.h"

namespace {

const WeaponShape kShape = {WEAPON_FAMAS, "weapon_famas", 0, 18, "556Nato", MAX_AMMO_556NATO, 25, 25, 75, 0, "models/v_famas.mdl",
	"models/p_famas.mdl", "carbine", nullptr, nullptr, nullptr};

const AutomaticRules kRules = {
	{0.03, 0.3}, {0.03, 0.07}, {0.0, 0.02},  // spread: not on ground, above the speed limit, standing
	140.0f, 0.0825f,
	SprayCurve::CubedOverInteger, 215, 0.3, 1.0f,  // inaccuracy
	2, BULLET_PLAYER_556MM, 30, 0.96f,             // the bullets
	true, 512, true, 0, 10000000.0f, 1.1f,         // flash effect and value (before the gun position); event; idle
	RecoilOrder::SpeedFirst, &kAUGFamasRecoil,
	&CBaseEntity::ammo_556nato, FAMAS_RELOAD, 3.3f,  // reload
	{false, 0.0f, false, DelayFire::Keep},           // Spawn
	{true, 0.2f, true, DelayFire::Keep},             // Deploy
	{true, 0.0f, true, DelayFire::Clear},            // after a reload
	FAMAS_IDLE1};

}  // namespace

void CFamas::Spawn()
{
	AutomaticSpawn(this, kShape, kRules);
	m_iFamasShotsFired = 0;
	m_flFamasShoot = 0;
}

void CFamas::Precache()
{
	m_iShell = 0;
	m_usFireFamas = g_engfuncs.pfnPrecacheEvent(1, "events/famas.sc");
}

int CFamas::GetItemInfo(ItemInfo *p) { return ItemInfoOfShape(this, kShape, p); }

BOOL CFamas::Deploy()
{
	ApplySprayReset(this, kRules.deploy);
	m_iFamasShotsFired = 0;
	m_flFamasShoot = 0;
	iShellOn = 1;
	return DeployShape(this, kShape, FAMAS_DRAW);
}

void CFamas::PrimaryAttack()
{
	if (HeadUnderWater(this))
		return;
	const SpreadAndCycle shot = AutomaticSpread(this, kRules);
	FamasFire(shot.spread, shot.cycleTime, 0, (m_iWeaponState & WPNSTATE_FAMAS_BURST_MODE) != 0);
}

void CFamas::FamasFire(float flSpread, float flCycleTime, BOOL fUseAutoAim, BOOL bFireBurst)
{
	AutomaticShot shot = PlainShot(kRules);
	if (bFireBurst)
	{
		m_iFamasShotsFired = 0;
		flCycleTime = 0.55f;
		shot.damage = 34;
	}
	else
	{
		flSpread += 0.01;
	}
	if (!AutomaticFire(this, kRules, shot, flSpread, flCycleTime, m_usFireFamas) || !bFireBurst)
		return;
	// The framework fires the burst's other two shots.
	m_iFamasShotsFired++;
	m_fBurstSpread = flSpread;
	m_flFamasShoot = gpGlobals->time + 0.05f;
}

void CFamas::SecondaryAttack()
{
	m_iWeaponState ^= WPNSTATE_FAMAS_BURST_MODE;
	m_flNextSecondaryAttack = 0.3f;
}

void CFamas::Reload()
{
	if (!AutomaticReloadStarts(this, kRules, kRules.reloadAnim))
		return;
	// Reloading away from the normal field of view also switches the burst mode.
	if (m_pPlayer->m_iFOV != 90)
		SecondaryAttack();
	ApplySprayReset(this, kRules.afterReload);
}

void CFamas::WeaponIdle() { FirearmIdle(this, kRules.idleAnim); }
