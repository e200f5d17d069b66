// The pistols share one shot: one per trigger pull, an accuracy that recovers with the
// time since the previous shot, and a kick of the view. Each class is a record of its
// numbers and of the few steps its shot leaves out or moves; the GLOCK18's burst, the
// USP's silencer and the dual pistols' alternating guns stay in their classes.
#pragma once

#include "dlls/wpn_shared/firearm.h"

// Spread factors by movement (times 1 - m_flAccuracy) and the cycle time.
struct PistolSpread
{
	double air, moving, ducking, standing;
	float cycleTime;
};

struct PistolRules
{
	// Recovery: m_flAccuracy -= (k1 - seconds since the previous shot) x k2, then held
	// within [minimum, maximum].
	double k1, k2;
	float minimum, maximum;
	float cycleReduction;
	int volume, flash;
	// FireBullets3's arguments.
	float distance;
	int penetration;
	Bullet bullet;
	int damage;
	float rangeModifier;
	bool pistolFlag;
	float idleAfterShot;

	bool timersBeforeShot;    // the next attack times are set before the clip is lowered
	bool setsShieldAnim;      // the player's shield animation is set before the shot
	bool kicksView;           // the punch's pitch drops by 2
	bool resetsShieldAnim;    // and reset after it
	bool eventCarriesPunchY;  // the event's iparam2 is the punch's yaw x 100 (else 0)

	// Reload: the reserve counter tested, the time; the accuracy of Spawn, Deploy and a
	// successful reload.
	int CBaseEntity::*reserve;
	float reloadTime;
	float accuracy;
};

// The values of one shot where a mode changes them.
struct PistolShot
{
	int damage;
	float cycleReduction;
	bool muzzleFlash;
	int bparam2;
};

PistolShot PlainPistolShot(const PistolRules &rules);

// The spread of the first movement state that applies: not on ground, moving, ducking,
// standing.
float PistolSpreadOf(const CBasePlayerWeapon *weapon, const PistolSpread &spread);

// Up to the clip: one shot per pull (when semi-automatic), the accuracy's recovery, the
// last-shot time, the empty clip. False when no shot goes.
bool PistolTrigger(CBasePlayerWeapon *weapon, const PistolRules &rules, bool semiAutomatic);

// The shot once the trigger let it go: clip, flash, bullets, event, timers and kick.
void PistolShoot(CBasePlayerWeapon *weapon, const PistolRules &rules, const PistolShot &shot, float spread, float cycleTime,
	unsigned short event);

// The semi-automatic shot without a mode.
void PistolFire(CBasePlayerWeapon *weapon, const PistolRules &rules, float spread, float cycleTime, unsigned short event);

// The reserve test, DefaultReload with the item's clip size, and the accuracy after it.
void PistolReload(CBasePlayerWeapon *weapon, const PistolRules &rules, int anim);

// The idle with a shield: 20 s more and, with the shield raised, its idle animation.
// False without a shield.
bool ShieldIdle(CBasePlayerWeapon *weapon, int raisedAnim);
