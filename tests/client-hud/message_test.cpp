// HUD text messages: the three effects, timing, placement, replacing, the hint style,
// the client copies, the game title and the server's arguments.
#include <cmath>
#include <limits>
#include <string>

#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

class HudText : public HudTest {
 protected:
  // Text sends a HudText message carrying only the string; Hint sends HudTextPro with a trailing
  // byte of 1, and the hint tests below depend on that byte to get the hint style (r1 40, effect
  // 2).
  static int Text(const std::string &text) { return Send("HudText", Msg().Str(text)); }
  static int Hint(const std::string &text) { return Send("HudTextPro", Msg().Str(text).Byte(1)); }
  static CHudMessage &Element() { return gHUD.m_Message; }
  // A slot counts as shown while its pMessage is non-null, whether or not it is drawn in the
  // current frame, so tests can read the element's state right after Send without running a frame.
  static int Shown() {
    int n = 0;
    for (const hud_message_t &slot : Element().m_pMessages) n += slot.pMessage != nullptr;
    return n;
  }
  // Returns the raw pointer so tests can compare identity with the engine's record or with a
  // client copy, not just the text.
  static const client_textmessage_t *Slot(int i) { return Element().m_pMessages[i].pMessage; }
  // The message shown with that text, null when none is.
  static const client_textmessage_t *Showing(const std::string &text) {
    for (const hud_message_t &slot : Element().m_pMessages) {
      if (slot.pMessage != nullptr && text == slot.pMessage->pMessage) return slot.pMessage;
    }
    return nullptr;
  }
  // The frame's DrawCharacter calls in draw order, so front() is the first character drawn and
  // back() the last.
  static std::vector<std::string> Characters() { return DrawsStartingWith("DrawCharacter "); }
  // A record of our own, as the spectator director hands one over.
  static client_textmessage_t Record(const char *text, int effect, float y) {
    // Value-initialised, so g2 and b2 stay 0: with r1/g1/b1 at 200 and r2 at 255, a drawn colour
    // shows which of the two colours was used.
    client_textmessage_t record{};
    record.effect = effect;
    record.r1 = record.g1 = record.b1 = 200;
    record.r2 = 255;
    // An x of -1 asks XPosition to centre the text horizontally.
    record.x = -1;
    record.y = y;
    record.fadein = 0.5f;
    record.fadeout = 0.5f;
    record.holdtime = 2;
    record.fxtime = 0.25f;
    record.pName = "Director";
    record.pMessage = text;
    return record;
  }
};

// Each pair of frames straddles one boundary by 0.005 to 0.02 s, so a shift of a single frame in
// the scan-out, hold or fade timing fails this test.
TEST_F(HudText, AnUnknownTextScansOutInGreyFromOrange) {
  ASSERT_EQ(Text("Hello"), 1);
  // Five characters of 8 pixels centred at 0.7 of the height: x 300, y 336.
  Frame(1.005);
  EXPECT_EQ(Characters().front(), "DrawCharacter 300 336 72 0 0 0") << "not revealed yet";
  Frame(1.0101);
  EXPECT_EQ(Characters().front(), "DrawCharacter 300 336 72 238 109 0") << "fresh: the highlight";
  Frame(1.301);
  EXPECT_EQ(Characters().front(), "DrawCharacter 300 336 72 99 99 99") << "each settled within 0.25 s";
  // The last character, 'o' (111), sits four cells of 8 pixels after the first: 300 + 4 * 8 = 332.
  EXPECT_EQ(Characters().back(), "DrawCharacter 332 336 111 99 99 99");
  Frame(6.04);
  EXPECT_EQ(Characters().back(), "DrawCharacter 332 336 111 99 99 99") << "held 5 s after the last character";
  Frame(6.8);
  EXPECT_EQ(Characters().front(), "DrawCharacter 300 336 72 50 50 50") << "half way through the fade";
  Frame(7.54);
  EXPECT_EQ(Shown(), 1);
  Frame(7.56);
  EXPECT_EQ(Shown(), 0) << "gone after 6.55 s";
  EXPECT_TRUE(Characters().empty());
  // With no slot left, the element also clears its own HUD_ACTIVE flag.
  EXPECT_FALSE(Element().m_iFlags & HUD_ACTIVE);
}

TEST_F(HudText, HintsHoldByTheirLength) {
  struct Case {
    std::string text;
    float hold;
  };
  // The hold grows with the text's length (10 characters hold 1.0 s, 30 hold 1.2 s), and the '#'
  // name gets its own hold of 6.0 s.
  for (const Case &c : {Case{std::string(30, 'h'), 1.2f}, Case{std::string(10, 'g'), 1.0f}, Case{"#Spec_Duck", 6.0f}}) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(Hint(c.text), 1);
    // For the '#' case the shown text is the name without its '#', so the search drops the first
    // character.
    const client_textmessage_t *shown = Showing(c.text[0] == '#' ? c.text.substr(1) : c.text);
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->holdtime, c.hold);
    EXPECT_EQ(shown->r1, 40);
    EXPECT_EQ(shown->effect, 2);
    EXPECT_EQ(Shown(), 1) << "each replaces the last in the same place";
  }
}

// A hint of an engine title gets a client copy styled as a hint, and the engine's record is left
// untouched; the empty "Blank" title adds no slot, so Tip's copy is the only one shown.
TEST_F(HudText, AHintNeverChangesTheEnginesRecord) {
  host::ClientEngine().AddTitle("Tip", 0, "Duck now");
  host::ClientEngine().AddTitle("Blank", 0, "");
  ASSERT_EQ(Hint("#Tip"), 1);
  ASSERT_EQ(Hint("#Blank"), 1);
  EXPECT_TRUE(host::ClientEngine().TitlesIntact());
  ASSERT_NE(Slot(0), nullptr);
  EXPECT_EQ(Slot(0)->effect, 2) << "the copy is a hint";
  EXPECT_NE(Slot(0), host::ClientEngine().FindTitle("Tip"));
  EXPECT_EQ(Shown(), 1) << "an empty text is not shown";

  // The next plain use of the name shows the engine's record as it is.
  ASSERT_EQ(Send("ResetHUD", Msg()), 1);
  ASSERT_EQ(Text("#Tip"), 1);
  // Identity, not just equal text: the plain path shows the engine's own pointer, unlike the hint
  // path checked above.
  EXPECT_EQ(Slot(0), host::ClientEngine().FindTitle("Tip"));
  EXPECT_EQ(Slot(0)->effect, 0);
}

// Worked on a 640 by 480 screen: -1 centres ((640 - 300) / 2 = 170); another negative x measures
// from the far edge (640 - 320 - 100 = 220); 0.9 gives 576, clamped to 640 - 100 = 540; with width
// 700 the same upper clamp gives -60, below zero; huge values clamp to 540 or 0, and NaN gives 0.
TEST_F(HudText, PositionsCentreNegativesAndClampOutOfRangeAndNan) {
  struct Case {
    float x;
    int width;
    int expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case &c : {Case{-1, 300, 170}, Case{0.9f, 100, 540}, Case{0.5f, 700, -60}, Case{-0.5f, 100, 220},
                        Case{3e9f, 100, 540}, Case{-3e9f, 100, 0}, Case{nan, 100, 0}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Element().XPosition(c.x, c.width, c.width), c.expected);
  }
  // Rows work the same way: (480 - 16) / 2 = 232, and -0.25 gives 480 - 120 - 16 = 344.
  EXPECT_EQ(Element().YPosition(-1, 16), 232);
  EXPECT_EQ(Element().YPosition(-0.25f, 16), 344);
  EXPECT_EQ(Element().YPosition(nan, 16), 0);
}

TEST_F(HudText, TheSameTextOnceANewTextInItsPlace) {
  ASSERT_EQ(Text("Hello"), 1);
  ASSERT_EQ(Text("Hello"), 1);
  EXPECT_EQ(Shown(), 1);
  // World ends up in slot 1 while Shown stays 1, so the Hello in slot 0 is emptied rather than
  // reused in place.
  ASSERT_EQ(Text("World"), 1);
  EXPECT_EQ(Shown(), 1);
  ASSERT_NE(Slot(1), nullptr);
  EXPECT_STREQ(Slot(1)->pMessage, "World");
}

TEST_F(HudText, AtMostSixteenTextsAreShownAtOnce) {
  std::vector<std::string> texts;
  std::vector<client_textmessage_t> records;
  // All texts are built before any record takes c_str(): growing the vector later could move the
  // strings and leave the records pointing at freed characters.
  for (int i = 0; i < 17; ++i) texts.push_back("line " + std::to_string(i));
  // Distinct heights (0, 0.05, ... 0.8) keep any record from replacing another by place, so only
  // the slot limit stops the seventeenth.
  for (int i = 0; i < 17; ++i) records.push_back(Record(texts[i].c_str(), 0, 0.05f * i));
  for (client_textmessage_t &record : records) Element().MessageAdd(&record);
  EXPECT_EQ(Shown(), 16);
  for (const hud_message_t &slot : Element().m_pMessages) EXPECT_NE(slot.pMessage, &records[16]);
  ASSERT_EQ(Text("Hello"), 1);
  EXPECT_EQ(Shown(), 16) << "nor a seventeenth by name";
}

TEST_F(HudText, AShownCopyKeepsItsRecordAndText) {
  // Every rejected duplicate takes a client copy; sixteen of them would have come round to
  // the shown one.
  ASSERT_EQ(Text("Hello"), 1);
  const client_textmessage_t *shown = Slot(0);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Hint("Hello"), 1);
  EXPECT_EQ(Shown(), 1);
  // Same pointer: forty duplicate hints neither replace nor disturb the shown record.
  EXPECT_EQ(Slot(0), shown);
  EXPECT_STREQ(Slot(0)->pMessage, "Hello");
  EXPECT_EQ(Slot(0)->r1, 100) << "still the plain default, not a hint";

  // Fifteen "Custom" records of the director's take the other slots, each a copy of its
  // own: all sixteen shown copies keep their texts.
  std::vector<std::string> texts;
  for (int i = 0; i < 16; ++i) texts.push_back("custom " + std::to_string(i));
  // custom is a local that ends with each iteration, and only 15 of the 16 fit beside Hello:
  // customs 0 to 14 fill slots 1 to 15 and custom 15 is dropped, hence Slot(i) holds texts[i - 1].
  for (int i = 0; i < 16; ++i) {
    client_textmessage_t custom = Record(texts[i].c_str(), 0, 0.05f * i);
    custom.pName = "Custom";
    Element().MessageAdd(&custom);
  }
  EXPECT_EQ(Shown(), 16);
  EXPECT_STREQ(Slot(0)->pMessage, "Hello");
  for (int i = 1; i < 16; ++i) {
    ASSERT_NE(Slot(i), nullptr);
    EXPECT_EQ(Slot(i)->pMessage, texts[i - 1]);
    EXPECT_STREQ(Slot(i)->pName, "Custom");
    EXPECT_NE(Slot(i)->pMessage, texts[i - 1].c_str()) << "a copy of the text";
  }
}

TEST_F(HudText, NoDivisionByZero) {
  // A scan-out without a settling time is plain at once.
  client_textmessage_t plain = Record("A", 2, 0.2f);
  plain.fadein = 0.01f;
  plain.fxtime = 0;
  Element().MessageAdd(&plain);
  Frame(1.011);
  // 316 = (640 - 8) / 2 and 96 = 0.2 * 480; the character already has its settled colour at the
  // first frame.
  EXPECT_EQ(Characters().front(), "DrawCharacter 316 96 65 199 199 199");

  // A fade without a fade-in, its start moved past the clock (the clock was set back).
  ASSERT_EQ(Send("ResetHUD", Msg()), 1);
  client_textmessage_t faded = Record("B", 0, 0.4f);
  faded.fadein = 0;
  // The clock reaches 10.0 before the add, so the message starts at 10.0 and the later Frame(1.0)
  // puts the clock before its start.
  Frame(10.0);
  Element().MessageAdd(&faded);
  Frame(10.0);
  // y 192 = 0.4 * 480; with no fade-in the message is at full colour at its start.
  EXPECT_EQ(Characters().front(), "DrawCharacter 316 192 66 199 199 199");
  Frame(1.0);
  EXPECT_EQ(Characters().front(), "DrawCharacter 316 192 66 0 0 0") << "before its start: fully faded";
}

TEST_F(HudText, FlickerDrawsTheHighlightOnTop) {
  client_textmessage_t flicker = Record("F", 1, 0.2f);
  flicker.fadein = 0;
  Element().MessageAdd(&flicker);
  bool flickered = false;
  // Frames 1 ms apart, for up to 0.5 s, until one frame draws two characters, which marks a
  // flicker frame.
  for (int i = 0; i < 500 && !flickered; ++i) {
    Frame(1.0 + i * 0.001);
    const std::vector<std::string> chars = Characters();
    ASSERT_GE(chars.size(), 1u);
    EXPECT_EQ(chars.back(), "DrawCharacter 316 96 70 199 199 199") << "full colour at once";
    flickered = chars.size() == 2;
  }
  ASSERT_TRUE(flickered);
  // On a flicker frame the extra draw comes first, in the record's second colour (r2 255, g2 and
  // b2 0).
  EXPECT_EQ(Characters().front(), "DrawCharacter 316 96 70 255 0 0");
}

TEST_F(HudText, LinesAndTheWiderOnePlaceANegativeX) {
  client_textmessage_t record = Record("ab\nabcd\nabcdefgh", 0, 0.1f);
  record.x = -0.5f;
  Element().MessageAdd(&record);
  Frame(2.0);
  // 320 - 32 (the wider of the lines ending in a line feed); one row of 16 per line.
  EXPECT_EQ(DrawsStartingWith("DrawCharacter 288 "),
            (std::vector<std::string>{"DrawCharacter 288 48 97 199 199 199", "DrawCharacter 288 64 97 199 199 199",
                                      "DrawCharacter 288 80 97 199 199 199"}));
}

TEST_F(HudText, TheGameTitle) {
  // Without a GAMETITLE record in the engine's table, the message does nothing.
  ASSERT_EQ(Send("GameTitle", Msg()), 1);
  EXPECT_FALSE(Element().m_iFlags & HUD_ACTIVE) << "no GAMETITLE in the engine's table";
  host::ClientEngine().AddTitle("GAMETITLE", 0, "");
  client_textmessage_t *title = host::ClientEngine().FindTitle("GAMETITLE");
  title->fadein = 1;
  title->holdtime = 1;
  title->fadeout = 1;
  title->r1 = 200;
  title->g1 = 100;
  title->b1 = 0;
  ASSERT_EQ(Send("GameTitle", Msg()), 1);
  Frame(1.5);
  // 64 + 96 wide, 32 high, centred: x 240, y 224; half way into the fade-in.
  EXPECT_EQ(ColourOf(Additive(240, 224, Rect("title_dask"))), "100 50 0");
  EXPECT_EQ(ColourOf(Additive(304, 224, Rect("title_vorl"))), "100 50 0");
  // 4.1 lies past the three seconds of fade-in, hold and fade-out, so the element has reset its
  // title time and dropped HUD_ACTIVE.
  Frame(4.1);
  EXPECT_EQ(Element().m_gameTitleTime, 0.0f);
  EXPECT_FALSE(Element().m_iFlags & HUD_ACTIVE);
}

TEST_F(HudText, TheServersArguments) {
  const std::string long_arg(300, 'x');
  ASSERT_EQ(Send("HudTextArgs", Msg().Str("Hello").Byte(0).Byte(9).Str("#Go").Str(long_arg)), 1);
  const hud_message_t &slot = Element().m_pMessages[0];
  EXPECT_EQ(slot.arg_count, 4);
  // The 300-character argument is kept as 127 characters, and an argument read past the message's
  // end is the empty string.
  EXPECT_EQ(std::string(slot.args[1]), std::string(127, 'x'));
  EXPECT_STREQ(slot.args[2], "");

  ASSERT_EQ(Send("ResetHUD", Msg()), 1);
  ASSERT_EQ(Send("HudTextArgs", Msg().Str("Hello")), 1);
  EXPECT_EQ(Element().m_pMessages[0].arg_count, 4) << "the reader ran past the end: four empty arguments";
}

}  // namespace
