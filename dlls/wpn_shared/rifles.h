// Automatic rifles, submachine guns and the machine gun: each class's identity, item
// and resource tables, spawning, deploying and idling. Their attacks and reloads are
// still the base's empty ones.
#pragma once

#include "cl_dll/weapons/weapons.h"

enum ak47_e
{
	AK47_IDLE1 = 0,
	AK47_DRAW = 2
};

class CAK47 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 221.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireAK47 = 0;
};

enum aug_e
{
	AUG_IDLE1 = 0,
	AUG_DRAW = 2
};

class CAUG : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 240.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireAug = 0;
};

enum famas_e
{
	FAMAS_IDLE1 = 0,
	FAMAS_DRAW = 2
};

class CFamas : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 240.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
};

enum galil_e
{
	GALIL_IDLE1 = 0,
	GALIL_DRAW = 2
};

class CGalil : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 240.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireGalil = 0;
};

enum m249_e
{
	M249_IDLE1 = 0,
	M249_DRAW = 4
};

class CM249 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 220.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireM249 = 0;
};

enum m4a1_e
{
	M4A1_IDLE = 0,
	M4A1_DRAW = 5,
	M4A1_UNSIL_DRAW = 12
};

class CM4A1 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 230.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireM4A1 = 0;
};

enum mac10_e
{
	MAC10_IDLE1 = 0,
	MAC10_DRAW = 2
};

class CMAC10 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireMAC10 = 0;
};

enum mp5n_e
{
	MP5N_IDLE1 = 0,
	MP5N_DRAW = 2
};

class CMP5N : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireMP5N = 0;
};

enum p90_e
{
	P90_IDLE1 = 0,
	P90_DRAW = 2
};

class CP90 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 245.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireP90 = 0;
};

enum sg552_e
{
	SG552_IDLE1 = 0,
	SG552_DRAW = 2
};

class CSG552 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return m_pPlayer->m_iFOV == 90 ? 235.0f : 200.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireSG552 = 0;
};

enum tmp_e
{
	TMP_IDLE1 = 0,
	TMP_DRAW = 2
};

class CTMP : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireTMP = 0;
};

enum ump45_e
{
	UMP45_IDLE1 = 0,
	UMP45_DRAW = 2
};

class CUMP45 : public CBasePlayerWeapon
{
public:
	void Spawn() override;
	void Precache() override;
	int GetItemInfo(ItemInfo *p) override;
	BOOL Deploy() override;
	float GetMaxSpeed() override { return 250.0f; }
	int iItemSlot() override { return PRIMARY_WEAPON_SLOT; }
	void WeaponIdle() override;
	BOOL UseDecrement() override { return 1; }

	int m_iShell = 0;
	int iShellOn = 0;
	unsigned short m_usFireUMP45 = 0;
};
