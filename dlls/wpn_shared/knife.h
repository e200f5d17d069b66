// The knife: slashes that alternate two animations, a stab, and with a shield raising
// and lowering the shield instead of stabbing. It never runs out and cannot be dropped.
#pragma once

#include "dlls/weapons.h"

enum knife_e
{
	KNIFE_IDLE = 0,
	KNIFE_ATTACK1HIT,
	KNIFE_ATTACK2HIT,
	KNIFE_DRAW,
	KNIFE_STABHIT,
	KNIFE_STABMISS,
	KNIFE_MIDATTACK1HIT,
	KNIFE_MIDATTACK2HIT
};

enum knife_shield_e
{
	KNIFE_SHIELD_IDLE = 0,
	KNIFE_SHIELD_SLASH,
	KNIFE_SHIELD_ATTACKHIT,
	KNIFE_SHIELD_DRAW,
	KNIFE_SHIELD_UPIDLE,
	KNIFE_SHIELD_UP,
	KNIFE_SHIELD_DOWN
};

class CKnife : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL CanDrop() override { return 0; }
	BOOL Deploy() override;
	void Holster(int skiplocal = 0) override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return KNIFE_SLOT; }
	void PrimaryAttack() override;
	void SecondaryAttack() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	// One attack; 1 on a hit. The client's traces never hit, so there it plays the miss;
	// on the game server a hit strikes what the trace met.
	int Swing(int fFirst);
	int Stab(int fFirst);
	void SwingAgain() { Swing(0); }
	// The think a hit leaves 0.2 s after it.
	void Smack() {}
	// The knife's event with an animation; nothing on the client plays it.
	void WeaponAnimation(int iAnimation);

	// The base's shield operations with the knife's extension, "shieldknife".
	bool ShieldSecondaryFire(int iUpAnim, int iDownAnim);
	void SetPlayerShieldAnim() { SetShieldAnimExtension("shieldknife"); }
	void ResetPlayerShieldAnim() { ResetShieldAnimExtension("shieldknife"); }

	TraceResult m_trHit = {};  // the trace of the last hit, for its Smack
	unsigned short m_usKnife = 0;

private:
	// The blow of a hit: `damage`, or `backDamage` to a player struck in the back.
	int Strike(const TraceResult &hit, float damage, float backDamage);
};

// Widens a trace that missed along its line to the nearest hit of the hull corners.
void FindHullIntersection(const Vector &vecSrc, TraceResult &tr, const float *mins, const float *maxs, edict_t *pEntity);
