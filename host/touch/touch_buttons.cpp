/*
 * Keeps the one touch-button table reached through TouchTable, and the console commands that work
 * on it. The table holds two lists: defaults, which touch_loaddefaults copies back, and buttons,
 * the list shown. AddDefault appends to both lists, AddClient appends only to buttons, and
 * ResetDefaults empties both. The client's requests (add, client, reset, remove, clientonly) are
 * also appended as text to log. Remove, RemoveAll and LoadDefaults, reached from the console
 * commands, leave log untouched.
 */
#include "host/touch/touch_buttons.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/wildcard.h"
#include "host/menu/menu_library.h"

namespace host {

namespace {

// Each built-in button gets a texture under touch_default/ named after it, white at alpha 150,
// round 0, aspect 1 and flags 0; for example "jump" gets touch_default/jump.tga.
TouchButton StandInButton(const char *name, const char *command, float x1, float y1, float x2, float y2) {
  return TouchButton{
      name, "touch_default/" + std::string(name) + ".tga", command, x1, y1, x2, y2, {255, 255, 255, 150}, 0, 1.0f, 0};
}

// Each button goes to the menu's add-touch-button entry, outside any other menu entry:
// the engine runs its commands between them.
void ListCommand() {
  Engine().commands.EchoParsed();
  MenuLibrary *menu = CurrentMenu();
  // With no menu loaded, or with a menu that left the add-touch-button entry empty, the command
  // only echoes itself.
  if (menu == nullptr || menu->ext.add_touch_button_to_list == nullptr) return;
  // The menu may change the table through commands it queues; it is walked as it is now.
  const std::vector<TouchButton> buttons = TouchTable().buttons;
  for (const TouchButton &b : buttons) {
    unsigned char color[4] = {b.color[0], b.color[1], b.color[2], b.color[3]};
    menu->ext.add_touch_button_to_list(b.name.c_str(), b.texture.c_str(), b.command.c_str(), color, b.flags);
  }
}

void RemoveButtonCommand() {
  Commands &commands = Engine().commands;
  commands.EchoParsed();
  // Exactly one name is taken, and it is compared exactly, not as a pattern; on a miss the console
  // says so.
  if (commands.Argc() != 2) {
    Engine().console.Print("Usage: touch_removebutton <name>\n");
    return;
  }
  if (!TouchTable().Remove(commands.Argv(1))) Engine().console.Printf("no touch button \"%s\"\n", commands.Argv(1));
}

void RemoveAllCommand() {
  Engine().commands.EchoParsed();
  // Only the shown list is cleared; defaults survive, so touch_loaddefaults can bring them back.
  TouchTable().RemoveAll();
}

void LoadDefaultsCommand() {
  Engine().commands.EchoParsed();
  // Replaces the shown list wholesale, so client buttons added since are dropped.
  TouchTable().LoadDefaults();
}

const StandInCommandRegistrar kList("touch_list", ListCommand);
const StandInCommandRegistrar kRemoveButton("touch_removebutton", RemoveButtonCommand);
const StandInCommandRegistrar kRemoveAll("touch_removeall", RemoveAllCommand);
const StandInCommandRegistrar kLoadDefaults("touch_loaddefaults", LoadDefaultsCommand);

}  // namespace

TouchButtons::TouchButtons() {
  // Left and right sit side by side at the left edge and jump at the right edge, all in the band
  // from 0.6 to 0.8 of the screen height.
  defaults = {StandInButton("left", "+moveleft", 0.0f, 0.6f, 0.15f, 0.8f),
              StandInButton("right", "+moveright", 0.15f, 0.6f, 0.3f, 0.8f),
              StandInButton("jump", "+jump", 0.85f, 0.6f, 1.0f, 0.8f)};
  buttons = defaults;
}

void TouchButtons::AddDefault(const TouchButton &button) {
  log.push_back("add " + button.name);
  defaults.push_back(button);
  buttons.push_back(button);
}

void TouchButtons::AddClient(const TouchButton &button) {
  log.push_back("client " + button.name);
  buttons.push_back(button);
  // The flag is what print touch and expect touch filter on; defaults never carry it.
  buttons.back().client = true;
}

void TouchButtons::ResetDefaults() {
  // Clearing both lists drops the built-in buttons, so only the client's later AddDefault calls
  // make up what touch_loaddefaults restores.
  ++resets;
  log.push_back("reset");
  defaults.clear();
  buttons.clear();
}

bool TouchButtons::Remove(const std::string &name) {
  // Only the first button with the name is erased; a duplicate name stays.
  const auto found = std::find_if(buttons.begin(), buttons.end(), [&](const TouchButton &b) { return b.name == name; });
  if (found == buttons.end()) return false;
  buttons.erase(found);
  return true;
}

void TouchButtons::RemoveAsked(const std::string &pattern) {
  log.push_back("remove " + pattern);
  // Erase-remove drops every matching button and keeps the rest in order; defaults are untouched.
  buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                               [&](const TouchButton &b) { return TouchPatternMatches(pattern, b.name); }),
                buttons.end());
}

bool TouchPatternMatches(const std::string &pattern, const std::string &name) { return WildcardMatches(pattern, name); }

void TouchButtons::SetClientOnly(int state) {
  log.push_back("clientonly " + std::to_string(state));
  // Any nonzero state turns client_only on; a state of 2, for example, sets it true and logs
  // "clientonly 2".
  client_only = state != 0;
}

TouchButtons &TouchTable() {
  // Built on the first call and shared by the console commands and the scenario verbs.
  static TouchButtons table;
  return table;
}

}  // namespace host
