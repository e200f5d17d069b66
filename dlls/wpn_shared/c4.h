// The explosive charge. On the client it predicts the carried charge's view model:
// deploying, idling, and the refusal to start planting while the player's planting
// signal is clear (the client never sets it) or the player is off the ground.
#pragma once

#include "dlls/weapons.h"

enum c4_e
{
	C4_IDLE1 = 0,
	C4_DRAW,
	C4_DROP,
	C4_ARM
};

class CC4 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override {}
	void KeyValue(KeyValueData *pkvd) override;
	void Use(CBaseEntity *pActivator, CBaseEntity *pCaller, USE_TYPE useType, float value) override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	void Holster(int skiplocal = 0) override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return C4_SLOT; }
	void PrimaryAttack() override;
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	bool m_bStartedArming = false;
	bool m_bBombPlacedAnimation = false;  // the drop animation has been played
	float m_fArmedTime = 0.0f;            // absolute time at which arming completes
	bool m_bHasShield = false;            // deployed while a shield was held
};
