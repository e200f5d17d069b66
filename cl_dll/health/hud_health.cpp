/*
 * The HUD's health element: it hooks six server messages and keeps the local player's health, the
 * scoreboard's per-player health, money and flags, turns corpse messages into corpses, and draws
 * the health number beside a cross. Each message reaches gHUD.m_Health through a free forwarding
 * function. VidInit loads the pain sprite and places the arrows and damage tiles for the current
 * screen. Reset clears arrows and damage between lives. Draw runs the health bar, then the damage
 * tiles, then the pain arrows, and skips all three while health is hidden or the client only
 * spectates.
 */
#include "cl_dll/health/hud_health.h"

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/health/corpse_model.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "cl_dll/stubs/corpse.h"
#include "engine/menu_preview.h"

// Shared by every instance; set by VidInit from the first damage tile's sprite rectangle.
int CHudHealth::giDmgWidth = 0;
int CHudHealth::giDmgHeight = 0;

namespace {

int __MsgFunc_Health(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Health.MsgFunc_Health(pszName, iSize, pbuf); }
int __MsgFunc_Damage(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Health.MsgFunc_Damage(pszName, iSize, pbuf); }
int __MsgFunc_ScoreAttrib(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Health.MsgFunc_ScoreAttrib(pszName, iSize, pbuf); }
int __MsgFunc_HealthInfo(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Health.MsgFunc_HealthInfo(pszName, iSize, pbuf); }
int __MsgFunc_Account(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Health.MsgFunc_Account(pszName, iSize, pbuf); }
int __MsgFunc_ClCorpse(const char *pszName, int iSize, void *pbuf) { return gHUD.m_Health.MsgFunc_ClCorpse(pszName, iSize, pbuf); }

// A player index and a 32-bit value; the value is -1 when the message is short.
struct IndexedValue
{
	int index;
	int value;
};

IndexedValue ReadIndexedValue(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int index = reader.ReadByte();
	return {index, reader.ReadLong()};
}

}  // namespace

// The player counts as dead at 0 or below. Init sets 100, so the player is alive before any Health
// message arrives.
bool CL_IsDead()
{
	return gHUD.m_Health.m_iHealth <= 0;
}

int CHudHealth::Init()
{
	gEngfuncs.pfnHookUserMsg("Health", __MsgFunc_Health);
	gEngfuncs.pfnHookUserMsg("Damage", __MsgFunc_Damage);
	gEngfuncs.pfnHookUserMsg("ScoreAttrib", __MsgFunc_ScoreAttrib);
	gEngfuncs.pfnHookUserMsg("HealthInfo", __MsgFunc_HealthInfo);
	gEngfuncs.pfnHookUserMsg("Account", __MsgFunc_Account);
	gEngfuncs.pfnHookUserMsg("ClCorpse", __MsgFunc_ClCorpse);

	m_iHealth = 100;
	m_fFade = 0.0f;
	giDmgHeight = 0;
	giDmgWidth = 0;
	for (float &attack : m_fAttack)
		attack = 0.0f;
	m_iFlags = 0;
	m_bitsDamage = 0;
	for (DAMAGE_IMAGE &tile : m_dmg)
		tile = DAMAGE_IMAGE{};

	gEngfuncs.pfnRegisterVariable("cl_corpsestay", "600", FCVAR_ARCHIVE);
	gHUD.AddHudElem(this);
	return 1;
}

int CHudHealth::VidInit()
{
	char path[64];
	// The path is always built with 640, giving sprites/640_pain.spr whatever the screen size.
	Q_snprintf(path, sizeof(path), "sprites/%d_pain.spr", 640);
	m_hSprite = gEngfuncs.pfnSPR_Load(path);

	const float W = static_cast<float>(gHUD.m_scrinfo.iWidth);
	const float H = static_cast<float>(gHUD.m_scrinfo.iHeight);
	float w[ATK_COUNT], h[ATK_COUNT];
	for (int i = 0; i < ATK_COUNT; ++i)
	{
		w[i] = static_cast<float>(gEngfuncs.pfnSPR_Width(m_hSprite, i));
		h[i] = static_cast<float>(gEngfuncs.pfnSPR_Height(m_hSprite, i));
	}
	// The front arrow sits 3 of its heights above centre, the rear 2 below, the right 2 widths to
	// the right, and the left 3 widths to the left. Example: on a 640x480 screen with 32x32
	// frames, the front arrow goes at (304, 144).
	m_vAttackPos[ATK_FRONT][0] = W / 2 - w[ATK_FRONT] / 2;
	m_vAttackPos[ATK_FRONT][1] = H / 2 - 3 * h[ATK_FRONT];
	m_vAttackPos[ATK_RIGHT][0] = W / 2 + 2 * w[ATK_RIGHT];
	m_vAttackPos[ATK_RIGHT][1] = H / 2 - h[ATK_RIGHT] / 2;
	m_vAttackPos[ATK_REAR][0] = W / 2 - w[ATK_REAR] / 2;
	m_vAttackPos[ATK_REAR][1] = H / 2 + 2 * h[ATK_REAR];
	m_vAttackPos[ATK_LEFT][0] = W / 2 - 3 * w[ATK_LEFT];
	m_vAttackPos[ATK_LEFT][1] = H / 2 - h[ATK_LEFT] / 2;

	// Adding 1 moves past "dmg_bio" to the first tile sprite. A missing "dmg_bio" leaves this at 0
	// or below, which the tile code reads as having no tiles.
	m_HUD_dmg_bio = gHUD.GetSpriteIndex("dmg_bio") + 1;
	m_HUD_cross = gHUD.GetSpriteIndex("cross");

	// The first tile's size; with "dmg_bio" missing there are no tiles to size.
	const wrect_t &tile = gHUD.GetSpriteRect(m_HUD_dmg_bio > 0 ? m_HUD_dmg_bio : -1);
	giDmgWidth = tile.right - tile.left;
	giDmgHeight = tile.bottom - tile.top;
	return 1;
}

// Tile positions and health are kept; only arrows, damage bits and expiries are cleared.
void CHudHealth::Reset()
{
	for (float &attack : m_fAttack)
		attack = 0.0f;
	m_bitsDamage = 0;
	for (DAMAGE_IMAGE &tile : m_dmg)
		tile.fExpire = 0.0f;
}

int CHudHealth::MsgFunc_Health(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int health = reader.ReadByte();
	m_iFlags |= HUD_ACTIVE;
	// Only a change restarts the fade that GetPainColor brightens with. A first message of 100
	// over the initial 100 causes no flash.
	if (health != m_iHealth)
	{
		m_fFade = 100.0f;
		m_iHealth = health;
	}
	return 1;
}

int CHudHealth::MsgFunc_Damage(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int armor = reader.ReadByte();
	const int damageTaken = reader.ReadByte();
	const int bitsDamage = reader.ReadLong();
	vec3_t from;
	reader.ReadCoordVector(from);

	// Tiles are updated even when nothing was taken. The arrows move only when armour or health
	// was lost.
	UpdateTiles(gHUD.m_flTime, bitsDamage);
	if (armor != 0 || damageTaken != 0)
		CalcDamageDirection(from);

	if (g_iQorv && gMobileAPI.pfnVibrate)
	{
		// The vibration is 4 per health point plus 2 per armour point, capped at 200. For example,
		// 30 damage and 10 armour give 140.
		const int length = 4 * damageTaken + 2 * armor;
		gMobileAPI.pfnVibrate(static_cast<float>(length < 200 ? length : 200), 0);
	}
	return 1;
}

int CHudHealth::MsgFunc_ScoreAttrib(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int index = reader.ReadByte();
	const int flags = reader.ReadByte();
	// Only indices IsPlayerIndex accepts reach the table; the flags byte is read either way.
	if (!IsPlayerIndex(index))
		return 1;
	extra_player_info_t &info = g_PlayerExtraInfo[index];
	// Each flag takes one of the low four bits; higher bits are ignored.
	info.dead = (flags & 1) != 0;
	info.has_c4 = (flags & 2) != 0;
	info.vip = (flags & 4) != 0;
	info.has_defuse_kit = (flags & 8) != 0;
	return 1;
}

int CHudHealth::MsgFunc_HealthInfo(const char *pszName, int iSize, void *pbuf)
{
	const IndexedValue in = ReadIndexedValue(pszName, iSize, pbuf);
	if (IsPlayerIndex(in.index))
		g_PlayerExtraInfo[in.index].sb_health = in.value;
	return 1;
}

int CHudHealth::MsgFunc_Account(const char *pszName, int iSize, void *pbuf)
{
	const IndexedValue in = ReadIndexedValue(pszName, iSize, pbuf);
	if (IsPlayerIndex(in.index))
		g_PlayerExtraInfo[in.index].sb_account = in.value;
	return 1;
}

int CHudHealth::MsgFunc_ClCorpse(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	// The reader's own buffer: no other string is read after it.
	const char *model = reader.ReadString();

	vec3_t origin, angles;
	for (float &v : origin)
		v = static_cast<float>(reader.ReadLong()) / 128.0f;
	reader.ReadCoordVector(angles);
	// Hundredths of a second; a missing delay reads -1, a hundredth before now.
	const float animTime = gEngfuncs.GetClientTime() + static_cast<float>(reader.ReadLong()) / 100.0f;
	const int sequence = reader.ReadByte();
	const int body = reader.ReadByte();
	const int team = reader.ReadByte();
	const int player = reader.ReadByte();

	char path[64];
	// With the cvars missing, minimal models are off and the team models default to 1 and 2, the
	// same as MinModel's fallbacks.
	const bool minmodels = gHUD.cl_minmodels && gHUD.cl_minmodels->value != 0.0f;
	const float min_t = gHUD.cl_min_t ? gHUD.cl_min_t->value : 1.0f;
	const float min_ct = gHUD.cl_min_ct ? gHUD.cl_min_ct->value : 2.0f;
	if (CorpseModelPath(model, minmodels, team, player, min_t, min_ct, path, sizeof(path)))
		CreateCorpse(origin, angles, path, animTime, sequence, body);
	return 0;
}

// a is a brightness: 255 at 15 health or less. Otherwise it is 100 at rest and 228 right after a
// change, falling back over 5 s as m_fFade drops 20 per second. Because the fade advances here,
// this should be called once per frame.
void CHudHealth::GetPainColor(int &r, int &g, int &b)
{
	int a;
	if (m_iHealth <= 15)
	{
		a = 255;
	}
	else if (m_fFade == 0.0f)
	{
		a = 100;
	}
	else
	{
		m_fFade -= static_cast<float>(gHUD.m_flTimeDelta * 20.0);
		if (m_fFade <= 0.0f)
		{
			m_fFade = 0.0f;
			a = 100;
		}
		else
		{
			a = static_cast<int>(m_fFade / 100.0f * 128.0f + 100.0f);
		}
	}

	if (m_iHealth <= 25)
	{
		// At 25 health or less the colour is pure red scaled by a. For example, a = 255 gives 250,
		// and a = 100 gives 98.
		r = 250 * a / 255;
		g = 0;
		b = 0;
	}
	else
	{
		const HudColor color = HUD_ScaledColor(a);
		r = color.r;
		g = color.g;
		b = color.b;
	}
}

void CHudHealth::DrawHealthBar()
{
	int r, g, b;
	GetPainColor(r, g, b);
	// The colour is computed before the suit check so that the fade keeps advancing even when
	// nothing is drawn.
	if (!(static_cast<unsigned>(gHUD.m_iWeaponBits) & (1u << WEAPON_SUIT)))
		return;

	// The bar sits one and a half font heights above the bottom of the screen.
	const int y = gHUD.m_scrinfo.iHeight - gHUD.m_iFontHeight - gHUD.m_iFontHeight / 2;
	const wrect_t &cross = gHUD.GetSpriteRect(m_HUD_cross);
	const int crossWidth = cross.right - cross.left;
	gEngfuncs.pfnSPR_Set(gHUD.GetSprite(m_HUD_cross), r, g, b);
	gEngfuncs.pfnSPR_DrawAdditive(0, crossWidth / 2, y, &cross);

	const int x = crossWidth + gHUD.m_iFontWidth / 2;
	const cl_entity_t *local = gEngfuncs.GetLocalPlayer();
	const int index = local != nullptr ? local->index : 0;
	// The Health message carries only a byte, so a scoreboard health above 255 is drawn from
	// g_PlayerExtraInfo with DrawHudNumber2 instead.
	if (IsPlayerIndex(index) && g_PlayerExtraInfo[index].sb_health > 255)
		DrawUtils::DrawHudNumber2(x, y, g_PlayerExtraInfo[index].sb_health, r, g, b);
	else
		DrawUtils::DrawHudNumber(x, y, DrawUtils::DHN_DRAWZERO | DrawUtils::DHN_3DIGITS, m_iHealth, r, g, b);
}

int CHudHealth::Draw(float flTime)
{
	if ((gHUD.m_iHideHUDDisplay & HIDEHUD_HEALTH) || gEngfuncs.IsSpectateOnly())
		return 1;
	DrawHealthBar();
	DrawDamage(flTime);
	DrawPain();
	return 1;
}
