// The status bar: composing the line from the template and the values, and drawing it.
#include <cstring>
#include <string>

#include "cl_dll/player_info.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

// Each test has player 5 named Ace for the name fields.
class StatusBar : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    Name(5, "Ace");
  }
  static int Template(const std::string &text) { return Send("StatusText", Msg().Byte(0).Str(text)); }
  // Sets one value: an index byte and a short.
  static int Value(int index, int value) { return Send("StatusValue", Msg().Byte(index).Short(value)); }
  static std::string Composed() {
    Frame(1.0);
    return gHUD.m_StatusBar.m_szStatusBar[0];
  }
};

// A template line that begins with a digit is used only while that value is non-zero: %c1 with
// value 1 gives Friend, %p2 the name of player 5, %i3 the number 87 and %% a percent sign.
TEST_F(StatusBar, TwoTemplateLinesMakeOneLine) {
  ASSERT_EQ(Template("1%c1: %p2\n2  Health: %i3%%"), 1);
  ASSERT_EQ(Value(1, 1), 1);
  ASSERT_EQ(Value(2, 5), 1);
  ASSERT_EQ(Value(3, 87), 1);
  EXPECT_EQ(Composed(), "Friend: Ace  Health: 87%");
  EXPECT_TRUE(Drew("DrawConsoleString 4 440 \"Friend: Ace  Health: 87%\""));
  EXPECT_TRUE(Drew("DrawSetTextColor 0.8 0.8 0.8")) << "the named player's colour";
  EXPECT_EQ(gHUD.m_Health.m_iPlayerLastPointedAt, 5);
  EXPECT_EQ(g_PlayerExtraInfo[5].health, 87);

  // Value 2 at 0 drops the second line, and %p2 of player 0 prints asterisks in yellow for want of
  // a name.
  ASSERT_EQ(Value(2, 0), 1);
  EXPECT_EQ(Composed(), "Friend: ******") << "value 2 hides the second line; no player 0";
  EXPECT_TRUE(Drew("DrawSetTextColor 1 0.7 0")) << "yellow without a name";
}

TEST_F(StatusBar, OnlyValuesOneToSeven) {
  ASSERT_EQ(Template("%i0 %i7"), 1);
  ASSERT_EQ(Value(7, 3), 1);
  for (int index : {0, 8, 255}) EXPECT_EQ(Value(index, 9), 1);
  EXPECT_EQ(Composed(), "1 3");
  ASSERT_EQ(Send("StatusValue", Msg().Byte(7).Byte(1)), 1);
  EXPECT_EQ(Composed(), "1 -1") << "a missing value reads -1";
  ASSERT_EQ(Send("StatusText", Msg().Byte(1).Str("other")), 1);
  EXPECT_EQ(gHUD.m_StatusBar.m_szStatusText[0], std::string("%i0 %i7")) << "only line 0";
}

TEST_F(StatusBar, NumbersOutOfRangeNeverOverflow) {
  struct Case {
    std::string text;
    const char *line;
  };
  // Each case checks that an index out of range or too large drops a line or field without
  // overflow, and that a lone % at the end is dropped.
  const Case cases[] = {
      {"99999999999999999999 never\nshown", "shown"},
      {"-1 never\n8 never\n 1 blank", " 1 blank"},
      {"a%i99999999999999999999b", "ab"},
      {"a%i8b%i7", "ab0"},
      {"%x1%c9%c%c4|%h", "Friend|Health"},
      {"end %", "end "},
      {"\n\n\nfirst\n\n1second", "firstsecond"},
  };
  ASSERT_EQ(Value(1, 1), 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Template(c.text), 1);
    EXPECT_EQ(Composed(), c.line);
  }
}

// Templates are cut to 127 characters; with 120 characters before %p1, only 7 of the 60-character
// name fit in the line.
TEST_F(StatusBar, LongTextIsCut) {
  ASSERT_EQ(Template(std::string(200, 't')), 1);
  EXPECT_EQ(std::strlen(gHUD.m_StatusBar.m_szStatusText[0]), 127u);
  EXPECT_EQ(Composed(), std::string(127, 't'));
  Name(6, std::string(60, 'n'));
  ASSERT_EQ(Value(1, 6), 1);
  ASSERT_EQ(Template(std::string(120, 's') + "%p1"), 1);
  EXPECT_EQ(Composed(), std::string(120, 's') + std::string(7, 'n'));
}

// With hud_centerid 1 the four-character line is centred at (640 - 32) / 2 = 304 and drawn 16
// below the middle; while spectating it is composed but not drawn, and an empty template turns the
// bar off.
TEST_F(StatusBar, CentredOrHiddenWhileSpectating) {
  ASSERT_EQ(Template("abcd"), 1);
  Cmd("hud_centerid 1");
  Frame(1.0);
  EXPECT_TRUE(Drew("DrawConsoleString 304 256 \"abcd\"")) << "(640 - 32) / 2, 240 + 16";
  g_iUser1 = 1;
  ASSERT_EQ(Template("efgh"), 1);
  Frame(1.0);
  EXPECT_TRUE(DrawsStartingWith("DrawConsoleString").empty());
  EXPECT_STREQ(gHUD.m_StatusBar.m_szStatusBar[0], "efgh") << "still composed";
  g_iUser1 = 0;
  ASSERT_EQ(Template(""), 1);
  Frame(1.0);
  EXPECT_FALSE(gHUD.m_StatusBar.m_iFlags & HUD_ACTIVE);
}

}  // namespace
