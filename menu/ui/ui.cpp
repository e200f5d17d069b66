/*
 * Connects engine callbacks to the menu. Engine key numbers become Key values. A left-button press
 * is timed, so a short press is delivered as a click on release and a longer one as a DragEnd,
 * while pointer moves between press and release give DragStart, DragMove and scroll steps. Events
 * go to the quit question when it is shown, then to the Ctrl shortcuts, then to the top screen,
 * and apply carries out the Control that screen answers on the stack. The Ui lives in the Dll
 * singleton, made by init and destroyed by shutdown.
 */
#include "menu/ui/ui.h"

#include <algorithm>

#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/screens/main_menu.h"
#include "menu/ui/dll.h"
#include "menu/ui/logger.h"
#include "menu/ui/strings.h"

namespace menu::ui {

namespace {

constexpr const char *kTarget = "menu::ui";
constexpr float kClickSeconds = 0.2f;

void fg_command() {
  // The command looks the Ui up through Dll inside its exclusive call each time, so with no Ui it
  // does nothing.
  Dll::get().exclusive([] {
    if (Ui *ui = Dll::get().ui()) ui->fg();
  });
}

float engine_time() { return UiEngine::get().globals().time; }

uint16_t to_pixel(int v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }

}  // namespace

Key Key::from_engine(int key_number) {
  // Only the low byte counts, so 256 + 13 maps to Enter just as 13 does.
  const uint8_t k = static_cast<uint8_t>(key_number & 0xFF);
  switch (k) {
    case 133: return Key::of(Ctrl);
    case 132: return Key::of(Alt);
    case 134: return Key::of(Shift);
    case 128: return Key::of(Up);
    case 129: return Key::of(Down);
    case 130: return Key::of(Left);
    case 131: return Key::of(Right);
    case 13: return Key::of(Enter);
    case 27: return Key::of(Escape);
    case 150: return Key::of(PageUp);
    case 149: return Key::of(PageDown);
    case 151: return Key::of(Home);
    case 152: return Key::of(End);
    case 148: return Key::of(Delete);
    case 127: return Key::of(Backspace);
    case 9: return Key::of(Tab);
    case 240: return Key::of(ScrollUp, 1);
    case 239: return Key::of(ScrollDown, 1);
    default: break;
  }
  // 241 to 245 are mouse buttons 0 to 4; every other unmapped byte becomes a character key with
  // that byte.
  if (k >= 241 && k <= 245) return Key::of(Mouse, k - 241);
  return Key::of(Char, k);
}

Ui::Registration::Registration() {
  register_ui_language();
  if (!UiEngine::get().add_command("fg", fg_command)) MENU_FATAL("AddCmdError");
}

Ui::Ui() = default;

Ui::~Ui() = default;

Screen Ui::screen() {
  const auto [w, h] = backend().cell_size_in_pixels();
  const auto [col, row] = backend().mouse_cell();
  return Screen{w, h, col, row};
}

uint8_t Ui::modifier_flags() const {
  return static_cast<uint8_t>((ctrl_ ? KeyFlags::CTRL : 0) | (shift_ ? KeyFlags::SHIFT : 0) |
                              (alt_ ? KeyFlags::ALT : 0));
}

void Ui::vid_init() {
  const ui_globalvars_s &globals = UiEngine::get().globals();
  terminal_.resize(globals.scrWidth, globals.scrHeight);
  for (auto &screen : stack_) screen->vid_init();
}

void Ui::redraw() {
  if (!active_) return;
  // The main screen and the quit question are made on the first redraw while the menu is active,
  // and both exist from then on.
  if (stack_.empty()) {
    stack_.push_back(std::make_unique<screens::MainMenu>());
    quit_popup_ = widgets::ConfirmPopup::with_title("#Tavrun_GameMenu_Quit", Strings::get("Do you want to exit?"));
  }
  backend().draw_background();
  if (stack_.empty()) return;
  terminal_.draw([this](const kit::Rect &area, kit::Buffer &buffer, const Screen &screen) {
    stack_.back()->draw(area, buffer, screen);
    if (quit_shown_ && quit_popup_) quit_popup_->render(area, buffer);
  });
}

void Ui::set_active_menu(bool active) {
  LOG_TRACE(kTarget, "Ui::set_active_menu(%s)", active ? "true" : "false");
  active_ = active;
  if (active) {
    UiEngine::get().set_key_dest(KEY_MENU);
    UiEngine::get().play_sound("common/launch_select2.wav");
  } else {
    if (Menu *screen = top()) screen->on_menu_hide();
    UiEngine::get().set_key_dest(KEY_GAME);
  }
}

void Ui::fg() {
  active_ = true;
  UiEngine::get().set_key_dest(KEY_MENU);
}

void Ui::key_event(int key_number, bool down) {
  const Key key = Key::from_engine(key_number);
  KeyEvent event{key, static_cast<uint8_t>(key_number & 0xFF),
                 static_cast<uint8_t>(modifier_flags() | (down ? KeyFlags::DOWN : 0))};

  // While a screen grabs input, every press goes straight to it, modifier keys included, and
  // releases are dropped; modifier state is not updated in the meantime.
  if (grab_) {
    if (down) deliver(event);
    return;
  }

  switch (key.tag) {
    case Key::Ctrl: ctrl_ = down; return;
    case Key::Alt: alt_ = down; return;
    case Key::Shift: shift_ = down; return;
    default: break;
  }

  if (key.tag == Key::Mouse && key.a == 0) {
    if (down) {
      press_time_ = engine_time();
      drag_state_ = 0;
      pressed_ = true;
      drag_pixel_[0] = pointer_[0], drag_pixel_[1] = pointer_[1];
      const auto [col, row] = backend().mouse_cell();
      pressed_cell_[0] = col, pressed_cell_[1] = row;
      return;
    }
    pressed_ = false;
    // A press at time 1.00 released at 1.15 is quick (0.15 < 0.2) and falls through as a click
    // with no DOWN flag. Released at 1.30, it becomes a DragEnd at the pointer instead. A release
    // with no recorded press is delivered only if quick.
    const bool quick = engine_time() - press_time_ < kClickSeconds;
    if (drag_state_ != 2) {
      drag_state_ = 2;
      if (!quick) {
        deliver(KeyEvent{Key::of(Key::DragEnd, pointer_[0], pointer_[1]), event.keynum,
                         static_cast<uint8_t>(modifier_flags() | KeyFlags::DOWN)});
        return;
      }
    } else if (!quick) {
      return;
    }
  } else if (!down) {
    return;
  } else if (key.tag == Key::Escape && stack_.size() == 1 && UI_ENGINE(pfnClientInGame)() != 0) {
    hide();
    return;
  }

  // While the quit question is shown it takes every remaining event, and the screens get none.
  if (quit_shown_ && quit_popup_) {
    switch (quit_popup_->key_event(screen(), event)) {
      case widgets::ConfirmResult::None: break;
      case widgets::ConfirmResult::Cancel:
        quit_shown_ = false;
        UiEngine::get().play_sound("common/launch_select1.wav");
        break;
      case widgets::ConfirmResult::Confirm: quit(); break;
    }
    return;
  }

  // These shortcuts are checked before the screen sees the key, so a screen never receives Ctrl
  // with these four characters.
  if (key.tag == Key::Char && event.ctrl()) {
    switch (key.a) {
      case '-': backend().decrease_font_size(); return;
      case '=': backend().increase_font_size(); return;
      case 'q': change_state_quit(); return;
      case 'z':
        active_ = false;
        UiEngine::get().set_key_dest(KEY_CONSOLE);
        return;
      default: break;
    }
  }
  deliver(event);
}

void Ui::mouse_move(int x, int y) {
  const uint16_t px = to_pixel(x), py = to_pixel(y);
  if (!backend().set_cursor_position(px, py)) return;
  pointer_[0] = px, pointer_[1] = py;
  const auto [col, row] = backend().mouse_cell();

  // With the quit question shown, the pointer only moves its focus; no drag or hover reaches a
  // screen.
  if (quit_shown_ && quit_popup_) {
    quit_popup_->focus_at(col, row);
    return;
  }

  const uint8_t moved_flags = static_cast<uint8_t>(modifier_flags() | KeyFlags::DOWN);
  // Drag events come only between a press and its release. The first move after a press sends
  // DragStart at the pressed cell, and every move that changes the pixel sends DragMove.
  if (drag_state_ != 2) {
    if (drag_state_ == 0)
      deliver(KeyEvent{Key::of(Key::DragStart, pressed_cell_[0], pressed_cell_[1]), 0, moved_flags});
    if (px != drag_pixel_[0] || py != drag_pixel_[1]) {
      // The values are old pixel minus new pixel, so moving from x 100 to x 90 gives 10.
      deliver(KeyEvent{Key::of(Key::DragMove, drag_pixel_[0] - px, drag_pixel_[1] - py), 0, moved_flags});
    }
    drag_state_ = 1;
    drag_pixel_[0] = px, drag_pixel_[1] = py;
  }

  if (pressed_) {
    if (col == pressed_cell_[0] && row == pressed_cell_[1]) return;
    const uint16_t old_col = pressed_cell_[0], old_row = pressed_cell_[1];
    pressed_cell_[0] = col, pressed_cell_[1] = row;
    if (stack_.empty()) return;
    // Scroll steps made from a drag move the view only; what the screen answers is dropped.
    if (col != old_col) {
      stack_.back()->key_event(
          *this, KeyEvent{Key::of(col < old_col ? Key::ScrollLeft : Key::ScrollRight, 1), 0, moved_flags});
    }
    if (row != old_row && !stack_.empty()) {
      const bool up = row < old_row;
      // Moving to a lower row sends ScrollDown with engine number 239, and a higher row sends
      // ScrollUp with 240; each move gives one step, however many rows it crossed.
      stack_.back()->key_event(*this, KeyEvent{Key::of(up ? Key::ScrollDown : Key::ScrollUp, 1),
                                               static_cast<uint8_t>(up ? 239 : 240), moved_flags});
    }
    return;
  }
  // Without the button held, a move is a hover sent to the top screen.
  if (Menu *screen = top()) screen->mouse_event(*this);
}

void Ui::deliver(const KeyEvent &event) {
  if (stack_.empty()) return;
  Control control = stack_.back()->key_event(*this, event);
  // Any answer other than None ends a grab; a GrabInput answer then sets it again in apply.
  if (grab_ && control.code != Control::None) grab_ = false;
  apply(std::move(control));
}

void Ui::pop_top() {
  if (!stack_.empty()) stack_.pop_back();
}

void Ui::apply(Control control) {
  switch (control.code) {
    case Control::None: break;
    case Control::Back:
      if (stack_.size() <= 1) break;
      pop_top();
      stack_.back()->active();
      UiEngine::get().play_sound("common/launch_select2.wav");
      break;
    case Control::BackAndHide:
      if (stack_.size() > 1) {
        pop_top();
        stack_.back()->active();
      }
      hide();
      break;
    case Control::BackMain: back_main(); break;
    case Control::BackMainAndHide:
      back_main();
      hide();
      break;
    case Control::Hide: hide(); break;
    case Control::Next:
      // A Next without a screen changes nothing. The new screen is activated before it is pushed.
      if (control.screen) {
        control.screen->active();
        stack_.push_back(std::move(control.screen));
        UiEngine::get().play_sound("common/launch_select2.wav");
      }
      break;
    case Control::Console:
      active_ = false;
      UiEngine::get().set_key_dest(KEY_CONSOLE);
      break;
    case Control::GrabInput: grab_ = control.grab; break;
    case Control::Quit: change_state_quit(); break;
  }
}

void Ui::change_state_quit() {
  if (Menu *screen = top()) screen->on_menu_hide();
  // The question exists from the first redraw on; before that there is nothing to show.
  if (quit_popup_) quit_shown_ = true;
  UiEngine::get().play_sound("common/launch_select2.wav");
}

void Ui::quit() {
  while (!stack_.empty()) {
    stack_.back()->on_menu_hide();
    stack_.pop_back();
  }
  UiEngine::get().client_cmd(false, "quit");
}

void Ui::back_main() {
  while (stack_.size() > 1) stack_.pop_back();
  UiEngine::get().play_sound("common/launch_select2.wav");
  if (Menu *screen = top()) screen->active();
}

void Ui::add_server_to_list(netadr_s address, std::string_view info) {
  const std::string text = utf8_lossy(info);
  // Every screen on the stack gets the server, bottom first, and the info is converted to UTF-8
  // only once.
  for (size_t i = 0; i < stack_.size(); ++i) stack_[i]->add_server_to_list(address, text);
}

void Ui::reset_ping() {
  LOG_TRACE(kTarget, "Ui::reset_ping");
  if (Menu *screen = top()) screen->reset_ping();
}

void Ui::add_touch_button_to_list(const char *name, const char *texture, const char *command, const uint8_t colour[4],
                                  int flags) {
  if (Menu *screen = top()) screen->add_touch_button_to_list(name, texture, command, colour, flags);
}

}  // namespace menu::ui

namespace menu {

Dll &Dll::get() {
  static Dll dll;
  return dll;
}

void Dll::init() {
  log::init_console_logger();
  // The engine calls init once; a second one lets the earlier state go as it is.
  (void)ui_.release();
  ui_ = std::make_unique<ui::Ui>();
}

void Dll::shutdown() { ui_.reset(); }

}  // namespace menu
