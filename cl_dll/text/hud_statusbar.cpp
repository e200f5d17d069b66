/*
 * Composes and draws one status line from a server template and a set of numbered value slots.
 * StatusText stores the template and StatusValue sets a slot; both only raise m_bReparseString, so
 * Draw recomposes the line at most once per frame through ParseStatusString. A template line that
 * starts with a number is shown only when that slot is nonzero, and its %p, %i, %c and %h codes
 * are replaced by a player name, a number, a relation word or the health word. Draw puts the line
 * at the bottom left or, when hud_centerid is set, centred near mid-screen.
 */
#include "cl_dll/text/hud_statusbar.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/hud.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"
#include "public/float_to_int.h"

namespace {

int __MsgFunc_StatusText(const char *pszName, int iSize, void *pbuf) { return gHUD.m_StatusBar.MsgFunc_StatusText(pszName, iSize, pbuf); }
int __MsgFunc_StatusValue(const char *pszName, int iSize, void *pbuf) { return gHUD.m_StatusBar.MsgFunc_StatusValue(pszName, iSize, pbuf); }

// A substituted text keeps 31 characters.
constexpr int kSubstitution = 32;

// The text of an engine text message, or the word itself without one.
const char *TitleText(const char *name)
{
	const client_textmessage_t *title = gEngfuncs.pfnTextMessageGet(name);
	return title != nullptr && title->pMessage != nullptr ? title->pMessage : name;
}

// The number a template line starts with, as the standard conversion reads it (blanks
// and a sign allowed, nothing read as 0); a number out of the int range never names a
// value slot.
long LineNumber(const char *text)
{
	// strtol sets errno only on failure, so it is cleared first; otherwise an old ERANGE would
	// discard a valid number.
	errno = 0;
	const long number = strtol(text, nullptr, 10);
	// A signed number such as "-3" comes back negative and is rejected by the caller's range
	// check.
	return errno == ERANGE ? -1 : number;
}

// Appends text to the composed line, dropping what does not fit.
void Append(char *line, int *used, const char *text)
{
	// At most 127 bytes are used, so the terminator written at used always fits in the 128-byte
	// line.
	for (; *text && *used < MAX_STATUSTEXT_LENGTH - 1; ++text)
		line[(*used)++] = *text;
	line[*used] = '\0';
}

}  // namespace

int CHudStatusBar::Init()
{
	gHUD.AddHudElem(this);
	gEngfuncs.pfnHookUserMsg("StatusText", __MsgFunc_StatusText);
	gEngfuncs.pfnHookUserMsg("StatusValue", __MsgFunc_StatusValue);
	Reset();
	hud_centerid = gEngfuncs.pfnRegisterVariable("hud_centerid", "0", FCVAR_ARCHIVE);
	return 1;
}

int CHudStatusBar::VidInit()
{
	return 1;
}

void CHudStatusBar::Reset()
{
	m_iFlags &= ~HUD_ACTIVE;
	for (int i = 0; i < MAX_STATUSBAR_LINES; ++i)
	{
		m_szStatusText[i][0] = '\0';
		m_pflNameColors[i] = g_ColorYellow;
	}
	for (int &value : m_iStatusValues)
		value = 0;
	// A template line with no leading number reads as slot 0. StatusValue never writes index 0 and
	// this slot is 1, so such lines always show.
	m_iStatusValues[0] = 1;
}

void CHudStatusBar::ParseStatusString(int line_num)
{
	char text[MAX_STATUSTEXT_LENGTH];
	// The stored template stays as sent, so it can be composed again whenever a value changes.
	CHudTextMessage::LocaliseTextString(m_szStatusText[line_num], text, sizeof(text));

	char *line = m_szStatusBar[line_num];
	int used = 0;
	line[0] = '\0';

	const char *p = text;
	while (*p && used < MAX_STATUSTEXT_LENGTH - 1)
	{
		while (*p == '\n')
			++p;
		if (*p == '\0')
			break;

		const long number = LineNumber(p);
		// The whole template line is dropped when its slot is out of range or zero. For example,
		// "1Name: %p1" shows only while slot 1 is nonzero.
		if (number < 0 || number >= MAX_STATUSBAR_VALUES || m_iStatusValues[number] == 0)
		{
			while (*p && *p != '\n')
				++p;
			continue;
		}
		while (*p >= '0' && *p <= '9')
			++p;

		while (*p && *p != '\n' && used < MAX_STATUSTEXT_LENGTH - 1)
		{
			if (*p != '%')
			{
				line[used++] = *p++;
				line[used] = '\0';
				continue;
			}
			++p;
			if (*p == '\0' || *p == '\n')
				break;
			if (*p == '%')
			{
				Append(line, &used, "%");
				++p;
				continue;
			}

			// For "%p2" the code is 'p' and the index is 2.
			const char code = *p++;
			// The index: digits only, read without overflowing; above 7 it names nothing.
			int index = 0;
			bool inRange = true;
			for (; *p >= '0' && *p <= '9'; ++p)
			{
				if (inRange)
				{
					index = index * 10 + (*p - '0');
					// Once the index reaches 8, the remaining digits are still consumed but no
					// longer accumulated, so a long digit run cannot overflow.
					inRange = index < MAX_STATUSBAR_VALUES;
				}
			}
			// A placeholder with an index out of range adds nothing, and reading resumes after its
			// digits.
			if (!inRange)
				continue;
			const int value = m_iStatusValues[index];

			// Starts empty, so unknown codes and %c values outside 1..3 add nothing.
			char sub[kSubstitution] = "";
			switch (code)
			{
			case 'p':
			{
				const char *name = nullptr;
				if (IsPlayerIndex(value))
				{
					gEngfuncs.pfnGetPlayerInfo(value, &g_PlayerInfoList[value]);
					name = g_PlayerInfoList[value].name;
				}
				if (name != nullptr && name[0] != '\0')
				{
					Q_strncpy(sub, name, sizeof(sub));
					// The index is remembered so that a later %i on the same line writes health to
					// this player. If %i comes before %p, it uses the player found by an earlier
					// composition.
					gHUD.m_Health.m_iPlayerLastPointedAt = value;
					m_pflNameColors[line_num] = GetClientColor(value);
				}
				else
				{
					Q_strncpy(sub, "******", sizeof(sub));
				}
				break;
			}
			case 'i':
				Q_snprintf(sub, sizeof(sub), "%d", value);
				if (IsPlayerIndex(gHUD.m_Health.m_iPlayerLastPointedAt))
					g_PlayerExtraInfo[gHUD.m_Health.m_iPlayerLastPointedAt].health = value;
				break;
			case 'c':
				if (value >= 1 && value <= 3)
				{
					static const char *const kRelations[3] = {"Friend", "Enemy", "Hostage"};
					// Value 1, 2 or 3 picks Friend, Enemy or Hostage, shown as that engine text
					// message's text if one exists.
					Q_strncpy(sub, TitleText(kRelations[value - 1]), sizeof(sub));
				}
				break;
			case 'h':
				Q_strncpy(sub, TitleText("Health"), sizeof(sub));
				break;
			default:
				break;
			}
			Append(line, &used, sub);
		}
		// Skips whatever of the template line was not copied once the composed line is full.
		while (*p && *p != '\n')
			++p;
	}
}

int CHudStatusBar::MsgFunc_StatusText(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int line = reader.ReadByte();
	if (line < 0 || line >= MAX_STATUSBAR_LINES)
		return 1;
	// Only the raw template is kept here; composing waits for Draw.
	Q_strncpy(m_szStatusText[line], reader.ReadString(), MAX_STATUSTEXT_LENGTH);
	m_iFlags |= HUD_ACTIVE;
	m_bReparseString = 1;
	return 1;
}

int CHudStatusBar::MsgFunc_StatusValue(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int index = reader.ReadByte();
	// Index 0 is refused, which keeps slot 0 at 1.
	if (index < 1 || index >= MAX_STATUSBAR_VALUES)
		return 1;
	m_iStatusValues[index] = reader.ReadShort();
	m_iFlags |= HUD_ACTIVE;
	m_bReparseString = 1;
	return 1;
}

int CHudStatusBar::Draw(float fTime)
{
	if (m_bReparseString)
	{
		for (int i = 0; i < MAX_STATUSBAR_LINES; ++i)
		{
			// Colours fall back to yellow before each recomposition, since only a %p with a known
			// name sets another colour.
			m_pflNameColors[i] = g_ColorYellow;
			ParseStatusString(i);
		}
		m_bReparseString = 0;
	}

	// The line is still recomposed while spectating, which clears the flag, but nothing is drawn.
	if (g_iUser1 > 0)
		return 0;
	if (m_szStatusBar[0][0] == '\0')
	{
		m_iFlags &= ~HUD_ACTIVE;
		return 1;
	}

	int width = 0, height = 0;
	DrawUtils::ConsoleStringSize(m_szStatusBar[0], &width, &height);
	const int W = gHUD.m_scrinfo.iWidth;
	const int H = gHUD.m_scrinfo.iHeight;
	int x, y;
	const float centerid = hud_centerid != nullptr ? hud_centerid->value : 0.0f;
	if (centerid == 0.0f)
	{
		x = 4;
		// The line sits 36 pixels up on a 480-line scale, plus 4. For H = 768: 768 / 480 × 36 =
		// 57.6, plus 0.5 gives 58, so y = 768 − 58 − 4 = 706.
		y = H - Q_TruncateToInt(H / 480.0f * 36.0f + 0.5f) - 4;
	}
	else
	{
		// A line nearly as wide as the screen gets x = 1. The y value is mid-screen plus
		// hud_centerid line heights: with H = 600, hud_centerid = 1 and height 16, y = 316.
		x = (W - width > 2 ? W - width : 2) / 2;
		y = Q_TruncateToInt(static_cast<float>(H / 2) + centerid * static_cast<float>(height));
	}

	const float *color = m_pflNameColors[0];
	DrawUtils::SetConsoleTextColor(color[0], color[1], color[2]);
	DrawUtils::DrawConsoleString(x, y, m_szStatusBar[0]);
	return 1;
}
