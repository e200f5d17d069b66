/*
 * Hooks no events, and g_flRoundTime starts at zero with nothing here moving it.
 */
#include "cl_dll/stubs/events.h"

float g_flRoundTime = 0.0f;

void Game_HookEvents() {}
