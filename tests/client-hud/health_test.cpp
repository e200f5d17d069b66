// The health element: the number and cross with their colours, the damage tiles, the pain
// arrows, the vibration, the scoreboard's per-player messages and the corpse message.
#include <cmath>
#include <cstring>

#include "cl_dll/health/corpse_model.h"
#include "cl_dll/player_info.h"
#include "cl_dll/events/ev_bullets.h"
#include "host/core/engine.h"
#include "host/events/event_engine.h"
#include "host/entities/entities.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

// Fixture whose element has already received a health of 100.
class Health : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // The element draws from the first "Health" on, damage and pain included.
    ASSERT_EQ(Send("Health", Msg().Byte(100)), 1);
  }
  // The colour the cross was drawn in ("R G B"), empty when it was not drawn.
  static std::string CrossColour() { return ColourOf(Additive(12, 444, Rect("cross"))); }
  // A Damage message is the armour byte, the health byte, the damage-kind bits as a long, then the
  // source position as three coords.
  static Msg Damage(int armor, int health, int bits, float x, float y, float z) {
    return Msg().Byte(armor).Byte(health).Long(bits).Coord(x).Coord(y).Coord(z);
  }
  // The draws of the pain sprite's frames.
  static std::vector<std::string> PainFrames() {
    // Pairs each SPR_Set that uses the pain sprite's handle with the draw that follows it, as
    // "SPR_Set H R G B | SPR_DrawAdditive F ...". The i + 1 bound keeps that next draw in range.
    std::vector<std::string> frames;
    const std::string set = "SPR_Set " + std::to_string(gHUD.m_Health.m_hSprite) + " ";
    const auto &draws = Draws();
    for (size_t i = 0; i + 1 < draws.size(); ++i) {
      if (draws[i].compare(0, set.size(), set) == 0) frames.push_back(draws[i] + " | " + draws[i + 1]);
    }
    return frames;
  }
};

// The thresholds: at 25 and below the cross is red, and at 26 and above it is amber. At 15 the red
// is brighter (250 instead of 223).
TEST_F(Health, ColourFollowsTheHealth) {
  struct Case {
    int health;
    const char *colour;
  };
  // A change sets the brightness to 100 (a = 228); a frame without a time step keeps it.
  for (const Case &c :
       {Case{15, "250 0 0"}, Case{20, "223 0 0"}, Case{25, "223 0 0"}, Case{26, "228 143 0"}, Case{99, "228 143 0"}}) {
    SCOPED_TRACE(c.health);
    ASSERT_EQ(Send("Health", Msg().Byte(c.health)), 1);
    // Every frame is at time 1.0, so no time passes and the brightness set by the change holds.
    Frame(1.0);
    EXPECT_EQ(CrossColour(), c.colour);
  }
}

// The number's cells sit at 34, 54 and 74, each 20 wide. For 87 the first cell is empty, the 8 is
// at 54 and the 7 at 74.
TEST_F(Health, CrossAndNumberInTheLowerLeftCorner) {
  ASSERT_EQ(Send("Health", Msg().Byte(87)), 1);
  Frame(1.0);
  // Digits 20 x 24, cross 24 wide: y = 480 - 24 - 12, the number's three cells from 24 + 10.
  EXPECT_TRUE(Drew(Additive(12, 444, Rect("cross"))));
  EXPECT_TRUE(Drew(Additive(54, 444, Rect("number_8"))));
  EXPECT_TRUE(Drew(Additive(74, 444, Rect("number_7"))));
}

TEST_F(Health, NothingWithoutTheSuitOrForASpectatorOnlyClient) {
  ASSERT_EQ(Send("Health", Msg().Byte(50)), 1);
  Frame(1.0);
  EXPECT_NE(CrossColour(), "");
  // Carrying nothing takes the suit away, and without it the cross is not drawn.
  Carry(0);
  Frame(1.0);
  EXPECT_EQ(CrossColour(), "");
  EXPECT_TRUE(DrawsStartingWith("SPR_DrawAdditive 0 34 444").empty()) << "nor the number";
  Carry(weapon_test::kSuit);
  // A spectator-only client draws nothing, even with the suit back on.
  host::ClientEngine().spectate_only = true;
  Frame(1.0);
  EXPECT_EQ(CrossColour(), "");
}

TEST_F(Health, TheScoreboardsHealthAboveTwoHundredFiftyFiveForTheLocalPlayer) {
  ASSERT_EQ(Send("HealthInfo", Msg().Byte(5).Long(300)), 1);
  Frame(1.0);
  // With no local player entity, the element's own health of 100 is shown: 1 at 34 and 0 at 54.
  EXPECT_TRUE(Drew(Additive(54, 444, Rect("number_0")))) << "without a local player entity: the health, 100";
  EXPECT_TRUE(Drew(Additive(34, 444, Rect("number_1"))));

  host::Entities().SetLocalPlayer(5);
  Frame(1.0);
  // Unsets the local player after the frame. The draws of that frame stay recorded.
  host::Entities().SetLocalPlayer(-1);
  EXPECT_TRUE(Drew(Additive(34, 444, Rect("number_3")))) << "300 as wide as it is";
}

TEST_F(Health, PlayerMessagesOutsideTheTableChangeNothing) {
  const std::vector<uint8_t> before(reinterpret_cast<uint8_t *>(g_PlayerExtraInfo),
                                    reinterpret_cast<uint8_t *>(g_PlayerExtraInfo) + sizeof(g_PlayerExtraInfo));
  // Indices 0, 65 and 255 fall outside the table. The byte-by-byte comparison below shows none of
  // the three messages touched it.
  for (int index : {0, 65, 255}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(Send("ScoreAttrib", Msg().Byte(index).Byte(15)), 1);
    EXPECT_EQ(Send("HealthInfo", Msg().Byte(index).Long(77)), 1);
    EXPECT_EQ(Send("Account", Msg().Byte(index).Long(16000)), 1);
  }
  EXPECT_EQ(std::memcmp(before.data(), g_PlayerExtraInfo, before.size()), 0);

  // Index 64 is the last slot. Flags 1 | 4 set dead and vip but not has_c4.
  ASSERT_EQ(Send("ScoreAttrib", Msg().Byte(64).Byte(1 | 4)), 1);
  ASSERT_EQ(Send("HealthInfo", Msg().Byte(64).Long(77)), 1);
  // Cut(4) keeps the index byte and only three bytes of the long.
  ASSERT_EQ(Send("Account", Msg().Byte(64).Long(16000).Cut(4)), 1);
  EXPECT_TRUE(g_PlayerExtraInfo[64].dead);
  EXPECT_FALSE(g_PlayerExtraInfo[64].has_c4);
  EXPECT_TRUE(g_PlayerExtraInfo[64].vip);
  EXPECT_EQ(g_PlayerExtraInfo[64].sb_health, 77);
  EXPECT_EQ(g_PlayerExtraInfo[64].sb_account, -1) << "a short value reads -1";
}

TEST_F(Health, AShortDamageLightsEveryTileStackedFromTheBottom) {
  // Cut(5) leaves the damage bits three bytes short. The bits then read as -1, which lights all
  // twelve kinds.
  ASSERT_EQ(Send("Damage", Msg().Byte(0).Byte(0).Long(0).Cut(5)), 1);
  Frame(1.25);  // the blink is bright
  const int first = gHUD.GetSpriteIndex("dmg_bio") + 1;
  const std::vector<std::string> tiles = DrawsStartingWith("SPR_DrawAdditive 0 4 ");
  ASSERT_EQ(tiles.size(), 12u);
  // The tiles are the twelve sprites after dmg_bio, drawn at x 4, 32 apart, from y 64 down to 416.
  EXPECT_EQ(tiles.front(), Additive(4, 64, Rect(gHUD.GetSpriteRect(first))));
  EXPECT_EQ(tiles.back(), Additive(4, 416, Rect(gHUD.GetSpriteRect(first + 11))));
  EXPECT_TRUE(PainFrames().empty()) << "no amounts, no arrows";
}

TEST_F(Health, ATileWaitsForTheDarkPhaseOfItsBlink) {
  ASSERT_EQ(Send("Damage", Damage(0, 0, 1 << 17, 0, 0, 0)), 1);
  Frame(3.5);  // expired, but |sin 7| is bright
  EXPECT_EQ(gHUD.m_Health.m_bitsDamage, 1 << 17);
  // The blink goes as sin of twice the time. At 3.5, 2t = 7 and |sin 7| is about 0.66, which is
  // bright. At 3π/2, 2t = 3π and the sine is 0, so the expired tile clears its bit and its slot's
  // y.
  Frame(3.0 * M_PI / 2.0);  // dark
  EXPECT_EQ(gHUD.m_Health.m_bitsDamage, 0);
  EXPECT_EQ(gHUD.m_Health.m_dmg[0].y, 0);
}

// A sprite list with the digits and the cross but no damage tiles.
class HealthWithoutTiles : public HudTest {
 protected:
  // Uses its own sprite list and no first frame, so every draw the test counts comes from its own
  // frames.
  void SetUp() override {
    host::SetWindowSize(640, 480);
    std::vector<client_sprite_t> list = DefaultSprites();
    list.push_back(Sprite("cross", "640hud7", 640, {0, 24, 24, 48}));
    Start(list);
    Carry(weapon_test::kSuit);
  }
};

TEST_F(HealthWithoutTiles, NoDamageIconsWithoutTheirSprites) {
  // A handle of 0 means the damage tile sprites were not found.
  ASSERT_EQ(gHUD.m_Health.m_HUD_dmg_bio, 0);
  Frame(1.25);
  const size_t undamaged = DrawsStartingWith("SPR_DrawAdditive").size();
  // Cut(2) keeps both amounts but none of the bits.
  ASSERT_EQ(Send("Damage", Msg().Byte(0).Byte(0).Cut(2)), 1);
  Frame(1.25);
  EXPECT_EQ(DrawsStartingWith("SPR_DrawAdditive").size(), undamaged)
      << "the first sprites of the list are no damage tiles";
  EXPECT_EQ(gHUD.m_Health.m_bitsDamage, -1) << "the kinds are still kept";
}

TEST_F(Health, PainArrowsPointWhereTheDamageCameFrom) {
  struct Case {
    const char *what;
    int armor, health;
    float x, y, z;
    size_t arrows;
    const char *first;  // the frame of the one arrow, or every arrow's colour
  };
  // Looking along +x from the origin: front is +x, right is -y.
  const Case cases[] = {
      {"within 50 units", 0, 10, 30, 20, 0, 4, "255 255 255"},
      // The direction is normalised with the fast inverse square root: 254.
      {"straight ahead", 5, 0, 100, 0, 0, 1, "254 254 254 | SPR_DrawAdditive 0 "},
      {"to the right", 0, 10, 0, -100, 0, 1, "254 254 254 | SPR_DrawAdditive 1 "},
      {"both amounts 0", 0, 0, 100, 0, 0, 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // ResetHUD before each case clears the arrows left by the previous case.
    ASSERT_EQ(Send("ResetHUD", Msg()), 1);
    ASSERT_EQ(Send("Damage", Damage(c.armor, c.health, 0, c.x, c.y, c.z)), 1);
    Frame(2.0);
    const std::vector<std::string> frames = PainFrames();
    ASSERT_EQ(frames.size(), c.arrows);
    // Damage within 50 units lights all four arrows at full white, in side order 0 to 3.
    if (c.arrows == 4) {
      for (int side = 0; side < 4; ++side) {
        EXPECT_NE(frames[side].find(std::string(c.first) + " | SPR_DrawAdditive " + std::to_string(side)),
                  std::string::npos)
            << frames[side];
      }
    }
    if (c.arrows == 1) {
      EXPECT_NE(frames[0].find(c.first), std::string::npos) << frames[0];
    }
  }
}

TEST_F(Health, DamageVibratesTheDevice) {
  // The recorded vibrations are "50 0" for the small hit and "200 0" for the large one.
  ASSERT_EQ(Send("Damage", Damage(5, 10, 0, 0, 0, 0)), 1);
  ASSERT_EQ(Send("Damage", Damage(200, 200, 0, 0, 0, 0)), 1);
  EXPECT_EQ(host::ClientEngine().vibrations, (std::vector<std::string>{"50 0", "200 0"}));
}

// Reads the corpses from g_DeadPlayerModels and the temporary-model requests from the event
// engine's effects.
class Corpse : public HudTest {
 protected:
  // The corpses made so far, in the order made: no slot is freed in these tests.
  static int Corpses() {
    int made = 0;
    for (const TEMPENTITY *te : g_DeadPlayerModels) made += te != nullptr;
    return made;
  }
  // No slot is freed, so the newest corpse is at index Corpses() - 1.
  static const TEMPENTITY &LastCorpse() { return *g_DeadPlayerModels[Corpses() - 1]; }
  static std::string LastModel() { return LastCorpse().entity.model->name; }
  // Every temporary model asked of the engine, whether or not it knows the model.
  static int TempModelRequests() {
    int asked = 0;
    for (const std::string &line : host::EventEngine().effects) asked += line.rfind("R_TempModel ", 0) == 0;
    return asked;
  }

  // The origin longs arrive scaled by 128 (256 becomes 2.0). The delay counts hundredths of a
  // second, so 50 at client time 1.0 gives an animtime of 1.5. Sequence is 3 and body is 1.
  static Msg Body(const std::string &model, int team, int player) {
    return Msg()
        .Str(model)
        .Long(128)
        .Long(256)
        .Long(-128)
        .Coord(0)
        .Coord(90)
        .Coord(0)
        .Long(50)
        .Byte(3)
        .Byte(1)
        .Byte(team)
        .Byte(player);
  }
};

TEST_F(Corpse, TheModelByTeamOrByTheServersText) {
  struct Case {
    const char *what;
    const char *minmodels, *min_t, *min_ct;
    std::string model;
    int team, player;
    const char *path;
  };
  // With cl_minmodels 1 the model follows the team and its cl_min cvar, and spectators get
  // models/player.mdl. With 0 the server's text is used: a bare name becomes the path under
  // models/player, and a full path is kept as it is.
  const Case cases[] = {
      {"first team, a model outside its set", "1", "3", "2", "x", 1, 1, "models/player/leet/leet.mdl"},
      {"first team, one of its set", "1", "5", "2", "x", 1, 1, "models/player/guerilla/guerilla.mdl"},
      {"second team's VIP", "1", "1", "7", "x", 2, 4, "models/player/vip/vip.mdl"},
      {"second team", "1", "1", "7", "x", 2, 1, "models/player/sas/sas.mdl"},
      {"spectators", "1", "1", "2", "x", 3, 1, "models/player.mdl"},
      {"a name", "0", "1", "2", "sas", 1, 1, "models/player/sas/sas.mdl"},
      {"a path", "0", "1", "2", "models/player/arctic/arctic.mdl", 1, 1, "models/player/arctic/arctic.mdl"},
  };
  // Flag 4 marks player 4 as the VIP, which the VIP case needs.
  ASSERT_EQ(Send("ScoreAttrib", Msg().Byte(4).Byte(4)), 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Registers the expected path so the engine knows that model.
    host::Engine().models.Add(c.path);
    Cmd(std::string("cl_minmodels ") + c.minmodels + "; cl_min_t " + c.min_t + "; cl_min_ct " + c.min_ct);
    const int before = Corpses();
    EXPECT_EQ(Send("ClCorpse", Body(c.model, c.team, c.player)), 0);
    ASSERT_EQ(Corpses(), before + 1);
    EXPECT_EQ(LastModel(), c.path);
  }
  EXPECT_FLOAT_EQ(LastCorpse().entity.origin[1], 2.0f);
  EXPECT_FLOAT_EQ(LastCorpse().entity.angles[1], 90.0f);
  EXPECT_NEAR(LastCorpse().entity.curstate.animtime, 1.5f, 1e-5) << "client time + half a second";
  EXPECT_EQ(LastCorpse().entity.curstate.sequence, 3);
  EXPECT_EQ(LastCorpse().entity.curstate.body, 1);
}

TEST_F(Corpse, TruncatedMessagesTakeDefaultsForTheMissingFields) {
  Cmd("cl_minmodels 1");
  host::Engine().models.Add("models/player.mdl");
  // The model (2 bytes), origin (12), angles (6), delay (4), sequence, body, team, player.
  ASSERT_EQ(Send("ClCorpse", Body("x", 1, 1).Cut(26)), 0);
  EXPECT_EQ(LastModel(), "models/player.mdl") << "no team byte";
  EXPECT_EQ(LastCorpse().entity.curstate.sequence, 3);
  // Cut(24) also drops sequence and body, which then read 255.
  ASSERT_EQ(Send("ClCorpse", Body("x", 1, 1).Cut(24)), 0);
  EXPECT_EQ(LastCorpse().entity.curstate.sequence, 255);
  EXPECT_EQ(LastCorpse().entity.curstate.body, 255);
  // Cut(20) drops the delay too, and the animtime becomes 0.99.
  ASSERT_EQ(Send("ClCorpse", Body("x", 1, 1).Cut(20)), 0);
  EXPECT_NEAR(LastCorpse().entity.curstate.animtime, 0.99f, 1e-5) << "no delay: a hundredth before now";
}

TEST_F(Corpse, TextsThatCouldLeaveTheModelFoldersMakeNoCorpse) {
  for (const char *model : {"../sas", "sas/..", "a/b", "a\\b", "c:x", "models/../../x.mdl", "/models/x.mdl",
                            "models\\x.mdl", "C:/models/x.mdl", "models/player/a:b.mdl", ".."}) {
    SCOPED_TRACE(model);
    const int before = TempModelRequests();
    EXPECT_EQ(Send("ClCorpse", Body(model, 1, 1)), 0);
    // None of these texts leads to a temporary-model request, whether or not the engine knows the
    // model.
    EXPECT_EQ(TempModelRequests(), before);
  }
  char path[64];
  // A 100-character name into a 64-byte buffer still succeeds, and the result fills the buffer up
  // to its terminator.
  EXPECT_TRUE(CorpseModelPath(std::string(100, 'n').c_str(), false, 1, 1, 1, 2, path, sizeof(path)));
  EXPECT_EQ(std::strlen(path), 63u) << "cut to 63 characters";
}

}  // namespace
