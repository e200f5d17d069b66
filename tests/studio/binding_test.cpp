// The studio binding: the version check, the copied table, and what Init fetches.
#include "cl_dll/studio/studio_binding.h"

#include "studio_fixture.h"

namespace {

// The fixture has already bound the interface, so this only reads back the recorded answer to the
// version-1 request. It then checks that the client's interface points at this module's entity and
// player draw functions.
TEST_F(StudioTest, TheEngineBindsVersionOne) {
  EXPECT_EQ(bound.Answer("HUD_GetStudioModelInterface(1)", -1), 1);
  ASSERT_NE(host::CurrentClient()->studio_interface, nullptr);
  EXPECT_EQ(host::CurrentClient()->studio_interface->StudioDrawModel, &R_StudioDrawModel);
  EXPECT_EQ(host::CurrentClient()->studio_interface->StudioDrawPlayer, &R_StudioDrawPlayer);
}

TEST_F(StudioTest, AnotherVersionIsRefusedAndNothingIsWritten) {
  // This is an arbitrary non-null pointer value that is compared but never dereferenced. Any write
  // by the refused call would change it.
  r_studio_interface_t *handed = reinterpret_cast<r_studio_interface_t *>(0x1234);
  engine_studio_api_t table = host::MakeStudioTable();
  // This snapshot of the engine table copy lets a byte comparison prove that version 2 wrote
  // nothing into it.
  const engine_studio_api_t before = IEngineStudio;
  EXPECT_EQ(HUD_GetStudioModelInterface(2, &handed, &table), 0);
  EXPECT_EQ(handed, reinterpret_cast<r_studio_interface_t *>(0x1234));
  EXPECT_EQ(std::memcmp(&before, &IEngineStudio, sizeof(before)), 0);
}

TEST_F(StudioTest, VersionOneCopiesTheTableAndInitFetchesTheEngineState) {
  r_studio_interface_t *handed = nullptr;
  engine_studio_api_t table = host::MakeStudioTable();
  // Clearing the log means the counts below cover only this bind and the fetches its Init makes.
  host::Engine().calls.Clear();
  EXPECT_EQ(HUD_GetStudioModelInterface(1, &handed, &table), 1);
  EXPECT_EQ(handed, &studio);
  EXPECT_EQ(studio.version, 1);
  // The byte comparison covers the whole table, so it fails if any slot is left uncopied.
  EXPECT_EQ(std::memcmp(&table, &IEngineStudio, sizeof(table)), 0) << "all 46 slots";
  EXPECT_EQ(host::Engine().calls.Count("GetCvar"), 3u);
  EXPECT_EQ(host::Engine().calls.Count("GetModelCounters"), 1u);
  for (const char *slot : {"StudioGetBoneTransform", "StudioGetLightTransform", "StudioGetAliasTransform",
                           "StudioGetRotationMatrix", "GetChromeSprite"})
    EXPECT_EQ(host::Engine().calls.Count(slot), 1u) << slot;
  // The binding registers cl_shadows with the string "1" and bit 1 set in its flags.
  const cvar_t *shadows = host::Engine().cvars.Find("cl_shadows");
  ASSERT_NE(shadows, nullptr);
  EXPECT_STREQ(shadows->string, "1");
  EXPECT_EQ(shadows->flags & 1, 1);
  // The renderer must keep the engine's bone array exactly as StudioGetBoneTransform returned it,
  // not a copy.
  EXPECT_EQ(g_StudioRenderer.m_pbonetransform, reinterpret_cast<void *>(host::StudioEngine().bones));
}

}  // namespace
