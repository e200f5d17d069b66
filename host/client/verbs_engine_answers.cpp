// Scenario verbs of what the engine answers the client about the game around it: the
// level, whether this client only watches, and whether the engine's game-menu object is
// there; and the records of the game menu's calls and of vibrations.
#include <string>
#include <vector>

#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/scenario/verbs.h"
#include "host/spectator/spectator_engine.h"

namespace host::scenario {

namespace {

bool OnOff(const Args &args, size_t i) {
  const std::string word = args.Word(i);
  if (word == "on") return true;
  if (word == "off") return false;
  args.BadUsage();
}

// The level the engine reports (pfnGetLevelName), "maps/NAME.bsp" as the engine names it,
// and the entity text of its world model (entity 0).
void Level(Run &run, const Args &args) {
  args.ExpectBetween(1, 2);
  ClientEngine().level_name = args.Text(0);
  SetWorldEntityText(args.Size() == 2 ? args.Text(1) : std::string());
}
const VerbRegistrar kLevel("level", "level NAME [\"ENTITY TEXT\"]", Level);

void SpectateOnly(Run &run, const Args &args) {
  args.ExpectCount(1);
  ClientEngine().spectate_only = OnOff(args, 0);
}
const VerbRegistrar kSpectateOnly("spectateonly", "spectateonly on|off", SpectateOnly);

// Whether "MenuFactory" gives the client the game-menu object; the client asks in HUD_Init.
void GameMenu(Run &run, const Args &args) {
  args.ExpectCount(1);
  if (CurrentClient() != nullptr) throw BadInput{"gamemenu goes before \"load client\", which asks for the object"};
  ClientEngine().menu_factory = OnOff(args, 0);
}
const VerbRegistrar kGameMenu("gamemenu", "gamemenu on|off", GameMenu);

const std::vector<std::string> &GameMenuCalls() { return ClientEngine().menu.calls; }
const std::vector<std::string> &Vibrations() { return ClientEngine().vibrations; }

const RecordRegistrar kGameMenuCalls("gamemenu", "gamemenu", GameMenuCalls);
const RecordRegistrar kVibrations("vibrations", "vibration", Vibrations);

}  // namespace

}  // namespace host::scenario
