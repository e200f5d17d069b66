/*
 * Draws and measures HUD text and sprite numbers for the HUD elements. All text runs through one
 * shared UTF-8 decoder, which converts to the code page in g_codepage when g_accept_utf8 is set,
 * so each routine resets it before its first byte. Backslash escapes and ^digit codes change the
 * colour as the text goes, and "\R" hands the rest to a right-to-left pass. Numbers are drawn from
 * the digit sprites that start at gHUD.m_HUD_number_0. In hud_textmode, the console-string calls
 * use the HUD font instead of the engine's console font.
 */
#include "cl_dll/draw_util.h"

#include <cstring>
#include <vector>

#include "cl_dll/cl_util.h"
#include "cl_dll/hud.h"
#include "public/float_to_int.h"
#include "public/utflib.h"

int g_codepage = 0;
qboolean g_accept_utf8 = 0;

// Colours for the ^0 to ^9 codes, chosen by digit modulo 8, so ^8 reuses ^0's grey and ^9 reuses
// ^1's red; the fourth column is not read here.
const unsigned char g_color_table[8][4] = {
	{100, 100, 100, 255},
	{255, 0, 0, 255},
	{0, 255, 0, 255},
	{255, 255, 0, 255},
	{0, 0, 255, 255},
	{0, 255, 255, 255},
	{255, 0, 255, 255},
	{240, 180, 24, 255},
};

float DrawUtils::color[3] = {0.0f, 0.0f, 0.0f};

namespace {

// One decoder for all HUD text: every routine starts it afresh with byte 0.
utfstate_t g_utfstate;

bool IsColorString(const char *p)
{
	return p[0] == '^' && p[1] >= '0' && p[1] <= '9';
}

void ApplyColorString(const char *p, int &r, int &g, int &b)
{
	// The code is consumed even when hud_colored is off, and the colour then stays as it was.
	if (gHUD.hud_colored && gHUD.hud_colored->value != 0.0f)
	{
		const unsigned char *c = g_color_table[(p[1] - '0') % 8];
		r = c[0];
		g = c[1];
		b = c[2];
	}
}

// The colour escapes "\d", "\r", "\w" and "\y"; false for anything else.
bool ApplyEscapeColor(char code, int &r, int &g, int &b)
{
	switch (code)
	{
	case 'd': r = 128, g = 128, b = 128; return true;
	case 'r': r = 255, g = 16, b = 16; return true;
	case 'w': r = 255, g = 255, b = 255; return true;
	case 'y': r = 255, g = 160, b = 0; return true;
	default: return false;
	}
}

bool IsTextEnd(char c)
{
	return c == '\0' || c == '\n';
}

int CharWidth(int value)
{
	return gHUD.GetCharWidth(static_cast<unsigned char>(value));
}

}  // namespace

int Con_UtfProcessCharForce(int in)
{
	// A 0 input resets the decoder and yields 0. Otherwise the byte is fed to it, and the result
	// is mapped to code page 1251 or 1252, with '?' for any other code page.
	if (in == 0)
	{
		g_utfstate = utfstate_t{};
		return 0;
	}
	const unsigned uc = Q_DecodeUTF8(&g_utfstate, static_cast<unsigned>(in) & 0xFF);
	if (g_codepage == 1251)
		return static_cast<int>(Q_UnicodeToCP1251(uc));
	if (g_codepage == 1252)
		return static_cast<int>(Q_UnicodeToCP1252(uc));
	return '?';
}

int Con_UtfProcessChar(int in)
{
	// With UTF-8 off, bytes pass through unchanged, including the 0 used as a reset.
	if (!g_accept_utf8)
		return in;
	return Con_UtfProcessCharForce(in);
}

int DrawUtils::DrawCharacter(int x, int y, int ch, int r, int g, int b, float scale)
{
	// The mobile scaled call is used only with a non-zero scale; its advance is divided by the HUD
	// scale to give HUD units.
	if (scale != 0.0f && g_iMobileAPIVersion && gMobileAPI.pfnDrawScaledCharacter)
		return static_cast<int>(gMobileAPI.pfnDrawScaledCharacter(x, y, ch, r, g, b, scale) / gHUD.m_flScale);
	return gEngfuncs.pfnDrawCharacter(x, y, ch, r, g, b);
}

int DrawUtils::DrawHudString(int x, int y, int iMaxX, const char *str, int r, int g, int b, float scale)
{
	if (str == nullptr)
		return x;
	// Resets the shared decoder so that bytes left over from another string do not join this one.
	Con_UtfProcessChar(0);
	for (const char *p = str; !IsTextEnd(*p); ++p)
	{
		// A colour letter recolours the text. "\R" stops here and right-aligns the rest so that it
		// ends at the middle of the screen. Any other escape drops the backslash and draws the
		// next character.
		if (*p == '\\' && !IsTextEnd(p[1]))
		{
			if (ApplyEscapeColor(p[1], r, g, b))
			{
				++p;
				continue;
			}
			if (p[1] == 'R')
				return DrawHudStringReverse(gHUD.m_scrinfo.iWidth / 2, y, 0, p + 2, r, g, b, scale);
			++p;  // the backslash goes, the character stays
		}
		else if (IsColorString(p))
		{
			ApplyColorString(p, r, g, b);
			++p;
			continue;
		}

		// Width comes from the decoded value, but the raw byte is drawn. With iMaxX at 0 or less
		// the whole line is drawn; otherwise drawing stops at the first character that would pass
		// iMaxX.
		const int width = CharWidth(Con_UtfProcessChar(static_cast<unsigned char>(*p)));
		if (iMaxX > 0 && x + width > iMaxX)
			break;
		x += DrawCharacter(x, y, static_cast<unsigned char>(*p), r, g, b, scale);
	}
	return x;
}

int DrawUtils::DrawHudStringReverse(int x, int y, int iMinX, const char *str, int r, int g, int b, float scale)
{
	if (str == nullptr)
		return x;

	// One visible character: its byte range in str, decoded value and the colour in force when it
	// was read.
	struct Record
	{
		int first, last;  // byte indices into str
		int value;        // code-page value
		int r, g, b;
	};
	// One allocation per call, sized for the whole text, freed on return.
	std::vector<Record> records;
	records.reserve(strlen(str));

	Con_UtfProcessChar(0);
	const char *p = str;
	const char *rest = nullptr;
	while (!IsTextEnd(*p))
	{
		if (*p == '\\' && !IsTextEnd(p[1]))
		{
			if (ApplyEscapeColor(p[1], r, g, b))
			{
				p += 2;
				continue;
			}
			if (p[1] == 'R')
			{
				rest = p + 2;
				break;
			}
			// Here an unknown escape drops both characters, whereas DrawHudString keeps the second
			// one.
			p += 2;  // both characters go
			continue;
		}
		if (IsColorString(p))
		{
			ApplyColorString(p, r, g, b);
			p += 2;
			continue;
		}

		Record rec{static_cast<int>(p - str), static_cast<int>(p - str), 0, r, g, b};
		// In UTF-8 mode, each character is decoded from a fresh state, with its continuation bytes
		// (top bits 10) folded into the same record. For example, a two-byte character yields one
		// record with last = first + 1.
		if (g_accept_utf8)
		{
			Con_UtfProcessChar(0);
			rec.value = Con_UtfProcessChar(static_cast<unsigned char>(*p));
			while ((static_cast<unsigned char>(p[1]) & 0xC0) == 0x80)
			{
				++p;
				rec.value = Con_UtfProcessChar(static_cast<unsigned char>(*p));
			}
			rec.last = static_cast<int>(p - str);
		}
		else
		{
			rec.value = Con_UtfProcessChar(static_cast<unsigned char>(*p));
		}
		++p;
		// Characters that decode to 0 get no record and take no space.
		if (rec.value != 0)
			records.push_back(rec);
	}

	// Walks back from the last character, placing each one width further left and drawing its
	// bytes left to right. The first character that would pass iMinX ends the pass, so long text
	// loses its left part.
	for (auto it = records.rbegin(); it != records.rend(); ++it)
	{
		const int nx = x - CharWidth(it->value);
		if (nx < iMinX)
			break;
		x = nx;
		int cx = x;
		for (int i = it->first; i <= it->last; ++i)
			cx += DrawCharacter(cx, y, static_cast<unsigned char>(str[i]), it->r, it->g, it->b, scale);
	}

	// The rest fills the room left of what was drawn; a limit of 0 or less would mean
	// "no limit" to DrawHudString, so with no room left there is nothing to draw.
	if (rest != nullptr && x > 0)
		return DrawHudString(iMinX, y, x, rest, r, g, b, scale);
	return x;
}

int DrawUtils::HudStringLen(const char *str, float scale)
{
	if (str == nullptr)
		return 0;
	int len = 0;
	Con_UtfProcessChar(0);
	auto count = [&len](char c) {
		const int value = Con_UtfProcessChar(static_cast<unsigned char>(c));
		if (value != 0)
			len += CharWidth(value);
	};
	for (const char *p = str; !IsTextEnd(*p); ++p)
	{
		if (*p == '\\' && !IsTextEnd(p[1]))
		{
			int r, g, b;
			// Colour escapes and "\R" add no width, matching what the draw routines show.
			if (!ApplyEscapeColor(p[1], r, g, b) && p[1] != 'R')
			{
				// Any other escape is two characters; the second is never read as the
				// start of an escape or a colour code.
				count(p[0]);
				count(p[1]);
			}
			++p;
			continue;
		}
		if (IsColorString(p))
		{
			// ^digit codes take no width.
			++p;
			continue;
		}
		count(*p);
	}
	return len;
}

void DrawUtils::DrawDigit(int x, int y, int digit, int r, int g, int b)
{
	// Digit n is sprite m_HUD_number_0 + n, so the ten digit sprites must be consecutive; with no
	// digit sprite the index is -1.
	const int index = gHUD.m_HUD_number_0 < 0 ? -1 : gHUD.m_HUD_number_0 + digit;
	gEngfuncs.pfnSPR_Set(gHUD.GetSprite(index), r, g, b);
	gEngfuncs.pfnSPR_DrawAdditive(0, x, y, &gHUD.GetSpriteRect(index));
}

int DrawUtils::DrawHudNumber(int x, int y, int iFlags, int iNumber, int r, int g, int b)
{
	// Every cell is as wide as the zero sprite.
	const int iw = gHUD.GetSpriteRect(gHUD.m_HUD_number_0).right - gHUD.GetSpriteRect(gHUD.m_HUD_number_0).left;

	if (iNumber > 0)
	{
		// Three digit cells are all there is; larger numbers show as 999.
		if (iNumber > 999)
			iNumber = 999;
		// Leading cells are skipped, not drawn, which right-aligns the number. For example, 42
		// with DHN_3DIGITS leaves the first cell blank and draws 4 and 2, ending 3 cells right of
		// x.
		if (iNumber >= 100)
		{
			DrawDigit(x, y, iNumber / 100, r, g, b);
			x += iw;
		}
		else if (iFlags & DHN_3DIGITS)
		{
			x += iw;
		}

		if (iNumber >= 10)
		{
			DrawDigit(x, y, (iNumber % 100) / 10, r, g, b);
			x += iw;
		}
		else if (iFlags & (DHN_3DIGITS | DHN_2DIGITS))
		{
			x += iw;
		}

		DrawDigit(x, y, iNumber % 10, r, g, b);
		x += iw;
	}
	else if (iFlags & DHN_DRAWZERO)
	{
		// Zero goes in the last cell of the width the flags ask for, one cell with no width flag.
		// A number of 0 or less without DHN_DRAWZERO draws nothing and returns x.
		if (iFlags & DHN_3DIGITS)
			x += iw;
		if (iFlags & (DHN_3DIGITS | DHN_2DIGITS))
			x += iw;
		DrawDigit(x, y, 0, r, g, b);
		x += iw;
	}
	return x;
}

int DrawUtils::DrawHudNumber2(int x, int y, bool DrawZero, int iDigits, int iNumber, int r, int g, int b)
{
	const int iw = gHUD.GetSpriteRect(gHUD.m_HUD_number_0).right - gHUD.GetSpriteRect(gHUD.m_HUD_number_0).left;
	if (iNumber < 0)
		iNumber = 0;

	// Starts at the rightmost of iDigits cells and moves left. For example, 7 in 3 cells gives
	// "007" with DrawZero and a lone 7 in the last cell without it. The returned x is past all
	// iDigits cells either way.
	int pos = x + iw * (iDigits - 1);
	int cells = iDigits;
	for (;;)
	{
		DrawDigit(pos, y, iNumber % 10, r, g, b);
		pos -= iw;
		--cells;
		if (iNumber > 9)
			iNumber /= 10;
		else if (cells > 0 && DrawZero)
			iNumber = 0;
		else
			break;
	}
	return x + iw * iDigits;
}

int DrawUtils::DrawHudNumber2(int x, int y, int iNumber, int r, int g, int b)
{
	const int iw = gHUD.GetSpriteRect(gHUD.m_HUD_number_0).right - gHUD.GetSpriteRect(gHUD.m_HUD_number_0).left;
	if (iNumber < 0)
		iNumber = 0;

	// Counts the digits first so the number ends where the returned x says. For example, 305 takes
	// 3 cells and returns x plus 3 cell widths, and 0 draws a single 0.
	int digits = 1;
	for (int n = iNumber; n > 9; n /= 10)
		++digits;

	int pos = x + iw * (digits - 1);
	do
	{
		DrawDigit(pos, y, iNumber % 10, r, g, b);
		pos -= iw;
		iNumber /= 10;
	} while (iNumber > 0);
	return x + iw * digits;
}

void DrawUtils::SetConsoleTextColor(float r, float g, float b)
{
	// In text mode the colour is only stored, for the next DrawConsoleString to use once before it
	// goes back to white; otherwise the engine receives it directly.
	if (gHUD.hud_textmode && gHUD.hud_textmode->value != 0.0f)
	{
		color[0] = r;
		color[1] = g;
		color[2] = b;
	}
	else
	{
		gEngfuncs.pfnDrawSetTextColor(r, g, b);
	}
}

int DrawUtils::DrawConsoleString(int x, int y, const char *string)
{
	if (gHUD.hud_textmode && gHUD.hud_textmode->value != 0.0f)
	{
		const int r = Q_TruncateToInt(color[0] * 255.0f);
		const int g = Q_TruncateToInt(color[1] * 255.0f);
		const int b = Q_TruncateToInt(color[2] * 255.0f);
		x = DrawHudString(x, y, 9999, string, r, g, b, 0.0f);
		color[0] = color[1] = color[2] = 1.0f;
		return x;
	}
	return gEngfuncs.pfnDrawConsoleString(x, y, const_cast<char *>(string));
}

void DrawUtils::ConsoleStringSize(const char *string, int *width, int *height)
{
	if (gHUD.hud_textmode && gHUD.hud_textmode->value != 0.0f)
	{
		if (width)
			*width = HudStringLen(string, 1.0f);
		// Text mode reports a fixed height of 13.
		if (height)
			*height = 13;
	}
	else
	{
		gEngfuncs.pfnDrawConsoleStringLen(string, width, height);
	}
}

int DrawUtils::ConsoleStringLen(const char *string)
{
	int width = 0, height = 0;
	ConsoleStringSize(string, &width, &height);
	return width;
}

void DrawUtils::Draw2DQuad(float x1, float y1, float x2, float y2)
{
	triangleapi_t *tri = gEngfuncs.pTriAPI;
	// One quad over the rectangle, with texture coordinates (0,0) at x1,y1 and (1,1) at x2,y2.
	tri->Begin(TRI_QUADS);
	tri->TexCoord2f(0, 0);
	tri->Vertex3f(x1, y1, 0);
	tri->TexCoord2f(0, 1);
	tri->Vertex3f(x1, y2, 0);
	tri->TexCoord2f(1, 1);
	tri->Vertex3f(x2, y2, 0);
	tri->TexCoord2f(1, 0);
	tri->Vertex3f(x2, y1, 0);
	tri->End();
}
