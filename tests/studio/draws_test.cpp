// The draw paths: the blob shadow, glow shells, dead-player bodies, events without
// drawing, attachments, the software transform and the view model's hand flip.
#include <cstdio>

#include "cl_dll/hud.h"
#include "cl_dll/prediction_globals.h"
#include "host/client/client.h"
#include "host/pmove/box_world.h"
#include "studio_fixture.h"

namespace {

// Every draw test starts with the generated twobone model and the player preset loaded. Their
// model indices are kept in the fields below.
class Draws : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    twobone = PutModel("twobone", "models/twobone.mdl");
    player_model = PutModel("player", "models/player.mdl");
  }
  // Player 2 standing with its origin at z 5: "Bip01 Spine3" is at z 65.
  cl_entity_t &Standing() {
    // Setting the state number ties entity 2 to player slot 2. Player draws look the slot up
    // through this number.
    cl_entity_t &e = Entity(2, player_model);
    e.player = 1;
    e.origin[2] = 5;
    Player(2).state.number = 2;
    return e;
  }
  static void Floor(float top, host::Rise rise = host::Rise::None, float bottom = -200) {
    // The world is emptied first, so each call leaves exactly one brush spanning -50 to 50 in x
    // and y. AddBrush must answer with an empty string.
    host::World().Clear();
    host::Brush floor;
    floor.mins = {-50, -50, bottom};
    floor.maxs = {50, 50, top};
    floor.rise = rise;
    ASSERT_EQ(host::World().AddBrush(floor, 0, 0), "");
  }
  // The four corners of the one recorded shadow.
  static std::vector<float> ShadowCorners(int sprite) {
    // If there is not exactly one shadow, the function returns twelve zeros so callers can still
    // index every corner.
    const auto shadows = CallsStartingWith("StudioRenderShadow");
    EXPECT_EQ(shadows.size(), 1u);
    std::vector<float> corners(12, 0);
    if (shadows.size() != 1) return corners;
    int got = 0;
    // The 13 fields are the sprite index followed by four corners, each read as an x y z triple.
    EXPECT_EQ(std::sscanf(shadows[0].c_str(), "StudioRenderShadow %d [%f %f %f] [%f %f %f] [%f %f %f] [%f %f %f]", &got,
                          &corners[0], &corners[1], &corners[2], &corners[3], &corners[4], &corners[5], &corners[6],
                          &corners[7], &corners[8], &corners[9], &corners[10], &corners[11]),
              13);
    EXPECT_EQ(got, sprite);
    return corners;
  }
  int twobone = 0;
  int player_model = 0;
};

TEST_F(Draws, ShadowOfHalfWidthTenOnAFloor75UnitsBelowTheSpine) {
  // The ShadowIdx message sets sprite 7, which the shadow call must name.
  ASSERT_EQ(host::DeliverUserMessage("ShadowIdx", {7, 0, 0, 0}), 1);
  Floor(-10);
  Standing();
  ASSERT_EQ(DrawPlayer(2), 1);
  const std::vector<float> c = ShadowCorners(7);
  // The corners sit at ±10 in x and y, at z -8, which is 2 units above the floor top of -10. The
  // spine at z 65 is 75 units above that floor top.
  const float expected[12] = {-10, 10, -8, 10, 10, -8, 10, -10, -8, -10, -10, -8};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(c[i], expected[i], 0.02) << i;
}

TEST_F(Draws, NoShadowBeyond150UnitsNorOnASteepSlope) {
  // A floor top at -100 lies 165 units below the spine at z 65.
  Floor(-100);
  Standing();
  ASSERT_EQ(DrawPlayer(2), 1);
  EXPECT_TRUE(CallsStartingWith("StudioRenderShadow").empty()) << "165 units down";

  Floor(60, host::Rise::PlusX, -60);  // 120 up over 100 across: the normal's z is 0.64
  // Clearing the records makes the second check see only the slope draw's calls.
  host::ClearStudioRecords();
  ASSERT_EQ(DrawPlayer(2), 1);
  EXPECT_TRUE(CallsStartingWith("StudioRenderShadow").empty()) << "a slope of 45 degrees or more";
}

TEST_F(Draws, APlayerThatCannotBeDrawnStillGetsTheLastCachedShadow) {
  Floor(-10);
  Standing();
  ASSERT_EQ(DrawPlayer(2), 1);
  host::ClearStudioRecords();
  // The draw is refused, yet the shadow cached by the earlier draw is still emitted and no points
  // are drawn.
  Player(2).state.number = 50;  // outside the 32 clients
  EXPECT_EQ(DrawPlayer(2), 0);
  EXPECT_EQ(CallsStartingWith("StudioRenderShadow").size(), 1u);
  EXPECT_TRUE(CallsStartingWith("StudioDrawPoints").empty());
}

TEST_F(Draws, GlowShellDrawsASecondAdditivePassWithTheChromeSprite) {
  cl_entity_t &e = Entity(5, twobone);
  e.curstate.renderfx = 19;
  e.curstate.rendermode = 0;
  ASSERT_EQ(Draw(5), 1);
  std::vector<std::string> order;
  for (const std::string &c : Calls()) {
    if (c.rfind("SpriteTexture", 0) == 0 || c.rfind("SetForceFaceFlags", 0) == 0 ||
        c.rfind("GL_SetRenderMode", 0) == 0 || c.rfind("StudioDrawPoints", 0) == 0)
      order.push_back(c);
  }
  // First comes the normal pass with face flags 0 and render mode 0. Then the chrome sprite is
  // bound and a second pass runs with face flags 2 and render mode 5.
  const std::vector<std::string> expected = {"SetForceFaceFlags 0",
                                             "GL_SetRenderMode 0",
                                             "StudioDrawPoints models/twobone.mdl righthand 1",
                                             "SpriteTexture sprites/chrome.spr 0",
                                             "SetForceFaceFlags 2",
                                             "GL_SetRenderMode 5",
                                             "StudioDrawPoints models/twobone.mdl righthand 1"};
  EXPECT_EQ(order, expected);
  // The entity's render effect must read the same after the draw as before it.
  EXPECT_EQ(e.curstate.renderfx, 19);
}

TEST_F(Draws, DeadPlayerBodies) {
  cl_entity_t &body = Entity(40, player_model);
  // With render effect 17, renderamt selects the player whose body this is. A value of 0 names no
  // player, so nothing is drawn.
  body.curstate.renderfx = 17;
  body.curstate.renderamt = 0;
  EXPECT_EQ(Draw(40), 0) << "player 0 does not exist";
  body.curstate.renderamt = 3;
  body.curstate.origin[0] = 30;
  // Player 3 is given a weapon model and a gait sequence so the checks below can show that a body
  // draws with neither.
  Player(3).state.weaponmodel = twobone;
  Player(3).state.gaitsequence = 2;
  EXPECT_EQ(Draw(40), 1);
  EXPECT_EQ(host::StudioEngine().points.size(), 1u) << "no weapon";
  // The body draw must restore interpolation to 1 when it finishes.
  EXPECT_EQ(g_StudioRenderer.m_fDoInterp, 1) << "interpolation comes back";
  EXPECT_EQ(Player(3).info.gaitsequence, 0) << "no gait";
}

TEST_F(Draws, EventsAloneGiveAttachmentsAndEventsAndCountNothing) {
  const int model = PutModel("attachments", "models/att.mdl");
  cl_entity_t &e = Entity(5, model);
  e.origin[0] = 100;
  // Both counters are snapshotted so the test can show that an events-only draw adds nothing to
  // them.
  const int count = host::StudioEngine().studio_count, drawn = host::StudioEngine().models_drawn;
  ASSERT_EQ(Draw(5, STUDIODRAW_EVENTS), 1);
  EXPECT_TRUE(Called("StudioClientEvents"));
  EXPECT_TRUE(CallsStartingWith("StudioDrawPoints").empty());
  EXPECT_EQ(host::StudioEngine().studio_count, count);
  EXPECT_EQ(host::StudioEngine().models_drawn, drawn);
  // Attachment 0 lies one unit along x from the origin at 100.
  EXPECT_NEAR(e.attachment[0][0], 101, 1e-4);
}

TEST_F(Draws, FiveAttachmentsGiveFourPointsAndSaySo) {
  Cvar("developer", "1");
  const int model = PutModel("attachments", "models/att.mdl");
  cl_entity_t &e = Entity(5, model);
  // The value -1 is preset so the test can show the draw overwrites attachment 3 with 4, even
  // while it warns.
  e.attachment[3][0] = -1;
  ASSERT_EQ(Draw(5, STUDIODRAW_RENDER | STUDIODRAW_EVENTS), 1);
  EXPECT_TRUE(ConsoleHas("Too many attachments on models/att.mdl"));
  EXPECT_NEAR(e.attachment[3][0], 4, 1e-4);
}

TEST_F(Draws, CulledModelsAreNotAnimated) {
  Entity(5, twobone);
  // With the bounding box reported invisible, nothing is recorded at all, which shows the bones
  // were never set up.
  host::StudioEngine().bbox_visible = 0;
  EXPECT_EQ(Draw(5), 0);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Draws, SoftwareRootBoneGoesThroughTheAliasTransform) {
  host::StudioEngine().hardware = 0;
  cl_entity_t &e = Entity(5, twobone);
  e.curstate.sequence = 2;  // the root turned by 90 degrees about z
  e.origin[0] = 10;
  ASSERT_EQ(Draw(5), 1);
  // The light transform keeps the root's plain quarter turn about z, with the translation 10 in
  // row 0. The software bone matrix comes back reordered by the alias transform, with the
  // translation 10 in row 2.
  const float bone[12] = {-1, 0, 0, 0, 0, 0, -1, 0, 0, -1, 0, 10};
  const float light[12] = {0, -1, 0, 10, 1, 0, 0, 0, 0, 0, 1, 0};
  for (int k = 0; k < 12; ++k) {
    EXPECT_NEAR(Bone(0)[k / 4][k % 4], bone[k], 1e-5) << k;
    EXPECT_NEAR(host::StudioEngine().lights[0][k / 4][k % 4], light[k], 1e-5) << k;
  }
}

class HandFlip : public Draws {
 protected:
  cl_entity_t &ViewModel(const char *path) {
    const int model = PutModel("twobone", path);
    cl_entity_t &v = host::Entities().ViewModel();
    v.model = host::Engine().models.Get(model);
    v.curstate.sequence = 2;  // root row 1 is (1 0 0 0) unmirrored
    return v;
  }
  // This reads entry [1][0] of the root bone: 1 when the model is unmirrored, -1 when mirrored.
  static float Row1(const host::StudioPointsSnapshot &s) { return s.bones[0][1][0]; }
};

TEST_F(HandFlip, ShieldSeesLeftHandAndIsNotMirrored) {
  ViewModel("models/v_shield.mdl");
  gHUD.cl_righthand->value = 1;
  ASSERT_EQ(Draw(-1), 1);
  ASSERT_EQ(host::StudioEngine().points.size(), 1u);
  // The shield is drawn with righthand 0, and the cvar still reads 1 afterwards.
  EXPECT_EQ(host::StudioEngine().points[0].righthand, 0.0f);
  EXPECT_NEAR(Row1(host::StudioEngine().points[0]), 1.0f, 1e-5);
  EXPECT_EQ(gHUD.cl_righthand->value, 1.0f);
}

TEST_F(HandFlip, OtherViewModelsAreMirroredWhileRightHanded) {
  ViewModel("models/v_rifle.mdl");
  gHUD.cl_righthand->value = 1;
  ASSERT_EQ(Draw(-1), 1);
  EXPECT_NEAR(Row1(host::StudioEngine().points.back()), -1.0f, 1e-5);
  gHUD.cl_righthand->value = 0;
  ASSERT_EQ(Draw(-1), 1);
  EXPECT_NEAR(Row1(host::StudioEngine().points.back()), 1.0f, 1e-5);
}

TEST_F(HandFlip, AHalfReadsAHalfAfterwards) {
  ViewModel("models/v_knife.mdl");
  g_bHoldingKnife = true;
  gHUD.cl_righthand->value = 0.5f;
  ASSERT_EQ(Draw(-1), 1);
  EXPECT_EQ(host::StudioEngine().points.back().righthand, 1.0f) << "0.5 counts as 0: flipped to 1";
  // The cvar keeps its 0.5 after the draw. The knife flag is cleared next so later tests start
  // without it.
  EXPECT_EQ(gHUD.cl_righthand->value, 0.5f);
  g_bHoldingKnife = false;
}

}  // namespace

namespace {

// Each effect test draws entity 5 in an unrotated pose, so its bone matrices start as the
// identity.
class Effects : public Draws {
 protected:
  // Entity 5 turned by nothing (sequence 1, blend 0) with render effect `fx`.
  cl_entity_t &WithEffect(int fx) {
    cl_entity_t &e = Entity(5, twobone);
    e.curstate.sequence = 1;
    e.curstate.renderfx = fx;
    return e;
  }
};

TEST_F(Effects, DistortionStretchesOneRowOnAOneIn50Draw) {
  WithEffect(16);
  // The scripted random answers are consumed in order. Having none left afterwards shows the draw
  // used exactly these five.
  for (double answer : {0.0, 1.0, 1.25, 1.5, 1.125}) host::Engine().random.Script(answer);
  ASSERT_EQ(Draw(5), 1);
  EXPECT_EQ(host::Engine().random.ScriptedLeft(), 0u);
  const float row2[3] = {0, 0, 1.125f};  // axis 1: row 2, each entry by its own factor
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(Bone(0)[2][k], row2[k], 1e-5) << k;
  EXPECT_NEAR(Bone(0)[0][0], 1.0f, 1e-5) << "row 0 untouched";
  // Only the bone matrices are distorted. Entry [2][2] of the light matrix keeps its identity
  // value of 1.
  EXPECT_NEAR(host::StudioEngine().lights[0][2][2], 1.0f, 1e-5) << "the light transform is not distorted";
}

TEST_F(Effects, DistortionShiftsOneRowOnTheSecondDraw) {
  WithEffect(15);
  for (double answer : {3.0, 0.0, -7.5, 1.0}) host::Engine().random.Script(answer);
  ASSERT_EQ(Draw(5), 1);
  EXPECT_NEAR(Bone(0)[1][3], -7.5f, 1e-5);
  // The child's translation shifts by the same -7.5, so the distortion reaches it through the
  // root.
  EXPECT_NEAR(Bone(1)[1][3], -7.5f, 1e-5) << "children follow the root";
}

TEST_F(Effects, ExplodeShrinksToAThousandthAfterTwoSeconds) {
  WithEffect(18);
  At(1.0);
  // At time 1 the scale on the root's diagonal is 0.5. At time 3 it has fallen to 0.001.
  ASSERT_EQ(Draw(5), 1);
  EXPECT_NEAR(Bone(0)[0][0], 0.5f, 1e-5) << "1 s: half";
  At(3.0);
  ASSERT_EQ(Draw(5), 1);
  EXPECT_NEAR(Bone(0)[0][0], 0.001f, 1e-6);
}

}  // namespace
