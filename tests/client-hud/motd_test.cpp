// The message of the day: pieces collected into lines, the box centred or scrolling,
// web pages never shown, and the collected text's cap.
#include <string>

#include "hud_fixture.h"
#include "tests/support/folders.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class Motd : public HudTest {
 protected:
  // A text sent as the server does: pieces of at most 2047 bytes, the last flagged.
  static void SendText(const std::string &text) {
    for (size_t at = 0; at < text.size() || at == 0; at += 2047) {
      const bool last = at + 2047 >= text.size();
      ASSERT_EQ(Send("MOTD", Msg().Byte(last ? 1 : 0).Str(text.substr(at, 2047))), 1);
      if (last) break;
    }
  }
  static std::string Fixture(const char *name) {
    return qorv_test::ReadFile(qorv_test::SourceDir() + "/tests/client-hud/fixtures/" + name);
  }
};

TEST_F(Motd, ThreePiecesMakeTwoLinesInACentredBox) {
  ASSERT_EQ(Send("MOTD", Msg().Byte(0).Str("ab")), 1);
  ASSERT_EQ(Send("MOTD", Msg().Byte(0).Str("c\nd")), 1);
  EXPECT_FALSE(gHUD.m_MOTD.m_bShow) << "still collecting";
  ASSERT_EQ(Send("MOTD", Msg().Byte(1).Str("e")), 1);
  Frame(1.0);
  EXPECT_TRUE(Drew("FillRGBABlend 303 222 34 36 0 0 0 153"));
  EXPECT_TRUE(Drew("FillRGBA 304 222 33 1 255 140 0 255"));
  for (const char *draw : {"DrawCharacter 308 227 97 255 180 0", "DrawCharacter 316 227 98 255 180 0",
                           "DrawCharacter 324 227 99 255 180 0", "DrawCharacter 308 240 100 255 180 0",
                           "DrawCharacter 316 240 101 255 180 0"}) {
    EXPECT_TRUE(Drew(draw)) << draw;
  }
}

TEST_F(Motd, EightyLinesScrollInAFixedBox) {
  SendText(Fixture("motd_80_lines.txt"));
  Frame(1.0);
  // Lines of 69 characters, 552 pixels: centred from x 44, the box from y 25 to 415.
  EXPECT_TRUE(Drew("FillRGBABlend 39 25 562 390 0 0 0 153"));
  // Scrolled up past the first line, the box eases back.
  gHUD.m_MOTD.scroll = 30.0f;
  Frame(1.0);
  EXPECT_LT(gHUD.m_MOTD.scroll, 30.0f);
}

TEST_F(Motd, WebPagesAreNeverShown) {
  SendText(Fixture("motd_web_page.html"));
  Frame(1.0);
  EXPECT_FALSE(gHUD.m_MOTD.m_bShow);
  EXPECT_TRUE(gHUD.m_MOTD.ignoreThisMotd);
  // The marker split between two pieces is still found.
  gHUD.m_MOTD.Reset();
  ASSERT_EQ(Send("MOTD", Msg().Byte(0).Str("hello <!DOCT")), 1);
  ASSERT_EQ(Send("MOTD", Msg().Byte(1).Str("YPE html> world")), 1);
  EXPECT_FALSE(gHUD.m_MOTD.m_bShow);
}

TEST_F(Motd, TheCollectedTextStopsGrowingAtItsCap) {
  const std::string piece(2047, 'x');
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Send("MOTD", Msg().Byte(0).Str(piece)), 1);
  EXPECT_EQ(gHUD.m_MOTD.m_szMOTD.Length(), 65535u);
  ASSERT_EQ(Send("MOTD", Msg().Byte(1).Str("tail")), 1);
  EXPECT_EQ(gHUD.m_MOTD.m_szMOTD.Length(), 65535u);
  EXPECT_TRUE(gHUD.m_MOTD.m_bShow) << "the last piece still ends the text";
}

TEST_F(Motd, HiddenByTheVariableAndTruncatedMessages) {
  ASSERT_EQ(Send("MOTD", Msg()), 1);
  EXPECT_TRUE(gHUD.m_MOTD.m_bShow) << "no flag byte: a last piece without text";
  Cmd("cl_hide_motd 1");
  Frame(1.0);
  EXPECT_FALSE(gHUD.m_MOTD.m_bShow);
  ASSERT_EQ(Send("MOTD", Msg().Byte(1).Str("x")), 1);
  EXPECT_FALSE(gHUD.m_MOTD.m_bShow) << "ignored while hidden";
}

}  // namespace
