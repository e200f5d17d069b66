// The engine's side of starting and joining a server: the map list it writes, the server
// configuration it writes, ending the running game, and the console commands a start or
// a join runs. Slots can be told to fail ("menu fail").
#pragma once

#include <string>

namespace host {

// Whether the slot of that name answers failure; the names are those "menu fail" takes.
bool MenuSlotFails(const std::string &slot);
// False when the slot cannot be made to fail.
bool SetMenuSlotFails(const std::string &slot, bool fails);

// pfnCreateMapsList: writes "maps.lst", a name and a title for each "maps/*.bsp" of the
// game folder, unless the folder holds a "maps.lst" already.
int CreateMapsList(int refresh);
// pfnWriteServerConfig and pfnHostEndGame: recorded with their text.
void WriteServerConfig(const char *name);
void HostEndGame(const char *message);

}  // namespace host
