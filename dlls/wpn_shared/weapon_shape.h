// What every weapon class has in common: its row of the item table and its resources
// (class name, models, animation extension), and the spawning, item information,
// deploying and firearm idling built from them.
#pragma once

#include "dlls/weapons.h"

struct WeaponShape
{
	WeaponIdType id;
	const char *className;  // null: Spawn sets none, and the item's name is ""
	int slot, position;     // HUD column and row
	const char *ammo1;      // null: no ammunition
	int maxAmmo1;
	int maxClip;  // -1: no clip
	int defaultAmmo;
	int weight;
	int flags;
	const char *viewModel, *weaponModel, *animExt;
	// The shield form of Deploy; null for weapons that are never carried with a shield.
	const char *shieldViewModel, *shieldWeaponModel, *shieldAnimExt;
};

// Class name, Precache(), identifier and spawn ammunition.
void SpawnShape(CBasePlayerWeapon *weapon, const WeaponShape &shape);
// The item information of the row, named by the entity's class name; stores the
// identifier into the weapon; 1.
int ItemInfoOfShape(CBasePlayerWeapon *weapon, const WeaponShape &shape, ItemInfo *p);
// The plain form of Deploy: the row's models and extension with the draw animation.
BOOL DeployShape(CBasePlayerWeapon *weapon, const WeaponShape &shape, int drawAnim);
// The shield form: lowers the shield (bit, speed 250, the player's flag), then deploys
// with the shield models, animation and extension while the player holds a shield.
BOOL DeployShapeWithShield(CBasePlayerWeapon *weapon, const WeaponShape &shape, int drawAnim, int shieldDrawAnim);
// The start of every firearm's idle: the empty sound reset and the auto-aim query (the
// sine of its cone, result unused); true once the idle time has run out.
bool IdleTimeRanOut(CBasePlayerWeapon *weapon, float autoaimSine = 0.1736482f);
// The firearms' idle: once the idle time has run out, 20 more seconds and the idle
// animation.
void FirearmIdle(CBasePlayerWeapon *weapon, int idleAnim, float autoaimSine = 0.1736482f);

// The cone of the shotguns' auto-aim query: the sine of 5 degrees.
#define AUTOAIM_5DEGREES 0.0871557f
