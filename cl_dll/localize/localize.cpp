/*
 * Fills and reads the localisation dictionary hashed_cmds. Localize_Init clears it, then loads
 * english and the ui_language language, each through Localize_InitLanguage, which loads the base
 * folders before the game folder. Resource files are read through the engine callbacks gathered in
 * g_EngineFiles. Localize looks keys up in place, without copying them, and Localize_Format fills
 * placeholders from an argument array.
 */
#include "cl_dll/localize/localize.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "cl_dll/cl_dll.h"
#include "cl_dll/localize/localize_dict.h"
#include "cl_dll/localize/localize_file.h"

CLocalizeDict hashed_cmds;

namespace {

// The engine's side of a resource file, looked up in gEngfuncs at the time of the call.
unsigned char *EngineLoadFile(const char *path, int *length)
{
	return gEngfuncs.COM_LoadFile(path, 5, length);
}

void EngineFreeFile(void *buffer)
{
	gEngfuncs.COM_FreeFile(buffer);
}

char *EngineParseFile(char *data, char *token)
{
	return gEngfuncs.COM_ParseFile(data, token);
}

void EnginePrintf(const char *format, ...)
{
	char text[1024];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	// Passing the text as an argument keeps any '%' in it from being read as a format a second
	// time; messages longer than 1023 characters are cut.
	gEngfuncs.Con_Printf("%s", text);
}

const LocalizeFileFuncs g_EngineFiles = {EngineLoadFile, EngineFreeFile, EngineParseFile, EnginePrintf};

}  // namespace

void Localize_Init()
{
	gEngfuncs.pfnClientCmd("exec sorvel.cfg\n");

	// Texts handed out before stay where they are.
	hashed_cmds.RemoveAll();

	Localize_InitLanguage("english");

	const char *uiLanguage = gEngfuncs.pfnGetCvarString("ui_language");
	const std::string lang = uiLanguage ? uiLanguage : "";
	// An empty or english ui_language loads nothing twice; another language's pairs override the
	// english ones, and english texts stay for keys it lacks.
	if (!lang.empty() && lang != "english")
		Localize_InitLanguage(lang.c_str());
}

void Localize_InitLanguage(const char *lang)
{
	const char *gamedir = gEngfuncs.pfnGetGameDirectory();
	const std::string dir = gamedir ? gamedir : "";

	// The order matters because each later file overrides the keys an earlier one set, so the game
	// folder's own file wins.
	if (dir != "moreld")
		Localize_AddToDictionary("moreld", lang);
	if (dir == "bmalt")
		Localize_AddToDictionary("bmark", lang);
	Localize_AddToDictionary(dir.c_str(), lang);
}

void Localize_AddToDictionary(const char *name, const char *lang)
{
	Localize_AddFile(hashed_cmds, g_EngineFiles, name, lang);
}

void Localize_Free()
{
	hashed_cmds.Purge();
}

const char *Localize(const char *str)
{
	if (str == nullptr)
		return nullptr;

	// The key is looked up in place: no copy, since this runs while drawing.
	const char *key = str;
	size_t len = strlen(str);
	if (len > 0 && (key[len - 1] == '\r' || key[len - 1] == '\n'))
		--len;
	if (len > 0 && key[0] == '#')
	{
		++key;
		--len;
	}

	const int node = hashed_cmds.Find(key, len);
	// A key stored with a null value counts as missing, so the caller gets str back.
	if (node == CLocalizeDict::INVALID_INDEX || hashed_cmds.Value(node) == nullptr)
		return str;
	return hashed_cmds.Value(node);
}

size_t Localize_Format(char *dst, size_t dstsize, const char *fmt, const char **argv, int argc)
{
	if (dst == nullptr || dstsize == 0)
		return 0;

	size_t written = 0;
	int next = 0;
	const auto put = [&](char c) {
		// Keeps one byte free for the terminator written after the loop.
		if (written + 1 >= dstsize)
			return false;
		dst[written++] = c;
		return true;
	};
	const auto putArg = [&](int index) {
		if (index < 0 || index >= argc || argv == nullptr || argv[index] == nullptr)
			return true;
		for (const char *a = argv[index]; *a; ++a)
		{
			if (!put(*a))
				return false;
		}
		return true;
	};

	for (const char *p = fmt ? fmt : ""; *p;)
	{
		bool room;
		if (p[0] == '%' && p[1] == 's')
		{
			// For example, fmt "%s2 %s" with argv {"a","b"} gives "b a": a numbered placeholder
			// does not advance the counter that a plain "%s" uses.
			if (p[2] >= '1' && p[2] <= '9')
			{
				room = putArg(p[2] - '1');
				p += 3;
			}
			else
			{
				room = putArg(next++);
				p += 2;
			}
		}
		else
		{
			room = put(*p++);
		}
		if (!room)
			break;
	}
	// written never exceeds dstsize - 1, so the terminator always fits.
	dst[written] = '\0';
	return written;
}

void StripEndNewlineFromString(char *s)
{
	if (s == nullptr || s[0] == '\0')
		return;
	const size_t len = strlen(s);
	if (s[len - 1] == '\r' || s[len - 1] == '\n')
		s[len - 1] = '\0';
}

char *ConvertCRtoNL(char *s)
{
	for (char *p = s; p && *p; ++p)
	{
		if (*p == '\r')
			*p = '\n';
	}
	return s;
}
