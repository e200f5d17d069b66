// The engine's touch buttons: one table, filled by the client's mobile table (its
// default buttons and its own), holding a few buttons of the stand-in's own until a
// client resets the defaults, and the console commands over it: touch_list (each button
// reported to the menu's add-touch-button entry), touch_removebutton NAME,
// touch_removeall and touch_loaddefaults.
#pragma once

#include <string>
#include <vector>

namespace host {

struct TouchButton {
  std::string name, texture, command;
  float x1, y1, x2, y2;  // screen fractions
  unsigned char color[4];
  int round;
  float aspect;
  int flags;
  bool client = false;  // added by the client's pfnTouchAddClientButton
};

// Whether a button name matches a pattern in which "*" stands for any run of characters.
bool TouchPatternMatches(const std::string &pattern, const std::string &name);

struct TouchButtons {
  // The stand-in's own defaults, shown.
  TouchButtons();

  // A default button: shown, and brought back by touch_loaddefaults.
  void AddDefault(const TouchButton &button);
  // A button of the client's own: shown until removed.
  void AddClient(const TouchButton &button);
  // No buttons and no defaults.
  void ResetDefaults();
  // False when no button has the name.
  bool Remove(const std::string &name);
  void RemoveAll() { buttons.clear(); }
  void LoadDefaults() { buttons = defaults; }
  // The client's requests, recorded: removing the buttons whose names match a pattern
  // ("remove PATTERN"), and showing only the client's buttons or all ("clientonly 0|1").
  void RemoveAsked(const std::string &pattern);
  void SetClientOnly(int state);

  std::vector<TouchButton> buttons;   // shown, in order
  std::vector<TouchButton> defaults;  // in order
  int resets = 0;
  bool client_only = false;
  // What the client did: "reset", "add NAME", "client NAME", "remove NAME", "clientonly N".
  std::vector<std::string> log;
};

TouchButtons &TouchTable();

}  // namespace host
