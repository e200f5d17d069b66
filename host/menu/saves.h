// Saved games in a format of our own: "save/NAME.sav" begins with the 256-byte comment
// record exactly as pfnGetSaveComment hands it to the menu (the comment blank-padded in
// bytes 0 to 62, the date from byte 64, the time from byte 80). The engine commands load,
// save and killsave print what they were given; killsave also removes the save's file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/menu_api.h"

namespace host {

using SaveRecord = std::array<char, 256>;

// The record of a save; none when a text does not fit its place (the comment 63 bytes,
// the date and the time 15 each) or holds a NUL.
std::optional<SaveRecord> MakeSaveRecord(std::string_view comment, std::string_view date, std::string_view time);

// "save/NAME.sav".
std::string SavePath(std::string_view name);

// pfnGetSaveComment.
void ServeSaves(ui_enginefuncs_s &funcs);

}  // namespace host
