// CreateServerMenu: starts a listen server from a form: server name, map (or a random
// one), maximum players, password and, for a server announced to the Internet, NAT. The
// entries write only the form; Start writes it into the engine's variables, has the engine
// write and run its server configuration, and queues the commands that start the map.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/screens/settings_screen.h"

namespace menu::screens {

// One choice of the map list: the map's file name (or the random-map text) and its title.
struct Map {
  std::string name;
  std::string title;
};

// The form, shared by the screen's entries and the Start button.
struct CreateServer {
  static constexpr size_t kCommandSize = 256;  // the start command with its terminating NUL

  // Entry 0 is the random map, then the maps of "maps.lst"; empty when there is no list.
  std::vector<Map> maps;
  std::string server_name;
  std::string password;
  uint32_t map_index = 0;
  uint32_t max_players = 16;  // 1 to 32
  bool nat = false;

  // Reads the variables and the engine's map list.
  static std::shared_ptr<CreateServer> make();
  // The maps of a "maps.lst" text, after the random entry; empty on a token error.
  static std::vector<Map> parse_maps(std::string_view text);

  // Starts the server; false, with an error line and nothing changed, when it cannot:
  // the random map with no real map to draw from, or a start command that does not fit.
  bool start();
};

class CreateServerMenu : public SettingsScreen {
 public:
  CreateServerMenu();

  std::shared_ptr<CreateServer> form;
};

}  // namespace menu::screens
