// Ui: the whole live state of the menu. It owns the cell-grid terminal, the stack of
// screens (the main screen at the bottom) and the quit question; it turns engine key
// numbers and pointer moves into the menu's keys, clicks, drags and scroll steps,
// hands them to the top screen and carries out the Control the screen answers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "menu/term/terminal.h"
#include "menu/ui/key.h"
#include "menu/ui/menu.h"
#include "menu/widgets/confirm_popup.h"

namespace menu::ui {

class Ui {
 public:
  // Registers ui_language and the fg command and creates the terminal.
  Ui();
  ~Ui();
  Ui(const Ui &) = delete;
  Ui &operator=(const Ui &) = delete;

  void vid_init();
  void redraw();
  void key_event(int key_number, bool down);
  void mouse_move(int x, int y);
  void set_active_menu(bool active);
  void add_server_to_list(netadr_s address, std::string_view info);
  void reset_ping();
  void add_touch_button_to_list(const char *name, const char *texture, const char *command, const uint8_t colour[4],
                                int flags);

  void change_state_quit();
  // Removes the screens top-down, each told the menu is hidden first, then quits.
  void quit();
  // Back to the main screen.
  void back_main();
  // The fg console command: shows the menu without a sound.
  void fg();

  bool active() const { return active_; }
  bool grab() const { return grab_; }
  bool quit_popup_shown() const { return quit_shown_; }
  widgets::ConfirmPopup *quit_popup() { return quit_popup_ ? &*quit_popup_ : nullptr; }
  size_t depth() const { return stack_.size(); }
  Menu *top() { return stack_.empty() ? nullptr : stack_.back().get(); }
  Menu *screen_at(size_t i) { return i < stack_.size() ? stack_[i].get() : nullptr; }
  void push(std::unique_ptr<Menu> screen) { stack_.push_back(std::move(screen)); }

  term::QorvTerminal &terminal() { return terminal_; }
  term::QorvBackend &backend() { return terminal_.backend(); }
  // Cell size and the cell under the pointer.
  Screen screen();

 private:
  uint8_t modifier_flags() const;
  void deliver(const KeyEvent &event);
  void apply(Control control);
  void pop_top();
  void hide() { set_active_menu(false); }

  // Registers the console variable and command before the terminal is made.
  struct Registration {
    Registration();
  };

  Registration registration_;
  term::QorvTerminal terminal_;
  uint16_t pointer_[2] = {0, 0};  // the last pointer pixel
  std::vector<std::unique_ptr<Menu>> stack_;
  std::optional<widgets::ConfirmPopup> quit_popup_;
  bool quit_shown_ = false;

  float press_time_ = 0;
  bool pressed_ = false;
  uint16_t pressed_cell_[2] = {0, 0};
  uint8_t drag_state_ = 2;  // 0 pressed and not moved yet, 1 dragging, 2 idle
  uint16_t drag_pixel_[2] = {0, 0};

  bool active_ = false;
  bool grab_ = false;
  bool ctrl_ = false;
  bool shift_ = false;
  bool alt_ = false;
};

}  // namespace menu::ui
