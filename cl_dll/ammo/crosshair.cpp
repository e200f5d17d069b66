// The classic crosshair: four bars whose spread follows shooting and movement, its
// colour, drawing mode and scale from the console variables, and adjust_crosshair.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/prediction_globals.h"
#include "public/crtlib.h"
#include "public/float_to_int.h"

namespace {

// The local player's movement flags.
constexpr int FL_ONGROUND = 512;
constexpr int FL_DUCKING = 16384;

struct ClassicCrosshair
{
	bool drawn;
	int distance;
	int step;
	float speed;  // the running threshold, units per second
};

// By weapon identifier 1..30; any other uses kOther.
const ClassicCrosshair kClassic[31] = {
	{true, 4, 3, 0},    // none
	{true, 8, 3, 0},    // P228
	{true, 4, 3, 0},    // GLOCK
	{false, 5, 3, 0},   // SCOUT
	{true, 8, 3, 0},    // HEGRENADE
	{true, 9, 4, 0},    // XM1014
	{true, 6, 3, 0},    // C4
	{true, 9, 3, 0},    // MAC10
	{true, 3, 3, 140},  // AUG
	{true, 8, 3, 0},    // SMOKEGRENADE
	{true, 4, 3, 0},    // ELITE
	{true, 8, 3, 0},    // FIVESEVEN
	{true, 6, 3, 0},    // UMP45
	{false, 5, 3, 0},   // SG550
	{true, 4, 3, 140},  // GALIL
	{true, 4, 3, 140},  // FAMAS
	{true, 8, 3, 0},    // USP
	{true, 8, 3, 0},    // GLOCK18
	{false, 8, 3, 0},   // AWP
	{true, 6, 3, 0},    // MP5N
	{true, 6, 3, 140},  // M249
	{true, 8, 6, 0},    // M3
	{true, 4, 3, 140},  // M4A1
	{true, 7, 3, 0},    // TMP
	{false, 6, 4, 0},   // G3SG1
	{true, 8, 3, 0},    // FLASHBANG
	{true, 8, 3, 0},    // DEAGLE
	{true, 5, 3, 140},  // SG552
	{true, 4, 4, 140},  // AK47
	{true, 7, 3, 0},    // KNIFE
	{true, 7, 3, 170},  // P90
};
const ClassicCrosshair kOther = {true, 4, 3, 0};

const ClassicCrosshair &Classic(int weaponId)
{
	return weaponId >= 1 && weaponId <= WEAPON_P90 ? kClassic[weaponId] : kOther;
}

// Accuracy flags by identifier, before the mode bits.
const int kAccuracy[31] = {
	0,
	7,
	0,
	0,
	0,
	0,
	0,
	1,
	3,
	0,
	0,
	7,
	1,
	0,
	3,
	3,
	7,
	7,
	0,
	1,
	3,
	0,
	3,
	1,
	0,
	0,
	7,
	3,
	3,
	0,
	3,
};

int CvarInt(const cvar_t *var)
{
	return var ? Q_TruncateToInt(var->value) : 0;
}

// A product of the spread, truncated at once.
int Scaled(int d, float factor)
{
	return Q_TruncateToInt(static_cast<float>(d) * factor);
}

}  // namespace

float CHudAmmo::GetCrosshairSpeedThreshold(int weaponId)
{
	return Classic(weaponId).speed;
}

int CHudAmmo::GetWeaponAccuracyFlags(int weaponId)
{
	if (weaponId < 1 || weaponId > WEAPON_P90)
		return ACCURACY_NONE;
	switch (weaponId)
	{
	case WEAPON_FAMAS: return (g_iWeaponFlags & WPNSTATE_FAMAS_BURST_MODE) ? 19 : 3;
	case WEAPON_USP: return (g_iWeaponFlags & WPNSTATE_USP_SILENCED) ? 15 : 7;
	case WEAPON_GLOCK18: return (g_iWeaponFlags & WPNSTATE_GLOCK18_BURST_MODE) ? 23 : 7;
	case WEAPON_M4A1: return (g_iWeaponFlags & WPNSTATE_M4A1_SILENCED) ? 11 : 3;
	default: return kAccuracy[weaponId];
	}
}

void CHudAmmo::CalculateCrosshairSize()
{
	const int W = gHUD.m_scrinfo.iWidth;
	const char *text = m_pClCrosshairSize && m_pClCrosshairSize->string ? m_pClCrosshairSize->string : "";
	int n = CvarInt(m_pClCrosshairSize);
	// A zero that is not the text "0" is no number at all; above 3 no size.
	if (n > 3 || (n == 0 && strcmp(text, "0") != 0))
		n = -1;

	if (strcasecmp(text, "auto") == 0 || n == 0)
	{
		if (W <= 640)
		{
			// With no earlier setting the base would stay -1 and divide: the screen itself
			// is the base, so such a screen draws at the nominal size.
			if (m_iCrosshairScaleBase <= 0)
				m_iCrosshairScaleBase = W;
		}
		else if (W < 1024)
		{
			m_iCrosshairScaleBase = 800;
		}
		else
		{
			m_iCrosshairScaleBase = 640;
		}
	}
	else if (strcasecmp(text, "small") == 0 || n == 1)
	{
		m_iCrosshairScaleBase = 1024;
	}
	else if (strcasecmp(text, "medium") == 0 || n == 2)
	{
		m_iCrosshairScaleBase = 800;
	}
	else if (strcasecmp(text, "large") == 0 || n == 3)
	{
		m_iCrosshairScaleBase = 640;
	}
	else if (n == -1)
	{
		gEngfuncs.Con_Printf("usage: cl_crosshair_size <auto|small|medium|large>\n");
	}
	else
	{
		m_iCrosshairScaleBase = 640;
	}
}

void CHudAmmo::CalcCrosshairDrawMode()
{
	static float prevDrawMode = -1.0f;
	if (gHUD.m_NVG.m_iFlags)
	{
		// Read the variable again once night vision is off, or the crosshair would stay
		// blended until the variable changed.
		m_bAdditive = false;
		prevDrawMode = -1.0f;
		return;
	}
	const float value = m_pClCrosshairTranslucent ? m_pClCrosshairTranslucent->value : 1.0f;
	if (value == prevDrawMode)
		return;
	if (value == 0.0f)
	{
		m_bAdditive = false;
	}
	else if (value == 1.0f)
	{
		m_bAdditive = true;
	}
	else
	{
		gEngfuncs.Con_Printf("usage: cl_crosshair_translucent <1|0>\n");
		gEngfuncs.Cvar_Set("cl_crosshair_translucent", "1");
	}
	prevDrawMode = value;
}

void CHudAmmo::CalcCrosshairColor()
{
	static char prevColors[64];
	if (gHUD.m_NVG.m_iFlags)
	{
		m_R = 250;
		m_G = 50;
		m_B = 50;
		return;
	}
	const char *colors = m_pClCrosshairColor && m_pClCrosshairColor->string ? m_pClCrosshairColor->string : "";
	if (strncmp(colors, prevColors, sizeof(prevColors)) != 0)
	{
		Q_strncpy(prevColors, colors, sizeof(prevColors));
		int rgb[3] = {m_cvarR, m_cvarG, m_cvarB};
		HUD_ScanInts(colors, rgb, 3);
		m_cvarR = rgb[0];
		m_cvarG = rgb[1];
		m_cvarB = rgb[2];
		const auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
		m_R = m_cvarR = clamp(m_cvarR);
		m_G = m_cvarG = clamp(m_cvarG);
		m_B = m_cvarB = clamp(m_cvarB);
	}
	else
	{
		// Restores the colour after night vision.
		m_R = m_cvarR;
		m_G = m_cvarG;
		m_B = m_cvarB;
	}
}

void CHudAmmo::DrawCrosshair()
{
	if ((g_iUser1 != 0 && g_iUser1 != 4) || m_pWeapon == nullptr)
		return;
	const int weaponId = m_pWeapon->iId;
	const ClassicCrosshair &classic = Classic(weaponId);
	if (!classic.drawn || (g_iWeaponFlags & WPNSTATE_SHIELD_DRAWN))
		return;

	int d = classic.distance;
	const int flags = GetWeaponAccuracyFlags(weaponId);
	if (flags && CvarInt(m_pClDynamicCrosshair) != 0 && !(gHUD.m_iHideHUDDisplay & HIDEHUD_WEAPONS))
	{
		if (!(g_iPlayerFlags & FL_ONGROUND) && (flags & ACCURACY_JUMP))
			d = Scaled(d, 2.0f);
		else if ((g_iPlayerFlags & FL_DUCKING) && (flags & ACCURACY_DUCK))
			d = Scaled(d, 0.5f);
		else if ((flags & ACCURACY_RUN) && g_flPlayerSpeed >= classic.speed)
			d = Scaled(d, 1.5f);
		if (flags & ACCURACY_INACCURATE)
			d = Scaled(d, 1.4f);
		if (flags & ACCURACY_VERY_INACCURATE)
			d = Scaled(d, 1.4f);
	}

	if (m_iAmmoLastCheck < g_iShotsFired)
	{
		m_flCrosshairDistance += classic.step;
		if (m_flCrosshairDistance > 15.0f)
			m_flCrosshairDistance = 15.0f;
		m_iAlpha -= 40;
		if (m_iAlpha < 120)
			m_iAlpha = 120;
	}
	else
	{
		m_flCrosshairDistance -= 0.013f * m_flCrosshairDistance + 0.1f;
		m_iAlpha += 2;
	}
	if (g_iShotsFired > 600)
		g_iShotsFired = 1;

	CalcCrosshairColor();
	CalcCrosshairDrawMode();
	CalculateCrosshairSize();

	if (m_flCrosshairDistance < d)
		m_flCrosshairDistance = static_cast<float>(d);
	m_iAmmoLastCheck = g_iShotsFired;
	int length = Q_TruncateToInt((m_flCrosshairDistance - d) * 0.5f + 5.0f);
	if (m_iAlpha > 255)
		m_iAlpha = 255;

	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	// A base that never became positive is the screen itself.
	const int base = m_iCrosshairScaleBase > 0 ? m_iCrosshairScaleBase : W;
	float distance = m_flCrosshairDistance;
	if (W != base)
	{
		length = static_cast<int>(static_cast<long long>(length) * W / base);
		distance = W * m_flCrosshairDistance / base;
	}

	if (g_iQorv && CvarInt(xhair_enable) != 0)
	{
		DrawCrosshair(weaponId);
		return;
	}

	auto fill = m_bAdditive ? gEngfuncs.pfnFillRGBA : gEngfuncs.pfnFillRGBABlend;
	const int cx = W / 2, cy = H / 2;
	fill(Q_TruncateToInt(cx - distance - length + 1), cy, length, 1, m_R, m_G, m_B, m_iAlpha);
	fill(Q_TruncateToInt(cx + distance), cy, length, 1, m_R, m_G, m_B, m_iAlpha);
	fill(cx, Q_TruncateToInt(cy - distance - length + 1), 1, length, m_R, m_G, m_B, m_iAlpha);
	fill(cx, Q_TruncateToInt(cy + distance), 1, length, m_R, m_G, m_B, m_iAlpha);
}

void CHudAmmo::UserCmd_Adjust_Crosshair()
{
	int choice;
	if (gEngfuncs.Cmd_Argc() <= 1)
	{
		choice = (m_iCurrentCrosshair + 1) % 5;
	}
	else
	{
		// Any size of number: only its remainder by 10 counts, with its sign.
		const long long value = strtoll(gEngfuncs.Cmd_Argv(1), nullptr, 10);
		choice = static_cast<int>(value % 10);
	}
	m_iCurrentCrosshair = choice;

	static const int colors[5][3] = {{50, 250, 50}, {250, 50, 50}, {50, 50, 250}, {250, 250, 50}, {50, 250, 250}};
	if (choice >= 0)
	{
		m_R = colors[choice % 5][0];
		m_G = colors[choice % 5][1];
		m_B = colors[choice % 5][2];
	}
	m_bAdditive = choice <= 4;

	char text[64];
	Q_snprintf(text, sizeof(text), "%d %d %d", m_R, m_G, m_B);
	gEngfuncs.Cvar_Set("cl_crosshair_color", text);
	gEngfuncs.Cvar_Set("cl_crosshair_translucent", m_bAdditive ? "1" : "0");
}
