// The stand-in engine's side of what these elements read: the player table behind
// pfnGetPlayerInfo and its verb, the texture load without a renderer, and the verbs of
// the level, spectator-only clients and the game-menu object.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/render_api.h"
#include "host/client/match_engine.h"
#include "host/players/players.h"
#include "tests/support/scenario_stops.h"

namespace {

TEST(PlayerTable, RecordsBySlot) {
  std::snprintf(host::PlayerTable().At(3).name, sizeof(host::HostPlayer::name), "%s", "Ace");
  host::PlayerTable().At(3).thisplayer = 1;
  hud_player_info_t info{};
  host::PlayerTable().Fill(3, &info);
  ASSERT_NE(info.name, nullptr);
  EXPECT_STREQ(info.name, "Ace");
  EXPECT_EQ(info.thisplayer, 1);
  for (int slot : {0, 4, 65, -1}) {
    SCOPED_TRACE(slot);
    info.name = const_cast<char *>("stale");
    host::PlayerTable().Fill(slot, &info);
    EXPECT_EQ(info.name, nullptr) << "a free slot or none: no name";
    EXPECT_EQ(info.thisplayer, 0);
  }
  host::PlayerTable().Fill(3, nullptr);
}

// Without a renderer the stand-in loads textures as the renderer's load does: a name
// loaded before gives its texture back first, whatever its case and whatever the game
// folder holds now; an empty name gives none.
TEST(StandInTextureLoad, GivesALoadedNamesTextureFirstInAnyCaseAndNoneForAnEmptyName) {
  render_api_t render{};
  host::InstallMatchRenderSlots(render);
  const int arc = render.GL_LoadTexture("sprites/Scope_Arc.tga", nullptr, 0, 0);
  ASSERT_NE(arc, 0);
  EXPECT_EQ(render.GL_LoadTexture("SPRITES/scope_arc.TGA", nullptr, 0, 0), arc);
  host::MatchEngine().named["sprites/Scope_Arc.tga"].missing = true;
  EXPECT_EQ(render.GL_LoadTexture("sprites/Scope_Arc.tga", nullptr, 0, 0), arc) << "loaded before it went missing";
  EXPECT_EQ(render.GL_LoadTexture("", nullptr, 0, 0), 0);
  EXPECT_EQ(render.GL_LoadTexture(nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(host::MatchEngine().textures.size(), 1u);
}

TEST(EngineAnswerVerbs, MalformedLinesStopWithTheLineAndWhy) {
  const std::pair<std::string, std::string> cases[] = {
      {"player 0 name \"A\"\n", "1: a player is numbered 1 to 64"},
      {"player 65 name \"A\"\n", "1: a player is numbered 1 to 64"},
      {"player 1 colour 3\n", "1: no player field colour (name, thisplayer, bot, bmcl_ver, id, userid, "},
      {"player 1 name \"A\" thisplayer\n", "1: usage: player INDEX FIELD VALUE"},
      {"player 1 thisplayer 256\n", "1: "},
      {"player 1 name \"" + std::string(128, 'n') + "\"\n", "1: "},
      {"player 1\n", "1: usage: player INDEX FIELD VALUE"},
      {"spectateonly maybe\n", "1: usage: spectateonly on|off"},
      {"level\n", "1: usage: level NAME"},
      {"load client\ngamemenu off\n", "2: gamemenu goes before \"load client\""},
  };
  for (const auto &[text, message] : cases) qorv_test::ExpectTextStops(text, 2, message);
}

TEST(EngineAnswerVerbs, AnExpectationWithNoRecordStopsNamingWhatWasExpected) {
  qorv_test::ExpectTextStops("load client\nexpect vibration \"50 0\"\n", 1,
                             "2: expected the vibration \"50 0\", there was none");
  qorv_test::ExpectTextStops("gamemenu off\nload client\nexpect gamemenu \"Initialise\"\n", 1,
                             "3: expected the gamemenu \"Initialise\", there was none");
  qorv_test::ExpectTextStops("load client\nexpect gamemenu \"Initialise\"\nexpect touch-call \"remove x\"\n", 1,
                             "3: expected the touch-call \"remove x\"");
}

}  // namespace
