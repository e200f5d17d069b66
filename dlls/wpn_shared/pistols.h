// Pistols: each class's identity, item and resource tables, spawning,
// deploying and idling. Their attacks and reloads are still the base's empty ones.
#pragma once

#include "cl_dll/weapons/weapons.h"

enum deagle_e
{
	DEAGLE_IDLE1 = 0,
	DEAGLE_DRAW = 5
};

// The pistols' animations while a shield is carried.
enum shieldgun_e
{
	SHIELDGUN_DRAW = 5
};

class CDEAGLE : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return PISTOL_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	unsigned short m_usFireDeagle = 0;
};

enum elite_e
{
	ELITE_IDLE = 0,
	ELITE_DRAW = 15
};

class CELITE : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PISTOL_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	unsigned short m_usFireELITE_LEFT = 0;
	unsigned short m_usFireELITE_RIGHT = 0;
};

enum fiveseven_e
{
	FIVESEVEN_IDLE = 0,
	FIVESEVEN_DRAW = 5,
	FIVESEVEN_SHIELD_DRAW = 5
};

class CFiveSeven : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return PISTOL_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	unsigned short m_usFireFiveSeven = 0;
};

enum glock18_e
{
	GLOCK18_IDLE1 = 0,
	GLOCK18_SHIELD_DRAW = 5,
	GLOCK18_DRAW = 8,
	GLOCK18_DRAW2 = 11
};

class CGLOCK18 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return PISTOL_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	bool m_bBurstFire = false;
};

enum p228_e
{
	P228_IDLE = 0,
	P228_SHIELD_DRAW = 5,
	P228_DRAW = 6
};

class CP228 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return static_cast<float>(m_fMaxSpeed); }
	int iItemSlot() override { return PISTOL_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	unsigned short m_usFireP228 = 0;
};

enum usp_e
{
	USP_IDLE = 0,
	USP_SHIELD_DRAW = 5,
	USP_DRAW = 6,
	USP_UNSIL_DRAW = 14
};

class CUSP : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PISTOL_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	unsigned short m_usFireUSP = 0;
};
