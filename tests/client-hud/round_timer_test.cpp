// The round clock and the progress bars.
#include <string>

#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

// Adds a helper that builds the expected draw of one clock digit.
class RoundTimer : public HudTest {
 protected:
  // The expected additive draw of the "number_<d>" sprite at x, on the clock's row at y 444.
  std::string Digit(int x, int d) { return Additive(x, 444, Rect(("number_" + std::to_string(d)).c_str())); }
};

// 615 s is 10:15. The stopwatch is at 263, the minute digits at 287 and 307, and two 2x2 colon
// dots at x 332, y 450 and 462. The second digits are at 337 and 357, and m_right is 357 + 20 =
// 377.
TEST_F(RoundTimer, TenMinutesFifteenInTwoMinuteCells) {
  ASSERT_EQ(Send("RoundTime", Msg().Short(615)), 1);
  Frame(1.0);
  EXPECT_TRUE(Drew(Additive(263, 444, Rect("stopwatch"))));
  EXPECT_TRUE(Drew(Digit(287, 1)));
  EXPECT_TRUE(Drew(Digit(307, 0)));
  EXPECT_TRUE(Drew("FillRGBA 332 450 2 2 100 62 0 100"));
  EXPECT_TRUE(Drew("FillRGBA 332 462 2 2 100 62 0 100"));
  EXPECT_TRUE(Drew(Digit(337, 1)));
  EXPECT_TRUE(Drew(Digit(357, 5)));
  EXPECT_EQ(gHUD.m_Timer.m_right, 377);
}

// 75 s is 1:15. The lone minute digit takes the right cell at 307, and the left cell at 287 stays
// empty.
TEST_F(RoundTimer, OneMinuteFifteenShiftsItsDigitRight) {
  ASSERT_EQ(Send("RoundTime", Msg().Short(75)), 1);
  Frame(1.0);
  EXPECT_TRUE(Drew(Digit(307, 1)));
  EXPECT_FALSE(Drew(Digit(287, 0))) << "no leading zero";
}

// At 21 s left the stopwatch keeps the normal colour 100 62 0. At 20 s it turns to 100 6 6, and by
// 1.7 it has blinked back.
TEST_F(RoundTimer, TheLastTwentySecondsBlinkDarkRed) {
  ASSERT_EQ(Send("RoundTime", Msg().Short(21)), 1);
  Frame(1.0);
  EXPECT_EQ(ColourOf(Additive(263, 444, Rect("stopwatch"))), "100 62 0");
  ASSERT_EQ(Send("RoundTime", Msg().Short(20)), 1);
  Frame(1.0);
  EXPECT_EQ(ColourOf(Additive(263, 444, Rect("stopwatch"))), "100 6 6");
  Frame(1.7);  // past 20 / 40 + 0.1 s: the phase flips
  EXPECT_EQ(ColourOf(Additive(263, 444, Rect("stopwatch"))), "100 62 0");
}

// Nothing is drawn until ShowTimer arrives. Carry(0) holds no items, not even the suit, and the
// clock hides again.
TEST_F(RoundTimer, HiddenUntilToldAndWithoutTheSuit) {
  Frame(1.0);
  EXPECT_EQ(ColourOf(Additive(263, 444, Rect("stopwatch"))), "");
  ASSERT_EQ(Send("ShowTimer", Msg()), 1);
  Frame(1.0);
  EXPECT_NE(ColourOf(Additive(263, 444, Rect("stopwatch"))), "");
  Carry(0);
  Frame(1.0);
  EXPECT_EQ(ColourOf(Additive(263, 444, Rect("stopwatch"))), "");
}

class ProgressBar : public HudTest {};

// A BarTime of 3 s starts at 10.0. At 11.5 half the time has gone, so the fill inside the 320-wide
// frame is 158 of its 316 pixels. At 13.1, 3.1 / 3 of 316 gives 326. At 13.2 the bar is gone and
// its flags are 0.
TEST_F(ProgressBar, BarTimeFillsOverItsDurationThenHides) {
  Frame(10.0);
  ASSERT_EQ(Send("BarTime", Msg().Short(3)), 1);
  Frame(11.5);
  EXPECT_TRUE(Drew("FillRGBABlend 160 320 320 10 0 0 0 153"));
  EXPECT_TRUE(Drew("FillRGBA 162 322 158 6 255 140 0 255"));
  Frame(13.1);
  EXPECT_TRUE(Drew("FillRGBA 162 322 326 6 255 140 0 255")) << "the frame that runs out still draws";
  Frame(13.2);
  EXPECT_TRUE(DrawsStartingWith("FillRGBA 162 322").empty());
  EXPECT_EQ(gHUD.m_ProgressBar.m_iFlags, 0);
}

// A duration of 0 clears the flags right away, and no frame of the bar is drawn.
TEST_F(ProgressBar, BarTimeZeroHidesAtOnce) {
  ASSERT_EQ(Send("BarTime", Msg().Short(0)), 1);
  Frame(1.0);
  EXPECT_TRUE(DrawsStartingWith("FillRGBABlend 160 320").empty());
  EXPECT_EQ(gHUD.m_ProgressBar.m_iFlags, 0);
}

// BotProgress sends a byte 0, a progress percent and a title. m_fPercent is the progress / 100 but
// never lowers, so 20 after 30 still shows 0.3.
TEST_F(ProgressBar, BotProgressNeverGoesBack) {
  struct Step {
    int progress;
    float shown;
  };
  for (const Step &s : {Step{30, 0.3f}, Step{20, 0.3f}, Step{50, 0.5f}}) {
    ASSERT_EQ(Send("BotProgress", Msg().Byte(0).Byte(s.progress).Str("Analyzing")), 1);
    EXPECT_FLOAT_EQ(gHUD.m_ProgressBar.m_fPercent, s.shown) << s.progress;
  }
  Frame(1.0);
  // Titled: the frame under the title, H / 30 high.
  EXPECT_TRUE(Drew("FillRGBABlend 160 256 320 16 0 0 0 153"));
  // 158 is half the 316-pixel inner width at 0.5. The fill sits 2 pixels inside the titled frame.
  EXPECT_TRUE(Drew("FillRGBA 162 258 158 12 255 140 0 255"));
  // A first byte of 2 hides the bar.
  ASSERT_EQ(Send("BotProgress", Msg().Byte(2)), 1);
  EXPECT_EQ(gHUD.m_ProgressBar.m_iFlags, 0);
}

// A message cut after its first byte reads progress 255, which gives 2.55; a percent above 1 hides
// the bar at the next frame. A 400-character title is kept as its first 255 characters. A "#"
// title whose key is unknown localizes to the key itself.
TEST_F(ProgressBar, ShortUpdatesAndLongTitles) {
  ASSERT_EQ(Send("BotProgress", Msg().Byte(0).Cut(1)), 1);
  EXPECT_FLOAT_EQ(gHUD.m_ProgressBar.m_fPercent, 2.55f) << "a missing progress byte reads 255";
  Frame(1.0);
  EXPECT_EQ(gHUD.m_ProgressBar.m_iFlags, 0) << "above 1: hidden";

  ASSERT_EQ(Send("BotProgress", Msg().Byte(0).Byte(10).Str(std::string(400, 'x'))), 1);
  EXPECT_EQ(std::string(gHUD.m_ProgressBar.m_szHeader), std::string(255, 'x'));
  ASSERT_EQ(Send("BotProgress", Msg().Byte(0).Byte(10).Str("#NoSuchKey")), 1);
  EXPECT_STREQ(gHUD.m_ProgressBar.m_szLocalizedHeader, "NoSuchKey") << "the key looked up without its #";
}

}  // namespace
