// Menu: what every screen on the stack implements. Only the top screen draws and gets
// keys; the optional operations default to doing nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/menu_api.h"
#include "menu/term/kit/buffer.h"
#include "menu/ui/key.h"
#include "menu/ui/screen.h"

namespace menu::ui {

class Ui;
struct Control;

class Menu {
 public:
  virtual ~Menu() = default;

  virtual void vid_init() {}
  // The screen has become the top one.
  virtual void active() {}
  // The menu is hidden or quits while this screen is on top.
  virtual void on_menu_hide() {}
  virtual void draw(const kit::Rect &area, kit::Buffer &buffer, const Screen &screen) = 0;
  virtual Control key_event(Ui &ui, const KeyEvent &event) = 0;
  // Whether the pointer is over something of the screen; the stack does not read it.
  virtual bool mouse_event(Ui &ui) = 0;
  virtual void add_server_to_list(netadr_s address, std::string_view info) {}
  virtual void reset_ping() {}
  virtual void add_touch_button_to_list(const char *name, const char *texture, const char *command,
                                        const uint8_t colour[4], int flags) {}
};

// What a screen's key_event asks of the screen stack.
struct Control {
  enum Code : uint8_t { None, Back, BackAndHide, BackMain, BackMainAndHide, Hide, Next, Console, GrabInput, Quit };

  Code code = None;
  std::unique_ptr<Menu> screen;  // Next: the screen to push
  bool grab = false;             // GrabInput

  Control() = default;
  Control(Code c) : code(c) {}  // NOLINT: the plain codes read best as values
  static Control next(std::unique_ptr<Menu> screen) {
    Control c(Next);
    c.screen = std::move(screen);
    return c;
  }
  static Control grab_input(bool on) {
    Control c(GrabInput);
    c.grab = on;
    return c;
  }
};

}  // namespace menu::ui
