// The money display: the stored account and its variable, the digits' place, and the
// change line's five seconds.
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

// No helpers: each test sends Money messages and reads gHUD.m_Money or the drawn frame.
class Money : public HudTest {};

TEST_F(Money, TheAccountIsClampedAndMirrored) {
  struct Case {
    int sent, stored;
  };
  // -50 is raised to 0 and 1500000 lowered to 999999; each stored value is mirrored into
  // bmcl_currentmoney.
  for (const Case &c : {Case{-50, 0}, Case{1500000, 999999}, Case{800, 800}}) {
    SCOPED_TRACE(c.sent);
    ASSERT_EQ(Send("Money", Msg().Long(c.sent)), 1);
    EXPECT_EQ(gHUD.m_Money.m_iMoneyCount, c.stored);
    EXPECT_EQ(host::Engine().cvars.GetFloat("bmcl_currentmoney"), static_cast<float>(c.stored));
  }
  // Cut(3) leaves the long incomplete, so it reads as 0, and the change is 0 - 800 = -800.
  ASSERT_EQ(Send("Money", Msg().Long(800).Cut(3)), 1);
  EXPECT_EQ(gHUD.m_Money.m_iMoneyCount, 0) << "a short message counts as 0";
  EXPECT_EQ(gHUD.m_Money.m_iDelta, -800);
}

TEST_F(Money, SixDigitsMoveTheDollarLeft) {
  ASSERT_EQ(Send("Money", Msg().Long(1500000)), 1);
  Frame(10.0);
  // A six-digit account moves the dollar 20 pixels left of its place for 800 (452 against 472).
  EXPECT_TRUE(Drew(Additive(452, 408, Rect("dollar"))));
  ASSERT_EQ(Send("Money", Msg().Long(800)), 1);
  Frame(20.0);
  EXPECT_TRUE(Drew(Additive(472, 408, Rect("dollar"))));
}

TEST_F(Money, AGainShowsThePlusLineThenFades) {
  ASSERT_EQ(Send("Money", Msg().Long(800)), 1);
  Frame(10.0);
  ASSERT_EQ(Send("Money", Msg().Long(16000)), 1);
  Frame(10.0);  // no time passed
  EXPECT_EQ(ColourOf(Additive(472, 372, Rect("plus"))), "0 160 0");
  // Five cells from the dollar's width on: 1 5 2 0 0.
  EXPECT_TRUE(Drew(Additive(496, 372, Rect("number_1"))));
  EXPECT_TRUE(Drew(Additive(536, 372, Rect("number_2"))));
  EXPECT_TRUE(Drew(Additive(576, 372, Rect("number_0"))));
  EXPECT_EQ(ColourOf(Additive(472, 408, Rect("dollar"))), "0 160 0");
  // Stepping to 16.0 passes the five seconds after the change at 10.0, so the line is gone and the
  // dollar is back to its usual colour.
  for (double t = 11.0; t <= 16.0; t += 1.0) Frame(t);
  EXPECT_EQ(ColourOf(Additive(472, 408, Rect("dollar"))), "100 62 0");
  EXPECT_EQ(ColourOf(Additive(472, 372, Rect("plus"))), "") << "no change line";
}

TEST_F(Money, BlinkAcctGivesRedHalves) {
  ASSERT_EQ(Send("Money", Msg().Long(800)), 1);
  Frame(10.0);
  Frame(20.0);
  ASSERT_EQ(Send("BlinkAcct", Msg().Byte(3)), 1);
  int phases = 0;
  bool was_red = false;
  // Quarter-second frames count each switch into red; the byte 3 gives three red phases, and the
  // blink count runs down to 0.
  for (double t = 20.25; t < 24.0; t += 0.25) {
    Frame(t);
    const bool red = ColourOf(Additive(472, 408, Rect("dollar"))) == "100 6 6";
    if (red && !was_red) ++phases;
    was_red = red;
  }
  EXPECT_EQ(phases, 3);
  EXPECT_EQ(gHUD.m_Money.m_iBlinkAmt, 0);
}

}  // namespace
