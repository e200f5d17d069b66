// The local player's health with its cross in the lower left corner, red pain arrows
// around the screen centre on the sides damage came from, and blinking icons for the
// damage kinds. It also takes the scoreboard's per-player attributes, health and money,
// and the corpse message.
#pragma once

#include "cl_dll/hud_base.h"
#include "engine/cdll_int.h"

#define NUM_DMG_TYPES 12

// Pain sides, each a frame of the pain sprite.
enum
{
	ATK_FRONT = 0,
	ATK_RIGHT,
	ATK_REAR,
	ATK_LEFT,
	ATK_COUNT
};

struct DAMAGE_IMAGE
{
	float fExpire;    // time the tile may vanish
	float fBaseline;  // time the kind was first seen again
	int x, y;         // screen position; y 0 = not placed
};

// The damage masks shown as icons, in tile order.
extern const int giDmgFlags[NUM_DMG_TYPES];

class CHudHealth : public CHudBase
{
public:
	~CHudHealth() override {}
	int Init() override;
	int VidInit() override;
	int Draw(float flTime) override;
	void Reset() override;

	int MsgFunc_Health(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_Damage(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ScoreAttrib(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_HealthInfo(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_Account(const char *pszName, int iSize, void *pbuf);
	int MsgFunc_ClCorpse(const char *pszName, int iSize, void *pbuf);

	int m_iHealth = 100;
	int m_HUD_dmg_bio = 0;  // one past "dmg_bio": the first damage tile; 0 when missing
	int m_HUD_cross = -1;
	float m_fAttack[ATK_COUNT] = {};
	float m_fFade = 0.0f;
	HSPRITE m_hSprite = 0;  // the pain sprite, one frame per side
	float m_vAttackPos[ATK_COUNT][2] = {};
	DAMAGE_IMAGE m_dmg[NUM_DMG_TYPES] = {};
	int m_bitsDamage = 0;
	int m_iPlayerLastPointedAt = 0;  // the status bar's, kept here

	// Size of the first damage tile.
	static int giDmgWidth, giDmgHeight;

private:
	void GetPainColor(int &r, int &g, int &b);
	void DrawHealthBar();
	void DrawDamage(float flTime);
	void DrawPain();
	void UpdateTiles(float flTime, int bits);
	void CalcDamageDirection(const vec3_t from);
};

// Whether the local player is dead.
bool CL_IsDead();
