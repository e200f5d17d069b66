// The games installed for the engine: the running game first, then those added, each a
// record of the engine's game description, answered by pfnGetModInfo. The engine
// command game prints what it was given.
#pragma once

#include <cstddef>

#include "engine/menu_api.h"

namespace host {

// A new installed game, its record zeroed but for the record version; stays in place.
ui_gameinfo2_s &AddInstalledGame();
// The running game and the added ones.
size_t InstalledGameCount();

// pfnGetModInfo and pfnGetModInfoCount.
void ServeInstalledGames(ui_extendedfuncs_s &ext);

}  // namespace host
