// The server's status icons at the left edge.
#include <string>

#include "cl_dll/prediction_globals.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class StatusIcons : public HudTest {
 protected:
  // Sends an enabling StatusIcon message (byte 1, name, red, green, blue), green 0 160 0 unless
  // given.
  static int Enable(const std::string &name, int r = 0, int g = 160, int b = 0) {
    return Send("StatusIcon", Msg().Byte(1).Str(name).Byte(r).Byte(g).Byte(b));
  }
  static std::string Entry(int i) { return gHUD.m_StatusIcons.m_IconList[i].szSpriteName; }
};

// Four distinct names fill entries 0 to 3; the fifth is expected in entry 0 while entry 1 keeps
// c4.
TEST_F(StatusIcons, AFifthNameReplacesTheFirstEntry) {
  for (const char *name : {"buyzone", "c4", "cross", "d_skull", "d_headshot"}) ASSERT_EQ(Enable(name), 1);
  EXPECT_EQ(Entry(0), "d_headshot");
  EXPECT_EQ(Entry(1), "c4");
}

// The second name matches the first without regard to case, so it replaces entry 0's name and
// colour and adds no entry.
TEST_F(StatusIcons, ANameInOtherLettersIsTheSameIcon) {
  ASSERT_EQ(Enable("buyzone"), 1);
  ASSERT_EQ(Enable("BUYZONE", 255, 0, 0), 1);
  EXPECT_EQ(Entry(0), "BUYZONE");
  EXPECT_EQ(Entry(1), "");
  EXPECT_EQ(gHUD.m_StatusIcons.m_IconList[0].r, 255);
}

// The list keeps an entry for a name without a sprite, but only drawn icons take room as they
// stack up from the middle of the 480-high screen.
TEST_F(StatusIcons, StackedUpwardsFromTheMiddleOnlyByWhatIsDrawn) {
  ASSERT_EQ(Enable("buyzone"), 1);
  ASSERT_EQ(Enable("c4", 255, 255, 0), 1);
  ASSERT_EQ(Enable("nosuch"), 1);
  EXPECT_EQ(Entry(2), "nosuch") << "a missing sprite still takes an entry";
  Frame(1.0);
  // Icons 24 high: 240 - 29, then 29 higher; the missing one takes no room.
  EXPECT_EQ(ColourOf(Additive(5, 211, Rect("buyzone"))), "0 160 0");
  EXPECT_EQ(ColourOf(Additive(5, 182, Rect("c4"))), "255 255 0");

  // Disabling buyzone moves c4 down into the first place, y 211.
  ASSERT_EQ(Send("StatusIcon", Msg().Byte(0).Str("buyzone")), 1);
  Frame(1.0);
  EXPECT_TRUE(Drew(Additive(5, 211, Rect("c4")))) << "the gap closes";
}

// Within a bomb zone, c4 turns 255 16 16 while the truncated time in tenths is odd: 1.15 gives 11
// (red) and 1.25 gives 12 (its own colour); outside the zone it keeps its colour.
TEST_F(StatusIcons, TheBombFlashesRedInABombZone) {
  ASSERT_EQ(Enable("c4", 0, 160, 0), 1);
  g_bInBombZone = true;
  Frame(1.15);  // trunc(11.5) is odd
  EXPECT_EQ(ColourOf(Additive(5, 211, Rect("c4"))), "255 16 16");
  Frame(1.25);
  EXPECT_EQ(ColourOf(Additive(5, 211, Rect("c4"))), "0 160 0");
  g_bInBombZone = false;
  Frame(1.35);
  EXPECT_EQ(ColourOf(Additive(5, 211, Rect("c4"))), "0 160 0");
}

// A 40-character name is cut to 23; buyzone then takes entry 0 from the name without a sprite.
TEST_F(StatusIcons, LongNamesAndTheConcussion) {
  ASSERT_EQ(Enable(std::string(40, 'n')), 1);
  EXPECT_EQ(Entry(0), std::string(23, 'n'));
  ASSERT_EQ(Enable("buyzone"), 1) << "takes the first entry without a sprite";
  EXPECT_EQ(Entry(0), "buyzone");
  // A Concuss value of 3 puts dmg_concuss in the next entry, 0 takes it out, and ResetHUD clears
  // every entry checked.
  ASSERT_EQ(Send("Concuss", Msg().Byte(3)), 1);
  EXPECT_EQ(Entry(1), "dmg_concuss");
  ASSERT_EQ(Send("Concuss", Msg().Byte(0)), 1);
  EXPECT_EQ(Entry(1), "");
  ASSERT_EQ(Send("ResetHUD", Msg()), 1);
  EXPECT_EQ(Entry(0), "");
}

}  // namespace
