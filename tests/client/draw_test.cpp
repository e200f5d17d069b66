// HUD text and number drawing as the engine receives it.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "cl_dll/cl_util.h"
#include "cl_dll/draw_util.h"
#include "client_fixture.h"

namespace {

// Each test starts with the whole binding over the default sprites. The draws made during start-up
// are then cleared, so each test sees only its own calls.
class ClientDraw : public ClientTest {
 protected:
  void SetUp() override {
    Start();
    Draws().clear();
  }
};

TEST_F(ClientDraw, HudStringDrawsEachCharacterInItsColour) {
  host::Engine().cvars.Set("hud_colored", "1");
  // Each character is 8 wide: a at 10, b at 18, and so on up to d at 42. "\r" and "^2" change the
  // colour without being drawn, "\q" draws q, and the newline stops before e, so the result is 42
  // + 8 = 50.
  const int x = DrawUtils::DrawHudString(10, 20, 0, "a\\rb^2c\\qd\ne", 1, 2, 3);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawCharacter 10 20 97 1 2 3", "DrawCharacter 18 20 98 255 16 16",
                                               "DrawCharacter 26 20 99 0 255 0", "DrawCharacter 34 20 113 0 255 0",
                                               "DrawCharacter 42 20 100 0 255 0"}));
  EXPECT_EQ(x, 50);
}

TEST_F(ClientDraw, HudStringStopsAtTheRightLimit) {
  // With a right limit of 20, a and b are drawn at 0 and 8, and c would pass the limit, so the
  // next x is 16.
  EXPECT_EQ(DrawUtils::DrawHudString(0, 0, 20, "abcdef", 255, 255, 255), 16);
  EXPECT_EQ(Draws().size(), 2u);
}

TEST_F(ClientDraw, ColourCodeWithoutColouredHudDrawsOnlyTheText) {
  // hud_colored is not set here, so "^1" is skipped but the caller's colour stays.
  DrawUtils::DrawHudString(0, 0, 0, "^1A", 9, 8, 7);
  EXPECT_EQ(Draws(), std::vector<std::string>{"DrawCharacter 0 0 65 9 8 7"});
}

TEST_F(ClientDraw, ReverseStringEndsAtX) {
  // Drawing goes right to left so that the text ends at 100: c at 92, b at 84, a at 76. Unlike the
  // forward routine, "\q" is dropped entirely. The leftmost x is returned.
  const int left = DrawUtils::DrawHudStringReverse(100, 5, 0, "ab\\qc", 1, 1, 1);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawCharacter 92 5 99 1 1 1", "DrawCharacter 84 5 98 1 1 1",
                                               "DrawCharacter 76 5 97 1 1 1"}));
  EXPECT_EQ(left, 76);
  Draws().clear();
  // A left limit of 90 leaves room only for c at 92.
  EXPECT_EQ(DrawUtils::DrawHudStringReverse(100, 5, 90, "abc", 1, 1, 1), 92);
  EXPECT_EQ(Draws().size(), 1u);
}

// The escape rules of the three text routines, side by side: what DrawHudString draws,
// what DrawHudStringReverse draws (left to right) and how wide HudStringLen says it is.
TEST_F(ClientDraw, ForwardAndReverseStringsEachSkipTheirEscapesAndColourCodes) {
  struct Case {
    const char *text;
    const char *drawn;
    const char *drawnReverse;
    int width;
  };
  // The width can disagree with both drawings. For example, "\\qa" is drawn as two characters
  // forward and one in reverse, yet measures 24.
  const Case cases[] = {
      {"abc", "abc", "abc", 24},
      {"\\yab", "ab", "ab", 16},
      {"^3ab", "ab", "ab", 16},
      {"ab\ncd", "ab", "ab", 16},
      {"\\qa", "qa", "a", 24},
      // The character after a backslash is a character, never the start of a colour code
      // or of another escape.
      {"\\^1", "^1", "1", 24},
      {"\\\\y", "\\y", "y", 24},
      {"a\\", "a\\", "a\\", 16},
      {"", "", "", 0},
  };
  // Colour codes are only consumed with hud_colored on, which the "^3ab" case relies on.
  host::Engine().cvars.Set("hud_colored", "1");
  // The characters drawn since the last call, ordered by x.
  auto drawn = [this] {
    std::vector<std::pair<int, char>> chars;
    for (const std::string &draw : Draws()) {
      int x = 0, y = 0, ch = 0;
      if (std::sscanf(draw.c_str(), "DrawCharacter %d %d %d", &x, &y, &ch) == 3)
        chars.emplace_back(x, static_cast<char>(ch));
    }
    std::sort(chars.begin(), chars.end());
    std::string text;
    for (const auto &c : chars) text += c.second;
    Draws().clear();
    return text;
  };
  for (const Case &c : cases) {
    DrawUtils::DrawHudString(100, 0, 0, c.text, 1, 1, 1);
    EXPECT_EQ(drawn(), c.drawn) << "DrawHudString of " << c.text;
    DrawUtils::DrawHudStringReverse(100, 0, 0, c.text, 1, 1, 1);
    EXPECT_EQ(drawn(), c.drawnReverse) << "DrawHudStringReverse of " << c.text;
    EXPECT_EQ(DrawUtils::HudStringLen(c.text), c.width) << "HudStringLen of " << c.text;
  }
}

TEST_F(ClientDraw, ReverseRestGoesLeftOfWhatWasDrawn) {
  // "ab" ends at 24 and starts at 8; the rest has the 8 pixels from 0 up to it.
  EXPECT_EQ(DrawUtils::DrawHudStringReverse(24, 5, 0, "ab\\Rcd", 1, 1, 1), 8);
  // b lands at 16 and a at 8. The rest is then drawn forward from 0 with a limit of 8, so c fits
  // at 0 and d does not.
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawCharacter 16 5 98 1 1 1", "DrawCharacter 8 5 97 1 1 1",
                                               "DrawCharacter 0 5 99 1 1 1"}));
  Draws().clear();
  // When "ab" reaches 0 there is no room left: the rest is not drawn over it (a limit of 0
  // would mean no limit at all to DrawHudString).
  EXPECT_EQ(DrawUtils::DrawHudStringReverse(16, 5, 0, "ab\\Rcd", 1, 1, 1), 0);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawCharacter 8 5 98 1 1 1", "DrawCharacter 0 5 97 1 1 1"}));
}

TEST_F(ClientDraw, CharacterWidthsOfHighBytes) {
  // A byte above 127 must pick its own width, never one before the table.
  host::ClientEngine().screen.charWidths[200] = 13;
  // The width is changed before VidInit, where the HUD takes the engine's character widths in this
  // test.
  gHUD.VidInit();
  // With UTF-8 off, byte 0xC8 is a character of its own.
  g_accept_utf8 = 0;
  EXPECT_EQ(DrawUtils::HudStringLen("\xC8"), 13);
  EXPECT_EQ(gHUD.GetCharWidth(static_cast<unsigned char>('\xC8')), 13);
}

TEST_F(ClientDraw, Utf8CyrillicIsOneCharacterInReverse) {
  g_accept_utf8 = 1;
  g_codepage = 1251;
  host::ClientEngine().screen.charWidths[0xC0] = 11;
  gHUD.VidInit();
  // The two bytes are reversed as one character of width 11, taken from index 0xC0, so the left
  // edge is 100 - 11 = 89. The bytes are still sent in order, the second 8 to the right.
  EXPECT_EQ(DrawUtils::DrawHudStringReverse(100, 0, 0, "\xD0\x90", 1, 1, 1), 89);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawCharacter 89 0 208 1 1 1", "DrawCharacter 97 0 144 1 1 1"}));
  g_codepage = 0;
  EXPECT_EQ(DrawUtils::HudStringLen("\xD0\x90"), 16) << "every byte measures as '?'";
}

TEST_F(ClientDraw, NumberInThreeCellsWithLeadingZeros) {
  // The cells are 20 wide, with digits drawn right to left: 7 at 140 using rect 140-160, then
  // zeros at 120 and 100. The result is 100 + 3 * 20 = 160. Each digit is preceded by its own
  // SPR_Set.
  EXPECT_EQ(DrawUtils::DrawHudNumber2(100, 50, true, 3, 7, 255, 160, 0), 160);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"SPR_Set 1 255 160 0", "SPR_DrawAdditive 0 140 50 (140 160 0 24)",
                                               "SPR_Set 1 255 160 0", "SPR_DrawAdditive 0 120 50 (0 20 0 24)",
                                               "SPR_Set 1 255 160 0", "SPR_DrawAdditive 0 100 50 (0 20 0 24)"}));
  Draws().clear();
  // Without leading zeros only the 7 is drawn (one SPR_Set and one draw), yet the full three
  // cells, 60, are still returned.
  EXPECT_EQ(DrawUtils::DrawHudNumber2(0, 0, false, 3, 7, 1, 1, 1), 60);
  EXPECT_EQ(Draws().size(), 2u) << "one digit, no leading zeros";
}

TEST_F(ClientDraw, HudNumbersPadByTheirFlagsAndStopAtThreeDigits) {
  // Two digits give a width of 40, and the last draw is digit 5 at x 20, using rect 100-120 (5 *
  // 20).
  EXPECT_EQ(DrawUtils::DrawHudNumber(0, 0, DrawUtils::DHN_2DIGITS, 5, 1, 1, 1), 40);
  EXPECT_EQ(Draws().back(), "SPR_DrawAdditive 0 20 0 (100 120 0 24)");
  Draws().clear();
  // Zero with no flags draws nothing and returns x unchanged.
  EXPECT_EQ(DrawUtils::DrawHudNumber(7, 0, 0, 0, 1, 1, 1), 7);
  EXPECT_TRUE(Draws().empty());
  // Above three digits the number shows as 999 instead of reaching past the digit sprites.
  EXPECT_EQ(DrawUtils::DrawHudNumber(0, 0, 0, 12345, 1, 1, 1), 60);
  // Entry 1 is the first digit's draw: a 9, at rect 180-200, in the leftmost cell.
  EXPECT_EQ(Draws()[1], "SPR_DrawAdditive 0 0 0 (180 200 0 24)");
  Draws().clear();
  // This overload does not clamp: 1234 takes four cells (80 wide) and eight calls.
  EXPECT_EQ(DrawUtils::DrawHudNumber2(0, 0, 1234, 1, 1, 1), 80);
  EXPECT_EQ(Draws().size(), 8u);
}

TEST_F(ClientDraw, ConsoleStringsFollowTheTextMode) {
  DrawUtils::SetConsoleTextColor(1, 0.5f, 0);
  // The engine draws the text, and the returned x is 5 plus the width of 16.
  EXPECT_EQ(DrawUtils::DrawConsoleString(5, 6, "hi"), 21);
  EXPECT_EQ(DrawUtils::ConsoleStringLen("hi"), 16);
  EXPECT_EQ(Draws(), (std::vector<std::string>{"DrawSetTextColor 1 0.5 0", "DrawConsoleString 5 6 \"hi\""}));
  Draws().clear();
  host::Engine().cvars.Set("hud_textmode", "1");
  DrawUtils::SetConsoleTextColor(1, 0.5f, 0);
  DrawUtils::DrawConsoleString(5, 6, "h");
  // In HUD text mode the colour floats become bytes: 0.5 * 255 = 127.5 is cut to 127.
  EXPECT_EQ(Draws(), std::vector<std::string>{"DrawCharacter 5 6 104 255 127 0"});
  int w = 0, h = 0;
  DrawUtils::ConsoleStringSize("hi", &w, &h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 13);
}

TEST_F(ClientDraw, QuadThroughTheTriangleTable) {
  // The corners go top-left, bottom-left, bottom-right, top-right, with texture coordinates from 0
  // 0 to 1 0.
  DrawUtils::Draw2DQuad(1.5f, 2, 3, 4);
  EXPECT_EQ(Draws(),
            (std::vector<std::string>{"Tri Begin 2", "Tri TexCoord2f 0 0", "Tri Vertex3f 1.5 2 0", "Tri TexCoord2f 0 1",
                                      "Tri Vertex3f 1.5 4 0", "Tri TexCoord2f 1 1", "Tri Vertex3f 3 4 0",
                                      "Tri TexCoord2f 1 0", "Tri Vertex3f 3 2 0", "Tri End"}));
}

TEST(ClientUtil, InverseSquareRootAndTeamColours) {
  // The result is an approximation: 0.499 within 0.002 for an exact value of 0.5. Zero gives 0
  // rather than an infinity.
  EXPECT_NEAR(rsqrt(4.0f), 0.499f, 0.002f);
  EXPECT_EQ(rsqrt(0.0f), 0.0f);
  EXPECT_EQ(GetClientColor(0), g_ColorGrey);
  EXPECT_EQ(GetClientColor(65), g_ColorGrey);
}

}  // namespace
