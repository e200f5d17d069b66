/*
 * Thin wrappers over gHUD's sprite list by name and index, plus a CClientSprite holding index,
 * handle and rectangle from one look-up. Also provides team colours returned as pointers to shared
 * RGB arrays, and a float inverse square root.
 */
#include "cl_dll/cl_util.h"

#include <cstdint>
#include <cstring>

#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"

const wrect_t nullrc = {0, 0, 0, 0};

float g_ColorBlue[3] = {0.6f, 0.8f, 1.0f};
float g_ColorRed[3] = {1.0f, 0.25f, 0.25f};
float g_ColorGreen[3] = {0.0f, 1.0f, 0.0f};
float g_ColorYellow[3] = {1.0f, 0.7f, 0.0f};
float g_ColorGrey[3] = {0.8f, 0.8f, 0.8f};

int HUD_GetSpriteIndexByName(const char *name)
{
	return gHUD.GetSpriteIndex(name);
}

HSPRITE HUD_GetSprite(int index)
{
	return gHUD.GetSprite(index);
}

wrect_t HUD_GetSpriteRect(int index)
{
	return gHUD.GetSpriteRect(index);
}

CClientSprite CClientSprite::Find(const char *name)
{
	CClientSprite sprite;
	sprite.index = gHUD.GetSpriteIndex(name);
	sprite.spr = gHUD.GetSprite(sprite.index);
	sprite.rect = gHUD.GetSpriteRect(sprite.index);
	return sprite;
}

float *GetClientColor(int clientIndex)
{
	// Indices outside 1 to MAX_PLAYERS are grey. For example, team 4 yields g_ColorGreen and team
	// 3 grey. The caller receives the shared global array itself.
	if (clientIndex < 1 || clientIndex > MAX_PLAYERS)
		return g_ColorGrey;
	switch (g_PlayerExtraInfo[clientIndex].teamnumber)
	{
	case 1: return g_ColorRed;
	case 2: return g_ColorBlue;
	case 4: return g_ColorGreen;
	default: return g_ColorGrey;
	}
}

float rsqrt(float x)
{
	// Zero returns 0 rather than an infinity. Otherwise the float's bits give an integer first
	// guess, refined by one Newton step; for x = 4 the result lies close to 0.5.
	if (x == 0.0f)
		return 0.0f;
	int32_t i;
	memcpy(&i, &x, sizeof(i));
	i = 0x5f3759df - (i >> 1);
	float y;
	memcpy(&y, &i, sizeof(y));
	return y * (1.5f - 0.5f * x * y * y);
}
