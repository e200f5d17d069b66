// Chat lines: formats, the dead's chat, the echo and the sound, colours, wrapping and
// scrolling, and what stays in bounds.
#include <cstring>
#include <string>

#include "cl_dll/player_info.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

// Names player 3 "Ace" and adds helpers to send chat and read the line buffer.
class Chat : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    Name(3, "Ace");
  }
  // Builds SayText as the client byte, the format, then each argument as a string, and returns
  // Send's result.
  static int Say(int client, const std::string &format, const std::vector<std::string> &args) {
    Msg msg;
    msg.Byte(client).Str(format);
    for (const std::string &arg : args) msg.Str(arg);
    return Send("SayText", msg);
  }
  // Copies only the MAX_LINES shown lines; the spare entry at MAX_LINES is checked separately.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int i = 0; i < MAX_LINES; ++i) lines.push_back(g_szLineBuffer[i]);
    return lines;
  }
  static std::vector<std::string> Strings() { return DrawsStartingWith("DrawConsoleString "); }
};

// The line is drawn as three segments. An empty yellow one comes first, then the name part in the
// team colour (grey 0.8 for team 0), then the text in yellow. The text starts at x 58, which is 10
// + 8 x 6 for "Ace : ".
TEST_F(Chat, ANameInItsTeamColourAndTheTextInYellow) {
  ASSERT_EQ(Say(3, "#Bmark_Chat_All", {"", "hi"}), 1);
  EXPECT_EQ(Console().back(), "Ace : hi");
  EXPECT_EQ(Sounds().back(), "misc/talk.wav 1");
  Frame(1.0);
  // 480 - 60 - 6 lines of the engine font's 16 pixels: 324.
  EXPECT_EQ(DrawsStartingWith("Draw"),
            (std::vector<std::string>{"DrawSetTextColor 1 0.7 0", "DrawConsoleString 10 324 \"\"",
                                      "DrawSetTextColor 0.8 0.8 0.8", "DrawConsoleString 10 324 \"Ace : \"",
                                      "DrawSetTextColor 1 0.7 0", "DrawConsoleString 58 324 \"hi\""}));
  // Team 2 colours the name 0.6 0.8 1.
  g_PlayerExtraInfo[3].teamnumber = 2;
  ASSERT_EQ(Say(3, "#Bmark_Chat_All", {"", "again"}), 1);
  Frame(1.0);
  EXPECT_TRUE(Drew("DrawSetTextColor 0.6 0.8 1")) << "the second team's colour";
}

TEST_F(Chat, TheDeadTalkToTheDeadAndToSpectators) {
  ASSERT_EQ(Say(3, "#Bmark_Chat_T_Dead", {"", "boo"}), 1);
  EXPECT_EQ(Lines()[0], "");
  EXPECT_TRUE(Sounds().empty()) << "dropped whole: no line, no echo, no sound";
  ASSERT_EQ(Send("Health", Msg().Byte(0)), 1);
  ASSERT_EQ(Say(3, "#Bmark_Chat_T_Dead", {"", "boo"}), 1);
  EXPECT_EQ(Lines()[0],
            "\x03*DEAD*(Terrorist) Ace : \x01"
            "boo");
  ASSERT_EQ(Send("Health", Msg().Byte(50)), 1);
  g_iUser1 = 3;
  ASSERT_EQ(Say(3, "#Bmark_Chat_Spec", {"", "hey"}), 1);
  EXPECT_EQ(Lines()[1], "\x03(Spectator) Ace : \x03hey");
}

TEST_F(Chat, ChatLinesFillTheirFormatWithTheArguments) {
  struct Case {
    const char *what;
    int client;
    std::string format;
    std::vector<std::string> args;
    const char *line;
  };
  const Case cases[] = {
      {"a key not in the table is the format", 3, "#Unknown %s1", {"x"}, "#Unknown x"},
      {"a plain format takes what came", 0, "%s1-%s2-%s3", {"a", "", "c"}, "a--c"},
      {"no sender, no name", 70, "#Bmark_Chat_All", {"", "hi"}, "\x03 : \x01hi"},
      {"a location", 3, "#Bmark_Chat_T_Loc", {"", "go", "B site"}, "\x03*(Terrorist) Ace @ B site : \x01go"},
      {"the name is text", 3, "#Bmark_Name_Change", {"%s2%n", "Bee"}, "\x03* %s2%n changed name to Bee"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Send("InitHUD", Msg()), 1);
    ASSERT_EQ(Say(c.client, c.format, c.args), 1);
    EXPECT_EQ(Lines()[0], c.line);
  }
  ASSERT_EQ(Send("InitHUD", Msg()), 1);
  ASSERT_EQ(Say(3, "", {}), 1);
  EXPECT_EQ(Lines()[0], "");
  EXPECT_EQ(Sounds().back(), "misc/talk.wav 1") << "an empty line still sounds";
}

// hud_saytext_internal 0 stops the drawing while the console echo and the sound go on.
// hud_saytext_console 0 then stops the echo too.
TEST_F(Chat, HiddenButStillEchoedAndSounded) {
  Cmd("hud_saytext_internal 0");
  ASSERT_EQ(Say(3, "#Bmark_Chat_All", {"", "quiet"}), 1);
  Frame(1.0);
  EXPECT_TRUE(Strings().empty());
  EXPECT_EQ(Console().back(), "Ace : quiet");
  EXPECT_EQ(Sounds().back(), "misc/talk.wav 1");
  Cmd("hud_saytext_console 0");
  ASSERT_EQ(Say(3, "#Bmark_Chat_All", {"", "unseen"}), 1);
  EXPECT_EQ(Console().back(), "Ace : quiet") << "no echo";
}

// "first" is still shown at 5.9 and has scrolled away at 6.0. By 16.0 every line is gone.
// HUD_ACTIVE is then cleared while HUD_INTERMISSION stays set.
TEST_F(Chat, LinesScrollAwayAfterTheirTime) {
  ASSERT_EQ(Say(0, "first", {}), 1);
  Frame(1.0);
  ASSERT_EQ(Say(0, "second", {}), 1);
  Frame(5.9);
  EXPECT_EQ(Lines()[0], "first");
  Frame(6.0);
  EXPECT_EQ(Lines()[0], "second");
  Frame(11.0);
  EXPECT_EQ(Lines()[0], "");
  Frame(16.0);
  EXPECT_FALSE(gHUD.m_SayText.m_iFlags & HUD_ACTIVE) << "nothing left to draw";
  EXPECT_TRUE(gHUD.m_SayText.m_iFlags & HUD_INTERMISSION);
}

TEST_F(Chat, AWideMessageWrapsAtItsLastBlank) {
  // 640 pixels: a line may reach 600; 10 + 8 per character.
  std::string text;
  for (int i = 0; i < 12; ++i) text += "word" + std::to_string(i) + " ";
  text += "tail";
  // The full line would be 78 characters: 10 + 8 x 78 = 634 exceeds 600. The cut at the last blank
  // leaves 73 characters, and 10 + 584 = 594 fits. The continuation keeps the blank, giving "
  // tail".
  ASSERT_EQ(Say(0, text, {}), 1);
  EXPECT_EQ(Lines()[0], "word0 word1 word2 word3 word4 word5 word6 word7 word8 word9 word10 word11");
  EXPECT_EQ(Lines()[1], " tail");

  // Five full lines: the top message goes with its continuation, the next lands in line 3.
  for (const char *more : {"a", "b", "c"}) ASSERT_EQ(Say(0, more, {}), 1);
  ASSERT_EQ(Say(0, "d", {}), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  ASSERT_EQ(Say(0, "e", {}), 1);
  EXPECT_EQ(Lines()[3], "e");
}

template <int kWidth>
class ChatOn : public Chat {
 protected:
  // Set in the constructor so that the width is in place before the fixture's SetUp starts the
  // HUD.
  ChatOn() { screen_width_ = kWidth; }
};
using NarrowChat = ChatOn<400>;
using TinyChat = ChatOn<40>;
using WideChat = ChatOn<4000>;

// Over 1000 characters fill every line. Each continuation begins with its blank, and every line
// fits 10 + 8 x length within 400 - 39.
TEST_F(NarrowChat, AMessageLongerThanTheBufferIsCut) {
  ASSERT_EQ(gHUD.m_scrinfo.iWidth, 400);
  std::string text;
  while (text.size() < 1000) text += "chat words ";
  ASSERT_EQ(Say(0, text, {}), 1);
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines[0].compare(0, 10, "chat words"), 0) << "the message's start stays";
  for (int i = 1; i < MAX_LINES; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(lines[i].empty());
    EXPECT_EQ(lines[i][0], ' ');
    EXPECT_LE(10 + 8 * static_cast<int>(lines[i].size()), 400 - 39) << "every line fits";
  }
  EXPECT_EQ(g_szLineBuffer[MAX_LINES][0], '\0') << "the spare line stays empty";
}

// At 40 pixels each line holds one character. The message ends after five lines, and the rest of
// "hello world" is dropped.
TEST_F(TinyChat, AScreenNarrowerThanAGlyphStillEnds) {
  ASSERT_EQ(Say(0, "hello world", {}), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"h", " e", " l", " l", " o"}));
  // The next message scrolls the whole of it away and lands in the last line.
  ASSERT_EQ(Say(0, "x", {}), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", "", "", "x"}));
}

// A \x04 code starts a green segment (0 1 0), and the drawn segment holds at most 255 characters.
// The leading empty segment makes two strings in all.
TEST_F(WideChat, SegmentsAndTheEchoAreCut) {
  const std::string text = "\x04" + std::string(300, 'g');
  gHUD.m_SayText.SayTextPrint(text.c_str(), 0, -1);
  Frame(1.0);
  ASSERT_EQ(Strings().size(), 2u);
  EXPECT_EQ(Strings()[1], "DrawConsoleString 10 324 \"" + std::string(255, 'g') + "\"");
  EXPECT_TRUE(Drew("DrawSetTextColor 0 1 0"));

  const std::string longer(2000, 'e');
  gHUD.m_SayText.SayTextPrint(longer.c_str(), 0, -1);
  // The console's last entry holds the first echo with its control code stripped, followed by the
  // second echo cut to 1023 characters.
  EXPECT_EQ(Console().back(), std::string(300, 'g') + std::string(1023, 'e'));
  char stripped[8];
  // The codes \x01 to \x04 are removed and \x05 is kept. "abcd\x05" plus its terminator is 6
  // bytes, which fits the 8-byte buffer.
  StripSayTextControlCodes(
      "\x01"
      "a\x02"
      "b\x03"
      "c\x04"
      "d\x05",
      stripped, sizeof(stripped));
  EXPECT_STREQ(stripped, "abcd\x05");
}

}  // namespace
