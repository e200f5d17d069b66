// Scenario verbs of the menu's engine side: the screen size, the clipboard, touch buttons
// and button records, what the menu drew, sent and played, and the pixels it left. The compositor's frame is the screen
// "screenshot" saves while no renderer drew one.
#include <string>

#include "host/core/picture.h"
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

// How many pixels of the rectangle have the colour, between MIN and MAX.
void ExpectPixels(Run &run, const Args &args) {
  args.ExpectBetween(8, 9);
  const Picture *screen = CurrentScreen();
  if (screen == nullptr) throw Failure{"nothing has been drawn yet"};
  const long long x = args.Integer(0), y = args.Integer(1), w = args.Integer(2), h = args.Integer(3);
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > screen->width || y + h > screen->height) {
    throw Failure{"the rectangle (" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                  std::to_string(h) + ") is not inside the " + std::to_string(screen->width) + "x" +
                  std::to_string(screen->height) + " screen"};
  }
  int colour[3];
  for (size_t i = 0; i < 3; ++i) {
    const long long c = args.Integer(4 + i);
    if (c < 0 || c > 255) throw BadInput{"argument " + std::to_string(5 + i) + " must be 0 to 255"};
    colour[i] = static_cast<int>(c);
  }
  const long long least = args.Integer(7);
  const bool bounded = args.Size() == 9;
  const long long most = bounded ? args.Integer(8) : w * h;
  if (least < 0 || (bounded && most < least)) throw BadInput{"MIN must be at least 0 and MAX at least MIN"};
  long long count = 0;
  for (long long py = y; py < y + h; ++py) {
    for (long long px = x; px < x + w; ++px) {
      const auto p = screen->At(static_cast<int>(px), static_cast<int>(py));
      count += p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2];
    }
  }
  run.Say(std::to_string(count) + " pixels of that colour");
  if (count < least || count > most) {
    throw Failure{
        std::to_string(count) + " pixels of (" + std::to_string(colour[0]) + " " + std::to_string(colour[1]) + " " +
        std::to_string(colour[2]) + ") in the rectangle, expected " +
        (bounded ? std::to_string(least) + " to " + std::to_string(most) : "at least " + std::to_string(least))};
  }
}
const VerbRegistrar kExpectPixels("expect menu-pixels", "expect menu-pixels X Y W H R G B MIN [MAX]", ExpectPixels);

const std::vector<std::string> &Draws() { return MenuHost().draws; }
const std::vector<std::string> &Commands() { return MenuHost().commands; }
const std::vector<std::string> &Sounds() { return MenuHost().sounds; }

const RecordRegistrar kDraws("menu-draws", "menu-draw", Draws);
const RecordRegistrar kCommands("menu-commands", "menu-command", Commands);
const RecordRegistrar kSounds("menu-sounds", "menu-sound", Sounds);
const VerbAlias kOldCommands("menu commands", "menu commands", "print menu-commands");

}  // namespace

}  // namespace host::scenario
