// What server-style weapon code reaches of its engine on the client: class names as
// offsets into a string block of our own, the engine's message call, the log file, the
// player by index, the trace that never hits, and numbers read from the records.
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "cl_dll/weapons/prediction_wrappers.h"
#include "dlls/record_numbers.h"
#include "tests/support/temp_dir.h"
#include "tests/weapons/prediction_fixture.h"

namespace {

// Offset 0, the empty text and a null pointer all map to each other. Equal texts get the same
// offset, which counts from gpGlobals->pStringBase. An offset outside the block, such as -5 or
// INT_MAX, reads as empty text.
TEST(StringBase, OffsetZeroIsTheEmptyTextAndEqualTextsShareAnOffset) {
  EXPECT_STREQ(STRING(0), "");
  EXPECT_EQ(MAKE_STRING(""), 0);
  EXPECT_EQ(MAKE_STRING(nullptr), 0);
  const string_t ak = MAKE_STRING("weapon_ak47");
  EXPECT_GT(ak, 0);
  EXPECT_EQ(MAKE_STRING("weapon_ak47"), ak);
  EXPECT_STREQ(STRING(ak), "weapon_ak47");
  EXPECT_EQ(gpGlobals->pStringBase + ak, STRING(ak)) << "an offset from the globals' string base";
  EXPECT_STREQ(STRING(-5), "");
  EXPECT_STREQ(STRING(INT_MAX), "");
}

// Once the block cannot take a name, MAKE_STRING gives offset 0, so the name reads back as empty
// text.
TEST(StringBase, AFullBlockGivesTheEmptyText) {
  const std::string long_name(300, 'x');
  string_t last = 0;
  for (char c = 'a'; c <= 'e'; ++c) last = MAKE_STRING((long_name + c).c_str());
  EXPECT_EQ(last, 0) << "five names of 301 bytes do not fit 1024";
  EXPECT_STREQ(STRING(last), "");
}

TEST(RecordNumbers, CountersStepWithoutOverflow) {
  // Stepping down stops at INT_MIN, while stepping up wraps from INT_MAX to INT_MIN.
  EXPECT_EQ(StepDown(INT_MIN), INT_MIN);
  EXPECT_EQ(StepDown(0), -1);
  EXPECT_EQ(StepUpWrapping(INT_MAX), INT_MIN);
  EXPECT_EQ(StepUpWrapping(-1), 0);
}

// Index 0, negative indices and INT_MAX all give the same player as index 1. The trace result is
// filled with 0x7F bytes first, so the checks show that the trace wrote each field it reports.
TEST(ServerUtilities, EveryIndexGivesThePredictedPlayerAndTracesNeverHit) {
  CBasePlayer *const player = UTIL_PlayerByIndex(1);
  ASSERT_NE(player, nullptr);
  for (int index : {0, 2, 32, 64, -1, INT_MAX}) EXPECT_EQ(UTIL_PlayerByIndex(index), player) << index;
  EXPECT_TRUE(player->IsPlayer());
  TraceResult trace;
  std::memset(&trace, 0x7F, sizeof(trace));
  UTIL_TraceLine(Vector(0, 0, 0), Vector(100, 0, 0), 0, nullptr, &trace);
  EXPECT_EQ(trace.flFraction, 1.0f);
  EXPECT_EQ(trace.pHit, nullptr);
  EXPECT_EQ(trace.fStartSolid, 0);
  EXPECT_EQ(UTIL_TextureHit(&trace, Vector(), Vector()), 0);
  EXPECT_EQ(player->Illumination(), 0);
}

// A default handle is false. Once the edict's serial number changes from 3 to 4, the handle gives
// null, even though the pointer it was given still points at the entity.
TEST(ServerUtilities, AnEntityHandleFollowsItsEdictsSerialNumber) {
  CBaseEntity entity;
  edict_t edict{};
  edict.serialnumber = 3;
  edict.pvPrivateData = &entity;
  edict.v.pContainingEntity = &edict;
  entity.pev = &edict.v;
  EHANDLE handle;
  EXPECT_FALSE(static_cast<int>(handle));
  handle = &entity;
  EXPECT_EQ(static_cast<CBaseEntity *>(handle), &entity);
  edict.serialnumber = 4;  // the slot was reused
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(static_cast<CBaseEntity *>(handle), nullptr);
}

// The first run fills g_engfuncs. Each message becomes a console line starting with "cl:  ",
// without the trailing newline. The 2000-character text is cut to 1023 characters.
TEST_F(Prediction, AlertMessagesGoToTheConsoleCutToTheirBuffer) {
  Hold(WEAPON_KNIFE);
  Run(1, 0);  // fills the engine table
  g_engfuncs.pfnAlertMessage(at_console, "weapon %d of %s\n", 29, "knife");
  const std::string long_text(2000, 'x');
  g_engfuncs.pfnAlertMessage(at_warning, "%s", long_text.c_str());
  const std::vector<std::string> lines = host::Engine().console.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "cl:  weapon 29 of knife");
  EXPECT_EQ(lines.back(), "cl:  " + std::string(1023, 'x'));
}

// A second call appends to the file instead of overwriting it. Text of 3000 characters is cut to
// 1023.
TEST(ComLog, AppendsTextCutToItsBufferAndSkipsAFileItCannotOpen) {
  const qorv_test::TempDir temp;
  const std::string path = temp / "weapons.log";
  COM_Log(path.c_str(), "first %d\n", 1);
  COM_Log(path.c_str(), "%s", std::string(3000, 'y').c_str());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "first 1\n" + std::string(1023, 'y'));
  COM_Log((temp / "missing/folder/x.log").c_str(), "lost");  // nothing happens
}

}  // namespace
