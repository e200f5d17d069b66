/*
 * Collects the message of the day from "MOTD" messages into m_szMOTD, up to kMaxLength characters.
 * When a piece flagged as last arrives, the handler counts the lines and the longest line and sets
 * m_bShow. Draw then paints a panel centred on the screen, or a panel at a fixed top that moves
 * with scroll when the text is too tall. Any text containing the web page marker, in any case,
 * resets the box and sets ignoreThisMotd, which makes the handler drop every later piece until
 * Reset runs again.
 */
#include "cl_dll/hud/hud_motd.h"

#include <cstring>
#include <strings.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/hud/hud_panel.h"
#include "cl_dll/parsemsg.h"
#include "public/float_to_int.h"

namespace {

int __MsgFunc_MOTD(const char *pszName, int iSize, void *pbuf) { return gHUD.m_MOTD.MsgFunc_MOTD(pszName, iSize, pbuf); }

constexpr char kWebPage[] = "<!DOCTYPE HTML>";
constexpr size_t kWebPageLength = sizeof(kWebPage) - 1;
constexpr int kLineHeight = 13;

bool IsHidden(const cvar_t *var)
{
	return var != nullptr && var->value != 0.0f;
}

// Whether the marker lies in text[from..len), any case.
bool HasWebPageMarker(const char *text, size_t from, size_t len)
{
	// The bound keeps each comparison inside the first len characters.
	for (size_t i = from; i + kWebPageLength <= len; ++i)
	{
		if (strncasecmp(text + i, kWebPage, kWebPageLength) == 0)
			return true;
	}
	return false;
}

}  // namespace

int CHudMOTD::Init()
{
	gHUD.AddHudElem(this);
	gEngfuncs.pfnHookUserMsg("MOTD", __MsgFunc_MOTD);
	cl_hide_motd = gEngfuncs.pfnRegisterVariable("cl_hide_motd", "0", FCVAR_ARCHIVE);
	Reset();
	return 1;
}

int CHudMOTD::VidInit()
{
	return 1;
}

void CHudMOTD::Reset()
{
	m_iFlags &= ~HUD_ACTIVE;
	m_szMOTD.Clear();
	m_iLines = 0;
	m_bShow = false;
	ignoreThisMotd = false;
}

void CHudMOTD::Append(const char *piece)
{
	const size_t had = m_szMOTD.Length();
	// Empty pieces and a text already at the cap are skipped; otherwise only the room left is
	// passed on.
	if (piece[0] == '\0' || had >= static_cast<size_t>(kMaxLength))
		return;
	m_szMOTD.Append(piece, static_cast<size_t>(kMaxLength) - had);
	// Only where the new piece can complete the marker.
	const size_t from = had >= kWebPageLength ? had - (kWebPageLength - 1) : 0;
	if (HasWebPageMarker(m_szMOTD.Get(), from, m_szMOTD.Length()))
	{
		Reset();
		ignoreThisMotd = true;
	}
}

int CHudMOTD::MsgFunc_MOTD(const char *pszName, int iSize, void *pbuf)
{
	if (IsHidden(cl_hide_motd))
		return 1;
	// A new message after a finished one starts a new text.
	if (m_iFlags & HUD_ACTIVE)
		Reset();
	if (ignoreThisMotd)
		return 1;

	BufferReader reader(pszName, pbuf, iSize);
	const int final = reader.ReadByte();
	// A failed read counts as the last piece, so a truncated message still ends the text.
	const bool last = reader.Bad() || final != 0;
	Append(reader.ReadString());
	if (ignoreThisMotd || !last)
		return 1;

	m_iFlags |= HUD_ACTIVE;
	// For example "ab\ncde" gives two lines with a longest line of three characters.
	int lines = 1, longest = 0, current = 0;
	for (const char *p = m_szMOTD.Get(); *p; ++p)
	{
		if (*p == '\n')
		{
			++lines;
			current = 0;
			continue;
		}
		if (++current > longest)
			longest = current;
	}
	m_iMaxLength = longest;
	m_iLines += lines;
	m_bShow = true;
	return 1;
}

int CHudMOTD::Draw(float flTime)
{
	if (!m_bShow)
		return 1;
	if (IsHidden(cl_hide_motd))
	{
		Reset();
		return 1;
	}

	const int W = gHUD.m_scrinfo.iWidth, H = gHUD.m_scrinfo.iHeight;
	// The width uses 'M', the widest usual letter, for every character.
	const int tw = gHUD.m_scrinfo.charWidths['M'] * m_iMaxLength;
	int bx = 25, tx = 30;
	// With at least 60 pixels to spare the text is centred; for W = 800 and tw = 400, the box
	// starts at 195 and the text at 200.
	if (W - tw >= 60)
	{
		bx = (W - tw) / 2 - 5;
		tx = (W - tw) / 2;
	}
	const int limit = tx + tw >= W - 29 ? W - 30 : tx + tw;

	const int textHeight = kLineHeight * m_iLines;
	int ty, boxTop, contentHeight;
	if (textHeight < H - 99)
	{
		// The text fits: it is centred vertically and the box wraps it five pixels out.
		ty = (H - textHeight) / 2;
		boxTop = ty - 5;
		contentHeight = textHeight;
	}
	else
	{
		boxTop = 25;
		contentHeight = H - 100;
		// The text is too tall: it starts at scroll + 37 and the box keeps a fixed height of H -
		// 100.
		ty = Q_TruncateToInt(scroll + 37.0f);
		// Eased back towards the limits, seen on the next frame.
		if (ty > 34)
			scroll -= static_cast<float>((ty - 34) / 3);
		if (textHeight + ty < H - 100)
			scroll += static_cast<float>((H - 100 - textHeight - ty) / 3);
	}

	HUD_DrawPanel(bx, boxTop, limit - tx + 10, contentHeight + 10);

	const int boxBottom = boxTop + contentHeight + 5;
	int y = ty;
	// Lines are stepped even when outside the box, so only those between y = 30 and the box bottom
	// are drawn, and drawing stops at the end of the text or near the screen bottom.
	for (const char *line = m_szMOTD.Get(); y < H - 19; y += kLineHeight)
	{
		if (y > 30 && y + 12 < boxBottom)
			DrawUtils::DrawHudString(tx, y, limit, line, 255, 180, 0);
		const char *next = strchr(line, '\n');
		if (next == nullptr)
			break;
		line = next + 1;
	}
	return 1;
}
