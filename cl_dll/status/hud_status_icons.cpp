/*
 * Keeps up to MAX_ICONSPRITES named icons that server StatusIcon messages switch on and off, and
 * draws them each frame. A message goes through the free hook into MsgFunc_StatusIcon, which calls
 * EnableIcon or DisableIcon, and both find an entry by name with FindIcon. An entry counts as free
 * while its sprite name is empty, and Draw skips any entry whose sprite handle is 0. Reset, which
 * Init also calls, clears all entries.
 */
#include "cl_dll/status/hud_status_icons.h"

#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/prediction_globals.h"
#include "public/float_to_int.h"

namespace {

// The engine's hook takes a plain function, so this forwards each message to the HUD's single icon
// element.
int __MsgFunc_StatusIcon(const char *pszName, int iSize, void *pbuf) { return gHUD.m_StatusIcons.MsgFunc_StatusIcon(pszName, iSize, pbuf); }

}  // namespace

int CHudStatusIcons::Init()
{
	gEngfuncs.pfnHookUserMsg("StatusIcon", __MsgFunc_StatusIcon);
	gHUD.AddHudElem(this);
	Reset();
	return 1;
}

int CHudStatusIcons::VidInit()
{
	return 1;
}

void CHudStatusIcons::Reset()
{
	memset(m_IconList, 0, sizeof(m_IconList));
	m_iFlags &= ~HUD_ACTIVE;
}

int CHudStatusIcons::MsgFunc_StatusIcon(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int status = reader.ReadByte();
	char name[MAX_ICONSPRITENAME_LENGTH + 1];
	// One character more than an entry keeps, so that a longer name matches no entry.
	Q_strncpy(name, reader.ReadString(), sizeof(name));
	// Status 0 carries no colour bytes, so the colour is read only for the other statuses.
	if (status == 0)
	{
		DisableIcon(name);
		return 1;
	}
	const int r = reader.ReadByte();
	const int g = reader.ReadByte();
	const int b = reader.ReadByte();
	EnableIcon(name, static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
	m_iFlags |= HUD_ACTIVE;
	return 1;
}

int CHudStatusIcons::FindIcon(const char *name) const
{
	for (int i = 0; i < MAX_ICONSPRITES; ++i)
	{
		if (m_IconList[i].szSpriteName[0] != '\0' && strncasecmp(m_IconList[i].szSpriteName, name, MAX_ICONSPRITENAME_LENGTH) == 0)
			return i;
	}
	return -1;
}

void CHudStatusIcons::EnableIcon(const char *pszIconName, unsigned char red, unsigned char green, unsigned char blue)
{
	const char *name = pszIconName != nullptr ? pszIconName : "";
	int i = FindIcon(name);
	if (i < 0)
	{
		// No entry has that name, so the first entry without a sprite is taken; if all four hold
		// one, entry 0 is overwritten.
		for (i = 0; i < MAX_ICONSPRITES && m_IconList[i].spr != 0; ++i)
		{
		}
		if (i == MAX_ICONSPRITES)
			i = 0;
	}

	icon_sprite_t &icon = m_IconList[i];
	const int index = gHUD.GetSpriteIndex(name);
	icon.spr = gHUD.GetSprite(index);
	icon.rc = gHUD.GetSpriteRect(index);
	icon.r = red;
	icon.g = green;
	icon.b = blue;
	Q_strncpy(icon.szSpriteName, name, MAX_ICONSPRITENAME_LENGTH);
}

void CHudStatusIcons::DisableIcon(const char *pszIconName)
{
	const int i = FindIcon(pszIconName != nullptr ? pszIconName : "");
	if (i >= 0)
		memset(&m_IconList[i], 0, sizeof(m_IconList[i]));
}

int CHudStatusIcons::Draw(float flTime)
{
	if (gEngfuncs.IsSpectateOnly())
		return 1;

	// The bomb flashes red five times a second while the player stands in a bomb zone.
	const bool flashPhase = (Q_TruncateToInt(flTime * 10.0f) & 1) != 0;
	// Icons stack upwards from the middle of the screen: at height 480 with 32-pixel icons the
	// first is drawn at y 203 (240 - 37) and the second at 166.
	int y = gHUD.m_scrinfo.iHeight / 2;
	for (const icon_sprite_t &icon : m_IconList)
	{
		if (icon.spr == 0)
			continue;
		y -= (icon.rc.bottom - icon.rc.top) + 5;
		if (g_bInBombZone && flashPhase && strcmp(icon.szSpriteName, "c4") == 0)
			gEngfuncs.pfnSPR_Set(icon.spr, 255, 16, 16);
		else
			gEngfuncs.pfnSPR_Set(icon.spr, icon.r, icon.g, icon.b);
		gEngfuncs.pfnSPR_DrawAdditive(0, 5, y, &icon.rc);
	}
	return 1;
}
