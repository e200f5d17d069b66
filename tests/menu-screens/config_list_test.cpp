// The settings list: its Back row, the label and value columns, and how check boxes,
// sliders, list popups and text fields are entered, edited, written and left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "menu/screens/settings_screen.h"
#include "menu/widgets/config_list.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

namespace kit = menu::kit;
using menu::ui::Control;
using menu::ui::Key;
using menu::ui::KeyEvent;
using menu::widgets::CheckBox;
using menu::widgets::ConfigBackend;
using menu::widgets::ConfigEntryBuilder;
using menu::widgets::ConfigList;
using menu::widgets::CVarBackend;
using menu::widgets::Input;
using menu::widgets::ListPopup;

// A text variable, as the screens that edit names add their own backend.
class CVarText : public ConfigBackend<std::string> {
 public:
  // Keeps the variable's name; read and write look it up by that name on each call, so nothing
  // about the value is cached here.
  explicit CVarText(std::string name) : name_(std::move(name)) {}
  // Reads the engine's string variable on every call, so a row backed by this shows whatever the
  // variable holds at draw time.
  std::optional<std::string> read() const override { return menu::UiEngine::get().get_cvar_string(name_.c_str()); }
  // Writes straight through to the engine, so the variable changes the moment the list calls write
  // and not later.
  void write(const std::string &value) override { menu::UiEngine::get().set_cvar_string(name_.c_str(), value.c_str()); }

 private:
  std::string name_;
};

// Fixture helpers for the settings list: open a settings screen over the main menu, read and set
// engine variables, and point or click at terminal cells through the pixel-level mouse events.
class ConfigListTest : public MenuFixture {
 protected:
  // A settings screen on top of the main menu; at 1920 x 1080 its rows start at column
  // 29 and row 5, the value column at column 62.
  menu::screens::SettingsScreen &open() {
    // The main menu is shown and drawn first, so after the push the settings screen sits at depth
    // 2, which the tests later use to tell that the screen was left or kept.
    show();
    redraw();
    auto screen = std::make_unique<menu::screens::SettingsScreen>("Test settings");
    // The reference is taken before the unique_ptr is moved into the UI stack, because the
    // moved-from pointer is empty afterwards.
    menu::screens::SettingsScreen &added = *screen;
    ui().push(std::move(screen));
    return added;
  }
  // Casts whatever screen is on top, so it is only valid while the settings screen opened by
  // open() is still the top screen.
  ConfigList &list() { return static_cast<menu::screens::SettingsScreen *>(ui().top())->list; }
  static std::string cvar(const char *name) { return host::Engine().cvars.GetString(name); }
  // FullSet with flags 0, unlike a plain engine-side write, so the variable exists even when no
  // code registered it beforehand.
  static void set(const char *name, const char *value) { host::Engine().cvars.FullSet(name, value, 0); }
  // The pointer over a cell.
  void point(int col, int row) {
    const auto [x, y] = cell_pixel(col, row);
    move(x, y);
  }
  // The press and release are 0.05 apart on the fixture's clock, after the pointer has already
  // moved to the cell's pixel.
  void click(int col, int row) {
    point(col, row);
    at(1.0);
    press(kMouse1);
    at(1.05);
    release(kMouse1);
  }
  // Dereferences the buffer's cell without a check, so col and row must lie inside the terminal's
  // last drawn buffer.
  const kit::Cell &cell(int col, int row) { return *ui().terminal().buffer().cell(col, row); }
};

TEST_F(ConfigListTest, ANewListIsBackSelectedWithItsHint) {
  open();
  const auto rows = frame();
  EXPECT_TRUE(frame_has(rows, "┌Test settings"));
  EXPECT_TRUE(frame_has(rows, "│·Back "));
  EXPECT_TRUE(frame_has(rows, "Return to previous menu."));
  // The only row is the Back row that with_back put first.
  ASSERT_EQ(list().items.size(), 1u);
  // Enter, Right, 'l', Left, Escape, 'h' and 'q' on the Back row all report Control::Back; the
  // list itself does not pop the screen.
  for (const Key key : {Key::of(Key::Enter), Key::of(Key::Right), Key::ch('l'), Key::of(Key::Left),
                        Key::of(Key::Escape), Key::ch('h'), Key::ch('q')}) {
    EXPECT_EQ(list().key_event(ui(), down(key)).code, Control::Back);
  }
  // Column 35 of row 5 lies in the first list row, which is Back.
  click(35, 5);
  EXPECT_EQ(ui().depth(), 1u) << "a click on Back leaves the screen";
}

TEST_F(ConfigListTest, LabelColumnTakesHalfANarrowRowAnd32CellsOfAWideOne) {
  struct Case {
    uint16_t row_width;
    uint16_t label_width;
  };
  set("switch", "1");
  // A 40-cell row gives a 20-cell label column, while 63, 64 and 100 cells all give 32, so the
  // check box lands at a different byte only in the first case.
  for (const Case c : {Case{40, 20}, Case{63, 32}, Case{64, 32}, Case{100, 32}}) {
    SCOPED_TRACE(c.row_width);
    ConfigList settings = ConfigList::with_back("T");
    settings.checkbox("Switch", "switch");
    // The block's borders and the marker column take three cells of the width.
    kit::Buffer buffer(kit::Rect{0, 0, static_cast<uint16_t>(c.row_width + 3), 10});
    settings.draw(buffer.area(), buffer, {});
    // The border's "│" takes three bytes of the row's text.
    EXPECT_EQ(buffer.dump()[2].substr(4 + c.label_width, 3), "[x]");
  }
}

TEST_F(ConfigListTest, ALongLabelIsCutAndMarked) {
  ConfigList settings = ConfigList::with_back("T");
  const std::string label = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  ASSERT_EQ(label.size(), 40u);
  settings.checkbox(label, "switch");
  kit::Buffer buffer(kit::Rect{0, 0, 80, 10});
  settings.draw(buffer.area(), buffer, {});
  const std::string row = buffer.dump()[2];
  // With 77 cells of row the label column is 32 cells: 31 label characters, then ">" at cell 33,
  // then the value's "[" at cell 34.
  EXPECT_EQ(row.substr(4, 33), label.substr(0, 31) + ">[");
  EXPECT_EQ(buffer.cell(33, 2)->fg, kit::Color(kit::Color::DarkGray));
}

TEST_F(ConfigListTest, ACheckBoxWritesAtOnce) {
  set("sw", "0");
  open();
  list().checkbox("Switch", "sw");
  // Down moves from Back to the check box row; take_sounds then drops the sounds so far so only
  // Enter's sound is checked.
  tap(kDown);
  take_sounds();
  tap(kEnter);
  EXPECT_EQ(cvar("sw"), "1");
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_glow1.wav"});
  // The 32-cell label column puts "[x]" right after the padded label.
  EXPECT_TRUE(frame_has(frame(), "Switch                          [x]"));
  tap(kEnter);
  EXPECT_EQ(cvar("sw"), "0");
  // A check box flips and writes on Enter without grabbing the row, so arrow keys keep moving the
  // selection.
  EXPECT_FALSE(list().grabbed);
}

TEST_F(ConfigListTest, ASliderIsEnteredSteppedAndLeft) {
  set("volume", "0.5");
  open();
  list().slider("Volume", "volume");
  tap(kDown);
  take_sounds();
  tap(kEnter);
  // Enter on a slider grabs its row index 1 instead of writing anything.
  EXPECT_EQ(list().grabbed, std::optional<size_t>(1));
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
  frame();
  // Cell (30, 6) is inside the second list row, since rows start at row 5.
  EXPECT_EQ(cell(30, 6).bg, kit::Color(kit::Color::Green)) << "the row being edited is green";
  tap(kRight);
  // Each Right or Left step here moves the value by 0.01: 0.5 to 0.51, then two Lefts to 0.49.
  EXPECT_EQ(cvar("volume"), "0.51");
  tap(kLeft), tap(kLeft);
  EXPECT_EQ(cvar("volume"), "0.49");
  // Keys that would leave the screen go to the slider while it is grabbed.
  tap('q');
  EXPECT_EQ(ui().depth(), 2u);
  EXPECT_FALSE(list().grabbed);
  // 'q' released the slider with the deny sound instead of leaving the screen, so the depth is
  // still 2.
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_deny2.wav"});
  tap(kEnter);
  tap(kEnter);
  // A second Enter grabs again with the select sound, a third releases it with the deny sound.
  EXPECT_EQ(take_sounds(), (std::vector<std::string>{"common/launch_select2.wav", "common/launch_deny2.wav"}));
  frame();
  // Selected but not grabbed draws yellow rather than green.
  EXPECT_EQ(cell(30, 6).bg, kit::Color(kit::Color::Yellow));
}

TEST_F(ConfigListTest, ADragFromTheBarGrabsWritesOnEveryMoveAndReleases) {
  set("volume", "0");
  open();
  list().slider("Volume", "volume");
  redraw();
  const kit::Rect bar = static_cast<menu::widgets::SliderEntry &>(*list().items[1]).widget.area;
  ASSERT_EQ(bar.x, 62);
  ASSERT_EQ(bar.width, 45);
  const auto [w, h] = ui().backend().cell_size_in_pixels();
  // The middle of the bar's row in pixels; h / 2 keeps the point clear of the row's edges.
  const int y = bar.y * h + h / 2;
  move(bar.x * w + 2, y);
  at(1.0);
  press(kMouse1);
  take_sounds();
  // The grab happens on the first drag move, not on the press: 45 * w / 5 pixels is 9 of 45 cells,
  // so the value becomes 0.2.
  move(bar.x * w + bar.width * w / 5, y);  // the drag starts: grabbed, and the first move
  EXPECT_EQ(list().grabbed, std::optional<size_t>(1));
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
  EXPECT_EQ(cvar("volume"), "0.2");
  // Half the bar's width gives 0.5 even three rows below the bar, so only the pointer's column
  // counts once the drag has begun.
  move(bar.x * w + bar.width * w / 2, y + 3 * h);
  EXPECT_EQ(cvar("volume"), "0.5");
  at(1.5);
  release(kMouse1);
  EXPECT_FALSE(list().grabbed);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
  EXPECT_EQ(cvar("volume"), "0.5");
}

TEST_F(ConfigListTest, ADragThatStartsBesideTheBarGrabsNothing) {
  set("volume", "0.3");
  open();
  list().slider("Volume", "volume");
  redraw();
  // Column 40 of row 6 is in the slider row's label column, left of the bar at column 62.
  const auto [x, y] = cell_pixel(40, 6);  // the label column
  move(x, y);
  at(1.0);
  press(kMouse1);
  move(x + 200, y);
  EXPECT_FALSE(list().grabbed);
  at(1.5);
  release(kMouse1);
  // A drag that began off the bar neither grabs the row nor writes, even when it moves over the
  // bar.
  EXPECT_EQ(cvar("volume"), "0.3");
}

TEST_F(ConfigListTest, EscapeWhileEditingATextLeavesTheVariable) {
  set("name", "Player");
  open();
  // An Input row backed by CVarText, so Enter starts editing and the field writes the string
  // variable.
  list().push(ConfigEntryBuilder<Input>().label("Name").build(std::make_unique<CVarText>("name")));
  tap(kDown);
  tap(kEnter);
  tap('x');
  EXPECT_TRUE(frame_has(frame(), "Playerx"));
  take_sounds();
  tap(kEscape);
  // Escape stops editing with the deny sound and does not write; the screen stays open at depth 2.
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_deny2.wav"});
  EXPECT_EQ(cvar("name"), "Player");
  EXPECT_EQ(ui().depth(), 2u);
  tap(kEnter);
  tap('y');
  tap(kEnter);
  // The "x" typed before Escape is still in the field, so the next Enter writes "Playerxy", not
  // "Playery".
  EXPECT_EQ(cvar("name"), "Playerxy") << "the field keeps what it holds";
}

TEST_F(ConfigListTest, AListPopupShowsItsChoiceOrInvalidAndWritesTheChosenIndex) {
  set("mode", "5");
  open();
  // Three names for indices 0 to 2, written to the variable as an unsigned index.
  list().push(ConfigEntryBuilder<ListPopup>(ListPopup("Mode", std::array<const char *, 3>{"Low", "Medium", "High"}))
                  .build(std::make_unique<CVarBackend<uint32_t>>("mode")));
  // 5 lies past the last name, so the value column shows Invalid.
  EXPECT_TRUE(frame_has(frame(), "Mode                            Invalid"));
  set("mode", "1");
  // The row reads the variable on each draw, so setting it alone changes the text with no key
  // pressed.
  EXPECT_TRUE(frame_has(frame(), "Mode                            Medium"));
  tap(kDown);
  tap(kEnter);
  EXPECT_TRUE(frame_has(frame(), "┌Mode──"));
  tap(kEscape);
  EXPECT_EQ(ui().depth(), 2u) << "Escape closes the popup, not the screen";
  EXPECT_EQ(cvar("mode"), "1");
  // Enter reopens the popup on Medium; Down moves to High, and Enter writes index 2 with the
  // select sound and closes the popup.
  tap(kEnter);
  tap(kDown);
  take_sounds();
  tap(kEnter);
  EXPECT_EQ(cvar("mode"), "2");
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
  EXPECT_FALSE(list().grabbed);
}

TEST_F(ConfigListTest, WheelScrollsWithoutMovingTheSelection) {
  open();
  // Sixty label rows make the list taller than the screen, so there is room to scroll.
  for (int i = 0; i < 60; ++i) list().label("label " + std::to_string(i));
  redraw();
  // A wheel event with count 10 moves the view by 10 rows and leaves the selection on row 0.
  list().key_event(ui(), down(Key::of(Key::ScrollDown, 10)));
  EXPECT_EQ(list().state.view.offset, 10u);
  EXPECT_EQ(list().state.selected(), std::optional<size_t>(0));
  redraw();
  EXPECT_EQ(list().state.view.offset, 0u) << "the draw keeps the selection in view";
}

}  // namespace
}  // namespace menu_test
