// The "TextMsg" element and the "#" key resolution in running text, with the client bound
// to the stand-in engine and its dictionary read from a resource file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/text/text_message.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "tests/support/linked_client_test.h"
#include "localize_test_util.h"

namespace {

// Every test starts from the same dictionary file, titles and 8-pixel characters, all put in place
// before BindWith so binding runs with them.
class TextMessage : public qorv_test::LinkedClientTest
{
protected:
	void SetUp() override
	{
		// "4190" passes the engine build check; the binding tests below show 4189 and an empty
		// value failing it.
		host::Engine().cvars.Get("host_ver", "4190", 0, "");
		host::Engine().files.Put("resource/bmark_english.txt", localize_test::ResourceText({
																   {"Bmark_Name", "Anna"},
																   {"Bmark_Joined", "%s1 joined"},
																   {"Radio_Fmt", "%s1 (RADIO): %s2"},
																   {"Go", "Go go go!"},
																   {"Deep", "deep text"},
															   }));
		// Titles are consulted as well as the dictionary. "TalkTitle" carries a negative effect,
		// which turns a message into chat, and "Empty" has an empty text that still replaces its
		// key.
		host::ClientEngine().AddTitle("Plain", 0, "there");
		host::ClientEngine().AddTitle("Keyed", 0, "#Deep");
		host::ClientEngine().AddTitle("TalkTitle", -3, "%s1 says hi");
		host::ClientEngine().AddTitle("Empty", 0, "");
		// Fixed widths make centred positions plain arithmetic: a text of 9 characters is 72
		// pixels wide.
		for (int c = 0; c < 256; ++c)
			host::ClientEngine().screen.charWidths[c] = 8;

		host::ClientBindSteps steps = qorv_test::UpToHudInit();
		steps.mobile = false;
		BindWith(steps);
		// A 640 by 480 screen puts centred text at y = 480 / 3 = 160 in the tests below.
		gHUD.m_scrinfo.iWidth = 640;
		gHUD.m_scrinfo.iHeight = 480;
		for (int c = 0; c < 256; ++c)
			gHUD.m_scrinfo.charWidths[c] = 8;
		// The record is emptied after binding, so each test sees only its own drawing calls.
		host::ClientEngine().draws.clear();
	}

	// Resolution must copy title texts and never write into the engine's titles; TearDown checks
	// this after every test.
	void TearDown() override { EXPECT_TRUE(host::ClientEngine().TitlesIntact()) << "a title message was written to"; }

	// A TextMsg payload: the destination byte and the strings, each terminated.
	static std::vector<uint8_t> Payload(int dest, const std::vector<std::string> &strings)
	{
		// Payload(1, {"a", "b"}) gives the bytes 1, 'a', 0, 'b', 0.
		std::vector<uint8_t> out = {static_cast<uint8_t>(dest)};
		for (const std::string &s : strings)
		{
			out.insert(out.end(), s.begin(), s.end());
			out.push_back(0);
		}
		return out;
	}

	static int Send(std::vector<uint8_t> payload)
	{
		const pfnUserMsgHook hook = host::ClientEngine().FindHook("TextMsg");
		EXPECT_NE(hook, nullptr) << "TextMsg is not hooked";
		// Returning -1 lets a test that checks the result fail again instead of calling through a
		// null hook.
		if (hook == nullptr)
			return -1;
		// An empty payload is handed over as a null pointer with size 0, so the short-payload test
		// reaches the hook with nothing at all.
		return hook("TextMsg", static_cast<int>(payload.size()), payload.empty() ? nullptr : payload.data());
	}

	static std::vector<std::string> Console() { return host::Engine().console.Lines(); }
	// The newest chat line, and the sender colour it was given.
	static int LastChatLine()
	{
		int line = -1;
		// Scans all MAX_LINES and keeps the highest filled index, taking the last filled line as
		// the newest; the result is -1 when the chat is empty.
		for (int i = 0; i < MAX_LINES; ++i)
		{
			if (g_szLineBuffer[i][0] != '\0')
				line = i;
		}
		return line;
	}
	static std::string LastChat() { return LastChatLine() < 0 ? "" : g_szLineBuffer[LastChatLine()]; }
	static const float *LastChatColor() { return LastChatLine() < 0 ? nullptr : g_pflNameColors[LastChatLine()]; }
};

TEST_F(TextMessage, ElementNeverDrawsOrThinks)
{
	// Flags of 0 mean the element only handles the message and never takes part in drawing or
	// thinking.
	EXPECT_EQ(gHUD.m_TextMessage.m_iFlags, 0);
}

TEST_F(TextMessage, NotifyReachesTheConsoleBehindByteOne)
{
	// The hook returns 1 when it handles the message, and the format's trailing line feed ends the
	// console line without being part of it.
	EXPECT_EQ(Send(Payload(HUD_PRINTNOTIFY, {"%s1 joined (%s2)\n", "#Bmark_Name", "#Bmark_Name"})), 1);
	ASSERT_FALSE(Console().empty());
	EXPECT_EQ(Console().back(), "\x01"
								"Anna joined (#Bmark_Name)")
		<< "argument 2 stays as it came";
	// A notice never reaches the chat.
	EXPECT_EQ(LastChat(), "");
}

TEST_F(TextMessage, ConsoleTextHasNoMarkerAndReturnsBecomeLineFeeds)
{
	// The carriage return inside the format splits the text into two console lines.
	Send(Payload(HUD_PRINTCONSOLE, {"first\rsecond %s1\n", "#Go\n"}));
	const std::vector<std::string> lines = Console();
	ASSERT_GE(lines.size(), 2u);
	EXPECT_EQ(lines[lines.size() - 2], "first");
	EXPECT_EQ(lines.back(), "second Go go go!") << "an argument's line end goes before it is filled in";
}

TEST_F(TextMessage, TalkReachesTheChatBehindByteTwo)
{
	const size_t before = Console().size();
	Send(Payload(HUD_PRINTTALK, {"#Bmark_Joined", "#Bmark_Name"}));
	// "#Bmark_Joined" is not a title, so it stays as it came and its %s1 is never filled.
	EXPECT_EQ(LastChat(), "\x02#Bmark_Joined") << "the format is a title name, not a dictionary key";

	// The empty second argument goes unused and %s3 takes the third, so arguments are matched by
	// their number, not their position in the text.
	Send(Payload(HUD_PRINTTALK, {"<%s1> %s3", "#Bmark_Name", "", "#Go"}));
	EXPECT_EQ(LastChat(), "\x02<Anna> Go go go!");
	EXPECT_EQ(LastChatColor(), nullptr) << "no sender";
	const std::vector<std::string> lines = Console();
	// Two sends add one console line: the second echo continues the first, since neither text ends
	// in a line feed.
	ASSERT_EQ(lines.size(), before + 1);
	EXPECT_EQ(lines.back(), "#Bmark_Joined<Anna> Go go go!") << "the chat echoes both without their marker bytes";
}

TEST_F(TextMessage, TitleWithNegativeEffectTurnsIntoTalk)
{
	const size_t before = Console().size();
	// The message is sent to the console, yet the title's negative effect moves it to the chat,
	// and the console gets only the chat's echo.
	Send(Payload(HUD_PRINTCONSOLE, {"#TalkTitle", "#Bmark_Name"}));
	EXPECT_EQ(LastChat(), "\x02"
						  "Anna says hi");
	ASSERT_EQ(Console().size(), before + 1) << "only the chat's echo";
	EXPECT_EQ(Console().back(), "Anna says hi");
}

TEST_F(TextMessage, TitleThatIsAKeyIsLocalised)
{
	// The title's own text "#Deep" is looked up again, this time in the dictionary.
	Send(Payload(HUD_PRINTNOTIFY, {"#Keyed"}));
	ASSERT_FALSE(Console().empty());
	EXPECT_EQ(Console().back(), "\x01"
								"deep text");
}

TEST_F(TextMessage, RadioTakesTheSenderAndItsFirstArgumentAsFormat)
{
	// The first string is the sender's index, given as text; the format and its arguments follow
	// it.
	Send(Payload(HUD_PRINTRADIO, {"7", "#Radio_Fmt", "Anna", "#Go"}));
	EXPECT_EQ(LastChat(), "\x02"
						  "Anna (RADIO): Go go go!");
	EXPECT_EQ(LastChatColor(), GetClientColor(7)) << "the sender's colour";
}

TEST_F(TextMessage, CentreWithTheConsoleFont)
{
	Send(Payload(HUD_PRINTCENTER, {"%s1 wins", "#Bmark_Name"}));
	// "Anna wins" is 9 characters of 8 pixels: x = (640 - 72) / 2, y = 480 / 3.
	const std::vector<std::string> expected = {"DrawConsoleString 284 160 \"Anna wins\"", "CenterPrint \"Anna wins\""};
	EXPECT_EQ(host::ClientEngine().draws, expected);
}

TEST_F(TextMessage, CentreWithTheHudFont)
{
	// With hud_textmode 1 the text is drawn with one DrawCharacter call per character in the HUD
	// colour. For "Hi", x starts at (640 - 16) / 2 = 312, and 0.5 of 255 is 127.5, recorded as
	// 127.
	host::Engine().cvars.Set("hud_textmode", "1");
	DrawUtils::color[0] = 1.0f;
	DrawUtils::color[1] = 0.5f;
	DrawUtils::color[2] = 0.25f;
	Send(Payload(HUD_PRINTCENTER, {"Hi"}));
	const std::vector<std::string> expected = {
		"DrawCharacter 312 160 72 255 127 63", "DrawCharacter 320 160 105 255 127 63", "CenterPrint \"Hi\""};
	EXPECT_EQ(host::ClientEngine().draws, expected);
	// Afterwards the drawing colour is left white, whatever it was before.
	EXPECT_EQ(DrawUtils::color[0], 1.0f);
	EXPECT_EQ(DrawUtils::color[1], 1.0f);
	EXPECT_EQ(DrawUtils::color[2], 1.0f);
}

TEST_F(TextMessage, CentreWithTheHudFontMeasuresAnEscapedCaretAsText)
{
	// Backslash, caret, "1" measures three characters, so the line starts at
	// (640 - 24) / 2; the drawing drops the backslash and shows the caret and the digit.
	host::Engine().cvars.Set("hud_textmode", "1");
	DrawUtils::color[0] = DrawUtils::color[1] = DrawUtils::color[2] = 1.0f;
	Send(Payload(HUD_PRINTCENTER, {"\\^1"}));
	// The recorder writes the backslash escaped.
	const std::vector<std::string> expected = {
		"DrawCharacter 308 160 94 255 255 255", "DrawCharacter 316 160 49 255 255 255", "CenterPrint \"\\\\^1\""};
	EXPECT_EQ(host::ClientEngine().draws, expected);
}

TEST_F(TextMessage, CentreTextSentByTheHudItself)
{
	// How the spectator code announces a mode: a ready text behind the destination byte,
	// handed over without a message name.
	std::string text = "\x04";
	// BufferedLocaliseTextString returns its shared buffer, so its text is copied at once behind
	// the destination byte.
	text += CHudTextMessage::BufferedLocaliseTextString("Mode: #Bmark_Name");
	// The size also counts the terminator. "Mode: Anna" is 10 characters, so x = (640 - 80) / 2 =
	// 280.
	EXPECT_EQ(gHUD.m_TextMessage.MsgFunc_TextMsg(nullptr, static_cast<int>(text.size()) + 1, text.data()), 1);
	const std::vector<std::string> expected = {"DrawConsoleString 280 160 \"Mode: Anna\"", "CenterPrint \"Mode: Anna\""};
	EXPECT_EQ(host::ClientEngine().draws, expected);
}

TEST_F(TextMessage, ShortOrUnknownPayloadsShowNothing)
{
	const size_t before = Console().size();
	// Each of these returns 1, as handled, though nothing is shown: no payload, destination 0 and
	// destination 6.
	EXPECT_EQ(Send({}), 1);
	EXPECT_EQ(Send(Payload(0, {"text"})), 1);
	EXPECT_EQ(Send(Payload(6, {"text"})), 1);
	EXPECT_EQ(Console().size(), before);
	EXPECT_EQ(LastChat(), "");
	EXPECT_TRUE(host::ClientEngine().draws.empty());

	// A payload cut inside the first argument keeps what arrived; the rest are empty.
	std::vector<uint8_t> cut = Payload(HUD_PRINTCONSOLE, {"[%s1|%s2|%s3]\n", "Ann"});
	// Dropping the final zero leaves "Ann" unterminated at the payload's end.
	cut.pop_back();
	Send(cut);
	EXPECT_EQ(Console().back(), "[Ann||]");
}

TEST_F(TextMessage, LongTextsAreCutToTheirSlots)
{
	const std::string format(1500, 'f');
	Send(Payload(HUD_PRINTNOTIFY, {format + "%s1", std::string(1500, 'a')}));
	ASSERT_FALSE(Console().empty());
	EXPECT_EQ(Console().back(), "\x01" + std::string(510, 'f')) << "one byte of the 512 is the marker, one the terminator";

	// The argument is cut as well: its 1500 'a's arrive as 510.
	Send(Payload(HUD_PRINTTALK, {"%s1", std::string(1500, 'a')}));
	EXPECT_EQ(Console().back(), "\x01" + std::string(510, 'f') + std::string(510, 'a'))
		<< "the chat's echo, without the marker byte, after the notice's unfinished line";
}

TEST_F(TextMessage, LocaliseTextStringReplacesTheFirstKey)
{
	struct Case
	{
		const char *msg;
		int size;
		const char *expected;
	};
	// A key of 300 characters keeps 254 of its letters in the expected result although the buffer
	// holds 512, so keys have a shorter limit of their own.
	const std::string longKey = "#" + std::string(300, 'K');
	// "Hello #Plain world" in 9 bytes keeps 8 characters and the terminator, and a null message is
	// treated as empty.
	const Case cases[] = {
		{"Hello #Key world", 128, "Hello Key"},          // not a title, not in the dictionary
		{"Hello #Bmark_Name world", 128, "Hello Anna"},  // in the dictionary: the rest goes
		{"Hello #Plain world", 128, "Hello there world"},
		{"#Plain and #Plain.", 128, "there and there."},
		{"Hello #Keyed world", 128, "Hello deep text"},  // a title that is a key
		{"Hello #Empty world", 128, "Hello  world"},     // an empty title text stands in too
		{"#Bmark_Name[x] y", 128, "Bmark_Name[x]"},      // '[' to '`' belong to keys
		{"100%#", 128, "100%"},
		{"Hello #Plain world", 9, "Hello th"},
		{"Hello", 1, ""},
		{"", 16, ""},
		{nullptr, 16, ""},
		{longKey.c_str(), 512, nullptr},
	};
	for (const Case &c : cases)
	{
		char buffer[512];
		// Filling with 'Z' exposes any missing terminator or any write past the given size.
		memset(buffer, 'Z', sizeof(buffer));
		CHudTextMessage::LocaliseTextString(c.msg, buffer, c.size);
		const std::string expected = c.expected ? c.expected : std::string(254, 'K');
		EXPECT_EQ(std::string(buffer), expected) << "\"" << (c.msg ? c.msg : "(null)") << "\" in " << c.size;
		// Whatever the input, the last byte of the given size holds the terminator.
		EXPECT_EQ(buffer[c.size - 1], '\0');
	}

	char untouched[4] = "abc";
	// A size of 0 writes nothing, not even a terminator.
	CHudTextMessage::LocaliseTextString("#Plain", untouched, 0);
	EXPECT_STREQ(untouched, "abc");
}

TEST_F(TextMessage, BufferedResultIsSharedAndOverwritten)
{
	char *first = CHudTextMessage::BufferedLocaliseTextString("#Plain");
	EXPECT_STREQ(first, "there");
	char *second = CHudTextMessage::BufferedLocaliseTextString("#Go now");
	// Both calls return the one shared buffer, so the second result overwrites the first.
	EXPECT_EQ(first, second);
	// "#Go now" loses " now": text after a dictionary key is dropped, as in the Bmark_Name case
	// above.
	EXPECT_STREQ(second, "Go go go!");
}

TEST_F(TextMessage, LookupString)
{
	int dest = 2;
	// A null text gives "". A text without a key, or with an unknown key, comes back as the same
	// pointer.
	EXPECT_STREQ(CHudTextMessage::LookupString(nullptr, &dest), "");
	const char *plain = "no key";
	EXPECT_EQ(CHudTextMessage::LookupString(plain, &dest), plain);
	const char *unknown = "#Unknown";
	EXPECT_EQ(CHudTextMessage::LookupString(unknown, &dest), unknown);
	EXPECT_STREQ(CHudTextMessage::LookupString("#Plain", &dest), "there");
	EXPECT_STREQ(CHudTextMessage::LookupString("#Keyed", &dest), "deep text");
	// Lookups of titles without a negative effect leave dest as it was.
	EXPECT_EQ(dest, 2);
	// A null dest is accepted. When a pointer is given, the -3 effect of TalkTitle sets dest to 3.
	EXPECT_STREQ(CHudTextMessage::LookupString("#TalkTitle", nullptr), "%s1 says hi");
	EXPECT_STREQ(CHudTextMessage::LookupString("#TalkTitle", &dest), "%s1 says hi");
	EXPECT_EQ(dest, 3);
}

}  // namespace
