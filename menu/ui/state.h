// State: a screen's focus value that plays a sound on every change.
#pragma once

#include <utility>

#include "menu/engine/ui_engine.h"

namespace menu::ui {

template <typename T>
class State {
 public:
  const T &get() const { return value_; }

  void select(T value) { change(std::move(value), "common/launch_select2.wav"); }
  void confirm_default() { change(T{}, "common/launch_select2.wav"); }
  void cancel_default() { change(T{}, "common/launch_deny2.wav"); }
  void deny_default() { change(T{}, "common/launch_select1.wav"); }
  // A change that makes no sound (a pointer hovering, the menu hidden).
  void set(T value) { value_ = std::move(value); }

 private:
  void change(T value, const char *sound) {
    value_ = std::move(value);  // the previous value is released here
    UiEngine::get().play_sound(sound);
  }

  T value_{};
};

}  // namespace menu::ui
