// The sniper rifles: a telescopic sight stepped through two zoom levels, a spread chosen
// by movement, and two shots. The bolt-action rifles leave the zoom with every shot and
// have the framework restore it; the self-loading rifles stay zoomed, track accuracy by
// the time between shots and kick the view with the shared random numbers.
#pragma once

#include "dlls/wpn_shared/firearm.h"
#include "dlls/wpn_shared/weapon_shape.h"

// The spread of the first state that applies: not on ground, on ground faster than the
// fast limit, faster than the slow limit (a negative limit: no such tier), ducking,
// standing. With timesInaccuracy the not-on-ground, ducking and standing values are
// times 1 - m_flAccuracy (the fast one is not).
struct SniperSpread
{
	double air;
	float fastAbove;
	double fast;
	float slowAbove;
	double slow, ducking, standing;
	bool timesInaccuracy;
	float cycleTime;
};

float SniperSpreadOf(const CBasePlayerWeapon *weapon, const SniperSpread &spread);

// The zoom steps: 90 to 40, 40 to the deep level; then the deep level back to 90 and any
// other field of view either to 90 too or left as it is.
struct ZoomSteps
{
	int deep;
	bool othersStay;
};

// The secondary attack: one zoom step, the player's speed reset, 0.3 s to the next.
void StepZoom(CBasePlayerWeapon *weapon, const ZoomSteps &zoom);

// The reserve test (null: none) and DefaultReload with the item's clip size; true when
// the reload started.
bool SniperReloadStarts(CBasePlayerWeapon *weapon, int CBaseEntity::*reserve, int anim, float time);
// After a reload, a zoomed rifle goes to its deep level and one step on, back to 90.
void LeaveZoomAfterReload(CBasePlayerWeapon *weapon, const ZoomSteps &zoom);

struct BoltActionRules
{
	double unscopedPenalty;  // added to the spread of a shot without the zoom
	bool muzzleFlash;
	float brassDelay;  // seconds to the shell's ejection
	Bullet bullet;
	int damage;
	float rangeModifier;
	float eventSpreadScale;      // the event carries the spread offsets times this
	bool eventWithPlayerAngles;  // the event is given the player's angles (the playback replaces them)
	float idleAfterShot;
	float deployTime;  // the player's weapon timer and the next primary attack after a deploy
};

void BoltActionFire(CBasePlayerWeapon *weapon, const BoltActionRules &rules, float spread, float cycleTime,
	unsigned short event);
// DefaultDeploy, then the weapon timer, 1 s to the next secondary attack and the next
// primary with the weapon timer.
BOOL BoltActionDeploy(CBasePlayerWeapon *weapon, const WeaponShape &shape, int drawAnim, const BoltActionRules &rules);

struct SelfLoadingRules
{
	// Accuracy from the seconds t since the previous shot: t x perSecond + base, at most
	// 0.98. A first shot (no previous one) takes 0.98 when firstShotAccurate, else keeps it.
	bool firstShotAccurate;
	double perSecond, base;
	bool spreadTimesInaccuracy;  // the bullets' spread is times 1 - the new accuracy
	int penetration;
	Bullet bullet;
	int damage;
	int bparam1;
	float kickHigh;  // the top of the shared random pitch kick, from 0.75
};

void SelfLoadingFire(CBasePlayerWeapon *weapon, const SelfLoadingRules &rules, float spread, float cycleTime,
	unsigned short event);

// The sniper rifles' idle: with the idle time out and a loaded clip, 60 s and the idle
// animation.
void SniperIdle(CBasePlayerWeapon *weapon, int idleAnim);
