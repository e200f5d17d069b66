// Players: blend bytes from pitch and yaw, the legs' direction and gait, team models with
// minimal models, the leg overlay, the weapon in the hand.
#include <cmath>

#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "studio_fixture.h"

namespace {

// Each player test loads the player preset once. PlayerEntity marks entity `number` as a player
// and links it to player slot `number`.
class Players : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    player_model = PutModel("player", "models/player.mdl");
  }
  cl_entity_t &PlayerEntity(int number) {
    cl_entity_t &e = Entity(number, player_model);
    e.player = 1;
    Player(number).state.number = number;
    return e;
  }
  int player_model = 0;
};

TEST_F(Players, PitchGivesThePitchBlend) {
  struct Case {
    float pitch;
    int blend;
  } cases[] = {{-15, 255}, {-20, 255}, {15, 0}, {0, 127}, {5, 85}};
  for (const Case &c : cases) {
    float pitch = c.pitch;
    int blend = -1;
    g_StudioRenderer.StudioPlayerBlend(nullptr, &blend, &pitch);
    EXPECT_EQ(blend, c.blend) << c.pitch;
    // StudioPlayerBlend zeroes the pitch after turning it into the blend.
    EXPECT_EQ(pitch, 0.0f);
  }
}

TEST_F(Players, YawAgainstTheLegsGivesTheYawBlend) {
  struct Case {
    float yaw;
    int blend;
  } cases[] = {{30, 128}, {120, 0}, {-60, 255}, {75, 64}};
  for (const Case &c : cases) {
    cl_entity_t &e = PlayerEntity(3);
    Player(3).info.gaityaw = 30;
    Player(3).info.renderframe = host::StudioEngine().framecount;  // no gait estimate this frame
    e.angles[1] = c.yaw;
    ASSERT_EQ(DrawPlayer(3), 1);
    EXPECT_EQ(e.curstate.blending[0], c.blend) << c.yaw;
    // The latched previous-sequence blend must match the current blend, so nothing interpolates
    // between them.
    EXPECT_EQ(e.latched.prevseqblending[0], c.blend) << c.yaw;
  }
}

TEST_F(Players, StandingPlayerTurnsItsLegsTowardItsFacing) {
  cl_entity_t &e = PlayerEntity(2);
  At(1.0);
  ASSERT_EQ(DrawPlayer(2), 1);
  e.angles[1] = 60;
  At(1.1);
  ASSERT_EQ(DrawPlayer(2), 1);
  EXPECT_NEAR(Player(2).info.gaityaw, 24.0f, 1e-3) << "60 degrees x 0.1 s x 4";
}

TEST_F(Players, TurnedBeyond120DegreesTheLegsTurnAroundAndRunBackwards) {
  cl_entity_t &e = PlayerEntity(2);
  Player(2).state.gaitsequence = 2;  // "run", 100 units per cycle of 10 frames
  Player(2).info.gaitframe = 5;
  At(1.0);
  ASSERT_EQ(DrawPlayer(2), 1);
  // Moving along +x (gait yaw 0) while the body faces 150 degrees away.
  e.angles[1] = 150;
  e.origin[0] = 20;
  At(1.1);
  ASSERT_EQ(DrawPlayer(2), 1);
  // Body yaw 150 against movement along +x turns the legs to -180, and the 20 units moved count as
  // -20 of gait movement.
  EXPECT_NEAR(Player(2).info.gaityaw, -180.0f, 1e-3);
  EXPECT_NEAR(g_StudioRenderer.m_flGaitMovement, -20.0f, 1e-3);
  EXPECT_NEAR(Player(2).info.gaitframe, 3.0f, 1e-3) << "20 units back: 2 frames";
  EXPECT_EQ(Player(2).info.gaitsequence, 2);
}

TEST_F(Players, MinimalModelsByTeam) {
  PutModel("player", "models/player/guerilla/guerilla.mdl");
  PutModel("player", "models/player/leet/leet.mdl");
  PutModel("player", "models/player/vip/vip.mdl");
  PutModel("player", "models/player/gign/gign.mdl");
  // With minimal models on, team 1 picks its model by cl_min_t, and team 2 picks by the vip flag.
  // Team 3 keeps the default model and is the only case that calls SetupPlayerModel.
  Cvar("cl_minmodels", "1");
  struct Case {
    int team;
    bool vip;
    const char *min_t;
    const char *model;
  } cases[] = {{1, false, "5", "models/player/guerilla/guerilla.mdl"},
               {1, false, "2", "models/player/leet/leet.mdl"},
               {2, true, "5", "models/player/vip/vip.mdl"},
               {2, false, "5", "models/player/gign/gign.mdl"},
               {3, false, "5", "models/player.mdl"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.model);
    PlayerEntity(4);
    Cvar("cl_min_t", c.min_t);
    // The extra-info slot 4 matches the player number set by PlayerEntity(4).
    g_PlayerExtraInfo[4].teamnumber = static_cast<int16_t>(c.team);
    g_PlayerExtraInfo[4].vip = c.vip;
    host::Engine().calls.Clear();
    ASSERT_EQ(DrawPlayer(4), 1);
    ASSERT_NE(host::StudioEngine().model, nullptr);
    EXPECT_STREQ(host::StudioEngine().model->name, c.model);
    EXPECT_EQ(host::Engine().calls.Called("SetupPlayerModel"), c.team == 3);
  }
}

TEST_F(Players, PlayerModelByNameFromThePlayersInfo) {
  PutModel("player", "models/player/urban/urban.mdl");
  PlayerEntity(6);
  // The short name "urban" must resolve to models/player/urban/urban.mdl.
  std::snprintf(Player(6).info.model, sizeof(Player(6).info.model), "urban");
  ASSERT_EQ(DrawPlayer(6), 1);
  EXPECT_STREQ(host::StudioEngine().model->name, "models/player/urban/urban.mdl");
}

TEST_F(Players, WholeBodySequencesGetNoLegs) {
  // The listed sequences straddle each edge of the whole-body ranges: 8 to 9, 101 to 159 and 198
  // to 207.
  for (int sequence : {0, 7, 8, 9, 100, 101, 159, 160, 197, 198, 207, 208}) {
    cl_entity_t &e = PlayerEntity(2);
    e.curstate.sequence = sequence;
    Player(2).state.gaitsequence = 2;
    Player(2).info.gaitframe = 3;  // the thigh swings 300 units about y
    Player(2).info.renderframe = host::StudioEngine().framecount;
    ASSERT_EQ(DrawPlayer(2), 1);
    const bool whole_body =
        sequence == 8 || sequence == 9 || (sequence >= 101 && sequence <= 159) || (sequence >= 198 && sequence <= 207);
    // The thigh's y component is nonzero only when the gait overlay has set the legs.
    EXPECT_EQ(std::fabs(g_q[2][1]) > 1e-3f, !whole_body) << sequence;
  }
}

TEST_F(Players, GaitOverlayMovesTheLegsAndKeepsTheSpine) {
  cl_entity_t &e = PlayerEntity(2);
  e.curstate.sequence = 1;  // the aim grid
  Player(2).state.gaitsequence = 2;
  Player(2).info.gaitframe = 3;
  Player(2).info.renderframe = host::StudioEngine().framecount;
  ASSERT_EQ(DrawPlayer(2), 1);
  // 300 / 1000 × 90 gives 27 degrees of swing. The quaternion's y is the sine of half of that,
  // about 0.233.
  const float thigh = std::sin(300.0f / 1000.0f * 90.0f * 3.14159265f / 360.0f);
  EXPECT_NEAR(g_q[2][1], thigh, 1e-3) << "the thigh hangs from the pelvis: from the gait";
  e.curstate.sequence = 120;
  ASSERT_EQ(DrawPlayer(2), 1);
  EXPECT_NEAR(g_q[2][1], 0.0f, 1e-4) << "no legs on a whole-body sequence";
}

TEST_F(Players, AimGridCornersFollowYawAndPitch) {
  // One bone beyond the named ones: its x rotation is row x 10 + column in each blend.
  const int model = PutModel(host::studio::PlayerSpec(1), "models/aim.mdl");
  struct Case {
    float yaw, pitch;
    int row, column;
  } cases[] = {{90, 15, 0, 0}, {-90, -15, 2, 2}, {90, -15, 2, 0}, {-90, 15, 0, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch);
    cl_entity_t &e = Entity(2, model);
    e.player = 1;
    e.curstate.sequence = 1;
    e.angles[0] = c.pitch;
    e.angles[1] = c.yaw;
    Player(2).info.gaityaw = 0;
    Player(2).info.renderframe = host::StudioEngine().framecount;
    ASSERT_EQ(DrawPlayer(2), 1);
    // Half the rotation encoded as row × 10 + column: corner (2, 2) gives 22 × π / 2000 / 2.
    const float half = (c.row * 10 + c.column) * 3.14159265f / 2000.0f / 2.0f;
    EXPECT_NEAR(g_q[6][0], std::sin(half), 1e-5);
    // The middle row gives the spine no pitch, and rows 0 and 2 give opposite signs.
    EXPECT_NEAR(g_q[3][1], std::sin((c.row - 1) * 333 * 3.14159265f / 4000.0f), 1e-4) << "the spine's pitch";
  }
}

TEST_F(Players, WeaponFollowsTheHandAndItsAttachmentReachesThePlayer) {
  const int weapon = PutModel("weapon", "models/p_gun.mdl");
  cl_entity_t &e = PlayerEntity(2);
  e.origin[0] = 100;
  Player(2).state.weaponmodel = weapon;
  ASSERT_EQ(DrawPlayer(2, STUDIODRAW_RENDER | STUDIODRAW_EVENTS), 1);
  // The hand: root at z 40, spine +5, spine3 +15, hand (10, -5, 0) from there.
  EXPECT_NEAR(e.attachment[0][0], 100 + 10 + 10 + 5, 1e-3) << "muzzle 5 beyond the body, 10 beyond the hand";
  EXPECT_NEAR(e.attachment[0][1], -5, 1e-3);
  EXPECT_NEAR(e.attachment[0][2], 60, 1e-3);
  // Two point draws are recorded, the player's and then the weapon's, and the weapon reuses the
  // player's hand bone.
  ASSERT_EQ(host::StudioEngine().points.size(), 2u) << "the player, then the weapon";
  const auto &weapon_bones = host::StudioEngine().points[1];
  EXPECT_EQ(weapon_bones.model, "models/player.mdl") << "the render model stays the player's";
  EXPECT_NEAR(weapon_bones.bones[0][0][3], 110, 1e-3) << "the weapon's hand is the player's";
  EXPECT_NEAR(weapon_bones.bones[2][2][3], 3, 1e-3) << "an unmatched root from the model's own transform";
  EXPECT_NEAR(weapon_bones.bones[2][0][3], 100, 1e-3);
  // Only the player's 6 bones are cached. The weapon's bones are not added to the cache.
  EXPECT_EQ(g_StudioRenderer.m_nCachedBones, 6) << "the weapon is not cached";
}

TEST_F(Players, OutsideTheClientRangeNothingIsDrawn) {
  cl_entity_t &e = PlayerEntity(2);
  Player(2).state.number = 40;  // beyond 32 clients
  EXPECT_EQ(DrawPlayer(2), 0);
  (void)e;
}

}  // namespace
