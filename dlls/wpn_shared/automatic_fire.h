// The automatic rifles, submachine guns and machine gun share one procedure: each class
// is a record of its numbers (spread, inaccuracy curve, shot, timers, reload, initial
// values) and calls these with it. The modes that change a shot (the M4A1's silencer,
// the Famas's burst, the AUG's and SG552's zoom) stay in their classes.
#pragma once

#include "dlls/wpn_shared/firearm.h"
#include "dlls/wpn_shared/weapon_shape.h"

// base + perAccuracy x m_flAccuracy, computed in double and passed on as a float.
struct SpreadLine
{
	double base, perAccuracy;
};

// S(n) of the inaccuracy after n shots: n^3 or n^2 over the divisor, as integers
// (truncated) or, for one class, as a real number.
enum class SprayCurve
{
	CubedOverInteger,
	SquaredOverInteger,
	SquaredOverReal
};

// KickBack's seven parameters.
struct KickSet
{
	float upBase, lateralBase, upModifier, lateralModifier, upMax, lateralMax;
	int directionChange;
};

struct RecoilSets
{
	KickSet moving, air, ducking, standing;
};

// Which movement state picks the recoil set first: the rifles test the speed first, the
// machine gun and the submachine guns the ground.
enum class RecoilOrder
{
	SpeedFirst,
	GroundFirst
};

enum class DelayFire
{
	Keep,
	Clear,
	Set
};

// What Spawn, Deploy or a successful reload set of the spray.
struct SprayReset
{
	bool setsAccuracy;
	float accuracy;
	bool resetsShots;
	DelayFire delay;
};

struct AutomaticRules
{
	// Spread: not on ground, on ground above the speed limit, otherwise.
	SpreadLine air, fast, standing;
	float speedLimit;
	float cycleTime;

	// m_flAccuracy after n shots: S(n) + offset, at most the maximum.
	SprayCurve curve;
	double divisor, offset;
	float maximum;

	// The shot: FireBullets3's arguments, the muzzle flash (the effect, and its value:
	// kKeepFlash leaves it unchanged) and whether the flash value is set before the gun
	// position is taken, the event's bparam1 and the scale of the punch in its iparam1 and
	// iparam2, the idle time after a shot.
	int penetration;
	Bullet bullet;
	int damage;
	float rangeModifier;
	bool muzzleFlash;
	int flash;
	bool flashBeforeGunPosition;
	int bparam1;
	float punchScale;
	float idleAfterShot;
	RecoilOrder recoilOrder;
	const RecoilSets *recoil;

	// Reload: the reserve counter tested first (null: none), the animation and time.
	int CBaseEntity::*reserve;
	int reloadAnim;
	float reloadTime;

	SprayReset spawn, deploy, afterReload;
	int idleAnim;
};

constexpr int kKeepFlash = -1;

// The values of one shot where a mode changes them.
struct AutomaticShot
{
	int damage;
	float rangeModifier;
	int bparam1;
	bool muzzleFlash;
	int CBaseEntity::*reserveTaken;  // a reserve counter each shot lowers after firing; null: none
};

// The class's own shot values, with no reserve taken.
AutomaticShot PlainShot(const AutomaticRules &rules);

struct SpreadAndCycle
{
	float spread;
	float cycleTime;
};

// The spread and cycle time by the player's movement; standing (or walking slowly) uses
// the given line and cycle time, which a mode may change.
SpreadAndCycle AutomaticSpread(const CBasePlayerWeapon *weapon, const AutomaticRules &rules, const SpreadLine &standing,
	float standingCycleTime);
SpreadAndCycle AutomaticSpread(const CBasePlayerWeapon *weapon, const AutomaticRules &rules);

// m_flAccuracy after `shots` shots.
float SprayAccuracy(const AutomaticRules &rules, int shots);

// One shot: the counter and the inaccuracy, the clip, the flash, the bullets, the event,
// the timers and the recoil. False when the clip was empty and nothing was fired.
bool AutomaticFire(CBasePlayerWeapon *weapon, const AutomaticRules &rules, const AutomaticShot &shot, float spread,
	float cycleTime, unsigned short event);

void ApplySprayReset(CBasePlayerWeapon *weapon, const SprayReset &reset);

// The reserve test and DefaultReload with the item's clip size; true when the reload
// started (the caller then applies what follows it).
bool AutomaticReloadStarts(CBasePlayerWeapon *weapon, const AutomaticRules &rules, int anim);
// The reload of the classes without a mode: started, then the spray reset.
void AutomaticReload(CBasePlayerWeapon *weapon, const AutomaticRules &rules);

// Class name, Precache, identifier, spawn ammunition, then the spray values.
void AutomaticSpawn(CBasePlayerWeapon *weapon, const WeaponShape &shape, const AutomaticRules &rules);

// The spread and cycle time of a scoped weapon: zoomed (the entity's field of view not
// 90), a shot standing waits 0.135 s.
SpreadAndCycle ScopedSpread(const CBasePlayerWeapon *weapon, const AutomaticRules &rules);
// The AUG's and SG552's scope: the player's field of view 90 becomes 55, anything else
// 90; the next secondary attack in 0.3 s.
void ToggleScope(CBasePlayerWeapon *weapon);
// The reload of a scoped weapon: started, then the scope off (when the player's field of
// view is not 90) before the spray reset.
void ScopedReload(CBasePlayerWeapon *weapon, const AutomaticRules &rules);
