// What server-style weapon code reaches of its engine on the client: the engine table
// g_engfuncs (only its event, message and random entries are filled; the others stay
// empty and are never called), the globals behind gpGlobals, the string base that class
// names are offsets into, and the engine's message call. The client defines them in
// cl_dll/weapons/server_engine.cpp; a game server defines its own.
#pragma once

#include "engine/server_engine.h"

extern enginefuncs_t g_engfuncs;
extern globalvars_t Globals;
extern globalvars_t *gpGlobals;

// Class names and other texts kept as string_t: offsets into one block of our own
// (gpGlobals->pStringBase), whose offset 0 is the empty text. The same text gives the
// same offset; a text that no longer fits gives 0.
string_t MAKE_STRING(const char *text);
// The text at an offset; "" for 0 and for any offset outside the block.
const char *STRING(string_t offset);

// The server's message call: "cl:  " and the text, formatted into 1024 bytes (a longer
// text is cut), printed through the engine console.
void AlertMessage(ALERT_TYPE type, const char *format, ...) QORV_PRINTF_LIKE(2, 3);
