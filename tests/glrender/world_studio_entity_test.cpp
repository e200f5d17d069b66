// Studio entities from the scene: the hand-over to the draw interface in use, per-player
// models, and the render mode the scene lists file an entity by.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/player_info.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/studio/studio_generator.h"
#include "tests/glrender/world_fixture.h"

namespace {

using glrender_test::WorldTest;

// What a test's draw interface and engine answers saw.
struct Seen {
  // Each entry reads "model flags" or "player flags slot"; the order is the order of the calls.
  std::vector<std::string> draws;
  std::vector<std::string> lookups;  // FileExists and Mod_ForName names
  player_info_t info{};
  bool no_record = false;
  bool file_exists = true;
  model_t loaded{};
  entity_state_t states[40]{};
};
// The callbacks are plain function pointers with no context, so they reach the fixture's record
// through this pointer, set in SetUp and cleared in TearDown.
Seen *g_seen = nullptr;

int DrawModel(int flags) {
  g_seen->draws.push_back("model " + std::to_string(flags));
  return 1;
}
int DrawPlayer(int flags, entity_state_t *state) {
  // Subtracting the array base turns the state pointer back into the slot it was taken from.
  g_seen->draws.push_back("player " + std::to_string(flags) + " " + std::to_string(state - g_seen->states));
  return 1;
}
player_info_t *PlayerInfo(int) { return g_seen->no_record ? nullptr : &g_seen->info; }
// Slots outside 0 to 39 get null, matching the 40 clients SetUp sets.
entity_state_t *PlayerState(int index) { return index >= 0 && index < 40 ? &g_seen->states[index] : nullptr; }
int FileExists(const char *name, int) {
  g_seen->lookups.push_back(std::string("exists ") + name);
  return g_seen->file_exists ? 1 : 0;
}
model_t *ForName(const char *name, qboolean, qboolean) {
  g_seen->lookups.push_back(std::string("load ") + name);
  return &g_seen->loaded;
}

class GlrenderStudioEntity : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    saved_engine_ = gEngfuncs;
    // The file-system table is copied, and only FileExists is replaced in the copy. Restoring
    // gEngfuncs in TearDown also points fsapi back at the engine's table.
    saved_fs_ = *gEngfuncs.fsapi;
    fs_ = saved_fs_;
    fs_.FileExists = FileExists;
    gEngfuncs.fsapi = &fs_;
    gEngfuncs.pfnPlayerInfo = PlayerInfo;
    gEngfuncs.pfnGetPlayerState = PlayerState;
    gEngfuncs.Mod_ForName = ForName;
    g_seen = &seen_;
    saved_maxclients_ = gp_cl->maxclients;
    gp_cl->maxclients = 40;
    saved_flags_ = RI.rvp.flags;
    saved_draw_ = pStudioDraw;
    // Remembered per-player models would otherwise leak between tests.
    R_ClearStudioPlayerTable();
    own_.type = mod_studio;
    entity_.model = &own_;
  }
  void TearDown() override {
    gEngfuncs = saved_engine_;
    gp_cl->maxclients = saved_maxclients_;
    RI.rvp.flags = saved_flags_;
    RI.currententity = nullptr;
    pStudioDraw = saved_draw_;
    // Always reset, because one test turns the built-in renderer on and may fail before turning it
    // off.
    host::Engine().cvars.Set("r_studio_builtin_renderer", "0");
    R_ClearStudioPlayerTable();
    g_seen = nullptr;
    WorldTest::TearDown();
  }
  void SetPlayerModel(const char *name) { std::snprintf(seen_.info.model, sizeof(seen_.info.model), "%s", name); }

  Seen seen_;
  model_t own_{};
  cl_entity_t entity_{};

 private:
  ref_api_t saved_engine_{};
  fs_api_t saved_fs_{}, fs_{};
  int saved_maxclients_ = 0;
  int saved_flags_ = 0;
  r_studio_interface_t *saved_draw_ = nullptr;
};

TEST_F(GlrenderStudioEntity, TheInterfaceOfSlotFortyDrawsWorldPassesOnly) {
  r_studio_interface_t client{1, DrawModel, DrawPlayer};
  R_StudioSetDrawInterface(&client);
  RI.rvp.flags = VIEWPASS_DRAW_WORLD;
  EXPECT_EQ(R_StudioDrawModelInternal(&entity_, 3), 1);
  cl_entity_t player{};
  player.player = 1;
  player.index = 5;
  // Entity index 5 arrives as player slot 4, as the expected "player 3 4" shows.
  EXPECT_EQ(R_StudioDrawModelInternal(&player, 3), 1);
  EXPECT_EQ(seen_.draws, (std::vector<std::string>{"model 3", "player 3 4"}));

  // The built-in renderer on request, and every pass without a world.
  seen_.draws.clear();
  host::Engine().cvars.Set("r_studio_builtin_renderer", "1");
  R_StudioDrawModelInternal(&entity_, 3);
  R_StudioDrawModelInternal(&player, 3);
  host::Engine().cvars.Set("r_studio_builtin_renderer", "0");
  RI.rvp.flags = 0;
  R_StudioDrawModelInternal(&entity_, 3);
  R_StudioDrawModelInternal(&player, 3);
  EXPECT_TRUE(seen_.draws.empty());
}

// The first call checks that the file exists and then loads it; a second call with the same name
// is answered from the table with no further lookup.
TEST_F(GlrenderStudioEntity, PerPlayerModelsLoadOnceByNameAndOnlyFromSafeNames) {
  RI.currententity = &entity_;
  RI.rvp.flags = 0;  // a preview allows per-player models
  SetPlayerModel("leet");
  EXPECT_EQ(R_StudioSetupPlayerModel(2), &seen_.loaded);
  EXPECT_EQ(seen_.lookups,
            (std::vector<std::string>{"exists models/player/leet/leet.mdl", "load models/player/leet/leet.mdl"}));
  EXPECT_EQ(R_StudioSetupPlayerModel(2), &seen_.loaded);
  EXPECT_EQ(seen_.lookups.size(), 2u);

  // A missing file: the entity's own model, not asked again until the name changes.
  seen_.lookups.clear();
  seen_.file_exists = false;
  SetPlayerModel("gign");
  EXPECT_EQ(R_StudioSetupPlayerModel(2), &own_);
  EXPECT_EQ(R_StudioSetupPlayerModel(2), &own_);
  EXPECT_EQ(seen_.lookups, (std::vector<std::string>{"exists models/player/gign/gign.mdl"}));

  // Names other players send that could leave the player folder are never looked up.
  seen_.lookups.clear();
  // Each name holds "..", a slash, a backslash or a space, and none of them produces a lookup.
  for (const char *name : {"../x", "a/b", "x..y", "sp ace", "back\\slash"}) {
    SetPlayerModel(name);
    EXPECT_EQ(R_StudioSetupPlayerModel(2), &own_) << name;
  }
  // The test expects exactly one lookup holding at least 64 'a' characters, so a field with no
  // terminator is still read within its bounds.
  std::memset(seen_.info.model, 'a', sizeof(seen_.info.model));  // no end inside the field
  EXPECT_EQ(R_StudioSetupPlayerModel(2), &own_);
  EXPECT_TRUE(seen_.lookups.size() == 1u && seen_.lookups[0].find(std::string(64, 'a')) != std::string::npos);
  seen_.lookups.clear();

  // Slots past the table and players without a record draw the entity's own model.
  SetPlayerModel("leet");
  seen_.file_exists = true;
  EXPECT_EQ(R_StudioSetupPlayerModel(35), &own_);
  seen_.no_record = true;
  EXPECT_EQ(R_StudioSetupPlayerModel(3), &own_);
  // 40 and -1 lie outside the 40 client slots and give null rather than the entity's model.
  EXPECT_EQ(R_StudioSetupPlayerModel(40), nullptr);
  EXPECT_EQ(R_StudioSetupPlayerModel(-1), nullptr);
  EXPECT_TRUE(seen_.lookups.empty());
}

TEST_F(GlrenderStudioEntity, SinglePlayerWorldViewsKeepTheEntitysModel) {
  RI.currententity = &entity_;
  RI.rvp.flags = VIEWPASS_DRAW_WORLD;
  SetPlayerModel("leet");
  const ref_api_t engine = gEngfuncs;
  // Only the single-player query answers 1; every other query answers 0.
  gEngfuncs.EngineGetParm = [](int parm, int arg) -> intptr_t { return parm == PARM_SINGLEPLAYER_GAME ? 1 : 0; };
  const qboolean developer = gpGlobals->developer;
  // Without developer mode, a single-player world view keeps the entity's model and looks nothing
  // up; with it, the per-player model loads.
  gpGlobals->developer = false;
  EXPECT_EQ(R_StudioSetupPlayerModel(2), &own_);
  EXPECT_TRUE(seen_.lookups.empty());
  gpGlobals->developer = true;
  EXPECT_EQ(R_StudioSetupPlayerModel(2), &seen_.loaded);
  gpGlobals->developer = developer;
  gEngfuncs.EngineGetParm = engine.EngineGetParm;
}

// A header with textures of the given flags.
struct TexturedHeader {
  studiohdr_t header{};
  mstudiotexture_t textures[5]{};
  explicit TexturedHeader(std::initializer_list<uint32_t> flags) {
    header.length = sizeof(*this);
    header.textureindex = offsetof(TexturedHeader, textures);
    for (uint32_t f : flags) textures[header.numtextures++].flags = f;
  }
};
TexturedHeader *g_header = nullptr;
void *Extradata(int, model_t *) { return g_header; }

TEST_F(GlrenderStudioEntity, MostlyAdditiveModelsSortAsAdditive) {
  gEngfuncs.Mod_Extradata = Extradata;
  entity_.curstate.rendermode = kRenderTransTexture;
  struct Case {
    std::initializer_list<uint32_t> flags;
    int mode;
  } cases[] = {
      {{STUDIOTEX_ADDITIVE, STUDIOTEX_ADDITIVE, STUDIOTEX_ADDITIVE, 0, 0}, kRenderTransAdd},
      {{STUDIOTEX_ADDITIVE, STUDIOTEX_ADDITIVE, 0, 0}, kRenderTransTexture},
      {{STUDIOTEX_ADDITIVE | STUDIOTEX_CHROME, STUDIOTEX_ADDITIVE, 0}, kRenderTransTexture},
  };
  for (const Case &c : cases) {
    TexturedHeader header(c.flags);
    g_header = &header;
    EXPECT_EQ(R_GetEntityRenderMode(&entity_), c.mode);
    // Cutting length so the texture records run past the file's end makes the check fall back to
    // the entity's own mode.
    header.header.length = offsetof(TexturedHeader, textures) + 8;  // records outside the file
    EXPECT_EQ(R_GetEntityRenderMode(&entity_), kRenderTransTexture);
  }
  g_header = nullptr;
}

}  // namespace

namespace {

std::vector<uint8_t> *g_player_file = nullptr;
void *PlayerExtradata(int, model_t *) { return g_player_file->data(); }

// The entity faces 90 degrees and the gait yaw starts at 0. After one 0.1 s frame the legs turn 90
// × 0.1 × 4 = 36 degrees toward it.
TEST_F(GlrenderStudioEntity, AStandingPlayersLegsTurnTowardTheView) {
  std::vector<uint8_t> file = host::studio::Write(*host::studio::Preset("player"), "models/player.mdl").model;
  g_player_file = &file;
  gEngfuncs.Mod_Extradata = PlayerExtradata;
  RI.currententity = &entity_;
  RI.rvp.flags = 0;
  entity_.player = 1;
  entity_.angles[1] = 90.0f;
  seen_.info.gaityaw = 0.0f;
  seen_.info.renderframe = -1;
  entity_state_t state{};
  state.number = 1;
  state.gaitsequence = 2;
  g_studio.frametime = 0.1;
  EXPECT_EQ(R_StudioDrawPlayer(0, &state), 1);
  EXPECT_NEAR(seen_.info.gaityaw, 90.0f * 0.1f * 4.0f, 1e-3f);
  EXPECT_EQ(entity_.angles[1], 90.0f);  // the entity's own angles are put back

  // A null player record draws nothing.
  seen_.no_record = true;
  EXPECT_EQ(R_StudioDrawPlayer(0, &state), 0);
  g_player_file = nullptr;
}

// A dead-player corpse names its player through renderamt: 0 names no player, and 41 is past the
// 40 slots set in SetUp.
TEST_F(GlrenderStudioEntity, ACorpseOfNoPlayerDrawsNothing) {
  RI.currententity = &entity_;
  entity_.curstate.renderfx = kRenderFxDeadPlayer;
  for (int renderamt : {0, 41}) {
    entity_.curstate.renderamt = renderamt;
    EXPECT_EQ(R_StudioDrawModel(STUDIODRAW_RENDER), 0) << renderamt;
  }
}

}  // namespace
