/*
 * Provides, on the client, the server engine services that the shared weapon code expects. Text is
 * interned into a fixed 1024-byte pool and handed out as offsets, and the globals record points at
 * that pool. Alert messages are formatted and sent to the client console.
 */
#include "dlls/server_engine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "cl_dll/cl_dll.h"

namespace {

// Room for every class name the weapons set, with space to spare.
char g_stringBlock[1024] = "";
size_t g_stringUsed = 1;  // offset 0 holds the empty text

}  // namespace

enginefuncs_t g_engfuncs;
globalvars_t Globals = {0.0f, {}, {}, {}, g_stringBlock};
globalvars_t *gpGlobals = &Globals;

string_t MAKE_STRING(const char *text)
{
	if (text == nullptr || text[0] == '\0')
		return 0;
	// This walks the interned texts by stepping over each terminator. A text seen before returns
	// its first offset, so equal texts always share one offset.
	for (size_t at = 1; at < g_stringUsed; at += strlen(g_stringBlock + at) + 1)
	{
		if (strcmp(g_stringBlock + at, text) == 0)
			return static_cast<string_t>(at);
	}
	const size_t length = strlen(text) + 1;
	// When the pool has no room for the text and its terminator, the result is 0, and STRING(0)
	// yields the empty text.
	if (length > sizeof(g_stringBlock) - g_stringUsed)
		return 0;
	const size_t at = g_stringUsed;
	memcpy(g_stringBlock + at, text, length);
	g_stringUsed += length;
	return static_cast<string_t>(at);
}

const char *STRING(string_t offset)
{
	// An offset of 0 or below, or one at or past the used end, maps to the empty text at the
	// pool's start.
	if (offset <= 0 || static_cast<size_t>(offset) >= g_stringUsed)
		return g_stringBlock;
	return g_stringBlock + offset;
}

void AlertMessage(ALERT_TYPE type, const char *format, ...)
{
	char text[1024];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	if (gEngfuncs.Con_Printf != nullptr)
		gEngfuncs.Con_Printf("cl:  %s", text);
}
