// The sniper scope on a 1920 x 1080 true screen: its arcs, bars and lines, the field of
// view it needs, and arcs that cannot be loaded.
#include <string>
#include <vector>

#include "host/client/match_engine.h"
#include "host/core/engine.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class SniperScope : public HudTest {
 protected:
  SniperScope() { screen_width_ = 1920; }
  void SetUp() override {
    host::SetWindowSize(1920, 1080);
    StartAt(1920, 1080);
    Carry(weapon_test::kSuit);
  }
  // The quads drawn: "(x1, y1)-(x2, y2)" from the first and third vertices.
  static std::vector<std::string> Quads() {
    std::vector<std::string> quads;
    const std::vector<std::string> v = DrawsStartingWith("Tri Vertex3f ");
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
      float x1, y1, x2, y2;
      std::sscanf(v[i].c_str(), "Tri Vertex3f %f %f", &x1, &y1);
      std::sscanf(v[i + 2].c_str(), "Tri Vertex3f %f %f", &x2, &y2);
      char text[64];
      std::snprintf(text, sizeof(text), "(%g, %g)-(%g, %g)", x1, y1, x2, y2);
      quads.push_back(text);
    }
    return quads;
  }
};

TEST_F(SniperScope, ArcsBarsAndLinesAtFortyDegrees) {
  Cmd("hideradar");
  ASSERT_EQ(Send("SetFOV", Msg().Byte(40)), 1);
  Frame(1.0);
  const std::vector<std::string> expected = {
      "(420, 0)-(960, 540)", "(960, 0)-(1500, 540)",   "(960, 540)-(1500, 1080)", "(420, 540)-(960, 1080)",
      "(0, 0)-(422, 1080)",  "(1500, 0)-(1920, 1080)", "(420, 541)-(1500, 542)",  "(959, 0)-(960, 1080)"};
  EXPECT_EQ(Quads(), expected);
  EXPECT_TRUE(Drew("Tri RenderMode 1"));
  EXPECT_TRUE(Drew("Tri Color4ub 0 0 0 255"));
  EXPECT_TRUE(Drew("GL_Bind 0 " + std::to_string(gHUD.m_SniperScope.m_iScopeArc[2])));

  ASSERT_EQ(Send("SetFOV", Msg().Byte(41)), 1);
  Frame(1.1);
  EXPECT_TRUE(Quads().empty());
}

// A game folder without one of the arcs, from the first video init on.
class SniperScopeWithoutAnArc : public SniperScope {
 protected:
  void SetUp() override {
    host::MatchEngine().named["sprites/scope_arc_ne.tga"].missing = true;
    SniperScope::SetUp();
  }
};

TEST_F(SniperScopeWithoutAnArc, MissingArcsAreTheEnginesFatalError) {
  bool said = false;
  for (const std::string &message : host::Engine().errors.Messages())
    said = said || message == "^3Error^7: Cannot load Sniper Scope arcs. Check sprites/scope_arc*.tga files";
  EXPECT_TRUE(said);
}

// The engine hands out the texture a name already has: video inits one after another
// (every map) leave one texture per arc, not one more each time.
TEST_F(SniperScope, AnotherVideoInitKeepsTheArcTextures) {
  const int arc = gHUD.m_SniperScope.m_iScopeArc[0];
  const size_t textures = host::MatchEngine().textures.size();
  gHUD.VidInit();
  gHUD.VidInit();
  EXPECT_EQ(gHUD.m_SniperScope.m_iScopeArc[0], arc);
  EXPECT_EQ(host::MatchEngine().textures.size(), textures);
}

}  // namespace
