// The menu linked into the test program, bound to the stand-in engine's menu tables on a
// fresh engine by the stand-in engine's own binding: GetMenuAPI, GetExtAPI(1, ...), init,
// vid_init. Its entries are called as the engine calls them, each followed by the command
// buffer. Texts come from the localisation file in data/.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "host/menu/menu_library.h"
#include "menu/export.h"
#include "menu/ui/dll.h"
#include "menu/ui/ui.h"

namespace menu_test {

// Engine key numbers.
enum : int {
  kTab = 9,
  kEnter = 13,
  kEscape = 27,
  kUp = 128,
  kDown = 129,
  kLeft = 130,
  kRight = 131,
  kAlt = 132,
  kCtrl = 133,
  kShift = 134,
  kDelete = 148,
  kPageDown = 149,
  kPageUp = 150,
  kHome = 151,
  kEnd = 152,
  kWheelDown = 239,
  kWheelUp = 240,
  kMouse1 = 241,
  kMouse2 = 242,
};

// A key going down, as the screen stack hands it to a widget (extra: more flags).
inline menu::ui::KeyEvent down(menu::ui::Key key, uint8_t extra = 0) {
  return menu::ui::KeyEvent{key, 0, static_cast<uint8_t>(menu::ui::KeyFlags::DOWN | extra)};
}

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  menu::ui::Ui &ui() { return *menu::Dll::get().ui(); }
  // Engine time, then the entry.
  void at(double seconds);
  void press(int key);
  void release(int key);
  void tap(int key) { press(key), release(key); }
  void move(int x, int y);
  void redraw();
  void show() { host::MenuSetActive(true); }
  // A redraw, then the cell buffer as text rows.
  std::vector<std::string> frame();
  // The pixel at the middle of a cell.
  std::pair<int, int> cell_pixel(int col, int row);

  // Recorded by the stand-in engine; taking them clears them.
  std::vector<std::string> take_commands();
  std::vector<std::string> take_sounds();
  bool console_has(const std::string &text) const;

  ui_enginefuncs_s engine{};
  MenuFunctions funcs{};
  MenuExtendedFunctions ext{};
};

// A frame holds the text when one of its rows does.
bool frame_has(const std::vector<std::string> &rows, const std::string &text);

}  // namespace menu_test
