// The line editor and the command history.
#include <gtest/gtest.h>
#include <string>

#include "tests/qrcon-tui/key_events.h"
#include "utils/qrcon-tui/ui.h"

// Built from buf and len, so no terminating NUL is needed.
static std::string Text(const edit_t &e)
{
	return std::string(e.buf, e.len);
}

TEST(QrconEditKeys, TableOfEditingKeys)
{
	// Each case sets text and cursor, presses one key with the command-line flag true, then checks
	// the result, the text and the cursor in bytes. Ctrl-W removes the word before the cursor, or
	// the spaces and the word before them. Alt-B stops after ';', so punctuation ends a word.
	// Backspace, Delete and the arrows step over a whole UTF-8 character: é is two bytes, ↵ three.
	const struct {
		const char *start;
		size_t pos;
		sys_key_t key;
		const char *text;
		size_t new_pos;
		edit_result_t result;
	} cases[] = {
		{"map de_dust", 5, Ch('a', MOD_CTRL), "map de_dust", 0, EDIT_MOVED},
		{"map de_dust", 5, Ch('e', MOD_CTRL), "map de_dust", 11, EDIT_MOVED},
		{"map de_dust", 4, Ch('d', MOD_CTRL), "map e_dust", 4, EDIT_CHANGED},
		{"map", 3, Ch('d', MOD_CTRL), "map", 3, EDIT_IGNORED},
		{"map de_dust", 4, Ch('k', MOD_CTRL), "map ", 4, EDIT_CHANGED},
		{"map de_dust", 4, Ch('u', MOD_CTRL), "de_dust", 0, EDIT_CHANGED},
		{"map  de", 7, Ch('w', MOD_CTRL), "map  ", 5, EDIT_CHANGED},
		{"map  ", 5, Ch('w', MOD_CTRL), "", 0, EDIT_CHANGED},
		{"map", 1, Ch('x', MOD_CTRL), "map", 1, EDIT_IGNORED},
		{"say hi;quit", 11, Ch('b', MOD_ALT), "say hi;quit", 7, EDIT_MOVED},
		{"say hi;quit", 0, Ch('f', MOD_ALT), "say hi;quit", 3, EDIT_MOVED},
		{"say hi;quit", 3, Ch('d', MOD_ALT), "say;quit", 3, EDIT_CHANGED},
		{"say", 3, Ch('z', MOD_ALT), "say", 3, EDIT_IGNORED},
		{"s\xc3\xa9", 3, Key(TK_BACKSPACE), "s", 1, EDIT_CHANGED},
		{"say hi", 6, Key(TK_BACKSPACE, MOD_ALT), "say ", 4, EDIT_CHANGED},
		{"\xc3\xa9x", 0, Key(TK_DELETE), "x", 0, EDIT_CHANGED},
		{"say hi", 0, Key(TK_DELETE, MOD_CTRL), " hi", 0, EDIT_CHANGED},
		{"a\xe2\x86\xb5", 4, Key(TK_LEFT), "a\xe2\x86\xb5", 1, EDIT_MOVED},
		{"a\xe2\x86\xb5", 1, Key(TK_RIGHT), "a\xe2\x86\xb5", 4, EDIT_MOVED},
		{"say hi", 6, Key(TK_LEFT, MOD_CTRL), "say hi", 4, EDIT_MOVED},
		{"say hi", 0, Key(TK_RIGHT, MOD_CTRL), "say hi", 3, EDIT_MOVED},
		{"say", 2, Key(TK_HOME, MOD_SHIFT), "say", 0, EDIT_MOVED},
		{"say", 0, Key(TK_END), "say", 3, EDIT_MOVED},
		{"say", 0, Key(TK_F5), "say", 0, EDIT_IGNORED},
		{"ab", 1, Ch('\t'), "a b", 2, EDIT_CHANGED},
		{"ab", 1, Ch(0x85), "ab", 1, EDIT_CHANGED},   // C1 control inserts nothing
		{"ab", 1, Ch(0xD800), "ab", 1, EDIT_CHANGED}, // surrogate inserts nothing
		{"ab", 1, Ch(0x110000), "ab", 1, EDIT_CHANGED},
	};
	for (const auto &c : cases) {
		edit_t e;
		Edit_Set(&e, c.start, strlen(c.start));
		e.pos = c.pos;
		EXPECT_EQ(c.result, UI_EditKey(&e, &c.key, true)) << c.start << " key " << c.key.key << " ch " << c.key.ch;
		EXPECT_EQ(c.text, Text(e)) << c.start << " key " << c.key.key << " ch " << c.key.ch;
		EXPECT_EQ(c.new_pos, e.pos) << c.start << " key " << c.key.key << " ch " << c.key.ch;
	}
}

// With the flag true, as for the command line, a pasted line feed is kept; with false, as for the
// filter, it becomes a space.
TEST(QrconEditKeys, PastedLineFeedKeptOnlyInTheCommandLine)
{
	edit_t line, filter;
	Edit_Clear(&line);
	Edit_Clear(&filter);
	const sys_key_t keys[] = {Ch('a', MOD_PASTED), Ch('\n', MOD_PASTED), Ch('b', MOD_PASTED)};
	for (const sys_key_t &k : keys) {
		UI_EditKey(&line, &k, true);
		UI_EditKey(&filter, &k, false);
	}
	EXPECT_EQ("a\nb", Text(line));
	EXPECT_EQ("a b", Text(filter));
}

// The arrow is three bytes. 4080 + 3 = 4083 fits, while 4081 + 3 = 4084 does not, and the key then
// inserts nothing at all.
TEST(QrconEditKeys, InsertionPastTheLimitIsRefused)
{
	edit_t e;
	const std::string arrow = "\xe2\x86\xb5";
	const sys_key_t k = Ch(0x21B5);
	Edit_Set(&e, std::string(4081, 'x').c_str(), 4081);
	UI_EditKey(&e, &k, true);
	EXPECT_EQ(4081u, e.len);
	Edit_Set(&e, std::string(4080, 'x').c_str(), 4080);
	UI_EditKey(&e, &k, true);
	EXPECT_EQ(4083u, e.len);
	EXPECT_EQ(arrow, Text(e).substr(4080));
}

TEST(QrconEditDelete, CursorFollowsTheRemovedRange)
{
	edit_t e;
	Edit_Set(&e, "abcdef", 6);
	e.pos = 3;
	// Deleting bytes 1 to 5 removes "bcde"; the cursor at 3 lay inside and moves to 1.
	Edit_Delete(&e, 1, 5); // cursor inside
	EXPECT_EQ("af", Text(e));
	EXPECT_EQ(1u, e.pos);
	// An end past len leaves the text unchanged.
	Edit_Delete(&e, 1, 9); // past the end: nothing
	EXPECT_EQ("af", Text(e));
}

class QrconHistoryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		static char target[] = "127.0.0.1:27000";
		ui_config_t config = {target, 100, true};
		ASSERT_TRUE(UI_Init(&ui_, &net_, &config));
		// Set up after UI_Init, with null arguments.
		Net_Init(&net_, nullptr, nullptr, nullptr);
	}
	void TearDown() override
	{
		UI_Shutdown(&ui_);
	}
	void Press(sys_key_t k)
	{
		UI_HandleKey(&ui_, &k);
	}
	std::string Line()
	{
		return Text(ui_.input);
	}

	net_t net_;
	ui_t ui_;
};

TEST_F(QrconHistoryTest, BrowsesByPrefixAndRestoresTheDraft)
{
	for (const char *c : {"status", "say hi", "stats"})
		History_Add(&ui_.history, c);
	// Browsing starts one past the newest entry, where the line holds the draft.
	ui_.hist_pos = ui_.history.count;
	for (char c : std::string("sta"))
		Press(Ch((uint32_t)c));
	// Up takes the newest entry starting with "sta" and skips "say hi". At the oldest match it
	// stays put, and Down past the newest match brings back the draft.
	Press(Key(TK_UP));
	EXPECT_EQ("stats", Line());
	Press(Key(TK_UP));
	EXPECT_EQ("status", Line());
	Press(Key(TK_UP));
	EXPECT_EQ("status", Line());
	Press(Key(TK_DOWN));
	EXPECT_EQ("stats", Line());
	Press(Key(TK_DOWN));
	EXPECT_EQ("sta", Line());
	EXPECT_EQ(ui_.history.count, ui_.hist_pos);
}

TEST_F(QrconHistoryTest, TypingEndsBrowsingAndTheNewTextIsThePrefix)
{
	for (const char *c : {"say one", "status", "say two"})
		History_Add(&ui_.history, c);
	ui_.hist_pos = ui_.history.count;
	Press(Ch('p', MOD_CTRL));
	EXPECT_EQ("say two", Line());
	Press(Ch('p', MOD_CTRL));
	EXPECT_EQ("status", Line());
	// Any change ends browsing, and the new text becomes the prefix for the next Up.
	Press(Key(TK_BACKSPACE)); // "statu": a change ends browsing
	EXPECT_EQ(ui_.history.count, ui_.hist_pos);
	Press(Key(TK_UP));
	EXPECT_EQ("status", Line()) << "newest entry beginning with statu";
	// Ctrl-N past the newest match brings back "statu" as the draft.
	Press(Ch('n', MOD_CTRL));
	EXPECT_EQ("statu", Line());
}

TEST(QrconHistory, RecordsDistinctNeighboursAndDropsTheOldest)
{
	history_t h;
	ASSERT_TRUE(History_Init(&h, HISTORY_MAX));
	History_Add(&h, "status");
	History_Add(&h, "status");
	History_Add(&h, "");
	// A repeat of the newest entry and an empty line are not added.
	EXPECT_EQ(1u, h.count);
	History_Add(&h, "a");
	History_Add(&h, "b");
	History_Add(&h, "a");
	// "a" after "b" is not a repeat of its neighbour, so it is kept.
	EXPECT_EQ(4u, h.count);
	for (int i = 0; i < 1000; i++)
		History_Add(&h, ("cmd " + std::to_string(i)).c_str());
	// The history holds 1000 entries, so of the 1004 added only the last 1000 remain.
	EXPECT_EQ(1000u, h.count);
	EXPECT_STREQ("cmd 0", h.items[0]);
	EXPECT_STREQ("cmd 999", h.items[999]);
	History_Add(&h, "one more");
	// When full, a new entry drops the oldest and shifts the rest down by one.
	EXPECT_STREQ("cmd 1", h.items[0]);
	EXPECT_STREQ("one more", h.items[999]);
	History_Free(&h);
}
