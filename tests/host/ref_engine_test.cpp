// The engine table the stand-in engine hands to renderers: real services behind the
// slots that have them, recording stubs answering zero everywhere else, real data slots.
#include "host/ref/ref_engine.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/core/engine.h"
#include "host/ref/ref_slots.h"
#include "tests/support/folders.h"

namespace {

using host::Engine;

TEST(RefEngineTable, EveryFunctionSlotIsFilledAndDataSlotsAreReal) {
  const ref_api_t table = host::MakeRefEngineTable();
  void *slots[host::RefApiSlots::kCount];
  // Reads the table as kCount pointer-sized slots in the order of kNames, which is what lets each
  // slot be named in the messages.
  std::memcpy(slots, &table, sizeof(slots));
  for (size_t i = 0; i < host::RefApiSlots::kCount; ++i) {
    const std::string name = host::RefApiSlots::kNames[i];
    if (name == "drawFuncs") {
      EXPECT_EQ(slots[i], nullptr) << "no client draw hooks";
    } else if (name == "CL_TraceLine") {
      // Returns a trace record by value that is only declared so far: no stub yet.
      continue;
    } else {
      EXPECT_NE(slots[i], nullptr) << name;
    }
  }
  // The file-system table is a second table behind one pointer; two of its entries are checked.
  ASSERT_NE(table.fsapi, nullptr);
  EXPECT_NE(table.fsapi->FileExists, nullptr);
  EXPECT_NE(table.fsapi->AllowDirectPaths, nullptr);
}

TEST(RefEngineTable, StubsRecordTheirNameAndAnswerZero) {
  const ref_api_t table = host::MakeRefEngineTable();
  auto &calls = Engine().calls;
  // Clearing first leaves only this test's stub calls in the record, in the order they were made.
  calls.Clear();
  EXPECT_EQ(table.EngineGetParm(PARM_CONNSTATE, 0), 0);
  EXPECT_EQ(table.R_Init_Video(REF_GL), 0);
  EXPECT_EQ(table.GL_GetProcAddress("glClear"), nullptr);
  EXPECT_EQ(table.Mod_ForName("models/x.mdl", 0, 0), nullptr);
  // The stub takes the null first argument and the format arguments and only records its name.
  table.Con_NXPrintf(nullptr, "%s", "overlay");  // variadic stubs take their arguments too
  const std::vector<std::string> expected = {"EngineGetParm", "R_Init_Video", "GL_GetProcAddress", "Mod_ForName",
                                             "Con_NXPrintf"};
  EXPECT_EQ(calls.Calls(), expected);
}

TEST(RefEngineTable, ConsoleVariablesAndCommandsAreTheEngines) {
  const ref_api_t table = host::MakeRefEngineTable();
  cvar_t *gamma = table.Cvar_Get("gamma", "2.5", FCVAR_ARCHIVE, "gamma");
  ASSERT_NE(gamma, nullptr);
  // Looking a variable up returns the very pointer Cvar_Get made, and an unknown name gives null.
  EXPECT_EQ(table.pfnGetCvarPointer("gamma"), gamma);
  EXPECT_EQ(table.pfnGetCvarPointer("missing"), nullptr);
  // A value set as 1.8 reads back as the string "1.8" and as the float 1.8, and sets FCVAR_CHANGED
  // on the variable.
  table.Cvar_SetValue("gamma", 1.8f);
  EXPECT_STREQ(table.pfnGetCvarString("gamma"), "1.8");
  EXPECT_FLOAT_EQ(table.pfnGetCvarFloat("gamma"), 1.8f);
  EXPECT_NE(gamma->flags & FCVAR_CHANGED, 0);

  // The command callback takes no captures, so it reaches its results and the table through
  // statics; api points at this test's local table and is only used during Cbuf_Execute below.
  static int argc_seen = -1;
  static std::string argv_seen;
  static const ref_api_t *api = nullptr;
  api = &table;
  ASSERT_EQ(table.Cmd_AddCommand(
                "texturelist",
                [] {
                  argc_seen = api->Cmd_Argc();
                  argv_seen = api->Cmd_Argv(1);
                },
                "list textures"),
            1);
  // Cbuf_AddText only queues the line and Cbuf_Execute runs it. Argc counts the command word, so
  // "texturelist abc" gives 2, and argument 1 is "abc".
  table.Cbuf_AddText("texturelist abc\n");
  EXPECT_EQ(argc_seen, -1);  // waits in the buffer
  table.Cbuf_Execute();
  EXPECT_EQ(argc_seen, 2);
  EXPECT_EQ(argv_seen, "abc");
  // Removing the command through the table removes it from the engine's own command list.
  table.Cmd_RemoveCommand("texturelist");
  EXPECT_FALSE(Engine().commands.Exists("texturelist"));
}

TEST(RefEngineTable, DeveloperLinesFollowTheDeveloperVariable) {
  const ref_api_t table = host::MakeRefEngineTable();
  auto &console = Engine().console;
  console.Clear();
  Engine().cvars.Set("developer", "0");
  // Con_Printf always prints. Con_DPrintf and Con_Reportf print only while developer is non-zero,
  // so only their second lines appear. Lines are kept without the newline and with colour codes as
  // written.
  table.Con_Printf("^2Note: ^7always %d\n", 1);
  table.Con_DPrintf("dev %d\n", 1);
  table.Con_Reportf("report %d\n", 1);
  Engine().cvars.Set("developer", "1");
  table.Con_DPrintf("dev %d\n", 2);
  table.Con_Reportf("report %d\n", 2);
  const std::vector<std::string> expected = {"^2Note: ^7always 1", "dev 2", "report 2"};
  EXPECT_EQ(console.Lines(), expected);
}

TEST(RefEngineTable, HostErrorRecordsAndReturns) {
  const ref_api_t table = host::MakeRefEngineTable();
  // Host_Error formats and records the message without its newline and returns rather than ending
  // the run.
  table.Host_Error("^1Error: ^7engine didn't gave us %s cvar pointer\n", "gamma");
  ASSERT_FALSE(Engine().errors.Messages().empty());
  EXPECT_EQ(Engine().errors.Messages().back(), "^1Error: ^7engine didn't gave us gamma cvar pointer");
}

TEST(RefEngineTable, MemoryPoolsAccountAndReportMisuse) {
  const ref_api_t table = host::MakeRefEngineTable();
  poolhandle_t pool = table._Mem_AllocPool("r_temppool", 0, "r_main.cpp", 1);
  ASSERT_NE(pool, 0u);
  // With the clear flag set, the block comes back zeroed; its last byte, 31, is checked.
  void *block = table._Mem_Alloc(pool, 32, true, "r_main.cpp", 2);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(static_cast<unsigned char *>(block)[31], 0);
  block = table._Mem_Realloc(pool, block, 64, true, "r_main.cpp", 3);
  ASSERT_NE(block, nullptr);
  table._Mem_Free(block, "r_main.cpp", 4);
  const size_t errors = Engine().errors.Messages().size();
  // The second free of the same block is recorded as an error naming the file and line of that
  // second call.
  table._Mem_Free(block, "r_main.cpp", 5);  // twice
  ASSERT_EQ(Engine().errors.Messages().size(), errors + 1);
  EXPECT_EQ(Engine().errors.Messages().back(), "Mem_Free: not an allocated block (r_main.cpp:5)");
  // Freeing the pool sets the caller's handle to 0, and the later calls with the zero handle and
  // with null add no error.
  table._Mem_FreePool(&pool, "r_main.cpp", 6);
  EXPECT_EQ(pool, 0u);
  table._Mem_FreePool(&pool, "r_main.cpp", 7);  // an empty handle is left alone
  table._Mem_FreePool(nullptr, "r_main.cpp", 8);
  EXPECT_EQ(Engine().errors.Messages().size(), errors + 1);
}

TEST(RefEngineTable, RandomAndTimeAreTheEnginesDeterministicOnes) {
  const ref_api_t table = host::MakeRefEngineTable();
  // Reseeding with the same value repeats the same sequence, for both the integer and the float
  // draws.
  table.COM_SetRandomSeed(5);
  const int a = table.COM_RandomLong(0, 100);
  const float f = table.COM_RandomFloat(0.0f, 1.0f);
  table.COM_SetRandomSeed(5);
  EXPECT_EQ(table.COM_RandomLong(0, 100), a);
  EXPECT_EQ(table.COM_RandomFloat(0.0f, 1.0f), f);
  // pfnTime reads the engine's settable clock rather than real time.
  Engine().clock.Set(12.5);
  EXPECT_EQ(table.pfnTime(), 12.5);
}

TEST(RefEngineTable, FileSystemSeesOnlyTheGameFolder) {
  const ref_api_t table = host::MakeRefEngineTable();
  // With the source folder as root, relative paths inside it are found; a path climbing out with
  // .., an absolute path and null all answer 0.
  Engine().files.SetRoot(qorv_test::SourceDir());
  EXPECT_EQ(table.fsapi->FileExists("host/CMakeLists.txt", 0), 1);
  EXPECT_EQ(table.fsapi->FileExists("host/none.txt", 0), 0);
  EXPECT_EQ(table.fsapi->FileExists("../etc/passwd", 0), 0);
  EXPECT_EQ(table.fsapi->FileExists("/etc/passwd", 0), 0);
  EXPECT_EQ(table.fsapi->FileExists(nullptr, 0), 0);
  // AllowDirectPaths only records the request: an absolute path is still refused while it is set.
  table.fsapi->AllowDirectPaths(true);
  EXPECT_TRUE(host::RefDirectPathsRequested());
  EXPECT_EQ(table.fsapi->FileExists("/etc/passwd", 0), 0);  // asked for, never granted
  table.fsapi->AllowDirectPaths(false);
  EXPECT_FALSE(host::RefDirectPathsRequested());
}

}  // namespace
