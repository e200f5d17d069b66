// The screen stack: key translation, modifiers and shortcuts, clicks, drags and scroll
// steps made from the pointer, the quit question, and what each Control does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

using menu::ui::Control;
using menu::ui::Key;
using menu::ui::KeyEvent;

// Shared by the fixture and every Recorder. Recorders append to it, including from their
// destructor, so tests can see the order of stack events.
struct Log {
  std::vector<KeyEvent> keys;
  std::vector<std::string> calls;  // "active 1", "hide 2", "gone 1"
};

// A screen that keeps what reaches it and answers with scripted controls.
struct Recorder : menu::ui::Menu {
  Recorder(Log *log, int id) : log(log), id(id) {}
  // Records "gone" so tests can see when the stack destroys a screen, not just hides it.
  ~Recorder() override { log->calls.push_back("gone " + std::to_string(id)); }
  void active() override { log->calls.push_back("active " + std::to_string(id)); }
  void on_menu_hide() override { log->calls.push_back("hide " + std::to_string(id)); }
  void draw(const menu::kit::Rect &, menu::kit::Buffer &buffer, const menu::ui::Screen &) override {
    buffer.set_string(0, 0, "screen " + std::to_string(id), {});
  }
  // Every event is recorded before an answer is chosen. Answers are factories, so a Control that
  // owns a new screen is built only when it is returned. Once the script runs out, the answer is
  // None.
  Control key_event(menu::ui::Ui &, const KeyEvent &event) override {
    log->keys.push_back(event);
    if (answers.empty()) return Control::None;
    auto make = std::move(answers.front());
    answers.pop_front();
    return make();
  }
  // Records the call and returns false, so tests only see that the pointer reached the screen.
  bool mouse_event(menu::ui::Ui &) override {
    log->calls.push_back("mouse " + std::to_string(id));
    return false;
  }
  Log *log;
  int id;
  std::deque<std::function<Control()>> answers;
};

// with_recorder pushes the Recorder over the main screen, which the first redraw creates, so the
// depth is 2 from then on. Sounds and commands are drained so each test starts from empty queues.
class MenuStack : public MenuFixture {
 protected:
  // The main screen from the first redraw, then a recorder on top.
  Recorder &with_recorder() {
    show();
    redraw();
    auto screen = std::make_unique<Recorder>(&log, 1);
    Recorder &ref = *screen;
    ui().push(std::move(screen));
    take_sounds();
    take_commands();
    return ref;
  }
  Log log;
};

// The engine numbers map as follows: 241 is mouse button 0 and 245 is button 4. 240 and 239 are
// wheel steps of 1. 256+13 gives the same Enter as 13, and an unmapped 135 becomes a Char carrying
// that number.
TEST(MenuKeys, EngineNumbersTranslate) {
  struct Case {
    int number;
    Key key;
  };
  const Case cases[] = {
      {133, Key::of(Key::Ctrl)},
      {132, Key::of(Key::Alt)},
      {134, Key::of(Key::Shift)},
      {128, Key::of(Key::Up)},
      {129, Key::of(Key::Down)},
      {130, Key::of(Key::Left)},
      {131, Key::of(Key::Right)},
      {13, Key::of(Key::Enter)},
      {27, Key::of(Key::Escape)},
      {150, Key::of(Key::PageUp)},
      {149, Key::of(Key::PageDown)},
      {151, Key::of(Key::Home)},
      {152, Key::of(Key::End)},
      {148, Key::of(Key::Delete)},
      {127, Key::of(Key::Backspace)},
      {9, Key::of(Key::Tab)},
      {'q', Key::ch('q')},
      {241, Key::of(Key::Mouse, 0)},
      {245, Key::of(Key::Mouse, 4)},
      {240, Key::of(Key::ScrollUp, 1)},
      {239, Key::of(Key::ScrollDown, 1)},
      {256 + 13, Key::of(Key::Enter)},
      {135, Key::of(Key::Char, 135)},
  };
  for (const Case &c : cases) EXPECT_EQ(Key::from_engine(c.number), c.key) << "engine key " << c.number;
}

TEST_F(MenuStack, CtrlQOpensTheQuitQuestionAndTheScreenSeesNothing) {
  with_recorder();
  press(kCtrl);
  tap('q');
  release(kCtrl);
  EXPECT_TRUE(ui().quit_popup_shown());
  // Ctrl+Q is taken by the stack itself. The recorder gets no key at all, only the hide call.
  EXPECT_TRUE(log.keys.empty());
  EXPECT_THAT(log.calls, ::testing::Contains("hide 1"));
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
  EXPECT_TRUE(frame_has(frame(), "Do you want to exit?"));

  // Its buttons: Cancel hides it with the cancel sound; q then reaches the screen.
  tap(kEnter);
  EXPECT_FALSE(ui().quit_popup_shown());
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select1.wav"});
  tap('q');
  // Once the popup is gone, a plain q reaches the screen as a single DOWN event with no modifier
  // flags.
  ASSERT_EQ(log.keys.size(), 1u);
  EXPECT_EQ(log.keys[0].key, Key::ch('q'));
  EXPECT_EQ(log.keys[0].flags, menu::ui::KeyFlags::DOWN);
}

TEST_F(MenuStack, ConfirmedQuitRemovesScreensTopDownAndQueuesQuit) {
  with_recorder();
  press(kCtrl);
  tap('q');
  release(kCtrl);
  log.calls.clear();
  // Right moves the pick to the confirm button, and Enter confirms.
  tap(kRight);
  tap(kEnter);
  // The recorder is hidden and then destroyed. The depth of 0 shows the main screen was removed as
  // well.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"hide 1", "gone 1"}));
  EXPECT_EQ(ui().depth(), 0u);
  EXPECT_EQ(take_commands(), std::vector<std::string>{"queued quit"});
}

TEST_F(MenuStack, QuitQuestionButtonsFollowThePointerAndClicks) {
  with_recorder();
  press(kCtrl);
  tap('q');
  release(kCtrl);
  redraw();
  const menu::kit::Rect yes = ui().quit_popup()->confirm_area();
  const auto [x, y] = cell_pixel(yes.x + 1, yes.y);
  move(x, y);
  // Merely moving the pointer over the confirm button picks it. The press and release 0.05 s apart
  // then count as a click on it.
  EXPECT_TRUE(ui().quit_popup()->confirm_picked());
  at(1.0);
  press(kMouse1);
  at(1.05);
  release(kMouse1);
  EXPECT_EQ(take_commands(), std::vector<std::string>{"queued quit"});
}

TEST_F(MenuStack, ClickWithinTheTimeIsAReleaseOfButtonZero) {
  with_recorder();
  at(1.0);
  press(kMouse1);
  // A 0.1 s press and release becomes one release event of mouse button 0; the press is held back
  // until the stack knows it is a click.
  EXPECT_TRUE(log.keys.empty()) << "the press itself is not delivered";
  at(1.1);
  release(kMouse1);
  ASSERT_EQ(log.keys.size(), 1u);
  EXPECT_EQ(log.keys[0].key, Key::of(Key::Mouse, 0));
  EXPECT_FALSE(log.keys[0].down());
}

TEST_F(MenuStack, DragInsideOneCellGivesStartMoveAndEnd) {
  with_recorder();
  const auto [x, y] = cell_pixel(10, 5);
  move(x, y);
  at(1.0);
  press(kMouse1);
  move(x + 2, y);
  at(1.5);
  release(kMouse1);
  ASSERT_EQ(log.keys.size(), 3u);
  // DragStart carries the cell of the press, (10, 5). DragMove carries the pointer's pixel
  // movement negated, so +2 px becomes -2. DragEnd carries the pixel position of the release.
  EXPECT_EQ(log.keys[0].key, Key::of(Key::DragStart, 10, 5));
  EXPECT_EQ(log.keys[1].key, Key::of(Key::DragMove, -2, 0));
  EXPECT_EQ(log.keys[2].key, Key::of(Key::DragEnd, x + 2, y));
  for (const KeyEvent &e : log.keys) EXPECT_TRUE(e.down());
}

TEST_F(MenuStack, HoldingStillIsADragEndNotAClick) {
  with_recorder();
  move(100, 100);
  at(1.0);
  press(kMouse1);
  at(1.3);
  release(kMouse1);
  ASSERT_EQ(log.keys.size(), 1u);
  // Held for 0.3 s without moving, the release gives only a DragEnd at the pointer's pixel, with
  // no DragStart and no click. A 0.1 s hold still counts as a click.
  EXPECT_EQ(log.keys[0].key, Key::of(Key::DragEnd, 100, 100));
}

TEST_F(MenuStack, DraggingUpOneCellScrollsDown) {
  with_recorder();
  const auto [x, y] = cell_pixel(10, 5);
  move(x, y);
  // Moving one cell up while the button is held yields exactly one ScrollDown of 1. Its keynum is
  // 239, the same number as the wheel step in the table above.
  press(kMouse1);
  const auto [x2, y2] = cell_pixel(10, 4);
  move(x2, y2);
  std::vector<KeyEvent> scrolls;
  for (const KeyEvent &e : log.keys) {
    if (e.key.tag == Key::ScrollDown || e.key.tag == Key::ScrollUp) scrolls.push_back(e);
  }
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].key, Key::of(Key::ScrollDown, 1));
  EXPECT_EQ(scrolls[0].keynum, 239);
}

TEST_F(MenuStack, PointerWithoutButtonGoesToTheScreensMouseEvent) {
  with_recorder();
  // With no button held, pointer motion goes only to mouse_event, never to key_event.
  move(50, 60);
  EXPECT_THAT(log.calls, ::testing::Contains("mouse 1"));
  EXPECT_TRUE(log.keys.empty());
}

TEST_F(MenuStack, EscapeOnTheMainScreenHidesOnlyInAGame) {
  show();
  redraw();
  // Outside a game, Escape asks whether to quit; 'n' answers no.
  tap(kEscape);  // reaches the main menu: back from its list asks whether to quit
  EXPECT_TRUE(ui().quit_popup_shown());
  tap('n');
  EXPECT_FALSE(ui().quit_popup_shown());

  host::MenuHost().in_game = 1;
  // In a game, the same Escape hides the menu and asks nothing.
  tap(kEscape);
  EXPECT_EQ(funcs.is_visible(), 0);
  EXPECT_FALSE(ui().quit_popup_shown());
}

TEST_F(MenuStack, GrabSendsModifiersToTheScreenUntilAnAnswer) {
  Recorder &screen = with_recorder();
  // The answer to 'x' turns grabbing on. While it is on, the Ctrl press reaches the screen as a
  // key of its own and the release is dropped.
  screen.answers.push_back([] { return Control::grab_input(true); });
  tap('x');
  ASSERT_TRUE(ui().grab());
  screen.answers.push_back([] { return Control::None; });
  press(kCtrl);
  release(kCtrl);  // releases are dropped while grabbing
  ASSERT_EQ(log.keys.size(), 2u);
  EXPECT_EQ(log.keys[1].key, Key::of(Key::Ctrl));
  EXPECT_TRUE(ui().grab());
  // The Back answer ends the grab. Because the screen consumed the Ctrl press, the stack never
  // records Ctrl as held, and 'q' arrives with only DOWN.
  screen.answers.push_back([] { return Control::Back; });
  tap('q');
  EXPECT_FALSE(ui().grab());
  EXPECT_EQ(log.keys[2].flags, menu::ui::KeyFlags::DOWN) << "ctrl was not taken as held";
}

TEST_F(MenuStack, ControlsChangeTheStack) {
  Recorder &first = with_recorder();
  // next pushes the new screen, calls its active and plays launch_select2.
  first.answers.push_back([this] { return Control::next(std::make_unique<Recorder>(&log, 2)); });
  tap('x');
  EXPECT_EQ(ui().depth(), 3u);
  EXPECT_THAT(log.calls, ::testing::Contains("active 2"));
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});

  auto *second = static_cast<Recorder *>(ui().top());
  second->answers.push_back([] { return Control::Back; });
  log.calls.clear();
  tap('x');
  EXPECT_EQ(ui().depth(), 2u);
  // Back destroys the top screen before activating the one below it.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"gone 2", "active 1"}));
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});

  first.answers.push_back([] { return Control::Console; });
  tap('x');
  // Console hides the menu and sends keys to the console.
  EXPECT_EQ(funcs.is_visible(), 0);
  EXPECT_EQ(host::MenuHost().key_dest, KEY_CONSOLE);

  show();
  // BackMainAndHide pops back to the main screen alone, hides the menu and sends keys to the game.
  first.answers.push_back([] { return Control::BackMainAndHide; });
  tap('x');
  EXPECT_EQ(ui().depth(), 1u);
  EXPECT_EQ(funcs.is_visible(), 0);
  EXPECT_EQ(host::MenuHost().key_dest, KEY_GAME);
}

TEST_F(MenuStack, BackWithOneScreenLeftDoesNothing) {
  show();
  redraw();
  // After the stack is emptied, the Recorder pushed next is the only screen. Its Back is then
  // ignored and plays no sound.
  ui().quit();  // empties the stack
  take_commands();
  auto bottom = std::make_unique<Recorder>(&log, 0);
  bottom->answers.push_back([] { return Control::Back; });
  ui().push(std::move(bottom));
  take_sounds();
  tap('x');
  EXPECT_EQ(ui().depth(), 1u);
  EXPECT_TRUE(take_sounds().empty());
}

TEST_F(MenuStack, CtrlMinusAndEqualsStepTheFont) {
  show();
  redraw();
  const uint16_t size = ui().backend().font_size();
  press(kCtrl);
  tap('=');
  // Each Ctrl+= raises the font size by 1 and each Ctrl+- lowers it by 1, so +1 -2 leaves it one
  // below the start.
  EXPECT_EQ(ui().backend().font_size(), size + 1);
  tap('-');
  tap('-');
  release(kCtrl);
  EXPECT_EQ(ui().backend().font_size(), size - 1);
}

TEST_F(MenuStack, NothingIsDrawnWhileHidden) {
  // The engine's call log is cleared first, so an empty log proves that a redraw while the menu is
  // hidden draws nothing.
  host::Engine().calls.Clear();
  redraw();
  EXPECT_EQ(ui().depth(), 0u);
  EXPECT_TRUE(host::Engine().calls.Calls().empty());
}

}  // namespace
}  // namespace menu_test
