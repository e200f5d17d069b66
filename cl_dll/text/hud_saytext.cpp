#include "cl_dll/text/hud_saytext.h"

#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/cl_util.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/health/hud_health.h"
#include "cl_dll/hud.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/parsemsg.h"
#include "cl_dll/player_info.h"

char g_szLineBuffer[MAX_LINES + 1][MAX_CHARS_PER_LINE];
float *g_pflNameColors[MAX_LINES + 1];

namespace {

int __MsgFunc_SayText(const char *pszName, int iSize, void *pbuf) { return gHUD.m_SayText.MsgFunc_SayText(pszName, iSize, pbuf); }

float flScrollTime = 0.0f;  // HUD time at which the next scroll is due
int Y_START = 0;            // screen y of line 0
int line_height = 0;        // learned from the last text measurement

// Colour bytes inside a chat line.
enum
{
	kColorChat = 1,
	kColorSender = 3,
	kColorGreen = 4
};

struct SayTextFormat
{
	char key[32];
	char value[64];
	int numArgs;
	bool allowDead;
};

const SayTextFormat sayTextFmt[] = {
	{"#Bmark_Chat_CT", "\x03(Counter-Terrorist) %s1 : \x01%s2", 2, true},
	{"#Bmark_Chat_T", "\x03(Terrorist) %s1 : \x01%s2", 2, true},
	{"#Bmark_Chat_CT_Dead", "\x03*DEAD*(Counter-Terrorist) %s1 : \x01%s2", 2, false},
	{"#Bmark_Chat_T_Dead", "\x03*DEAD*(Terrorist) %s1 : \x01%s2", 2, false},
	{"#Bmark_Chat_Spec", "\x03(Spectator) %s1 : \x03%s2", 2, false},
	{"#Bmark_Chat_All", "\x03%s1 : \x01%s2", 2, true},
	{"#Bmark_Chat_AllDead", "\x03*DEAD* %s1: \x01%s2", 2, false},
	{"#Bmark_Chat_AllSpec", "\x03*SPEC* %s1: \x03%s2", 2, false},
	{"#Bmark_Name_Change", "\x03* %s1 changed name to %s2", 2, true},
	{"#Bmark_Chat_T_Loc", "\x03*(Terrorist) %s1 @ %s3 : \x01%s2", 3, true},
	{"#Bmark_Chat_CT_Loc", "\x03*(Counter-Terrorist) %s1 @ %s3 : \x01%s2", 3, true},
	{"#Spec_PlayerItem", "%s1", 1, true},
};

float CvarValue(const cvar_t *var, float fallback)
{
	return var != nullptr ? var->value : fallback;
}

int FirstEmptyLine()
{
	for (int i = 0; i < MAX_LINES; ++i)
	{
		if (g_szLineBuffer[i][0] == '\0')
			return i;
	}
	return -1;
}

// How many lines ScrollTextUp would take: the top message and its continuation lines.
int LinesScrolledAway()
{
	int lines = 1;
	while (lines < MAX_LINES && g_szLineBuffer[lines][0] == ' ')
		++lines;
	return lines;
}

int TextWidth(const char *text)
{
	int width = 0, height = 0;
	DrawUtils::ConsoleStringSize(text, &width, &height);
	return width;
}

// A line being wrapped, read in place: a continuation's added blank, then what is left of
// the message. Wrapping goes through these views so that each byte of a long message is
// copied once, into the line it ends up in, instead of once for every line it wraps into.
struct WrapLine
{
	bool blank;        // begins with an added blank
	const char *rest;  // what follows it

	char At(int i) const { return blank ? (i == 0 ? ' ' : rest[i - 1]) : rest[i]; }
	// The view that starts at byte i, with a blank in front unless byte i is one.
	WrapLine From(int i) const { return {At(i) != ' ', rest + (blank ? i - 1 : i)}; }
	// Writes bytes [0, count) into a line buffer, at most its last byte, and terminates.
	void Write(char *out, int count) const
	{
		int n = 0;
		for (; n < count && n < MAX_CHARS_PER_LINE - 1 && At(n) != '\0'; ++n)
			out[n] = At(n);
		out[n] = '\0';
	}
};

// Whether a line fits the screen: its width + 9 below W - 40. Measured in a line buffer
// on growing prefixes, so that a line far too wide costs about as much as the part that
// fits; a line that fits is left there whole. Also learns the line height.
bool LineFits(const WrapLine &line, char *buffer, int screenWidth)
{
	const int limit = screenWidth - 40;
	for (int prefix = 64;; prefix *= 2)
	{
		line.Write(buffer, prefix + 1);
		const bool whole = static_cast<int>(strlen(buffer)) <= prefix;
		if (!whole)
			buffer[prefix] = '\0';
		int width = 0;
		DrawUtils::ConsoleStringSize(buffer, &width, &line_height);
		if (whole)
			return width + 9 < limit;
		if (width + 9 >= limit)
			return false;
	}
}

// Where a line that is too wide breaks: the last blank before the overflow, else the
// byte before the overflowing one, but always after at least one byte of the line that
// is not a continuation's leading blank, so that every wrap leaves less to wrap. -1 when
// the line fits or cannot be broken.
int BreakPoint(const WrapLine &line, int screenWidth)
{
	const int minBreak = line.At(0) == ' ' ? 2 : 1;
	int length = 10;
	int lastBlank = -1;
	for (int p = 0; line.At(p) != '\0'; ++p)
	{
		// "/(" ... ")" is neither measured nor broken.
		if (line.At(p) == '/' && line.At(p + 1) == '(')
		{
			int close = p + 2;
			while (line.At(close) != '\0' && line.At(close) != ')')
				++close;
			if (line.At(close) == '\0')
				return -1;
			p = close;
			continue;
		}
		if (line.At(p) == ' ' && p >= minBreak)
			lastBlank = p;
		const char one[2] = {line.At(p), '\0'};
		length += TextWidth(one);
		if (length >= screenWidth - 39)
		{
			int at = lastBlank >= 0 ? lastBlank : p - 1;
			if (at < minBreak)
				at = minBreak;
			// Only a break inside the line moves anything.
			for (int i = p + 1; i <= at; ++i)
			{
				if (line.At(i) == '\0')
					return -1;
			}
			return at;
		}
	}
	return -1;
}

}  // namespace

void StripSayTextControlCodes(const char *text, char *out, int size)
{
	if (out == nullptr || size <= 0)
		return;
	const int limit = size - 1 < MAX_CHARS_PER_LINE - 1 ? size - 1 : MAX_CHARS_PER_LINE - 1;
	int n = 0;
	for (const char *p = text != nullptr ? text : ""; *p && n < limit; ++p)
	{
		if (*p >= 1 && *p <= 4)
			continue;
		out[n++] = *p;
	}
	out[n] = '\0';
}

int CHudSayText::Init()
{
	gHUD.AddHudElem(this);
	gEngfuncs.pfnHookUserMsg("SayText", __MsgFunc_SayText);
	InitHUDData();
	m_HUD_saytext = gEngfuncs.pfnRegisterVariable("hud_saytext_internal", "1", 0);
	m_HUD_saytext_time = gEngfuncs.pfnRegisterVariable("hud_saytext_time", "5", 0);
	m_HUD_saytext_console = gEngfuncs.pfnRegisterVariable("hud_saytext_console", "1", 0);
	m_iFlags |= HUD_INTERMISSION;
	return 1;
}

void CHudSayText::InitHUDData()
{
	memset(g_szLineBuffer, 0, sizeof(g_szLineBuffer));
	memset(g_pflNameColors, 0, sizeof(g_pflNameColors));
}

int CHudSayText::VidInit()
{
	return 1;
}

int CHudSayText::ScrollTextUp()
{
	int scrolled = 0;
	do
	{
		g_szLineBuffer[MAX_LINES][0] = '\0';
		g_pflNameColors[MAX_LINES] = nullptr;
		memmove(g_szLineBuffer[0], g_szLineBuffer[1], sizeof(g_szLineBuffer[0]) * MAX_LINES);
		memmove(&g_pflNameColors[0], &g_pflNameColors[1], sizeof(g_pflNameColors[0]) * MAX_LINES);
		++scrolled;
	} while (g_szLineBuffer[0][0] == ' ');
	return scrolled;
}

void CHudSayText::EnsureTextFitsInOneLineAndWrapIfHaveTo(int line)
{
	const int W = gHUD.m_scrinfo.iWidth;
	if (line < 0 || line >= MAX_LINES)
		return;
	// The message as it stands, read from here on while the lines it goes into are filled
	// (and scrolled).
	static char message[MAX_CHARS_PER_LINE];
	Q_strncpy(message, g_szLineBuffer[line], sizeof(message));
	WrapLine current = {false, message};

	for (;;)
	{
		if (LineFits(current, g_szLineBuffer[line], W))
			return;
		const int breakAt = BreakPoint(current, W);
		if (breakAt < 0)
		{
			current.Write(g_szLineBuffer[line], MAX_CHARS_PER_LINE);
			return;
		}
		// The wrapped line ends at the break.
		current.Write(g_szLineBuffer[line], breakAt);

		int target = FirstEmptyLine();
		while (target < 0)
		{
			// A scroll that would take the line being wrapped with it leaves the message
			// as far as it is shown; the rest of it is dropped.
			if (line < LinesScrolledAway())
				return;
			line -= ScrollTextUp();
			target = FirstEmptyLine();
		}

		// The continuation starts with a blank (its own or one put in front) and is
		// wrapped in turn; its sender colour stays unset.
		g_pflNameColors[target] = nullptr;
		current = current.From(breakAt);
		line = target;
	}
}

void CHudSayText::SayTextPrint(const char *pszBuf, int iBufSize, int clientIndex)
{
	const char *text = pszBuf != nullptr ? pszBuf : "";
	if (CvarValue(m_HUD_saytext_console, 1.0f) != 0.0f && text[0] != '\0')
	{
		char echo[MAX_CHARS_PER_LINE];
		StripSayTextControlCodes(text, echo, sizeof(echo));
		gEngfuncs.pfnConsolePrint(echo);
	}

	int line = FirstEmptyLine();
	if (line < 0)
	{
		ScrollTextUp();
		line = MAX_LINES - 1;
	}
	g_pflNameColors[line] = nullptr;
	if (IsPlayerIndex(clientIndex))
	{
		gEngfuncs.pfnGetPlayerInfo(clientIndex, &g_PlayerInfoList[clientIndex]);
		g_pflNameColors[line] = GetClientColor(clientIndex);
	}

	Q_strncpy(g_szLineBuffer[line], text, MAX_CHARS_PER_LINE);
	EnsureTextFitsInOneLineAndWrapIfHaveTo(line);

	if (line == 0)
		flScrollTime = gHUD.m_flTime + CvarValue(m_HUD_saytext_time, 5.0f);

	m_iFlags |= HUD_ACTIVE;
	gEngfuncs.pfnPlaySoundByName("misc/talk.wav", 1.0f);

	const int H = gHUD.m_scrinfo.iHeight;
	Y_START = (g_iUser1 ? (4 * H) / 5 : H - 60) - 6 * line_height;
}

int CHudSayText::MsgFunc_SayText(const char *pszName, int iSize, void *pbuf)
{
	BufferReader reader(pszName, pbuf, iSize);
	const int client = reader.ReadByte();
	char format[2048];
	Q_strncpy(format, reader.ReadString(), sizeof(format));

	char args[3][2048];
	int argc = 0;
	while (argc < 3)
	{
		const char *arg = reader.ReadString();
		if (arg[0] == '\0' && (reader.Bad() || reader.Position() >= iSize - 1))
			break;
		Q_strncpy(args[argc++], arg, sizeof(args[0]));
	}

	const char *fmt = format;
	int numArgs = argc;
	if (format[0] == '#')
	{
		for (const SayTextFormat &entry : sayTextFmt)
		{
			if (strcmp(entry.key, format) != 0)
				continue;
			// The dead talk only to the dead and to spectators.
			if (!entry.allowDead && !CL_IsDead() && g_iUser1 == 0)
				return 1;
			numArgs = entry.numArgs;
			fmt = entry.value;
			break;
		}
	}

	const char *argv[3] = {"", "", ""};
	for (int i = 0; i < argc; ++i)
		argv[i] = args[i];
	if (IsPlayerIndex(client) && numArgs >= 1 && argv[0][0] == '\0')
	{
		gEngfuncs.pfnGetPlayerInfo(client, &g_PlayerInfoList[client]);
		const char *name = g_PlayerInfoList[client].name;
		argv[0] = name != nullptr ? name : "";
	}

	char line[MAX_CHARS_PER_LINE];
	Localize_Format(line, sizeof(line), fmt, argv, numArgs < 3 ? numArgs : 3);
	SayTextPrint(line, static_cast<int>(strlen(line)), client);
	return 1;
}

int CHudSayText::Draw(float flTime)
{
	if (CvarValue(m_HUD_saytext, 1.0f) == 0.0f)
		return 1;

	const float scrollDelay = CvarValue(m_HUD_saytext_time, 5.0f);
	if (flScrollTime > flTime + scrollDelay)
		flScrollTime = flTime + scrollDelay;
	if (flTime >= flScrollTime)
	{
		if (g_szLineBuffer[0][0] != '\0')
		{
			flScrollTime = flTime + scrollDelay;
			ScrollTextUp();
		}
		else
		{
			m_iFlags &= ~HUD_ACTIVE;
		}
	}

	int y = Y_START;
	char segment[MAX_SAYTEXT_SEGMENT];
	for (int i = 0; i < MAX_LINES; ++i)
	{
		const char *text = g_szLineBuffer[i];
		if (text[0] == '\0')
			continue;
		DrawUtils::SetConsoleTextColor(g_ColorYellow[0], g_ColorYellow[1], g_ColorYellow[2]);
		int x = 10;
		int n = 0;
		for (const char *p = text; *p; ++p)
		{
			const char c = *p;
			if (c != kColorChat && c != kColorSender && c != kColorGreen)
			{
				// An over-long segment keeps its first 255 bytes.
				if (n < MAX_SAYTEXT_SEGMENT - 1)
					segment[n++] = c;
				continue;
			}
			segment[n] = '\0';
			x = DrawUtils::DrawConsoleString(x, y, segment);
			n = 0;
			if (c == kColorChat)
				DrawUtils::SetConsoleTextColor(g_ColorYellow[0], g_ColorYellow[1], g_ColorYellow[2]);
			else if (c == kColorGreen)
				DrawUtils::SetConsoleTextColor(g_ColorGreen[0], g_ColorGreen[1], g_ColorGreen[2]);
			else if (const float *color = g_pflNameColors[i])
				DrawUtils::SetConsoleTextColor(color[0], color[1], color[2]);
		}
		segment[n] = '\0';
		DrawUtils::DrawConsoleString(x, y, segment);
		y += line_height;
	}
	return 1;
}
