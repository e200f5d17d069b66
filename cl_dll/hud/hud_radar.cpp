/*
 * Draws the radar in the top-left corner and keeps what it shows: teammate origins from "Radar",
 * the bomb marker in slot BOMB_MARKER_ENTRY of g_PlayerExtraInfo from "BombDrop" and "BombPickup",
 * hostages in g_HostageInfo from "HostagePos" and "HostageK", and place names from "Location".
 * Draw projects each object through WorldToRadar, relative to the player's origin and yaw, chooses
 * a marker shape by height and skips markers that are in the dark half of a blink. Markers are
 * drawn with three 8 x 8 textures when VidInit could create them with g_iQorv set, and as filled
 * rectangles otherwise. The drawradar and hideradar commands switch the element on and off.
 */
#include "cl_dll/hud/hud_radar.h"

#include <cmath>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "game_shared/voice_status_hud.h"
#include "engine/image.h"
#include "engine/triangleapi.h"
#include "public/crtlib.h"
#include "public/float_to_int.h"

namespace {

int __MsgFunc_Radar(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radar.MsgFunc_Radar(pszName, iSize, pbuf); }
int __MsgFunc_HostageK(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radar.MsgFunc_HostageK(pszName, iSize, pbuf); }
int __MsgFunc_HostagePos(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radar.MsgFunc_HostagePos(pszName, iSize, pbuf); }
int __MsgFunc_BombDrop(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radar.MsgFunc_BombDrop(pszName, iSize, pbuf); }
int __MsgFunc_BombPickup(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radar.MsgFunc_BombPickup(pszName, iSize, pbuf); }
int __MsgFunc_Location(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Radar.MsgFunc_Location(pszName, iSize, pbuf); }
void __CmdFunc_DrawRadar() { gHUD.m_Radar.m_iFlags |= HUD_ACTIVE; }
void __CmdFunc_HideRadar() { gHUD.m_Radar.m_iFlags &= ~HUD_ACTIVE; }

constexpr int kPlayersOnRadar = 32;

// The marker textures, 8 x 8, rows from the top: '#' is a set pixel.
// clang-format off
const char *const kT[8] = {
	"########",
	"########",
	"...##...",
	"...##...",
	"...##...",
	"...##...",
	"...##...",
	"...##...",
};
const char *const kFlippedT[8] = {
	"...##...",
	"...##...",
	"...##...",
	"...##...",
	"...##...",
	"...##...",
	"########",
	"########",
};
const char *const kCross[8] = {
	"##....##",
	"###..###",
	".######.",
	"..####..",
	"..####..",
	".######.",
	"###..###",
	"##....##",
};
// clang-format on

int CreateMarkerTexture(const char *name, const char *const (&pattern)[8])
{
	// One static RGBA buffer is reused for each texture: every pixel is white and only the alpha
	// follows the pattern.
	static unsigned char pixels[8 * 8 * 4];
	for (int row = 0; row < 8; ++row)
	{
		for (int col = 0; col < 8; ++col)
		{
			unsigned char *p = &pixels[(row * 8 + col) * 4];
			p[0] = p[1] = p[2] = 255;
			p[3] = pattern[row][col] == '#' ? 255 : 0;
		}
	}
	// A return of 0 means no texture, and the callers treat it as failure.
	if (gRenderAPI.GL_CreateTexture == nullptr)
		return 0;
	return gRenderAPI.GL_CreateTexture(
		name, 8, 8, pixels, static_cast<texFlags_t>(TF_NEAREST | TF_CLAMP | TF_NOMIPMAP | TF_HAS_ALPHA));
}

void FreeTexture(int texture)
{
	if (texture != 0 && gRenderAPI.GL_FreeTexture != nullptr)
		gRenderAPI.GL_FreeTexture(static_cast<unsigned int>(texture));
}

// Each time the HUD time passes flashtime, visibility flips, one flash is used up and the next
// flip is set delta later; for example delta 0.5 started at time 10 flips on the first frame after
// 10, again after 10.5, and so on, at most once per frame.
bool Visible(int &flashes, float &flashtime, float delta, bool &nextflash, float flTime)
{
	if (flTime > flashtime)
	{
		nextflash = !nextflash;
		--flashes;
		flashtime += delta;
	}
	return nextflash;
}

}  // namespace

int CHudRadar::Init()
{
	gEngfuncs.pfnHookUserMsg("Radar", __MsgFunc_Radar);
	gEngfuncs.pfnAddCommand("drawradar", __CmdFunc_DrawRadar);
	gEngfuncs.pfnAddCommand("hideradar", __CmdFunc_HideRadar);
	gEngfuncs.pfnHookUserMsg("HostageK", __MsgFunc_HostageK);
	gEngfuncs.pfnHookUserMsg("HostagePos", __MsgFunc_HostagePos);
	gEngfuncs.pfnHookUserMsg("BombDrop", __MsgFunc_BombDrop);
	gEngfuncs.pfnHookUserMsg("BombPickup", __MsgFunc_BombPickup);
	gEngfuncs.pfnHookUserMsg("Location", __MsgFunc_Location);
	// The radar is on from the start, until hideradar.
	m_iFlags = HUD_ACTIVE;
	cl_radartype = gEngfuncs.pfnRegisterVariable("cl_radartype", "0", FCVAR_ARCHIVE);
	bUseRenderAPI = false;
	bTexturesInitialized = false;
	gHUD.AddHudElem(this);
	return 1;
}

int CHudRadar::VidInit()
{
	bUseRenderAPI = g_iQorv ? InitBuiltinTextures() : false;
	m_hRadar = CClientSprite::Find("radar");
	m_hRadarOpaque = CClientSprite::Find("radaropaque");
	// The radius is half the sprite width, for example 64 for a 128-pixel sprite; it also caps
	// marker distance.
	iMaxRadius = static_cast<int>((m_hRadar.rect.right - m_hRadar.rect.left) * 0.5f);
	return 1;
}

void CHudRadar::InitHUDData()
{
	m_iFlags |= HUD_ACTIVE;
	Reset();
}

void CHudRadar::Reset()
{
	for (int i = 0; i <= BOMB_MARKER_ENTRY; ++i)
		g_PlayerExtraInfo[i].radarflashes = 0;
	for (hostage_info_t &hostage : g_HostageInfo)
		hostage.radarflashes = 0;
}

void CHudRadar::Shutdown()
{
	if (!bTexturesInitialized)
		return;
	// Textures are freed only when all three were created.
	FreeTexture(hT);
	FreeTexture(hFlippedT);
	FreeTexture(hCross);
}

bool CHudRadar::InitBuiltinTextures()
{
	// Textures survive video restarts, so they are created once.
	if (bTexturesInitialized)
		return true;
	hT = CreateMarkerTexture("radarT", kT);
	if (hT == 0)
		return false;
	hCross = CreateMarkerTexture("radarcross", kCross);
	if (hCross == 0)
	{
		// On any failure the textures made so far are freed and bTexturesInitialized stays false,
		// so the next VidInit tries again.
		FreeTexture(hT);
		return false;
	}
	hFlippedT = CreateMarkerTexture("radarflippedT", kFlippedT);
	if (hFlippedT == 0)
	{
		FreeTexture(hT);
		FreeTexture(hCross);
		return false;
	}
	bTexturesInitialized = true;
	return true;
}

int CHudRadar::MsgFunc_Radar(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int player = reader.ReadByte();
	float origin[3];
	reader.ReadCoordVector(origin);
	// The fields are read before the check, and the origin is stored only for a non-empty message
	// with a valid player index.
	if (iSize > 0 && IsPlayerIndex(player))
		memcpy(g_PlayerExtraInfo[player].origin, origin, sizeof(origin));
	return 1;
}

int CHudRadar::MsgFunc_BombDrop(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	extra_player_info_t &bomb = g_PlayerExtraInfo[BOMB_MARKER_ENTRY];
	reader.ReadCoordVector(bomb.origin);
	// 99999 half-second flashes keep the bomb marker blinking for as long as it lies there.
	StartRadarBlink(bomb, 99999, 0.5f, gHUD.m_flTime);
	bomb.nextflash = true;
	bomb.dead = false;
	Q_strncpy(bomb.teamname, "TERRORIST", sizeof(bomb.teamname));
	bomb.playerclass = static_cast<int16_t>(reader.ReadByte());
	// A non-zero byte makes the marker a cross and clears the timer's flags and the spectator
	// GUI's m_bBombPlanted.
	if (bomb.playerclass != 0)
	{
		gHUD.m_Timer.m_iFlags = 0;
		gHUD.m_SpectatorGui.m_bBombPlanted = false;
	}
	return 1;
}

int CHudRadar::MsgFunc_BombPickup(const char *pszName, int iSize, void *pbuf)
{
	g_PlayerExtraInfo[BOMB_MARKER_ENTRY].radarflashes = 0;
	// Marking the entry dead stops Draw from showing the bomb.
	g_PlayerExtraInfo[BOMB_MARKER_ENTRY].dead = true;
	return 1;
}

int CHudRadar::MsgFunc_HostagePos(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int flag = reader.ReadByte();
	const int index = reader.ReadByte();
	float origin[3];
	reader.ReadCoordVector(origin);
	if (iSize <= 1 || !IsHostageIndex(index))
		return 1;
	hostage_info_t &hostage = g_HostageInfo[index];
	memcpy(hostage.origin, origin, sizeof(origin));
	hostage.dead = false;
	// Only flag 1 starts a blink; without one, HostageFlashTime never shows the hostage.
	if (flag == 1)
		StartRadarBlink(hostage, 99999, 0.5f, gHUD.m_flTime);
	return 1;
}

int CHudRadar::MsgFunc_HostageK(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int index = reader.ReadByte();
	if (iSize <= 0 || !IsHostageIndex(index))
		return 1;
	hostage_info_t &hostage = g_HostageInfo[index];
	hostage.dead = true;
	// A killed hostage blinks 15 times at 0.1 seconds, about 1.5 seconds, and then is no longer
	// drawn.
	StartRadarBlink(hostage, 15, 0.1f, gHUD.m_flTime);
	return 1;
}

int CHudRadar::MsgFunc_Location(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int player = reader.ReadByte();
	if (iSize <= 0 || !IsPlayerIndex(player))
		return 0;
	char *location = g_PlayerExtraInfo[player].location;
	Q_strncpy(location, reader.ReadString(), MAX_LOCATION_NAME);
	// The terminator is written explicitly so the name always ends within MAX_LOCATION_NAME.
	location[MAX_LOCATION_NAME - 1] = '\0';
	GetClientVoiceHud()->UpdateLocation(player, location);
	return 0;
}

RadarPoint CHudRadar::WorldToRadar(const float *playerOrigin, const float *objectOrigin, const float *viewAngles) const
{
	float dx = objectOrigin[0] - playerOrigin[0];
	float dy = objectOrigin[1] - playerOrigin[1];
	// Both deltas are nudged off zero so the bearing below never gets two zero arguments.
	if (dx == 0.0f)
		dx = 0.00001f;
	if (dy == 0.0f)
		dy = 0.00001f;
	// The angle is view yaw minus the bearing to the object, in radians; an object straight ahead
	// gives 0.
	const double a = (viewAngles[1] - atan2(dy, dx) * 180.0 / M_PI) * M_PI / 180.0;
	// A world distance of 32 units is one radar pixel; for example an object 320 units straight
	// ahead lands at (0, -10), ten pixels above the centre.
	float d = sqrtf(dx * dx + dy * dy) / 32.0f;
	if (d > iMaxRadius)
		d = static_cast<float>(iMaxRadius);
	return {static_cast<float>(d * sin(a)), static_cast<float>(-d * cos(a)), playerOrigin[2] - objectOrigin[2]};
}

bool CHudRadar::FlashTime(float flTime, int player)
{
	extra_player_info_t &info = g_PlayerExtraInfo[player];
	// Players without a blink count are always shown.
	if (info.radarflashes == 0)
		return true;
	int flashes = info.radarflashes;
	const bool visible = Visible(flashes, info.radarflashtime, info.radarflashtimedelta, info.nextflash, flTime);
	info.radarflashes = flashes;
	return visible;
}

bool CHudRadar::HostageFlashTime(float flTime, int hostage)
{
	hostage_info_t &info = g_HostageInfo[hostage];
	// Hostages are shown only while a blink count remains, unlike players.
	if (info.radarflashes == 0)
		return false;
	int flashes = info.radarflashes;
	const bool visible = Visible(flashes, info.radarflashtime, info.radarflashtimedelta, info.nextflash, flTime);
	info.radarflashes = flashes;
	return visible;
}

CHudRadar::Shape CHudRadar::ShapeByHeight(float z)
{
	// z is how far the object lies below the player: 128 or more below gives a flipped T, 128 or
	// more above gives a T, anything between a dot.
	if (z >= 128.0f)
		return Shape::FlippedT;
	if (z <= -128.0f)
		return Shape::T;
	return Shape::Dot;
}

void CHudRadar::DrawQuad(int texture, int x, int y, int k, int r, int g, int b, int a)
{
	gRenderAPI.GL_Bind(0, static_cast<unsigned int>(texture));
	gEngfuncs.pTriAPI->Color4ub(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
		static_cast<unsigned char>(b), static_cast<unsigned char>(a));
	const float s = gHUD.m_flScale;
	// k is half the marker's size; the quad is scaled by the HUD scale, since the render path
	// works in unscaled pixels.
	DrawUtils::Draw2DQuad((x - k) * s, (y - k) * s, (x + k) * s, (y + k) * s);
}

void CHudRadar::DrawMarker(Shape shape, const RadarPoint &at, int r, int g, int b, int a)
{
	const int R = iMaxRadius;
	// The radar is drawn at (0, 0), so its centre is at (R, R).
	const int x = R + Q_TruncateToInt(at.x), y = R + Q_TruncateToInt(at.y);
	if (bUseRenderAPI)
	{
		switch (shape)
		{
		case Shape::Dot: DrawQuad(gHUD.m_WhiteTex, x, y, 2, r, g, b, a); break;
		case Shape::T: DrawQuad(hT, x, y, 4, r, g, b, a); break;
		case Shape::FlippedT: DrawQuad(hFlippedT, x, y, 4, r, g, b, a); break;
		case Shape::Cross: DrawQuad(hCross, x, y, 4, r, g, b, a); break;
		}
		return;
	}
	switch (shape)
	{
	case Shape::Dot: gEngfuncs.pfnFillRGBA(x - 2, y - 2, 4, 4, r, g, b, a); break;
	case Shape::T:
		gEngfuncs.pfnFillRGBA(x - 2, y - 2, 6, 2, r, g, b, a);
		gEngfuncs.pfnFillRGBA(x, y, 2, 4, r, g, b, a);
		break;
	case Shape::FlippedT:
		gEngfuncs.pfnFillRGBA(x, y - 2, 2, 4, r, g, b, a);
		gEngfuncs.pfnFillRGBA(x - 2, y + 2, 6, 2, r, g, b, a);
		break;
	case Shape::Cross:
		gEngfuncs.pfnFillRGBA(x, y, 2, 2, r, g, b, a);
		gEngfuncs.pfnFillRGBA(x - 2, y - 2, 2, 2, r, g, b, a);
		gEngfuncs.pfnFillRGBA(x - 2, y + 2, 2, 2, r, g, b, a);
		gEngfuncs.pfnFillRGBA(x + 2, y - 2, 2, 2, r, g, b, a);
		gEngfuncs.pfnFillRGBA(x + 2, y + 2, 2, 2, r, g, b, a);
		break;
	}
}

int CHudRadar::Draw(float flTime)
{
	// Nothing is drawn while HUD hide bit 8 is set, the top weapon bit is clear, the client only
	// spectates or the player is dead.
	if ((gHUD.m_iHideHUDDisplay & 8) || !(static_cast<unsigned>(gHUD.m_iWeaponBits) & (1u << 31)) ||
		gEngfuncs.IsSpectateOnly() || gHUD.m_fPlayerDead)
		return 1;

	const int me = gHUD.m_Scoreboard.m_iPlayerNum;
	// An out-of-range own index gives team 0.
	const int myTeam = me >= 0 && me <= MAX_PLAYERS ? g_PlayerExtraInfo[me].teamnumber : 0;

	// A non-zero cl_radartype draws the opaque background; otherwise it is drawn additively in
	// dark green.
	if (cl_radartype != nullptr && cl_radartype->value != 0.0f)
	{
		gEngfuncs.pfnSPR_Set(m_hRadarOpaque.spr, 200, 200, 200);
		gEngfuncs.pfnSPR_DrawHoles(0, 0, 0, &m_hRadarOpaque.rect);
	}
	else
	{
		gEngfuncs.pfnSPR_Set(m_hRadar.spr, 25, 75, 25);
		gEngfuncs.pfnSPR_DrawAdditive(0, 0, 0, &m_hRadarOpaque.rect);
	}

	if (bUseRenderAPI)
	{
		gEngfuncs.pTriAPI->RenderMode(kRenderTransAdd);
		gEngfuncs.pTriAPI->CullFace(TRI_NONE);
		gEngfuncs.pTriAPI->Brightness(1.0f);
	}

	for (int i = 0; i <= kPlayersOnRadar; ++i)
	{
		const extra_player_info_t &info = g_PlayerExtraInfo[i];
		// Skipped are the local player, the dead, other teams and markers in the dark half of a
		// blink.
		if (i == me || info.dead || info.teamnumber != myTeam || !FlashTime(flTime, i))
			continue;
		const RadarPoint at = WorldToRadar(gHUD.m_vecOrigin, info.origin, gHUD.m_vecAngles);
		// The bomb carrier or the VIP is drawn in red, everyone else in white.
		const bool marked = info.has_c4 || info.vip;
		DrawMarker(ShapeByHeight(at.z), at, 255, marked ? 16 : 255, marked ? 16 : 255, 255);
	}

	const extra_player_info_t &bomb = g_PlayerExtraInfo[BOMB_MARKER_ENTRY];
	// The bomb is shown only to team 1, and only while its blink count is non-zero.
	if (myTeam == 1 && !bomb.dead && bomb.radarflashes != 0 && FlashTime(flTime, BOMB_MARKER_ENTRY))
	{
		const RadarPoint at = WorldToRadar(gHUD.m_vecOrigin, bomb.origin, gHUD.m_vecAngles);
		DrawMarker(bomb.playerclass != 0 ? Shape::Cross : ShapeByHeight(at.z), at, 255, 0, 0, 255);
	}

	// Hostages are shown only to team 2: alive ones in blue, killed ones in red.
	if (myTeam == 2)
	{
		for (int h = 1; h <= MAX_HOSTAGES; ++h)
		{
			if (!HostageFlashTime(flTime, h))
				continue;
			const hostage_info_t &hostage = g_HostageInfo[h];
			const RadarPoint at = WorldToRadar(gHUD.m_vecOrigin, hostage.origin, gHUD.m_vecAngles);
			if (hostage.dead)
				DrawMarker(ShapeByHeight(at.z), at, 255, 0, 0, 255);
			else
				DrawMarker(ShapeByHeight(at.z), at, 4, 25, 110, 255);
		}
	}

	// The place name sits ten pixels below the radar background.
	DrawPlayerLocation(m_hRadarOpaque.rect.bottom - m_hRadarOpaque.rect.top + 10);
	return 1;
}

void CHudRadar::DrawPlayerLocation(int y)
{
	const int me = gHUD.m_Scoreboard.m_iPlayerNum;
	if (me < 0 || me > MAX_PLAYERS || g_PlayerExtraInfo[me].location[0] == '\0')
		return;
	const char *text = Localize(g_PlayerExtraInfo[me].location);
	// Text still starting with '#' found no translation and is not shown.
	if (text == nullptr || text[0] == '#')
		return;
	const int w = DrawUtils::ConsoleStringLen(text);
	const int half = (m_hRadarOpaque.rect.right - m_hRadarOpaque.rect.left) / 2;
	// The name is centred under the radar, or starts at the left edge when wider than it.
	const int x = half < w / 2 ? 0 : half - w / 2;
	DrawUtils::SetConsoleTextColor(g_ColorGreen[0], g_ColorGreen[1], g_ColorGreen[2]);
	DrawUtils::DrawConsoleString(x, y, text);
}
