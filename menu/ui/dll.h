// The one global of the menu: the menu state and its re-entrancy guard. Every entry the
// engine calls that changes the state takes the guard exclusively; an entry reached
// while the guard is held (an engine call that calls back into the menu) stops the
// library. The guard is not a lock: everything runs on the engine's thread.
#pragma once

#include <memory>

#include "menu/engine/fatal.h"

namespace menu::ui {
class Ui;
}

namespace menu {

class Dll {
 public:
  static Dll &get();

  // 0 free, -1 held exclusively, above 0 held shared.
  int guard() const { return guard_; }

  template <typename F>
  auto exclusive(F &&f) {
    if (guard_ != 0) MENU_FATAL("the menu state is already in use");
    Hold hold(guard_, -1);
    return f();
  }
  template <typename F>
  auto shared(F &&f) {
    if (guard_ < 0) MENU_FATAL("the menu state is already in use");
    Hold hold(guard_, guard_ + 1);
    return f();
  }

  // Null before init and after shutdown.
  ui::Ui *ui() { return ui_.get(); }
  // Builds a fresh state; an earlier one is let go without being destroyed.
  void init();
  void shutdown();

 private:
  struct Hold {
    Hold(int &guard, int value) : guard_(guard), previous_(guard) { guard_ = value; }
    ~Hold() { guard_ = previous_; }
    int &guard_;
    int previous_;
  };

  int guard_ = 0;
  std::unique_ptr<ui::Ui> ui_;
};

}  // namespace menu
