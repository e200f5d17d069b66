// The steps the three grenades share; each class calls them from its own operations.
#pragma once

#include "dlls/wpn_shared/weapon_shape.h"

// Spawn: class name, identifier, the entity's damage 4, the shield lowered, one in
// reserve, no throw prepared.
void GrenadeSpawn(CBasePlayerWeapon *grenade, const WeaponShape &shape);
// Deploy: no throw pending, the shield lowered, then the shield or plain models.
BOOL GrenadeDeploy(CBasePlayerWeapon *grenade, const WeaponShape &shape, int drawAnim);
// Holster: the player's weapon timer 0.5, the grenade's bit gone from the player's
// weapons when none is left, both throw times reset.
void GrenadeHolster(CBasePlayerWeapon *grenade);
// Pulls the pin, unless the shield is raised, a pin is already pulled or none is left.
void GrenadePullPin(CBasePlayerWeapon *grenade, int pinAnim);
// The first steps of the idle: marks the release, waits out the idle time, and throws
// when a pin is pulled. True when the idle ends there.
bool GrenadeReleaseAndThrow(CBasePlayerWeapon *grenade, int throwAnim);
// After a throw: the draw animation when grenades are left, else the weapon retires.
void GrenadeRedraw(CBasePlayerWeapon *grenade, int drawAnim);
// With a shield: 20 seconds, and the raised idle animation while it is up. False
// without a shield.
bool GrenadeShieldIdle(CBasePlayerWeapon *grenade);
// The flashbang's and smoke grenade's idle with grenades left: a random draw first, then
// the shield's idle, or 10 to 15 seconds (three times in four) or 2.5 and the idle
// animation.
void GrenadeIdleAfterADraw(CBasePlayerWeapon *grenade, int idleAnim);
// Raises or lowers the shield, unless no shield is held or a pin is pulled.
bool GrenadeShieldSecondaryFire(CBasePlayerWeapon *grenade, int iUpAnim, int iDownAnim);
