// The engine side of the client library: the 135-slot cl_enginefunc_t and its
// sub-tables, the render and mobile tables, and the services behind them.
//
// Real services: the engine services of host/core/services.h, sprites and sprite
// lists (host/sprites), the HUD screen, user-message hooks with delivery of raw
// payloads, the engine's tokenizer, the title message table, the mobile table over the
// engine's touch buttons (host/touch/touch_buttons.h), and a game-menu object behind
// "MenuFactory". Draw calls, commands sent to the server or the client and sounds are
// recorded in order with their arguments; draw calls then reach the bound renderer
// (client_draw.h), and so do the render table's texture entries. Every other function
// slot is a recording stub that answers zero.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/game_menu.h"
#include "engine/mobility_api.h"
#include "engine/render_api.h"
#include "engine/studio_api.h"

namespace host {

// The engine's game-menu object: records every call, answers as configured.
class HostGameMenu : public IGameMenuExports {
 public:
  bool Initialise(CreateInterfaceFn pFactory) override;
  bool IsActive() override;
  void KeyEvent(int key, int down) override;
  void MousePosition(int x, int y) override;
  void ShowMenu(int menuType, int a, int b) override;
  void CloseBuyMenu() override;

  bool initialise_result = true;
  bool active = false;
  CreateInterfaceFn factory = nullptr;  // what Initialise was given
  std::vector<std::string> calls;
};

struct ClientEngineState {
  ClientEngineState();

  // The HUD screen's characters: every one 8 pixels wide by default, 16 high. Its width
  // and height are the window's (host/ref).
  SCREENINFO screen{};

  // User-message hooks by name, in hook order.
  std::vector<std::pair<std::string, pfnUserMsgHook>> hooks;
  pfnUserMsgHook FindHook(const std::string &name) const;
  // The answer of the last message handler the engine called; none before the first.
  bool has_answer = false;
  int last_answer = 0;

  // The client data of every frame (origin, weapon bits); the view angles are the
  // engine's own (ClientInputState).
  client_data_t client_data{};

  // The title-message table; host-owned, so a library writing into it is caught.
  void AddTitle(const std::string &name, int effect, const std::string &text);
  client_textmessage_t *FindTitle(const std::string &name);
  bool TitlesIntact() const;

  // Recorded, in order.
  std::vector<std::pair<std::string, int>> registered_cvars;  // name and flags
  std::vector<std::string> registered_commands;
  std::vector<std::string> draws;
  std::vector<std::string> commands;  // "server: ..." or "client: ..."
  std::vector<std::string> sounds;

  // Player and level.
  int max_clients = 32;
  std::string level_name;
  bool spectate_only = false;  // IsSpectateOnly
  std::string game_directory = "bmark";
  int mouse_x = 0, mouse_y = 0;
  float client_time = 0.0f;

  // Demo table answers and what the client wrote.
  bool demo_recording = false, demo_playing = false;
  std::vector<std::vector<uint8_t>> demo_writes;

  // Mobile table and game menu.
  bool mobile = true;  // the engine offers a mobile table
  int mobile_version = MOBILITY_API_VERSION;
  bool menu_factory = true;  // "MenuFactory" is there
  int menu_factory_requests = 0;
  std::vector<std::string> warnings;    // pfnSys_Warn
  std::vector<std::string> vibrations;  // pfnVibrate: "LENGTH FLAGS"
  HostGameMenu menu;

 private:
  struct Title {
    std::unique_ptr<char[]> name, text;
    client_textmessage_t record;
    client_textmessage_t pristine;
  };
  std::vector<std::unique_ptr<Title>> titles_;
};

ClientEngineState &ClientEngine();

// Fresh copies of the tables as handed to the client. The sub-tables live in the engine.
cl_enginefunc_t MakeClientEngineTable();
render_api_t MakeClientRenderTable();
mobile_engfuncs_t MakeClientMobileTable();
engine_studio_api_t MakeClientStudioTable();

}  // namespace host
