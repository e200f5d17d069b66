// The game folder as the menu's engine table shows it: listing files by a pattern,
// asking whether one exists, and (for scenarios and tests) writing one on disk with the
// folders it needs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/menu_api.h"

namespace host {

// The files and folders matching a pattern whose last component may hold "*" (any run of
// characters): "save/*.sav", "models/player/*". Each is named by its path in the game
// folder, sorted by name.
std::vector<std::string> MatchGameFiles(std::string_view pattern);

// Writes a file on disk in the game folder, making the folders on its way; false when the
// path would leave the folder or the write fails.
bool WriteGameFile(std::string_view relative, const void *data, size_t size);

// pfnGetFilesList and pfnFileExists.
void ServeGameFolder(ui_enginefuncs_s &funcs);

}  // namespace host
