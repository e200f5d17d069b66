// One row of a settings list (ConfigItem) and its answer to a key (ConfigAction). The
// list owns the focus, the grab and the scrolling; an item decides what a key means to it.
#pragma once

#include <optional>
#include <string>

#include "menu/term/kit/buffer.h"
#include "menu/ui/key.h"
#include "menu/ui/menu.h"
#include "menu/ui/screen.h"

namespace menu::ui {
class Ui;
}

namespace menu::widgets {

struct ConfigAction {
  enum Kind : uint8_t {
    Control,         // pass the control up to the screen stack unchanged
    Handled,         // nothing further to do
    Grab,            // the item wants every key from now on
    ReleaseCancel,   // end the grab, "common/launch_deny2.wav"
    ReleaseConfirm,  // end the grab, "common/launch_select2.wav"
  };
  Kind kind = Handled;
  ui::Control control;  // Control

  static ConfigAction of(Kind kind) {
    ConfigAction action;
    action.kind = kind;
    return action;
  }
  static ConfigAction pass(ui::Control control) {
    ConfigAction action;
    action.kind = Control;
    action.control = std::move(control);
    return action;
  }
};

class ConfigItem {
 public:
  virtual ~ConfigItem() = default;

  virtual std::optional<std::string> get_hint() const { return std::nullopt; }
  // Draws into the row (less the marker column) in the row's style.
  virtual void item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen,
                                  const kit::Style &style) = 0;
  // What the item shows over the whole screen while grabbed (a popup).
  virtual void item_render(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) {}
  // A key while the item is not grabbed.
  virtual ConfigAction item_key_event(ui::Ui &ui, const ui::KeyEvent &event) = 0;
  // A key while the item is grabbed.
  virtual ConfigAction item_key_event_grab(ui::Ui &ui, const ui::KeyEvent &event) {
    return ConfigAction::of(ConfigAction::Handled);
  }
  // Pointer movement while the item is grabbed.
  virtual bool item_mouse_event(ui::Ui &ui) { return false; }
};

// The keys that activate an item: Right, Enter, 'l' and a press of the first mouse button.
inline bool is_activation(const ui::Key &key) {
  return key.tag == ui::Key::Right || key.tag == ui::Key::Enter || key.is_char('l') || key.is_mouse(0);
}

}  // namespace menu::widgets
