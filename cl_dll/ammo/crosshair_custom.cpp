// The configurable crosshair: arms, gap, dot, outline and colour from the xhair_
// variables, drawn with the triangle interface on the white texture and scaled with
// the screen height.
#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/prediction_globals.h"
#include "engine/records.h"
#include "engine/triangleapi.h"
#include "public/float_to_int.h"

namespace {

// Bits of g_iPlayerFlags that are tested for being in the air and crouching.
constexpr int FL_ONGROUND = 512;
constexpr int FL_DUCKING = 16384;

// Base gap and shot step by identifier 1..30.
const float kGap[30] = {8, 4, 5, 8, 9, 6, 9, 3, 8, 4, 8, 6, 5, 4, 4, 8, 8, 8, 6, 6, 8, 4, 7, 6, 8, 8, 5, 4, 7, 7};
// Both tables are indexed by identifier minus one, so identifier 1 reads element 0.
const float kStep[30] = {3, 3, 3, 3, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 6, 3, 3, 4, 3, 3, 3, 4, 3, 3};

float Value(const cvar_t *var)
{
	return var ? var->value : 0.0f;
}

// Sizes from the variables stay within a few screens, so that adding them up cannot
// overflow.
constexpr int kMaxExtent = 1 << 16;
// Clamps to ±65536, so 100000 becomes 65536.
int Extent(int v)
{
	return v < -kMaxExtent ? -kMaxExtent : (v > kMaxExtent ? kMaxExtent : v);
}

float Clamp255(int v)
{
	return static_cast<float>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

// Converts a value given for a 480-line screen to the given height, rounded; for example, 8 at
// height 960 gives 16.
int CHudAmmo::ScaleForRes(float value, int height)
{
	return Q_RoundToInt(value * static_cast<float>(height) / 480.0f);
}

// Builds the gap in 480-line units from three parts: a target from the weapon and the movement, a
// spread that grows with each shot and decays over time, and xhair_gap. The spread lives in
// statics shared by every call, so it carries across weapon changes.
float CHudAmmo::GetCrosshairGap(int weaponId)
{
	static float xhairPrevTime = 0.0f;
	static float xhairGap = 0.0f;
	static int lastShotsFired = 0;

	// 4 and 3 are used for identifiers outside 1..30.
	float G = 4.0f, k = 3.0f;
	if (weaponId >= 1 && weaponId <= 30)
	{
		G = kGap[weaponId - 1];
		k = kStep[weaponId - 1];
	}
	float m;
	// With weapon values off, the base is 4 and the crouch floor is 2. Otherwise the floor is half
	// the weapon's base, for example 4 for a base of 8.
	if (Value(xhair_gap_useweaponvalue) == 0.0f)
	{
		G = 4.0f;
		m = 2.0f;
	}
	else
	{
		m = 0.5f * G;
	}

	float target = G;
	const int flags = GetWeaponAccuracyFlags(weaponId);
	if (Value(xhair_dynamic_move) != 0.0f && flags)
	{
		float moved;
		if (!(g_iPlayerFlags & FL_ONGROUND) && (flags & ACCURACY_JUMP))
			moved = 2.0f * G;
		else if ((g_iPlayerFlags & FL_DUCKING) && (flags & ACCURACY_DUCK))
			moved = m;
		else if ((flags & ACCURACY_RUN) && g_flPlayerSpeed > GetCrosshairSpeedThreshold(weaponId))
			moved = 1.5f * G;
		else
			moved = G;
		if (flags & ACCURACY_INACCURATE)
			moved *= 1.4f;
		if (flags & ACCURACY_VERY_INACCURATE)
			moved *= 1.4f;
		// xhair_dynamic_scale blends from the base toward the moved value. For example, a base of
		// 8 while jumping with no inaccuracy bits moves to 16, and a scale of 0.5 gives a target
		// of 12.
		target = G + (moved - G) * Value(xhair_dynamic_scale);
		if (target < m)
			target = m;
	}

	// A clock that went backwards gives no time step.
	const float now = gEngfuncs.GetClientTime();
	const float dt = now - (xhairPrevTime < now ? xhairPrevTime : now);
	xhairPrevTime = now;

	if (lastShotsFired < g_iShotsFired)
	{
		// Any rise in the shot count since the last call adds one step times the scale, capped at
		// 15, however many shots it covers.
		xhairGap += k * Value(xhair_dynamic_scale);
		if (xhairGap > 15.0f)
			xhairGap = 15.0f;
	}
	else
	{
		// The decay is scaled by dt times 100. So 10 ms takes 0.013 of the gap plus 0.1, and a gap
		// of 10 falls to 9.77.
		xhairGap -= (0.013f * xhairGap + 0.1f) * dt * 100.0f;
	}
	// A count above 600 is remembered as 1, the value DrawCrosshair resets the shot counter to.
	lastShotsFired = g_iShotsFired >= 601 ? 1 : g_iShotsFired;
	// The spread never sits below the movement target.
	if (xhairGap < target)
		xhairGap = target;
	return xhairGap + Value(xhair_gap);
}

void CHudAmmo::DrawCrosshairSection(int x0, int y0, int x1, int y1)
{
	// Values not read keep 0 255 0 255; only all four are clamped.
	int rgba[4] = {0, 255, 0, 255};
	const char *text = xhair_color && xhair_color->string ? xhair_color->string : "";
	const bool all = HUD_ScanInts(text, rgba, 4) == 4;
	float color[4];
	for (int i = 0; i < 4; ++i)
		color[i] = all ? Clamp255(rgba[i]) : static_cast<float>(rgba[i]);
	// The 0..255 channels become 0..1 for the triangle interface.
	gEngfuncs.pTriAPI->Color4f(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f);
	DrawUtils::Draw2DQuad(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
}

// Frames one section in black, pad wide, using four quads: full-width strips above and below, and
// side strips only between them, so no corner is drawn twice. The alpha follows xhair_color's
// fourth value only when all four values are read.
void CHudAmmo::DrawCrosshairPadding(int pad, int x0, int y0, int x1, int y1)
{
	int rgba[4] = {0, 0, 0, 255};
	const char *text = xhair_color && xhair_color->string ? xhair_color->string : "";
	const float alpha = HUD_ScanInts(text, rgba, 4) == 4 ? Clamp255(rgba[3]) : 255.0f;
	gEngfuncs.pTriAPI->Color4f(0.0f, 0.0f, 0.0f, alpha / 255.0f);
	const auto quad = [](int ax, int ay, int bx, int by) {
		DrawUtils::Draw2DQuad(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(bx), static_cast<float>(by));
	};
	quad(x0 - pad, y0 - pad, x1 + pad, y0);
	quad(x0 - pad, y1, x1 + pad, y1 + pad);
	quad(x0 - pad, y0, x0, y1);
	quad(x1, y0, x1 + pad, y1);
}

void CHudAmmo::DrawCrosshair(int weaponId)
{
	const float scale = gHUD.m_flScale;
	// The centre, the height and every size are in scaled pixels: the screen size times m_flScale,
	// with the variables converted from 480-line units at that height.
	const int cx = Q_TruncateToInt(gHUD.m_scrinfo.iWidth / 2.0f * scale);
	const int cy = Q_TruncateToInt(gHUD.m_scrinfo.iHeight / 2.0f * scale);
	const int h = Q_TruncateToInt(gHUD.m_scrinfo.iHeight * scale);
	const int gap = Extent(ScaleForRes(GetCrosshairGap(weaponId), h));
	const int length = Extent(ScaleForRes(Value(xhair_size), h));
	int thick = Extent(ScaleForRes(Value(xhair_thick), h));
	// A thickness that scales below one pixel still draws one pixel.
	if (thick < 1)
		thick = 1;
	const int half = thick / 2;

	triangleapi_t *tri = gEngfuncs.pTriAPI;
	tri->Brightness(1.0f);
	tri->CullFace(TRI_NONE);
	if (gRenderAPI.GL_SelectTexture)
		gRenderAPI.GL_SelectTexture(0);
	if (gRenderAPI.GL_Bind)
		gRenderAPI.GL_Bind(0, static_cast<unsigned int>(gHUD.m_WhiteTex));
	const bool additive = Value(xhair_additive) != 0.0f;
	tri->RenderMode(additive ? kRenderTransAdd : kRenderTransAlpha);

	struct Section
	{
		int x0, y0, x1, y1;
	};
	Section sections[5];
	int count = 0;
	// x, y is the top left of the centre square, so each arm starts one gap away from that
	// square's edge.
	const int x = cx - half, y = cy - half;
	if (Value(xhair_dot) != 0.0f)
		sections[count++] = {x, y, x + thick, y + thick};
	// A nonzero xhair_t leaves out the top arm.
	if (Value(xhair_t) == 0.0f)
		sections[count++] = {x, y - gap - length, x + thick, y - gap};
	sections[count++] = {x, y + thick + gap, x + thick, y + thick + gap + length};
	sections[count++] = {x - gap - length, y, x - gap, y + thick};
	sections[count++] = {x + thick + gap, y, x + thick + gap + length, y + thick};

	for (int i = 0; i < count; ++i)
		DrawCrosshairSection(sections[i].x0, sections[i].y0, sections[i].x1, sections[i].y1);
	// Alpha blending is restored before the outline so that the black padding darkens the scene
	// instead of adding to it.
	if (additive)
		tri->RenderMode(kRenderTransAlpha);

	if (Value(xhair_pad) != 0.0f)
	{
		// The padding is in whole pixels and is not scaled with the height.
		const int pad = Extent(Q_TruncateToInt(Value(xhair_pad)));
		for (int i = 0; i < count; ++i)
			DrawCrosshairPadding(pad, sections[i].x0, sections[i].y0, sections[i].x1, sections[i].y1);
	}
}
