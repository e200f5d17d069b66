// Scenario verbs of the menu's engine side: the screen size, the clipboard, touch buttons
// and button records, what the menu drew, sent and played. The compositor's frame is the
// screen "screenshot" saves while no renderer drew one; its pixels are counted with the
// engine's own verbs.
#include <string>

#include "host/menu/menu_engine.h"
#include "host/menu/menu_library.h"
#include "host/scenario/verbs.h"
#include "host/touch/touch_buttons.h"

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
  // A loaded menu learns of the new size as the engine tells it after a video change.
  if (CurrentMenu() != nullptr) MenuVidInit();
  run.Say("screen " + std::to_string(width) + "x" + std::to_string(height));
}
const VerbRegistrar kScreen("menu screen", "menu screen WIDTH HEIGHT", Screen);

void Clipboard(Run &run, const Args &args) {
  args.ExpectCount(1);
  MenuHost().clipboard = args.Text(0);
}
const VerbRegistrar kClipboard("menu clipboard", "menu clipboard \"TEXT\"", Clipboard);

// A button of the engine's touch table, as a client adds its own.
void TouchButtonVerb(Run &run, const Args &args) {
  args.ExpectCount(1);
  TouchTable().AddClient(TouchButton{args.Text(0), "", "", 0.0f, 0.0f, 0.1f, 0.1f, {255, 255, 255, 255}, 0, 1.0f, 0});
}
const VerbRegistrar kTouchButton("menu touchbutton", "menu touchbutton NAME", TouchButtonVerb);

// The stand-in's own record of a button: held down, released, or none at all.
void Button(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string name = args.Word(0);
  const std::string state = args.Word(1);
  auto &buttons = MenuHost().buttons;
  if (state == "none") {
    buttons.erase(name);
  } else if (state == "down" || state == "up") {
    ui_kbutton_s &record = buttons[name];
    record.state = state == "down" ? (record.state | 1) : (record.state & ~1);
  } else {
    args.BadUsage();
  }
}
const VerbRegistrar kButton("menu button", "menu button NAME down|up|none", Button);

const std::vector<std::string> &Draws() { return MenuHost().draws; }
const std::vector<std::string> &Commands() { return MenuHost().commands; }
const std::vector<std::string> &Sounds() { return MenuHost().sounds; }

const RecordRegistrar kDraws("menu-draws", "menu-draw", Draws);
const RecordRegistrar kCommands("menu-commands", "menu-command", Commands);
const RecordRegistrar kSounds("menu-sounds", "menu-sound", Sounds);
const VerbAlias kOldCommands("menu commands", "menu commands", "print menu-commands");

}  // namespace

}  // namespace host::scenario
