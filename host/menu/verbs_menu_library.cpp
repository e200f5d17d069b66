// Scenario verbs of the menu library: loading it ("load menu"), frames, keys, pointer
// moves, showing and hiding it, the game state it watches, and what it sent back.
#include <algorithm>
#include <string>

#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "host/menu/menu_library.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

MenuLibrary &Loaded() {
  MenuLibrary *menu = CurrentMenu();
  if (menu == nullptr) throw BadInput{"the menu library is not loaded; \"load menu\" first"};
  return *menu;
}

void LoadMenu(Run &run, const std::string &) {
  if (CurrentMenu() != nullptr) throw BadInput{"the menu library is already loaded"};
  const MenuBindResult result = BindMenu();
  switch (result.status) {
    case MenuBindResult::Status::Bound: break;
    case MenuBindResult::Status::NotFound:
    case MenuBindResult::Status::NoExport: throw BadInput{"cannot load the menu library: " + result.error};
    case MenuBindResult::Status::Refused: throw Failure{"the menu library refused binding: " + result.error};
  }
  run.Say("GetMenuAPI = " + std::to_string(result.menu_api));
  run.Say("GetExtAPI(1) = " + std::to_string(result.ext_api));
}

void Key(Run &run, const Args &args) {
  const char *usage = "menu key NUM|NAME down|up";
  args.ExpectCount(2, usage);
  Loaded();
  const std::string name = args.Text(0);
  const int key = MenuKeyNumber(name);
  if (key < 0) throw BadInput{"no key \"" + name + "\"; " + usage};
  const std::string direction = args.Word(1);
  if (direction != "down" && direction != "up") throw BadInput{std::string("usage: ") + usage};
  MenuKey(key, direction == "down");
}

void MouseMove(Run &run, const Args &args) {
  args.ExpectCount(2, "mousemove X Y");
  Loaded();
  const long long x = args.Integer(0), y = args.Integer(1);
  if (x < -65536 || x > 65536 || y < -65536 || y > 65536) throw BadInput{"pointer coordinates out of range"};
  MenuMouseMove(static_cast<int>(x), static_cast<int>(y));
}

void ShowHide(Run &run, const Args &args, bool show) {
  args.ExpectCount(0, show ? "menu show" : "menu hide");
  Loaded();
  MenuSetActive(show);
  run.Say(std::string("visible ") + (MenuIsVisible() ? "1" : "0"));
}

void Show(Run &run, const Args &args) { ShowHide(run, args, true); }
void Hide(Run &run, const Args &args) { ShowHide(run, args, false); }

void Redraw(Run &run, const Args &args) {
  args.ExpectCount(0, "menu redraw");
  Loaded();
  MenuRedraw();
}

// "menu game off" or "menu game on MAXCLIENTS": whether a game runs and for how many.
void Game(Run &run, const Args &args) {
  const char *usage = "menu game off | menu game on MAXCLIENTS";
  args.ExpectAtLeast(1, usage);
  const std::string state = args.Word(0);
  if (state == "off" && args.Size() == 1) {
    MenuHost().in_game = 0;
  } else if (state == "on" && args.Size() == 2) {
    const long long clients = args.Integer(1);
    if (clients < 1 || clients > 64) throw BadInput{"maximum clients must be between 1 and 64"};
    MenuHost().in_game = 1;
    MenuHost().globals.maxClients = static_cast<int>(clients);
  } else {
    throw BadInput{std::string("usage: ") + usage};
  }
}

void ExpectIn(const std::vector<std::string> &lines, const std::string &text, const char *what) {
  if (std::find(lines.begin(), lines.end(), text) != lines.end()) return;
  std::string seen;
  for (const std::string &line : lines) seen += (seen.empty() ? "" : ", ") + ("\"" + line + "\"");
  throw Failure{std::string("expected the ") + what + " \"" + text + "\", the menu sent " + (seen.empty() ? "none" : seen)};
}

void ExpectCommand(Run &run, const Args &args) {
  args.ExpectCount(1, "expect menu-command \"now|queued TEXT\"");
  ExpectIn(MenuHost().commands, args.Text(0), "command");
}

void ExpectSound(Run &run, const Args &args) {
  args.ExpectCount(1, "expect menu-sound PATH");
  ExpectIn(MenuHost().sounds, args.Text(0), "sound");
}

void ExpectVisible(Run &run, const Args &args) {
  args.ExpectCount(1, "expect menu-visible 0|1");
  Loaded();
  const long long want = args.Integer(0);
  const int is = MenuIsVisible() ? 1 : 0;
  if (want != is) throw Failure{"expected the menu visible " + std::to_string(want) + ", it answered " + std::to_string(is)};
}

void ExpectKeyDest(Run &run, const Args &args) {
  args.ExpectCount(1, "expect key-dest 0|1|2");
  const long long want = args.Integer(0);
  if (want != MenuHost().key_dest) {
    throw Failure{"expected keys to go to " + std::to_string(want) + ", they go to " + std::to_string(MenuHost().key_dest)};
  }
}

const LoaderRegistrar kLoadMenu("menu", LoadMenu);
const VerbRegistrar kKey("menu key", "menu key NUM|NAME down|up", Key);
const VerbRegistrar kMouseMove("mousemove", "mousemove X Y", MouseMove);
const VerbRegistrar kShow("menu show", "menu show", Show);
const VerbRegistrar kHide("menu hide", "menu hide", Hide);
const VerbRegistrar kRedraw("menu redraw", "menu redraw", Redraw);
const VerbRegistrar kGame("menu game", "menu game off | menu game on MAXCLIENTS", Game);
const VerbRegistrar kExpectCommand("expect menu-command", "expect menu-command \"now|queued TEXT\"", ExpectCommand);
const VerbRegistrar kExpectSound("expect menu-sound", "expect menu-sound PATH", ExpectSound);
const VerbRegistrar kExpectVisible("expect menu-visible", "expect menu-visible 0|1", ExpectVisible);
const VerbRegistrar kExpectKeyDest("expect key-dest", "expect key-dest 0|1|2", ExpectKeyDest);

}  // namespace

}  // namespace host::scenario
