// What the firearms' shots have in common: the movement state their spread is chosen
// by, the shot counter and last-shot time as the engine's records deliver them, the
// trigger on an empty clip, the attack timers and the fire event.
#pragma once

#include "dlls/weapons.h"

// The player's movement as the spread tables read it: the on-ground and ducking flags and
// the horizontal speed.
struct Movement
{
	bool onGround;
	bool ducking;
	float speed;
};

Movement MovementOf(const CBasePlayer *player);

// The shot counter arrives from the engine's records: a spray's inaccuracy counts at most
// this many shots (every class reaches its maximum long before), so n^3 stays inside
// 64 bits; a negative count counts as none.
constexpr long long kMostShotsCounted = 1000000;
long long CountedShots(int shots);

// The time of the previous shot as the records deliver it: one that is not finite counts
// as no previous shot (0), so the accuracy never becomes NaN.
float LastShotTime(const CBasePlayerWeapon *weapon);

// The trigger on an empty clip: true when the clip is empty and no shot goes; the empty
// sound and a 0.2 s wait when the framework saw the trigger pulled on empty.
bool ClipIsEmpty(CBasePlayerWeapon *weapon);

// The player's reserve counter of the weapon's ammunition (the `ammo_` member) above 0;
// a weapon that tests none (null) always passes.
bool ReserveLeft(const CBasePlayerWeapon *weapon, int CBaseEntity::*reserve);

// The next primary and secondary attack after the cycle time, and the idle time.
void SetShotTimers(CBasePlayerWeapon *weapon, float cycleTime, float idleTime);

// gpGlobals' vectors along the view angles plus the punch.
void AimAlongView(CBasePlayer *player);

// The shot of FireBullets3 from the gun position along the view: its spread offsets.
Vector FireFromGun(CBasePlayer *player, const Vector &source, float spread, float distance, int penetration, Bullet bullet,
	int damage, float rangeModifier, bool pistol);

// A fire event: flags 1, the player's edict, no delay, and the zero vector for the origin
// and the angles (the playback puts the predicted ones in their place) unless given.
void PlayFireEvent(CBasePlayerWeapon *weapon, unsigned short event, float fparam1, float fparam2, int iparam1, int iparam2,
	int bparam1, int bparam2, const float *angles = nullptr);

// A punch angle scaled into an event's integer parameter, truncated towards zero.
int PunchParam(float angle, float scale);

// A trigger pulled with the head under water: the empty sound and a 0.15 s wait, and
// true (no shot).
bool HeadUnderWater(CBasePlayerWeapon *weapon);

// A zoom step: the player's field of view and its entity variable together.
void SetPlayerFOV(CBasePlayer *player, int fov);

// The M4A1's and USP's silencer: the mode bit toggled with the attach or detach
// animation, the player's animation extension, and every timer of the weapon set to the
// time the change takes.
void ToggleSilencer(CBasePlayerWeapon *weapon, int silencedBit, int attachAnim, int detachAnim, const char *extension,
	float time);
