#include "tests/menu-screens/menu_fixture.h"

#include <algorithm>

#include "tests/support/folders.h"

namespace menu_test {

void MenuFixture::SetUp() {
  host::Engine().files.SetRoot(qorv_test::SourceDir() + "/tests/menu-screens/data");
  host::MenuSetScreen(1920, 1080);
  // The menu linked into the test program, bound by the stand-in engine's own binding.
  const host::BindResult bound =
      host::BindMenu(host::Library::Linked("menu", {{"GetMenuAPI", reinterpret_cast<void *>(&GetMenuAPI)},
                                                    {"GetExtAPI", reinterpret_cast<void *>(&GetExtAPI)}}));
  // A failed binding stops the test here with the binding's error, before the tables below are
  // read.
  ASSERT_TRUE(bound.Bound()) << bound.error;
  funcs = host::CurrentMenu()->funcs;
  ext = host::CurrentMenu()->ext;
  engine = host::CurrentMenu()->engine;
}

void MenuFixture::TearDown() {
  // shutdown is called only while the menu still has a Ui, so a menu that never got one is not
  // shut down.
  if (menu::Dll::get().ui() != nullptr) funcs.shutdown();
}

// The clock is set first and then synced, so the menu's next entry sees the new time.
void MenuFixture::at(double seconds) {
  host::Engine().clock.Set(seconds);
  host::MenuSyncTime();
}

// Through the stand-in engine's own drivers, so that the command buffer runs after each
// entry as it does in the engine.
void MenuFixture::press(int key) { host::MenuKey(key, true); }

void MenuFixture::release(int key) { host::MenuKey(key, false); }

void MenuFixture::move(int x, int y) { host::MenuMouseMove(x, y); }

void MenuFixture::redraw() { host::MenuRedraw(); }

std::vector<std::string> MenuFixture::frame() {
  redraw();
  return ui().terminal().buffer().dump();
}

std::pair<int, int> MenuFixture::cell_pixel(int col, int row) {
  const auto [w, h] = ui().backend().cell_size_in_pixels();
  // With 8x16-pixel cells, cell (5, 5) gives pixel (5*8+4, 5*16+8) = (44, 88).
  return {col * w + w / 2, row * h + h / 2};
}

std::vector<std::string> MenuFixture::take_commands() {
  std::vector<std::string> out;
  // Swapping leaves the engine's list empty, so the next take returns only what was recorded after
  // this one.
  out.swap(host::MenuHost().commands);
  return out;
}

std::vector<std::string> MenuFixture::take_sounds() {
  std::vector<std::string> out;
  out.swap(host::MenuHost().sounds);
  return out;
}

bool MenuFixture::console_has(const std::string &text) const {
  for (const std::string &line : host::Engine().console.Lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// A plain substring test on each row, so text split across two rows is not found.
bool frame_has(const std::vector<std::string> &rows, const std::string &text) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string &row) { return row.find(text) != std::string::npos; });
}

}  // namespace menu_test
