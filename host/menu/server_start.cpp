/*
 * Builds the engine-side slots for starting and joining a server. A shared set of slot names,
 * filled through SetMenuSlotFails, makes chosen slots answer failure, and CreateMapsList checks
 * its own slot before any file work. Otherwise it scans the game folder's maps directory for .bsp
 * files and saves their names as maps.lst. WriteServerConfig and HostEndGame only append a command
 * with their text to the menu host's command list, and the console commands a start or join runs
 * are registered at static initialisation to echo what they were parsed with.
 */
#include "host/menu/server_start.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <string_view>
#include <vector>

#include "host/core/engine.h"
#include "host/menu/menu_engine.h"

namespace host {

namespace {

// A function-local static exists before any caller at static-initialisation time, and
// MenuSlotFails and SetMenuSlotFails share it.
std::set<std::string> &Failing() {
  static std::set<std::string> failing;
  return failing;
}

// A name the map list can hold as one word; a name with a quote cannot be written at all.
bool PlainWord(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Bytes up to 0x20 cover control characters and space, and the rest are punctuation the list
    // format treats as separators or quoting: "de_dust" passes, "my map" fails on its space.
    return static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\'' || c == ',' || c == '{' || c == '}' ||
           c == '(' || c == ')' || c == ':' || c == '/' || c == '#';
  });
}

std::vector<std::string> MapNames() {
  std::vector<std::string> names;
  const std::string folder = Engine().files.Root() + "/maps";
  // An empty root would give "/maps" at the filesystem root, so no directory is opened and the
  // list stays empty.
  DIR *dir = Engine().files.Root().empty() ? nullptr : opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent *entry = readdir(dir)) {
    const std::string_view file = entry->d_name;
    // The check is case-sensitive, and a file named only ".bsp" is skipped: "c1a0.bsp" becomes
    // "c1a0".
    if (file.size() <= 4 || file.substr(file.size() - 4) != ".bsp") continue;
    names.emplace_back(file.substr(0, file.size() - 4));
  }
  closedir(dir);
  // readdir order is unspecified, so sorting keeps the written list the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// The commands a start or a join runs, each saying what it was given.
void Echo() { Engine().commands.EchoParsed(); }

const StandInCommandRegistrar kConnect("connect", Echo);
const StandInCommandRegistrar kDisconnect("disconnect", Echo);
const StandInCommandRegistrar kWait("wait", Echo);
const StandInCommandRegistrar kMaxPlayers("maxplayers", Echo);
const StandInCommandRegistrar kMap("map", Echo);
const StandInCommandRegistrar kExec("exec", Echo);

}  // namespace

bool MenuSlotFails(const std::string &slot) { return Failing().count(slot) != 0; }

bool SetMenuSlotFails(const std::string &slot, bool fails) {
  // Only these two slots consult Failing(), so any other name is refused and the verb reports bad
  // usage.
  if (slot != "COM_SaveFile" && slot != "pfnCreateMapsList") return false;
  if (fails) {
    Failing().insert(slot);
  } else {
    Failing().erase(slot);
  }
  return true;
}

int CreateMapsList(int) {
  if (MenuSlotFails("pfnCreateMapsList")) return 0;
  // An existing maps.lst is left untouched and counts as success.
  if (Engine().files.Exists("maps.lst")) return 1;
  std::string text;
  for (const std::string &name : MapNames()) {
    if (name.find('"') != std::string::npos) continue;
    const std::string word = PlainWord(name) ? name : "\"" + name + "\"";
    // Each line is the key, quoted when PlainWord rejects it, then the name quoted as its title:
    // "c1a0" gives c1a0 "c1a0".
    text += word + " \"" + name + "\"\n";
  }
  return Engine().files.Save("maps.lst", text.data(), text.size()) ? 1 : 0;
}

void WriteServerConfig(const char *name) {
  // A null name is recorded as the text (null) instead of being read.
  MenuHost().commands.push_back(std::string("writeconfig ") + (name != nullptr ? name : "(null)"));
}

void HostEndGame(const char *message) {
  MenuHost().commands.push_back(std::string("endgame ") + (message != nullptr ? message : "(null)"));
}

}  // namespace host
