// The two exports and the entries of the two tables: binding, the guard, visibility,
// and texts from the engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "menu/engine/ui_engine.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

using ::testing::HasSubstr;

// A screen that keeps the servers that reach it.
struct ServerRecorder : menu::ui::Menu {
  // Both recorders in a test share this vector, which the test owns, so its length counts how many
  // screens the text reached.
  std::vector<std::string> *servers;
  explicit ServerRecorder(std::vector<std::string> *out) : servers(out) {}
  void draw(const menu::kit::Rect &, menu::kit::Buffer &, const menu::ui::Screen &) override {}
  menu::ui::Control key_event(menu::ui::Ui &, const menu::ui::KeyEvent &) override { return {}; }
  bool mouse_event(menu::ui::Ui &) override { return false; }
  // Keeps the info text as it arrives, after the export has replaced any bytes that are not UTF-8.
  void add_server_to_list(netadr_s, std::string_view info) override { servers->emplace_back(info); }
};

// Each flag says whether that argument of GetMenuAPI is passed; every case leaves out exactly one,
// and the name labels the instance.
struct NullCase {
  const char *name;
  bool out, engine, globals;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const NullCase &c, std::ostream *out) { *out << c.name; }

class GetMenuApiNull : public ::testing::TestWithParam<NullCase> {};

TEST_P(GetMenuApiNull, ReturnsZeroAndChangesNothing) {
  const NullCase &c = GetParam();
  ui_enginefuncs_s engine = host::MenuEngineFuncs();
  ui_globalvars_s globals{};
  MenuFunctions out;
  // Filling the table with 0xAB means any write by GetMenuAPI, even of a null pointer, differs
  // from the copy kept in before.
  std::memset(&out, 0xAB, sizeof out);
  MenuFunctions before;
  std::memcpy(&before, &out, sizeof out);
  // Clears the binding first, so a null pfnClientCmd at the end can only mean that the refused
  // call took no engine table.
  menu::UiEngine::get().unbind();
  EXPECT_EQ(GetMenuAPI(c.out ? &out : nullptr, c.engine ? &engine : nullptr, c.globals ? &globals : nullptr), 0);
  EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << "the table was written";
  EXPECT_EQ(menu::UiEngine::get().funcs.pfnClientCmd, nullptr) << "the engine table was taken";
}

// The lambda names each instance after its case, for example
// Cases/GetMenuApiNull.ReturnsZeroAndChangesNothing/NoEngine.
INSTANTIATE_TEST_SUITE_P(Cases, GetMenuApiNull,
                         ::testing::Values(NullCase{"NoTable", false, true, true},
                                           NullCase{"NoEngine", true, false, true},
                                           NullCase{"NoGlobals", true, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MenuExports, FillEverySlotOfBothTables) {
  ui_enginefuncs_s engine = host::MenuEngineFuncs();
  MenuFunctions funcs{};
  MenuExtendedFunctions ext{};
  ASSERT_EQ(GetMenuAPI(&funcs, &engine, &host::MenuHost().globals), 1);
  ASSERT_EQ(GetExtAPI(1, &ext, &host::MenuExtendedFuncs()), 1);
  // Reads the table as pointer-sized slots and checks the first 16 here and the first 12 of the
  // extended table, so a slot left unset shows up as null.
  const auto *slots = reinterpret_cast<void *const *>(&funcs);
  for (int i = 0; i < 16; ++i) EXPECT_NE(slots[i], nullptr) << "menu slot " << i;
  const auto *ext_slots = reinterpret_cast<void *const *>(&ext);
  for (int i = 0; i < 12; ++i) EXPECT_NE(ext_slots[i], nullptr) << "extended slot " << i;
}

TEST(MenuExports, GetMenuApiForgetsAnEarlierExtendedTable) {
  ui_enginefuncs_s engine = host::MenuEngineFuncs();
  MenuFunctions funcs{};
  MenuExtendedFunctions ext{};
  // The extended table is bound first on purpose: the later GetMenuAPI must drop it together with
  // net.
  ASSERT_EQ(GetExtAPI(1, &ext, &host::MenuExtendedFuncs()), 1);
  ASSERT_EQ(GetMenuAPI(&funcs, &engine, &host::MenuHost().globals), 1);
  EXPECT_EQ(menu::UiEngine::get().ext.pfnDoubleTime, nullptr);
  EXPECT_EQ(menu::UiEngine::get().net, nullptr);
  // With the slot gone, asking for the time stops with a message that names the null slot instead
  // of calling through it.
  EXPECT_DEATH(menu::UiEngine::get().system_time_f64(), "ui_extendedfuncs_s.pfnDoubleTime is null");
}

using MenuBinding = MenuFixture;

TEST_F(MenuBinding, OtherExtendedVersionIsLoggedAndRefused) {
  MenuExtendedFunctions other{};
  // The fixture has already bound version 1. A request for version 2 is refused, logged with both
  // versions, and leaves the caller's table unwritten.
  EXPECT_EQ(GetExtAPI(2, &other, &host::MenuExtendedFuncs()), 0);
  EXPECT_TRUE(console_has("[^1ERROR ^7qorv3d_ui::export] GetExtAPI: unsupported version (engine 2, menu 1)"));
  EXPECT_EQ(other.reset_ping, nullptr);
  // The table bound before stays.
  EXPECT_NE(menu::UiEngine::get().ext.pfnDoubleTime, nullptr);

  // The console is cleared so the next check sees only what the null-argument calls log, and they
  // log nothing.
  host::Engine().console.Clear();
  EXPECT_EQ(GetExtAPI(1, nullptr, &host::MenuExtendedFuncs()), 0);
  EXPECT_EQ(GetExtAPI(1, &other, nullptr), 0);
  EXPECT_TRUE(host::Engine().console.Lines().empty());
}

TEST_F(MenuBinding, VisibilityFollowsShowHideAndFg) {
  EXPECT_EQ(funcs.is_visible(), 0);
  funcs.set_active_menu(1);
  EXPECT_EQ(funcs.is_visible(), 1);
  funcs.set_active_menu(0);
  EXPECT_EQ(funcs.is_visible(), 0);
  // Sounds from the earlier show are cleared, so only what fg plays is counted.
  host::MenuHost().sounds.clear();
  host::Engine().commands.Execute("fg");
  EXPECT_EQ(funcs.is_visible(), 1);
  EXPECT_EQ(host::MenuHost().key_dest, KEY_MENU);
  EXPECT_TRUE(host::MenuHost().sounds.empty()) << "fg plays no sound";
}

TEST_F(MenuBinding, ShowingReleasesKeysFirstThenTakesTheKeysWithASound) {
  host::Engine().calls.Clear();
  take_sounds();
  funcs.set_active_menu(1);
  const auto &calls = host::Engine().calls.Calls();
  // Both searches find the first call of each kind, and the key states must be cleared before the
  // keys go to the menu.
  const auto clear = std::find(calls.begin(), calls.end(), "pfnKeyClearStates");
  const auto dest = std::find(calls.begin(), calls.end(), "pfnSetKeyDest");
  ASSERT_NE(clear, calls.end());
  ASSERT_NE(dest, calls.end());
  EXPECT_LT(clear - calls.begin(), dest - calls.begin());
  EXPECT_EQ(host::MenuHost().key_dest, KEY_MENU);
  EXPECT_EQ(take_sounds(), std::vector<std::string>{"common/launch_select2.wav"});
}

TEST_F(MenuBinding, NestedEntryIsFatal) {
  show();
  // An engine call that runs inside a guarded entry and calls back into the menu.
  static MenuFunctions *table = nullptr;
  table = &funcs;
  engine.pfnSetKeyDest = [](int) { table->redraw(0.0f); };
  // The menu calls through the table held by UiEngine, so the replacement is written there as well
  // as into the fixture's copy.
  menu::UiEngine::get().funcs.pfnSetKeyDest = engine.pfnSetKeyDest;
  // Hiding calls pfnSetKeyDest while the entry holds the menu state; the redraw inside it
  // re-enters and must stop the process.
  EXPECT_DEATH(funcs.set_active_menu(0), "the menu state is already in use");
  // A read-only entry such as is_visible is refused in the same way.
  engine.pfnSetKeyDest = [](int) { table->is_visible(); };
  menu::UiEngine::get().funcs.pfnSetKeyDest = engine.pfnSetKeyDest;
  EXPECT_DEATH(funcs.set_active_menu(0), "the menu state is already in use");
}

TEST_F(MenuBinding, EmptyStackEntriesDoNothingAndLeaveTheGuardFree) {
  const uint8_t colour[4] = {1, 2, 3, 4};
  // With no screen on the stack these entries return at once, and the guard count and stack depth
  // stay at zero.
  ext.reset_ping();
  ext.add_touch_button_to_list("a", "b", "c", colour, 0);
  EXPECT_EQ(menu::Dll::get().guard(), 0);
  EXPECT_EQ(ui().depth(), 0u);
}

TEST_F(MenuBinding, CursorPositionWritesThroughEachNonNullPointer) {
  int x = 7, y = 9;
  // Only the non-null pointer is written, and it is set to 0; starting from 7 and 9 makes that
  // write visible. Two nulls are accepted.
  funcs.get_cursor_pos(&x, nullptr);
  EXPECT_EQ(x, 0);
  funcs.get_cursor_pos(nullptr, &y);
  EXPECT_EQ(y, 0);
  funcs.get_cursor_pos(nullptr, nullptr);
}

TEST_F(MenuBinding, ServerInfoReachesEveryScreenWithBadBytesReplaced) {
  std::vector<std::string> servers;
  // Two screens are pushed so the test shows that every screen on the stack gets the text, not
  // only the top one.
  ui().push(std::make_unique<ServerRecorder>(&servers));
  ui().push(std::make_unique<ServerRecorder>(&servers));
  // The literal is split because \xffB would be read as one hex escape. The 0xff byte arrives as
  // U+FFFD, encoded as EF BF BD.
  funcs.add_server_to_list(netadr_s{},
                           "\\name\\A\xff"
                           "B");
  EXPECT_EQ(servers, (std::vector<std::string>{"\\name\\A\xEF\xBF\xBD"
                                               "B",
                                               "\\name\\A\xEF\xBF\xBD"
                                               "B"}));
}

TEST_F(MenuBinding, NullEngineTextsAreFatalAndNamed) {
  // Each null text stops the process with the parameter's name; when two are null, both are named
  // in parameter order.
  EXPECT_DEATH(funcs.add_server_to_list(netadr_s{}, nullptr), "null text from the engine: info");
  EXPECT_DEATH(ext.show_message_box(nullptr), "null text from the engine: text");
  EXPECT_DEATH(ext.connection_progress_download("f", nullptr, 0, 0, nullptr),
               "null text from the engine: server_name, comment");
  EXPECT_DEATH(ext.add_touch_button_to_list("n", nullptr, "c", nullptr, 0),
               "null text from the engine: texture, colour");
}

TEST_F(MenuBinding, HidingTellsTheTopScreen) {
  show();
  redraw();
  tap('n');  // New game opens the difficulty popup
  EXPECT_TRUE(frame_has(frame(), "Difficulty"));
  // Hiding while the popup is open tells the top screen, which closes it, and the keys go back to
  // the game.
  funcs.set_active_menu(0);
  EXPECT_EQ(host::MenuHost().key_dest, KEY_GAME);
  show();
  EXPECT_FALSE(frame_has(frame(), "Difficulty")) << "the popup closed when the menu was hidden";
}

}  // namespace
}  // namespace menu_test
