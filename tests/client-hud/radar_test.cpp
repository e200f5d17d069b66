// The radar: its marker textures, where and how markers are drawn, blinking, the bomb
// and hostage messages, locations, and message indices outside the tables.
#include <cstring>
#include <string>
#include <vector>

#include "cl_dll/player_info.h"
#include "host/client/match_engine.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class Radar : public HudTest {
 protected:
  // Player 1 is the local player and InitHUD must find it first; players 1 and 2 then share CT, so
  // player 2's markers are drawn in the tests below.
  void SetUp() override {
    HudTest::SetUp();
    Name(1, "me", true);
    ASSERT_EQ(Send("InitHUD", Msg()), 1);
    ASSERT_EQ(gHUD.m_Scoreboard.m_iPlayerNum, 1);
    Team(1, "CT");
    Team(2, "CT");
  }
  static void Team(int player, const char *name) { ASSERT_EQ(Send("TeamInfo", Msg().Byte(player).Str(name)), 1); }
  static void Place(int player, float x, float y, float z) {
    ASSERT_EQ(Send("Radar", Msg().Byte(player).Coord(x).Coord(y).Coord(z)), 1);
  }
  static bool Visible(const char *fill) { return Drew(fill); }
  // Raw bytes of the player and hostage tables, so one comparison covers every field.
  static std::vector<uint8_t> Tables() {
    std::vector<uint8_t> bytes = Bytes(g_PlayerExtraInfo);
    const std::vector<uint8_t> hostages = Bytes(g_HostageInfo);
    bytes.insert(bytes.end(), hostages.begin(), hostages.end());
    return bytes;
  }
};

TEST_F(Radar, TheThreeMarkerTexturesAndTheirPatterns) {
  // '#' is an opaque texel and '.' a transparent one; any alpha between the two shows as '?' and
  // fails the row.
  const char *const expected[3][8] = {
      {"########", "########", "...##...", "...##...", "...##...", "...##...", "...##...", "...##..."},
      {"##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##"},
      {"...##...", "...##...", "...##...", "...##...", "...##...", "...##...", "########", "########"}};
  const char *const names[3] = {"radarT", "radarcross", "radarflippedT"};
  const int numbers[3] = {gHUD.m_Radar.hT, gHUD.m_Radar.hCross, gHUD.m_Radar.hFlippedT};
  ASSERT_TRUE(gHUD.m_Radar.bUseRenderAPI);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(names[t]);
    const host::HostTexture &texture = host::MatchEngine().textures.at(numbers[t]);
    EXPECT_EQ(texture.name, names[t]);
    ASSERT_EQ(texture.rgba.size(), 8u * 8u * 4u);
    for (int row = 0; row < 8; ++row) {
      std::string seen;
      for (int col = 0; col < 8; ++col) {
        const uint8_t *p = &texture.rgba[(row * 8 + col) * 4];
        // Every texel is white, so the markers are tinted only by their drawing colour.
        EXPECT_EQ(p[0] & p[1] & p[2], 255);
        seen += p[3] == 255 ? '#' : (p[3] == 0 ? '.' : '?');
      }
      EXPECT_EQ(seen, expected[t][row]) << "row " << row;
    }
  }
  // Shutdown must release all three textures from the engine's table.
  gHUD.Shutdown();
  for (int number : numbers) EXPECT_EQ(host::MatchEngine().textures.count(number), 0u) << "freed";
}

TEST_F(Radar, RectangleMarkersByHeight) {
  // Rectangle drawing is forced so each marker shows up as FillRGBA calls.
  gHUD.m_Radar.bUseRenderAPI = false;
  // 128 units below draws the flipped T, 127 below a dot and 128 above a T: the height threshold
  // is 128 in both directions.
  Place(2, 300, 100, -128);
  Frame(1.0);
  // Radar position (-3.125, -9.375) on a radius of 64: the flipped T.
  EXPECT_TRUE(Drew("FillRGBA 61 53 2 4 255 255 255 255"));
  EXPECT_TRUE(Drew("FillRGBA 59 57 6 2 255 255 255 255"));
  Place(2, 300, 100, -127);
  Frame(1.0);
  EXPECT_TRUE(Drew("FillRGBA 59 53 4 4 255 255 255 255")) << "127 below: a dot";
  Place(2, 300, 100, 128);
  Frame(1.0);
  EXPECT_TRUE(Drew("FillRGBA 59 53 6 2 255 255 255 255")) << "128 above: a T";
  EXPECT_TRUE(Drew("FillRGBA 61 55 2 4 255 255 255 255"));
  // Straight ahead and farther than 32 x 64 units: on the rim, above the centre.
  Place(2, 4000, 0, 0);
  Frame(1.0);
  // Clamped to the rim straight above the centre, the marker reaches y -2, above the picture's
  // top.
  EXPECT_TRUE(Drew("FillRGBA 62 -2 4 4 255 255 255 255"));
}

TEST_F(Radar, WithoutMarkerTexturesTheRadarDrawsRectangles) {
  // One missing texture turns textured drawing off for all markers; bTexturesInitialized is
  // cleared so VidInit builds the textures again.
  host::MatchEngine().named["radarcross"].missing = true;
  gHUD.m_Radar.bTexturesInitialized = false;
  const int frees = host::MatchEngine().frees;
  gHUD.VidInit();
  EXPECT_FALSE(gHUD.m_Radar.bUseRenderAPI);
  EXPECT_EQ(host::MatchEngine().frees, frees + 1) << "the one made before is freed";
  Place(2, 300, 100, -127);
  Frame(1.0);
  EXPECT_TRUE(Drew("FillRGBA 59 53 4 4 255 255 255 255"));
}

TEST_F(Radar, TexturedMarkersBindTheirTexture) {
  Place(2, 300, 100, -128);
  Frame(1.0);
  // The textured path binds hFlippedT and spans a quad from (57, 51) to (65, 59), an 8-pixel
  // square.
  EXPECT_TRUE(Drew("GL_Bind 0 " + std::to_string(gHUD.m_Radar.hFlippedT)));
  EXPECT_TRUE(Drew("Tri Vertex3f 57 51 0"));
  EXPECT_TRUE(Drew("Tri Vertex3f 65 59 0"));
}

TEST_F(Radar, SendAudioBlinksTheSenderTwentyTwoTimes) {
  gHUD.m_Radar.bUseRenderAPI = false;
  Place(2, 300, 100, -127);
  Frame(10.0);
  ASSERT_EQ(Send("SendAudio", Msg().Byte(2).Str("%!MRAD_GO").Short(100)), 1);
  const char *dot = "FillRGBA 59 53 4 4 255 255 255 255";
  int toggles = 0;
  bool last = true;
  // Half-second frames from 10.25 to 22.75; starting from visible, 22 switches mean eleven hidden
  // phases, after which the dot is steady again.
  for (double t = 10.25; t < 23.0; t += 0.5) {
    Frame(t);
    const bool shown = Visible(dot);
    if (shown != last) ++toggles;
    last = shown;
  }
  EXPECT_EQ(toggles, 22);
  EXPECT_EQ(g_PlayerExtraInfo[2].radarflashes, 0);
  EXPECT_TRUE(last) << "steady again";

  // Index 0 is no player, so no blink count is set.
  ASSERT_EQ(Send("SendAudio", Msg().Byte(0).Str("%!MRAD_GO").Short(100)), 1);
  EXPECT_EQ(g_PlayerExtraInfo[0].radarflashes, 0) << "player 0 blinks nobody";
}

TEST_F(Radar, BombDropWithoutItsLastByteIsPlantedAndHidesTheClock) {
  Team(1, "TERRORIST");
  ASSERT_EQ(Send("RoundTime", Msg().Short(100)), 1);
  // Without its last byte the drop counts as a plant: the bomb gets entry 33 on the terrorist
  // side, and the round clock's flags are cleared.
  ASSERT_EQ(Send("BombDrop", Msg().Coord(8).Coord(16).Coord(0)), 1);
  const extra_player_info_t &bomb = g_PlayerExtraInfo[33];
  EXPECT_EQ(bomb.playerclass, 255);
  EXPECT_STREQ(bomb.teamname, "TERRORIST");
  EXPECT_EQ(gHUD.m_Timer.m_iFlags, 0);
  EXPECT_FLOAT_EQ(bomb.origin[1], 16.0f);
  // A pickup marks the bomb entry dead and stops its blinking.
  ASSERT_EQ(Send("BombPickup", Msg()), 1);
  EXPECT_TRUE(bomb.dead);
  EXPECT_EQ(bomb.radarflashes, 0);
  // Player 33 of Radar moves the bomb marker, by design.
  Place(33, 1, 2, 3);
  EXPECT_FLOAT_EQ(bomb.origin[0], 1.0f);
}

TEST_F(Radar, HostagesShowOnlyWhileTheyBlink) {
  gHUD.m_Radar.bUseRenderAPI = false;
  // The first byte is the flag: with 0 the hostage at index 3 is stored but not drawn.
  ASSERT_EQ(Send("HostagePos", Msg().Byte(0).Byte(3).Coord(300).Coord(100).Coord(0)), 1);
  Frame(1.0);
  EXPECT_TRUE(DrawsStartingWith("FillRGBA 59 53 4 4 4 25 110").empty()) << "flag 0: not shown";
  ASSERT_EQ(Send("HostagePos", Msg().Byte(1).Byte(3).Coord(300).Coord(100).Coord(0)), 1);
  Frame(1.1);
  EXPECT_TRUE(Drew("FillRGBA 59 53 4 4 4 25 110 255"));
  Frame(1.7);
  EXPECT_FALSE(Drew("FillRGBA 59 53 4 4 4 25 110 255")) << "blinking";
  ASSERT_EQ(Send("HostageK", Msg().Byte(3)), 1);
  // A killed hostage gets 15 blinks, and after two more seconds of frames it is no longer drawn.
  EXPECT_EQ(g_HostageInfo[3].radarflashes, 15);
  for (double t = 2.0; t < 4.0; t += 0.05) Frame(t);
  EXPECT_EQ(g_HostageInfo[3].radarflashes, 0);
  EXPECT_TRUE(DrawsStartingWith("FillRGBA 59 53 4 4 255 0 0").empty()) << "gone after blinking";
}

TEST_F(Radar, IndicesOutsideTheTablesChangeNothing) {
  const std::vector<uint8_t> before = Tables();
  // Player indices 0, 65 and 255 and hostage indices 0, 25, 65 and 255 fall outside the tables;
  // Location returns 0 even for a valid index, as below.
  for (int index : {0, 65, 255}) {
    SCOPED_TRACE(index);
    Place(index, 1, 2, 3);
    EXPECT_EQ(Send("Location", Msg().Byte(index).Str("Bombsite")), 0);
    ASSERT_EQ(Send("SendAudio", Msg().Byte(index).Str("x").Short(100)), 1);
  }
  for (int index : {0, 25, 65, 255}) {
    SCOPED_TRACE(index);
    ASSERT_EQ(Send("HostagePos", Msg().Byte(1).Byte(index).Coord(1).Coord(2).Coord(3)), 1);
    ASSERT_EQ(Send("HostageK", Msg().Byte(index)), 1);
  }
  EXPECT_EQ(Tables(), before);
}

TEST_F(Radar, LocationsKeepThirtyOneCharactersAndShowUnderTheRadar) {
  const std::string long_name(40, 'L');
  EXPECT_EQ(Send("Location", Msg().Byte(1).Str(long_name)), 0);
  // The location keeps 31 of the 40 characters.
  EXPECT_EQ(std::string(g_PlayerExtraInfo[1].location), std::string(31, 'L'));
  Frame(1.0);
  // Under the radar's 128-high picture, centred on its half when it fits.
  EXPECT_TRUE(DrawsStartingWith("DrawConsoleString 0 138").size() == 1u);
  // A '#' key with no translated text draws no location line.
  EXPECT_EQ(Send("Location", Msg().Byte(1).Str("#NoTranslation")), 0);
  Frame(1.0);
  EXPECT_TRUE(DrawsStartingWith("DrawConsoleString").empty()) << "a key without a text shows nothing";
}

}  // namespace
