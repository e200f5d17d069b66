// Scenario verbs of the menu's engine side: the screen size and what the menu drew, sent
// and played. The compositor's frame is the screen "screenshot" saves while no renderer
// drew one.
#include <string>

#include "host/menu/menu_engine.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void Screen(Run &run, const Args &args) {
  args.ExpectCount(2);
  const long long width = args.Integer(0);
  const long long height = args.Integer(1);
  if (width <= 0 || height <= 0 || width > MenuPictures::kMaxSide || height > MenuPictures::kMaxSide) {
    throw BadInput{"the screen size must be between 1 and " + std::to_string(MenuPictures::kMaxSide)};
  }
  MenuSetScreen(static_cast<int>(width), static_cast<int>(height));
  run.Say("screen " + std::to_string(width) + "x" + std::to_string(height));
}
const VerbRegistrar kScreen("menu screen", "menu screen WIDTH HEIGHT", Screen);

const std::vector<std::string> &Draws() { return MenuHost().draws; }
const std::vector<std::string> &Commands() { return MenuHost().commands; }
const std::vector<std::string> &Sounds() { return MenuHost().sounds; }

const RecordRegistrar kDraws("menu-draws", "menu-draw", Draws);
const RecordRegistrar kCommands("menu-commands", "menu-command", Commands);
const RecordRegistrar kSounds("menu-sounds", "menu-sound", Sounds);
const VerbAlias kOldCommands("menu commands", "menu commands", "print menu-commands");

}  // namespace

}  // namespace host::scenario
