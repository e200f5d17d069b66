// Scenario verbs of the menu library: loading it ("load menu"), its redraw, keys,
// pointer moves, showing and hiding it, and the game state it watches.
#include <string>

#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "host/menu/menu_library.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Every verb that drives the library calls this first, so a scenario without "load menu" fails
// with this message before any menu call.
MenuLibrary &Loaded() {
  MenuLibrary *menu = CurrentMenu();
  if (menu == nullptr) throw BadInput{"the menu library is not loaded; \"load menu\" first"};
  return *menu;
}

void LoadMenu(Run &run, const std::string &library) {
  // Loading twice is refused, because only one menu library is current at a time.
  if (CurrentMenu() != nullptr) throw BadInput{"the menu library is already loaded"};
  SayBound(run, library, OpenAndBind(library, [](Library opened) { return BindMenu(std::move(opened)); }));
}

void Key(Run &run, const Args &args) {
  args.ExpectCount(2);
  // The call only guards here: a missing library throws before the key name is looked up.
  Loaded();
  const std::string name = args.Text(0);
  const int key = MenuKeyNumber(name);
  // MenuKeyNumber answers a negative number for a name it does not know.
  if (key < 0) throw BadInput{"no key \"" + name + "\""};
  const std::string direction = args.Word(1);
  if (direction != "down" && direction != "up") args.BadUsage();
  MenuKey(key, direction == "down");
}
const VerbRegistrar kKey("menu key", "menu key NUM|NAME down|up", Key);

void MouseMove(Run &run, const Args &args) {
  args.ExpectCount(2);
  Loaded();
  const long long x = args.Integer(0), y = args.Integer(1);
  // The bounds keep both values well inside int before the casts.
  if (x < -65536 || x > 65536 || y < -65536 || y > 65536) throw BadInput{"pointer coordinates out of range"};
  MenuMouseMove(static_cast<int>(x), static_cast<int>(y));
}
const VerbRegistrar kMouseMove("mousemove", "mousemove X Y", MouseMove);

void ShowHide(Run &run, const Args &args, bool show) {
  args.ExpectCount(0);
  Loaded();
  MenuSetActive(show);
  // This reports what the library answers after the change, which may differ from what was asked.
  run.Say(std::string("visible ") + (MenuIsVisible() ? "1" : "0"));
}

void Show(Run &run, const Args &args) { ShowHide(run, args, true); }
const VerbRegistrar kShow("menu show", "menu show", Show);
void Hide(Run &run, const Args &args) { ShowHide(run, args, false); }
const VerbRegistrar kHide("menu hide", "menu hide", Hide);

void Redraw(Run &run, const Args &args) {
  args.ExpectCount(0);
  Loaded();
  MenuRedraw();
}
const VerbRegistrar kRedraw("menu redraw", "menu redraw", Redraw);

// "menu game off" or "menu game on MAXCLIENTS": whether a game runs and for how many.
void Game(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  const std::string state = args.Word(0);
  // The argument count must fit the state, "off" alone or "on" with one count, and anything else
  // is bad usage.
  if (state == "off" && args.Size() == 1) {
    MenuHost().in_game = 0;
  } else if (state == "on" && args.Size() == 2) {
    const long long clients = args.Integer(1);
    if (clients < 1 || clients > 64) throw BadInput{"maximum clients must be between 1 and 64"};
    MenuHost().in_game = 1;
    MenuHost().globals.maxClients = static_cast<int>(clients);
  } else {
    args.BadUsage();
  }
}
const VerbRegistrar kGame("menu game", "menu game off | menu game on MAXCLIENTS", Game);

void ExpectVisible(Run &run, const Args &args) {
  args.ExpectCount(1);
  Loaded();
  const long long want = args.Integer(0);
  const int is = MenuIsVisible() ? 1 : 0;
  // The comparison is between integers, so any value other than 0 or 1 fails.
  if (want != is)
    throw Failure{"expected the menu visible " + std::to_string(want) + ", it answered " + std::to_string(is)};
}
const VerbRegistrar kExpectVisible("expect menu-visible", "expect menu-visible 0|1", ExpectVisible);

// No loaded menu is needed, because key_dest is read from the host's own record.
void ExpectKeyDest(Run &run, const Args &args) {
  args.ExpectCount(1);
  const long long want = args.Integer(0);
  if (want != MenuHost().key_dest) {
    throw Failure{"expected keys to go to " + std::to_string(want) + ", they go to " +
                  std::to_string(MenuHost().key_dest)};
  }
}
const VerbRegistrar kExpectKeyDest("expect key-dest", "expect key-dest 0|1|2", ExpectKeyDest);

// Registers the loader under "menu", the name "load menu" gives.
const LoaderRegistrar kLoadMenu("menu", LoadMenu);

}  // namespace

}  // namespace host::scenario
