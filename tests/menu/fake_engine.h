// A recording stand-in for the engine's menu tables, for the menu's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/menu_api.h"

namespace menu_test {

struct Call {
  std::string name;
  std::vector<int> args;  // numbers, in order
  std::string text;       // the text argument, when there is one
};

struct FakePicture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;
};

struct FakeEngine {
  ui_enginefuncs_s funcs{};
  ui_extendedfuncs_s ext{};
  net_api_s net{};
  ui_globalvars_s globals{};
  ui_gameinfo2_s game{};

  std::vector<Call> calls;                     // drawing, commands, sounds
  std::string console;                         // everything printed
  std::vector<std::string> console_lines;      // each Con_Printf
  std::map<std::string, std::string> cvars;
  std::map<std::string, std::string> files;    // path -> bytes
  std::map<int, FakePicture> pictures;         // handle -> picture
  std::vector<std::string> freed_pictures;
  std::map<int, std::string> key_names;
  int next_picture = 1;
  int in_game = 0;
  std::string address_text = "192.168.0.5:27015";
  bool address_null = false;                               // AdrToString answers null
  bool refuse_pictures = false;                            // pfnPIC_Load answers 0
  std::function<void(int now, const char *text)> on_client_cmd;  // runs inside pfnClientCmd

  // Installs itself as the current fake and binds the menu's UiEngine to it.
  FakeEngine(int screen_width = 1920, int screen_height = 1080);
  ~FakeEngine();

  static FakeEngine &current();

  // Calls whose name is in the list, in order.
  std::vector<Call> calls_named(const std::string &name) const;
  size_t count(const std::string &name) const { return calls_named(name).size(); }
  const FakePicture *picture_named(const std::string &name) const;
};

// Width and height from the header of a BMP or PNG file; false when neither.
bool picture_size(const uint8_t *data, size_t length, int &width, int &height);

}  // namespace menu_test
