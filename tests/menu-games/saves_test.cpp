// The saved games screen over the game folder's saves: the rows the engine's comment
// records give, their order, loading, saving, deleting after a question, the preview
// picture, and save names that must not change what the commands do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "menu/screens/saves_menu.h"
#include "tests/menu-games/games_fixture.h"

namespace menu_test {
namespace {

using menu::screens::SavesMenu;
using testing::ElementsAre;

// Key code tapped in these tests to ask the saves screen for a deletion; the tests below show it
// opening the delete question.
constexpr int kDelete = 148;

// Drives the saves screen through the main menu and reads its table back, so each test checks
// rows, focus and the commands the engine receives.
class SavesTest : public GamesFixture {
 protected:
  // Opened from the main menu with its hotkey: 'g' loads, 's' (in a game) saves.
  SavesMenu &open(bool save) {
    if (save) host::MenuHost().in_game = 1;
    show();
    redraw();
    tap(save ? 's' : 'g');
    // EXPECT rather than ASSERT, so a failed push still reaches screen(), whose cast then reads
    // whatever screen is on top.
    EXPECT_EQ(ui().depth(), 2u);
    return screen();
  }
  // The cast is unchecked: callers must know the saves screen is the top one, or the reference
  // points at another type.
  SavesMenu &screen() { return *static_cast<SavesMenu *>(ui().top()); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // Rows in table order, which is the sorted order the tests compare against.
    for (const auto &row : screen().table.items) out.push_back(row.name);
    return out;
  }
  // The pointer on a table row, as the last draw placed it.
  void point_at_row(size_t row) {
    redraw();
    // The table area is read after the redraw because the last draw decides where the table sits.
    const menu::kit::Rect area = screen().table.area;
    // area.y + 1 skips the table's first line, so row 0 is the line under it; the column area.x +
    // 3 falls inside the row.
    const auto [x, y] = cell_pixel(area.x + 3, area.y + 1 + static_cast<int>(row));
    move(x, y);
  }
  // Builds one 256-byte save record: the comment at byte 0, the date at byte 64 and the time at
  // byte 80, with every other byte zero. For example, "valley01" fills bytes 0 to 7 and byte 8
  // stays NUL.
  static std::array<char, 256> record(const std::string &comment, const char *date, const char *time) {
    std::array<char, 256> r{};
    // At most 63 bytes are copied, so byte 63 stays NUL and the comment never runs into the date.
    // Date and time are copied without a NUL and rely on the zeroed array to end them.
    std::memcpy(r.data(), comment.data(), std::min<size_t>(comment.size(), 63));
    std::memcpy(r.data() + 64, date, std::strlen(date));
    std::memcpy(r.data() + 80, time, std::strlen(time));
    return r;
  }
};

TEST_F(SavesTest, SaveModeWithoutSavesOffersOneNewSave) {
  SavesMenu &saves = open(true);
  ASSERT_THAT(names(), ElementsAre("new"));
  EXPECT_EQ(saves.table.items[0].comment, "New saved game");
  EXPECT_EQ(saves.table.items[0].time, "Now");
  EXPECT_EQ(saves.table.state.selected, std::optional<size_t>(0));
  EXPECT_TRUE(frame_has(frame(), "·Now"));
  // Drains what opening sent, so the next check sees only what Enter sends.
  take_commands();
  tap(kEnter);
  // The music is stopped before the save is queued, and the "new" row's name is what the save
  // command receives.
  EXPECT_THAT(take_commands(), ElementsAre("music stop", "queued save \"new\""));
  EXPECT_TRUE(console_has("cmd: save [new]"));
  // The saves screen is popped back to the main menu, yet the whole menu is hidden so play
  // resumes.
  EXPECT_EQ(ui().depth(), 1u);
  EXPECT_FALSE(host::MenuIsVisible());
}

TEST_F(SavesTest, TheOnlySaveIsSelectedAfterActivationAndAnyOtherSelectionKept) {
  save_game("only", "valley01", "2024-05-01", "10:00");
  // Built directly in load mode, without the main menu, so active() can be called by hand.
  SavesMenu load(false);
  load.table.state.selected.reset();
  // With exactly one save and nothing selected, active() selects that save.
  load.active();
  EXPECT_EQ(load.table.state.selected, std::optional<size_t>(0));

  save_game("second", "valley02", "2024-05-02", "10:00");
  load.table.state.selected.reset();
  load.active();
  // active() reads the folder again and now finds two saves, so a cleared selection stays cleared.
  EXPECT_EQ(load.table.state.selected, std::nullopt);
}

TEST_F(SavesTest, RowsGoByTheirTimeTextsGreaterFirstAndEqualOnesInTheEnginesOrder) {
  save_game("early", "valley01", "2024-05-01", "09:30");
  save_game("late", "valley01", "2024-05-01", "21:15");
  save_game("feb", "valley01", "Feb 01 2024", "10:00");
  save_game("mar", "valley01", "Mar 01 2024", "10:00");
  save_game("twin_a", "valley01", "2024-01-01", "12:00");
  save_game("twin_b", "valley01", "2024-01-01", "12:00");
  open(false);
  // The time texts are compared as text, greatest first: 'M' (0x4D) beats 'F' (0x46), which beats
  // the digit '2' (0x32), so "Mar…" comes before "Feb…", and both come before the ISO dates. The
  // twins have equal texts and keep the engine's order.
  EXPECT_THAT(names(), ElementsAre("mar", "feb", "late", "early", "twin_a", "twin_b"));
  // A row's time is the record's date, one blank and then its time.
  EXPECT_EQ(screen().table.items[2].time, "2024-05-01 21:15");
  tap(kEscape);
  host::MenuHost().in_game = 1;
  redraw();
  // Save mode is reached from the main menu in the in-game state, and its "new" row comes before
  // every save whatever the times.
  tap('s');
  EXPECT_THAT(names(), ElementsAre("new", "mar", "feb", "late", "early", "twin_a", "twin_b"));
}

TEST_F(SavesTest, CommentsAndTimesFromTheRecord) {
  std::array<char, 256> padded = record("valley01", "2024-05-01", "10:00");
  // Bytes 8 to 62 become blanks after "valley01" and byte 63 stays NUL; the expected comment shows
  // the blanks trimmed.
  std::memset(padded.data() + 8, ' ', 55);
  std::array<char, 256> brim{};
  // The expected texts follow from the field offsets: the comment is capped at 63 bytes, the date
  // runs from byte 64 to the end (192 bytes) and the time from byte 80 to the end (176 bytes).
  std::memset(brim.data(), 'c', 256);  // no NUL anywhere: each text ends at the record's end
  // A bracketed tag that is not UTF-8 is left out, while the text after it is kept.
  std::array<char, 256> bad_tag = record("[\xff]valley01", "2024-05-01", "10:00");
  // A date that is not UTF-8 is left out, so the time text is the time alone, without the joining
  // blank.
  std::array<char, 256> bad_date = record("valley01", "\xff\xfe", "10:00");
  struct Case {
    const char *name;
    std::array<char, 256> record;
    std::string comment;
    std::string time;
  };
  // A leading "#" key is replaced by its localised text, with any "[tag]" kept before it; the key
  // ends at the first blank and what follows is dropped. An opening bracket without a closing one
  // is not treated as a tag.
  const Case cases[] = {
      {"tag and key", record("[Autosave]#Valley_Chapter1", "2024-05-01", "10:00"), "[Autosave] The dam",
       "2024-05-01 10:00"},
      {"key ends at a blank", record("#Valley_Chapter2 and more", "d", "t"), "The pass", "d t"},
      {"no closing bracket", record("[valley01 start", "d", "t"), "[valley01 start", "d t"},
      {"blank-padded map name", padded, "valley01", "2024-05-01 10:00"},
      {"tag that is not UTF-8", bad_tag, "valley01", "2024-05-01 10:00"},
      {"date that is not UTF-8", bad_date, "valley01", "10:00"},
      {"no NUL at all", brim, std::string(63, 'c'), std::string(192, 'c') + " " + std::string(176, 'c')},
  };
  redraw();  // the texts are read
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's record is copied into a plain array because the two functions read a raw record.
    char raw[256];
    std::memcpy(raw, c.record.data(), 256);
    EXPECT_EQ(menu::screens::save_comment_text(raw), c.comment);
    EXPECT_EQ(menu::screens::save_time_text(raw), c.time);
  }
}

TEST_F(SavesTest, ARowCarriesItsRecordsTextsAndAShortFileIsNoSave) {
  save_raw("tagged", record("[Autosave]#Valley_Chapter1", "2024-05-01", "10:00"));
  // One byte short of a 256-byte record, so this file gives no row.
  file("save/short.sav", std::string(255, 'x'));
  open(false);
  ASSERT_THAT(names(), ElementsAre("tagged"));
  // In the frame, the time and the comment are separated by three blanks, and the comment shows
  // the localised key.
  EXPECT_TRUE(frame_has(frame(), "2024-05-01 10:00   [Autosave] The dam"));
}

TEST_F(SavesTest, DeletingAsksThenRemovesTheRowAndTheFileAtOnce) {
  save_game("keep", "valley01", "2024-05-02", "10:00");
  save_game("gone", "valley01", "2024-05-01", "10:00");
  open(false);
  // "keep" has the later date, so it is row 0 and one Down reaches "gone".
  tap(kDown);  // "gone"
  tap(kDelete);
  EXPECT_EQ(screen().focus, SavesMenu::Focus::DeletePrompt);
  EXPECT_TRUE(frame_has(frame(), "Do you want to delete save?"));
  take_commands();
  take_sounds();
  // 'y' confirms: the row and the file are both gone right away, the command runs now instead of
  // being queued, and focus returns to the table.
  tap('y');
  EXPECT_THAT(names(), ElementsAre("keep"));
  EXPECT_THAT(take_commands(), ElementsAre("music stop", "now killsave \"gone\""));
  EXPECT_TRUE(console_has("cmd: killsave [gone]"));
  EXPECT_FALSE(exists("save/gone.sav"));
  EXPECT_TRUE(exists("save/keep.sav"));
  EXPECT_THAT(take_sounds(), ElementsAre("common/launch_select2.wav"));
  EXPECT_EQ(screen().focus, SavesMenu::Focus::Table);

  // 'd' asks again about the one remaining row and 'n' refuses, which removes nothing; the two
  // sounds arrive in that order.
  tap('d');
  tap('n');
  EXPECT_THAT(names(), ElementsAre("keep"));
  EXPECT_TRUE(exists("save/keep.sav"));
  EXPECT_THAT(take_sounds(), ElementsAre("common/launch_select2.wav", "common/launch_select1.wav"));
}

TEST_F(SavesTest, WithoutSavesDeleteStillAsksAndConfirmingSendsNothing) {
  SavesMenu &saves = open(false);
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(saves.focus, SavesMenu::Focus::Table);
  // Row 0 is selected even though the table is empty.
  EXPECT_EQ(saves.table.state.selected, std::optional<size_t>(0));
  tap(kDelete);
  EXPECT_EQ(saves.focus, SavesMenu::Focus::DeletePrompt);
  take_commands();
  tap('y');
  // Confirming with no row sends no command, yet the prompt still closes back to the table.
  EXPECT_TRUE(take_commands().empty());
  EXPECT_EQ(saves.focus, SavesMenu::Focus::Table);
}

TEST_F(SavesTest, TheSecondButtonOpensThePopupWhoseDeleteSaveAsksForThatRow) {
  save_game("first", "valley01", "2024-05-02", "10:00");
  save_game("second", "valley01", "2024-05-01", "10:00");
  open(false);
  // Pointing at a row selects it, so the popup opened next acts on "second".
  point_at_row(1);
  EXPECT_EQ(screen().table.state.selected, std::optional<size_t>(1));
  press(kMouse2);
  EXPECT_EQ(screen().focus, SavesMenu::Focus::ActionsPopup);
  EXPECT_TRUE(frame_has(frame(), "Delete save"));
  tap(kEscape);
  EXPECT_EQ(screen().focus, SavesMenu::Focus::Table);
  press(kMouse2);
  // One step down in the popup reaches the entry that opens the delete question.
  tap(kDown);
  take_commands();
  tap(kEnter);
  EXPECT_EQ(screen().focus, SavesMenu::Focus::DeletePrompt);
  tap('y');
  EXPECT_THAT(take_commands(), ElementsAre("music stop", "now killsave \"second\""));
  EXPECT_THAT(names(), ElementsAre("first"));
}

TEST_F(SavesTest, BackHotkeyAndUpPastTheFirstRow) {
  save_game("one", "valley01", "2024-05-02", "10:00");
  open(false);
  // Up on the first row hands focus to the back list, clears the table's selection and selects the
  // list's first entry.
  tap(kUp);
  EXPECT_EQ(screen().focus, SavesMenu::Focus::MenuList);
  EXPECT_EQ(screen().table.state.selected, std::nullopt);
  EXPECT_EQ(screen().back_list.state.selected(), std::optional<size_t>(0));
  tap(kDown);
  EXPECT_EQ(screen().focus, SavesMenu::Focus::Table);
  EXPECT_EQ(screen().table.state.selected, std::optional<size_t>(0));
  // 'b' leaves the saves screen from the table focus.
  tap('b');
  EXPECT_EQ(ui().depth(), 1u);
}

TEST_F(SavesTest, NamesReachTheCommandsEscapedInsideTheirQuotes) {
  save_game("a\"b", "valley01", "2024-05-02", "10:00");
  open(false);
  take_commands();
  tap(kDelete);
  tap('y');
  // Inside the quoted argument the quote is escaped with a backslash, while the console shows the
  // raw name between brackets.
  EXPECT_THAT(take_commands(), ElementsAre("music stop", "now killsave \"a\\\"b\""));
  EXPECT_TRUE(console_has("cmd: killsave [a\"b]"));
  EXPECT_FALSE(exists("save/a\"b.sav"));

  // The folder now holds no saves, so the two pushed rows are indices 0 and 1 and index 2 lies
  // past the end.
  SavesMenu load(false);
  load.table.items.push_back({"back\\slash", "", ""});
  load.table.items.push_back({"a\"b", "", ""});
  EXPECT_EQ(load.table_exec(0).code, menu::ui::Control::BackAndHide);
  EXPECT_EQ(load.table_exec(1).code, menu::ui::Control::BackAndHide);
  // An index past the end returns None and sends no command.
  EXPECT_EQ(load.table_exec(2).code, menu::ui::Control::None);
  EXPECT_THAT(take_commands(),
              ElementsAre("music stop", "queued load \"back\\\\slash\"", "music stop", "queued load \"a\\\"b\""));
}

TEST_F(SavesTest, ANameWithAControlCharacterIsListedButNeverLoadedOrDeleted) {
  save_game("line\nfeed", "valley01", "2024-05-02", "10:00");
  save_game("\xff", "valley01", "2024-05-02", "10:00");  // not UTF-8: not listed
  open(false);
  ASSERT_THAT(names(), ElementsAre("line\nfeed"));
  take_commands();
  // Enter on a name with a control character sends nothing and only logs it, with the newline
  // written escaped, and the screen stays open.
  tap(kEnter);
  EXPECT_TRUE(take_commands().empty());
  EXPECT_TRUE(console_has("the save name \"line\\nfeed\" holds a control character"));
  EXPECT_EQ(ui().depth(), 2u);
  tap(kDelete);
  // A confirmed delete of such a name also sends nothing and leaves both the row and the file.
  tap('y');
  EXPECT_TRUE(take_commands().empty());
  EXPECT_THAT(names(), ElementsAre("line\nfeed"));
  EXPECT_TRUE(exists("save/line\nfeed.sav"));
}

TEST_F(SavesTest, ThePreviewIsTheSelectedSavesPictureLoadedOncePerChangeOfName) {
  save_game("pictured", "valley01", "2024-05-02", "10:00");
  save_game("bare", "valley01", "2024-05-01", "10:00");
  // The pixel check below looks for this picture's colour values.
  picture("save/pictured.bmp", 40, 30, 200, 30, 40);
  SavesMenu &saves = open(false);
  const auto loads = [] { return host::Engine().calls.Count("pfnPIC_Load"); };
  // Counted after opening, so only the redraws below add loads.
  const size_t before = loads();
  redraw();
  redraw();
  // Two redraws with the same selected name load the picture only once.
  EXPECT_EQ(loads(), before + 1);
  ASSERT_TRUE(saves.preview && saves.preview->picture);
  // The preview block is the bottom third of the screen; the picture fills its middle.
  const auto [w, h] = ui().backend().cell_size_in_pixels();
  const menu::kit::Rect grid = ui().backend().area();
  // The row five cells above the bottom of the grid, converted to pixels, which lies inside the
  // preview block. For example, a 30-row grid with 16-pixel cells gives (30 - 5) * 16 = 400.
  const int middle_y = (grid.height - 5) * h;
  EXPECT_EQ(pixel(grid.width * w / 2, middle_y), (std::array<uint8_t, 3>{200, 30, 40}));

  tap(kDown);  // "bare": no picture
  redraw();
  redraw();
  // Changing to a name without a picture still costs one load attempt, and that attempt leaves the
  // preview empty.
  EXPECT_EQ(loads(), before + 2);
  EXPECT_FALSE(saves.preview->picture);
  EXPECT_NE(pixel(grid.width * w / 2, middle_y), (std::array<uint8_t, 3>{200, 30, 40}));
  tap(kUp);
  redraw();
  // Going back to the earlier name loads the picture again, so pictures are not kept per name.
  EXPECT_EQ(loads(), before + 3);
}

TEST_F(SavesTest, ThePointerOverTheListTakesTheFocusThere) {
  save_game("one", "valley01", "2024-05-02", "10:00");
  open(false);
  redraw();
  const menu::kit::Rect area = screen().back_list.area;
  // The back list's first line, one cell in from its edge.
  const auto [x, y] = cell_pixel(area.x + 1, area.y);
  move(x, y);
  EXPECT_EQ(screen().focus, SavesMenu::Focus::MenuList);
  EXPECT_EQ(screen().back_list.state.selected(), std::optional<size_t>(0));
  point_at_row(0);
  EXPECT_EQ(screen().focus, SavesMenu::Focus::Table);
  // Pointing at a table row takes focus away from the list and clears the list's selection.
  EXPECT_EQ(screen().back_list.state.selected(), std::nullopt);
}

}  // namespace
}  // namespace menu_test
