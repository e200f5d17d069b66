// Keys as the terminal layer hands them to the screen and the line editor.
#pragma once

#include <cstdint>

#include "utils/qrcon-tui/ui.h"

inline sys_key_t Key(int key, int mods = 0, uint32_t ch = 0)
{
	return sys_key_t{key, mods, ch};
}

// A character typed, with its modifiers.
inline sys_key_t Ch(uint32_t ch, int mods = 0)
{
	return Key(TK_CHAR, mods, ch);
}
