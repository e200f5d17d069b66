// Binding: the client table, the exports, the version checks, touch buttons, the game
// menu and the interface factory.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "cl_dll/player_info.h"
#include "client_fixture.h"
#include "common/interface.h"
#include "engine/game_menu.h"
#include "host/touch/touch_buttons.h"
#include "tests/support/folders.h"

namespace {

// Exports in the order of the client function table: entry i fills slot i + 1.
const char *const kTableExports[42] = {"Initialize",
                                       "HUD_Init",
                                       "HUD_VidInit",
                                       "HUD_Redraw",
                                       "HUD_UpdateClientData",
                                       "HUD_Reset",
                                       "HUD_PlayerMove",
                                       "HUD_PlayerMoveInit",
                                       "HUD_PlayerMoveTexture",
                                       "IN_ActivateMouse",
                                       "IN_DeactivateMouse",
                                       "IN_MouseEvent",
                                       "IN_ClearStates",
                                       "IN_Accumulate",
                                       "CL_CreateMove",
                                       "CL_IsThirdPerson",
                                       "CL_CameraOffset",
                                       "KB_Find",
                                       "CAM_Think",
                                       "V_CalcRefdef",
                                       "HUD_AddEntity",
                                       "HUD_CreateEntities",
                                       "HUD_DrawNormalTriangles",
                                       "HUD_DrawTransparentTriangles",
                                       "HUD_StudioEvent",
                                       "HUD_PostRunCmd",
                                       "HUD_Shutdown",
                                       "HUD_TxferLocalOverrides",
                                       "HUD_ProcessPlayerState",
                                       "HUD_TxferPredictionData",
                                       "Demo_ReadBuffer",
                                       "HUD_ConnectionlessPacket",
                                       "HUD_GetHullBounds",
                                       "HUD_Frame",
                                       "HUD_Key_Event",
                                       "HUD_TempEntUpdate",
                                       "HUD_GetUserEntity",
                                       "HUD_VoiceStatus",
                                       "HUD_DirectorMessage",
                                       "HUD_GetStudioModelInterface",
                                       "HUD_ChatInputPosition",
                                       "HUD_GetPlayerTeam"};

std::string ClientPath() { return qorv_test::BinDir() + "/client.so"; }

TEST(ClientModule, TableSlotsAreTheExportsOfTheSameNames) {
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here. RTLD_LOCAL keeps the
  // module's symbols out of the global scope.
  void *handle = dlopen(ClientPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  // F is the entry point that fills the client function table.
  auto f = reinterpret_cast<void (*)(cldll_func_t *)>(dlsym(handle, "F"));
  ASSERT_NE(f, nullptr);
  cldll_func_t table;
  // Filling with 0xAB shows whether F writes a slot: an untouched slot would not read as null.
  memset(&table, 0xAB, sizeof(table));
  f(&table);
  void *slots[43];
  // Reads the table as 43 pointer-sized slots.
  memcpy(slots, &table, sizeof(slots));
  for (int i = 0; i < 42; ++i) {
    EXPECT_EQ(slots[i], dlsym(handle, kTableExports[i])) << "slot " << i + 1 << " is not " << kTableExports[i];
  }
  EXPECT_EQ(slots[42], nullptr) << "slot 43 stays empty";
}

TEST(ClientModule, ExportsOnlyTheBindingAndTheTableEntries) {
  // nm -D --defined-only lists the dynamic symbols the module defines. Type T marks code and W a
  // weak symbol, so data exports are not counted.
  const std::string command = "nm -D --defined-only '" + ClientPath() + "'";
  FILE *pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> functions;
  char line[512];
  while (fgets(line, sizeof(line), pipe)) {
    char address[64], type[8], name[400];
    // The field widths keep each read within its buffer.
    if (sscanf(line, "%63s %7s %399s", address, type, name) == 3 && (type[0] == 'T' || type[0] == 'W')) {
      functions.insert(name);
    }
  }
  // A non-zero exit status from nm fails the test instead of comparing a partial list.
  ASSERT_EQ(pclose(pipe), 0);
  std::set<std::string> expected(std::begin(kTableExports), std::end(kTableExports));
  // Besides the 42 table entries, eight more functions are exported by name.
  expected.insert({"F", "CreateInterface", "HUD_GetRenderInterface", "HUD_MobilityInterface"});
  expected.insert({"IN_ClientMoveEvent", "IN_ClientLookEvent", "CAM_ClearStates", "CL_MuzzleFlash"});
  // The sanitizer runtime may add its own hooks to an instrumented build; ours are all that count.
  for (auto it = functions.begin(); it != functions.end();) {
    // rfind from position 0 matches only at the start, so it tests for a prefix. erase returns the
    // next iterator, which keeps the loop valid.
    it = (it->rfind("__asan", 0) == 0 || it->rfind("__ubsan", 0) == 0 || it->rfind("__sanitizer", 0) == 0)
             ? functions.erase(it)
             : std::next(it);
  }
  EXPECT_EQ(functions, expected);
}

class ClientBinding : public ClientTest {};

TEST_F(ClientBinding, InitializeRefusesOtherVersionsAndRegistersNothing) {
  // Versions 6 and 8 are each refused with 0.
  engine = host::MakeClientEngineTable();
  for (int version : {6, 8}) {
    EXPECT_EQ(Initialize(&engine, version), 0) << "version " << version;
  }
  // A refused call registers no cvars and creates no particle manager.
  EXPECT_TRUE(host::ClientEngine().registered_cvars.empty());
  EXPECT_EQ(g_pParticleMan, nullptr);
}

TEST_F(ClientBinding, EngineBuildNumberCheck) {
  struct Case {
    const char *host_ver;
    bool fatal;
  };
  // A build below 4190 or an empty value is fatal; 4190 is accepted.
  for (const Case &c : {Case{"4189", true}, Case{"", true}, Case{"4190", false}}) {
    SCOPED_TRACE(c.host_ver);
    // The errors and the stored build are reset, so no case sees the previous one's result.
    host::Engine().errors.Clear();
    g_iQorv = 0;
    // The cvar is first fetched with an empty default, then set to the case's value.
    host::Engine().cvars.Get("host_ver", "", 0, "");
    host::Engine().cvars.Set("host_ver", c.host_ver);
    engine = host::MakeClientEngineTable();
    ASSERT_EQ(Initialize(&engine, CLDLL_INTERFACE_VERSION), 1);
    render_table = host::MakeClientRenderTable();
    // A render interface version of 36 is refused with 0 and reports nothing; the build check runs
    // only with the right version.
    EXPECT_EQ(HUD_GetRenderInterface(36, &render_table), 0);
    EXPECT_TRUE(host::Engine().errors.Messages().empty());
    EXPECT_EQ(HUD_GetRenderInterface(CL_RENDER_INTERFACE_VERSION, &render_table), 1);
    if (c.fatal) {
      ASSERT_EQ(host::Engine().errors.Messages().size(), 1u);
      EXPECT_EQ(host::Engine().errors.Messages()[0],
                "Qorv3D Tylk version check failed!\nPlease update your Qorv3D Tylk!");
    } else {
      EXPECT_TRUE(host::Engine().errors.Messages().empty());
      // On success the build number from host_ver is kept in g_iQorv.
      EXPECT_EQ(g_iQorv, 4190);
    }
  }
}

TEST_F(ClientBinding, MobileTableGivesOneResetThenTheDefaultButtonsInOrder) {
  Bind();
  // The mobile table binds with a result of 0 and records version 2.
  EXPECT_EQ(Mobility(), 0);
  EXPECT_EQ(g_iMobileAPIVersion, 2);
  const auto &log = host::TouchTable().log;
  // The log has 35 entries: one reset, then 34 adds in this order.
  ASSERT_EQ(log.size(), 35u);
  EXPECT_EQ(log[0], "reset");
  const char *const names[34] = {
      "move",    "look",        "joy",    "dpad",       "invprev",     "invnext",   "reload",   "use",     "spraypaint",
      "drop",    "jump",        "attack", "attack2",    "w5",          "w1",        "w2",       "w4",      "w3",
      "flight",  "light",       "buy",    "score",      "nightvision", "minus_nvg", "plus_nvg", "numbers", "duck",
      "duck_sw", "change_team", "exit",   "touch_edit", "cmd",         "radio",     "walk"};
  for (int i = 0; i < 34; ++i) EXPECT_EQ(log[i + 1], std::string("add ") + names[i]);
  // Button 26 is "duck", the 27th add, and its command, flags, lower edge and alpha serve as a
  // sample.
  const host::TouchButton &duck = host::TouchTable().buttons[26];
  EXPECT_EQ(duck.command, "+duck");
  EXPECT_EQ(duck.flags, 512);
  EXPECT_FLOAT_EQ(duck.y2, 0.994947f);
  EXPECT_EQ(duck.color[3], 150);
}

TEST_F(ClientBinding, WrongMobileVersionReportsAndIsFatalOnlyWithARenderTable) {
  host::ClientEngine().mobile_version = 1;
  Bind(/*render=*/false);
  // Before the render table there is no fatal-error call to make: only the line.
  EXPECT_EQ(Mobility(), 1);
  // The mismatch line names both versions, and g_iMobileAPIVersion stays 0.
  EXPECT_TRUE(host::Engine().console.Contains("Client Error: Mobile API version mismatch. Got: 1, want: 2"));
  EXPECT_TRUE(host::Engine().errors.Messages().empty());
  EXPECT_EQ(g_iMobileAPIVersion, 0);

  render_table = host::MakeClientRenderTable();
  ASSERT_EQ(HUD_GetRenderInterface(CL_RENDER_INTERFACE_VERSION, &render_table), 1);
  // Once a render table is present, the same mismatch becomes a fatal error.
  EXPECT_EQ(Mobility(), 1);
  ASSERT_EQ(host::Engine().errors.Messages().size(), 1u);
  EXPECT_EQ(host::Engine().errors.Messages()[0],
            "Qorv3D Android version check failed!\nPlease update your Qorv3D Android!");
  // Neither attempt logged a reset or added a touch button.
  EXPECT_TRUE(host::TouchTable().log.empty());
}

TEST_F(ClientBinding, GameMenuIsAskedForOnceAndInitialisedWithOurFactory) {
  Bind();
  Mobility();
  HUD_Init();
  // The factory is asked for once, and a second HUD_Init does not ask again.
  EXPECT_EQ(host::ClientEngine().menu_factory_requests, 1);
  EXPECT_EQ(g_pMenu, &host::ClientEngine().menu);
  EXPECT_EQ(host::ClientEngine().menu.calls, std::vector<std::string>{"Initialise"});
  ASSERT_NE(host::ClientEngine().menu.factory, nullptr);
  // The factory passed to Initialise serves this module's GameClientExports001.
  EXPECT_NE(host::ClientEngine().menu.factory("GameClientExports001", nullptr), nullptr);
  HUD_Init();
  EXPECT_EQ(host::ClientEngine().menu_factory_requests, 1);
}

TEST_F(ClientBinding, GameMenuOperationsGoByWhatTheyDo) {
  Bind();
  Mobility();
  HUD_Init();
  host::ClientEngine().menu.active = true;
  host::ClientEngine().mouse_x = 12;
  host::ClientEngine().mouse_y = 34;
  HUD_Frame(0.1);
  // A key press: down is 1, the key is 27.
  HUD_Key_Event(1, 27, nullptr);
  // Showing a menu and closing the buy menu come from the menu messages.
  g_pMenu->ShowMenu(28, 0, 0);
  g_pMenu->CloseBuyMenu();
  // The calls arrive in order, and the key event is recorded with the key first and the down flag
  // second.
  EXPECT_EQ(host::ClientEngine().menu.calls,
            (std::vector<std::string>{"Initialise", "IsActive", "MousePosition 12 34", "KeyEvent 27 1",
                                      "ShowMenu 28 0 0", "CloseBuyMenu"}));
}

TEST_F(ClientBinding, MissingMenuFactoryIsReportedAndTheHudStillStarts) {
  host::ClientEngine().menu_factory = false;
  Bind();
  Mobility();
  HUD_Init();
  // Without the factory no menu is kept. The message goes to the console and, with a line feed, to
  // the warnings.
  EXPECT_EQ(g_pMenu, nullptr);
  EXPECT_TRUE(host::Engine().console.Contains("Error: native object \"MenuFactory\" is unavailable"));
  EXPECT_EQ(host::ClientEngine().warnings,
            std::vector<std::string>{"Error: native object \"MenuFactory\" is unavailable\n"});
  // The HUD list is still built.
  EXPECT_NE(gHUD.m_pHudList, nullptr);
}

TEST_F(ClientBinding, FailedMenuInitialisationIsAWarning) {
  host::ClientEngine().menu.initialise_result = false;
  Bind();
  Mobility();
  HUD_Init();
  EXPECT_TRUE(host::Engine().console.Contains("Warning: Menu initialization failed"));
  // A failed Initialise is only a warning, and the menu is kept.
  EXPECT_EQ(g_pMenu, &host::ClientEngine().menu);
}

TEST(ClientInterfaceFactory, GameClientExportsIsOneObject) {
  int code1 = -1, code2 = -1;
  IBaseInterface *first = CreateInterface("GameClientExports001", &code1);
  IBaseInterface *second = CreateInterface("GameClientExports001", &code2);
  ASSERT_NE(first, nullptr);
  // Both calls return the same object and report IFACE_OK.
  EXPECT_EQ(first, second);
  EXPECT_EQ(code1, IFACE_OK);
  EXPECT_EQ(code2, IFACE_OK);
  // Another version number is unknown, and a null code pointer is accepted.
  EXPECT_EQ(CreateInterface("GameClientExports002", nullptr), nullptr);
  int code3 = -1;
  EXPECT_EQ(CreateInterface("nothing", &code3), nullptr);
  // An unknown name sets the code to IFACE_FAILED.
  EXPECT_EQ(code3, IFACE_FAILED);
}

TEST_F(ClientBinding, HullBoundsAndPlayerTeams) {
  float mins[3] = {7, 7, 7}, maxs[3] = {7, 7, 7};
  // Hull 3 is refused with 0 and leaves both vectors as they were.
  EXPECT_EQ(HUD_GetHullBounds(3, mins, maxs), 0);
  EXPECT_EQ(mins[0], 7);
  EXPECT_EQ(maxs[2], 7);
  // Hull 1 spans 36 units in height, from -18 to 18.
  EXPECT_EQ(HUD_GetHullBounds(1, mins, maxs), 1);
  EXPECT_EQ(mins[2], -18);
  EXPECT_EQ(maxs[2], 18);
  g_PlayerExtraInfo[64].teamnumber = 2;
  // Index 64 reads its team, while indices 0 and 65 read 0.
  EXPECT_EQ(HUD_GetPlayerTeam(64), 2);
  EXPECT_EQ(HUD_GetPlayerTeam(0), 0);
  EXPECT_EQ(HUD_GetPlayerTeam(65), 0);
}

TEST_F(ClientBinding, VoiceStatusStaysInsideThePlayerTable) {
  Bind();
  // An engine with more clients than the table holds: the index is bounded by both.
  host::ClientEngine().max_clients = 100;
  // A snapshot of the last table entry, used to show that indices past the table write nothing.
  const extra_player_info_t before = g_PlayerExtraInfo[MAX_PLAYERS];
  HUD_VoiceStatus(MAX_PLAYERS + 1, 1);
  // 99 is under the engine's 100 clients but past the table, and neither call changes anything.
  HUD_VoiceStatus(99, 1);
  EXPECT_EQ(memcmp(&before, &g_PlayerExtraInfo[MAX_PLAYERS], sizeof(before)), 0);
  HUD_VoiceStatus(MAX_PLAYERS, 1);
  // Speaking sets radarflashes to 99999; stopping sets it to 0 and the flash time to -1.
  EXPECT_EQ(g_PlayerExtraInfo[MAX_PLAYERS].radarflashes, 99999);
  HUD_VoiceStatus(MAX_PLAYERS, 0);
  EXPECT_EQ(g_PlayerExtraInfo[MAX_PLAYERS].radarflashes, 0);
  EXPECT_EQ(g_PlayerExtraInfo[MAX_PLAYERS].radarflashtime, -1.0f);
}

TEST_F(ClientBinding, AnEightByteDemoRecordSetsTheZoomAndRecordingWritesTheFov) {
  Bind();
  // The record layout is a 4-byte 1 followed by the field of view as a 4-byte float.
  unsigned char record[8] = {1, 0, 0, 0};
  const float fov = 55.0f;
  memcpy(record + 4, &fov, 4);
  Demo_ReadBuffer(8, record);
  EXPECT_EQ(g_demozoom, 55.0f);
  g_demozoom = 0;
  unsigned char longer[12] = {1, 0, 0, 0};
  // A 12-byte record with the same start is ignored.
  Demo_ReadBuffer(12, longer);
  EXPECT_EQ(g_demozoom, 0.0f);

  // While recording, every frame writes the field of view.
  host::ClientEngine().demo_recording = true;
  g_lastFOV = 40.0f;
  // While recording, HUD_GetFOV writes the current g_lastFOV in the same 8-byte layout.
  HUD_GetFOV();
  ASSERT_EQ(host::ClientEngine().demo_writes.size(), 1u);
  const auto &written = host::ClientEngine().demo_writes[0];
  ASSERT_EQ(written.size(), 8u);
  EXPECT_EQ(written[0], 1);
  float back;
  memcpy(&back, written.data() + 4, 4);
  EXPECT_EQ(back, 40.0f);
}

TEST_F(ClientBinding, LevelNameForTheGameMenu) {
  Bind();
  auto *exports = CreateInterface("GameClientExports001", nullptr);
  ASSERT_NE(exports, nullptr);
  struct Case {
    const char *level, *name;
  };
  // Names of nine characters or more lose "maps/" and the extension; shorter ones are kept.
  for (const Case &c : {Case{"maps/ab_test.bsp", "ab_test"}, Case{"", ""}, Case{"maps/.bsp", ""}, Case{"abc", "abc"},
                        Case{"maps/x.bs", ""}}) {
    // The engine's level name is set to the same text that is passed in.
    host::ClientEngine().level_name = c.level;
    char buffer[64];
    // "maps/x.bs" is nine characters, so five leading and four trailing characters are dropped and
    // nothing is left; "maps/ab_test.bsp" keeps its middle seven.
    HUD_MapNameFromLevel(c.level, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, c.name) << c.level;
  }
}

}  // namespace
