// Small shared services for the HUD: sprite-list look-ups by name and index, the
// team colour vectors and a fast inverse square root.
#pragma once

#include "cl_dll/cl_dll.h"

int HUD_GetSpriteIndexByName(const char *name);
HSPRITE HUD_GetSprite(int index);
wrect_t HUD_GetSpriteRect(int index);

// A HUD sprite looked up by its "sprites/hud.txt" name.
struct CClientSprite
{
	int index = -1;
	HSPRITE spr = 0;
	wrect_t rect = {};

	// Index, handle and rectangle of the HUD sprite of that name (-1, 0 and the empty
	// rectangle, with the look-up's console line, when it is missing).
	static CClientSprite Find(const char *name);
};

extern const wrect_t nullrc;

extern float g_ColorBlue[3];
extern float g_ColorRed[3];
extern float g_ColorGreen[3];
extern float g_ColorYellow[3];
extern float g_ColorGrey[3];

// The colour of a player's team (1 red, 2 blue, 4 green); grey otherwise.
float *GetClientColor(int clientIndex);

float rsqrt(float x);
