// The screen: lines, wrapping, scrolling, filter, status and input rows, colours,
// and the keys of the terminal client. Rows are read back as drawn.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "tests/qrcon-tui/key_events.h"
#include "utils/qrcon-tui/ui.h"

namespace {

// Removes CSI sequences (ESC [, parameters, a final letter) so a row compares by its visible text.
// Other escapes stay.
std::string StripSgr(const std::string &s)
{
	static const std::regex seq("\x1b\\[[0-9;?]*[A-Za-z]");
	return std::regex_replace(s, seq, "");
}

class QrconScreenTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Init(true);
	}
	void TearDown() override
	{
		UI_Shutdown(&ui_);
	}

	void Init(bool colors)
	{
		// Static so the target string outlives Init; every status row built later still shows it.
		static char target[] = "127.0.0.1:27000";
		ui_config_t config = {target, 1000, colors};
		// The net never connects here. Tests that need another state set net_.state, or net_.sock,
		// by hand.
		Net_Init(&net_, nullptr, nullptr, nullptr);
		ASSERT_TRUE(UI_Init(&ui_, &net_, &config));
		// At 80x24 the last two rows are status and input, which leaves rows 0 to 21 (22 rows) for
		// text. The scroll amounts and row numbers below follow from that.
		UI_SetSize(&ui_, 80, 24);
	}
	// Builds a full frame; every row is then in prev_rows.
	std::string Frame()
	{
		// Forcing full_redraw makes UI_BuildFrame write every row, so Raw and Row can read each
		// one from prev_rows.
		ui_.full_redraw = true;
		UI_BuildFrame(&ui_);
		return std::string(ui_.frame.data, ui_.frame.len);
	}
	std::string Raw(int r)
	{
		return std::string(ui_.prev_rows[r].data, ui_.prev_rows[r].len);
	}
	std::string Row(int r)
	{
		return StripSgr(Raw(r));
	}
	std::string Status()
	{
		return Row(ui_.rows - 2);
	}
	std::string Input()
	{
		return Row(ui_.rows - 1);
	}
	void Press(sys_key_t k)
	{
		UI_HandleKey(&ui_, &k);
	}
	void Type(const std::string &s)
	{
		for (char c : s)
			Press(Ch((unsigned char)c));
	}
	void Lines(int n, const char *prefix = "line ")
	{
		for (int i = 0; i < n; i++) {
			const std::string t = prefix + std::to_string(i);
			UI_AddLine(&ui_, SB_LINE_SERVER, t.data(), t.size());
		}
	}
	std::string Text(size_t i)
	{
		return SB_Line(&ui_.sb, i)->text;
	}

	net_t net_;
	ui_t ui_;
};

} // namespace

// The "[hh:mm:ss] " stamp takes 11 columns and leaves 69 for text. Continuation rows are indented
// by 11, so 150 characters split 69 + 69 + 12 over three rows, drawn at the bottom (rows 19 to 21)
// with row 18 empty.
TEST_F(QrconScreenTest, LongLineWrapsAtTheStampColumn)
{
	std::string line;
	for (int i = 0; i < 150; i++)
		line.push_back((char)('a' + i % 26));
	UI_AddLine(&ui_, SB_LINE_SERVER, line.data(), line.size());
	Frame();
	EXPECT_EQ(std::regex_match(Row(19), std::regex("\\[\\d\\d:\\d\\d:\\d\\d\\] " + line.substr(0, 69))), true) << Row(19);
	EXPECT_EQ(std::string(11, ' ') + line.substr(69, 69), Row(20));
	EXPECT_EQ(std::string(11, ' ') + line.substr(138), Row(21));
	EXPECT_EQ("", Row(18));
	EXPECT_EQ(3, SB_Line(&ui_.sb, 0)->wrap_rows);
}

// Below 20 columns or 4 rows, the frame clears the screen and shows only "too small", cut to the
// width (5 columns give "too s"), inside a synchronised-output bracket. full_redraw stays set, so
// the next usable size redraws everything.
TEST_F(QrconScreenTest, TooSmallScreens)
{
	const struct {
		int cols, rows;
		std::string text;
	} cases[] = {{19, 24, "too small"}, {80, 3, "too small"}, {5, 24, "too s"}};
	for (const auto &c : cases) {
		UI_SetSize(&ui_, c.cols, c.rows);
		const std::string f = Frame();
		EXPECT_EQ("\x1b[?2026h\x1b[?25l\x1b[0m\x1b[2J\x1b[H" + c.text + "\x1b[?2026l", f);
		EXPECT_TRUE(ui_.full_redraw);
	}
	UI_SetSize(&ui_, 20, 4);
	EXPECT_EQ(std::string::npos, Frame().find("too small"));
}

// While scrolled back, a 100-character line wraps into 2 rows (69 + 31). Scroll grows from 5 to 7,
// which keeps the shown rows in place, and unseen counts the one line. Ctrl-End returns to the
// bottom and clears unseen.
TEST_F(QrconScreenTest, ViewStaysStillWhileOutputArrives)
{
	Lines(100);
	UI_ScrollBy(&ui_, 5);
	Frame();
	std::vector<std::string> before;
	for (int r = 0; r < 22; r++)
		before.push_back(Row(r));
	const std::string two_rows(100, 'w');
	UI_AddLine(&ui_, SB_LINE_SERVER, two_rows.data(), two_rows.size());
	EXPECT_EQ(7, ui_.scroll);
	EXPECT_EQ(1, ui_.unseen);
	Frame();
	for (int r = 0; r < 22; r++)
		EXPECT_EQ(before[r], Row(r)) << "row " << r;
	EXPECT_NE(std::string::npos, Status().find("↓ 1 new  F1 help ")) << Status();

	Press(Key(TK_END, MOD_CTRL));
	EXPECT_EQ(0, ui_.scroll);
	EXPECT_EQ(0, ui_.unseen);
	Frame();
	EXPECT_EQ(std::string(11, ' ') + std::string(31, 'w'), Row(21));
	EXPECT_EQ(std::string::npos, Status().find("new")) << Status();
}

// PgUp moves 21 rows, one short of the 22 text rows. The wheel moves 3 and Shift-Up moves 1.
// Ctrl-Home shows the oldest line at the top, at 100 - 22 = 78, and scrolling stops there.
TEST_F(QrconScreenTest, ScrollKeys)
{
	Lines(100);
	Press(Key(TK_PGUP));
	EXPECT_EQ(21, ui_.scroll);
	Press(Key(TK_PGDN));
	EXPECT_EQ(0, ui_.scroll);
	Press(Key(TK_UP, MOD_SHIFT));
	EXPECT_EQ(1, ui_.scroll);
	Press(Key(TK_WHEEL_UP));
	EXPECT_EQ(4, ui_.scroll);
	Press(Key(TK_WHEEL_DOWN));
	EXPECT_EQ(1, ui_.scroll);
	Press(Key(TK_HOME, MOD_CTRL));
	EXPECT_EQ(100 - 22, ui_.scroll);
	Frame();
	EXPECT_NE(std::string::npos, Row(0).find("line 0")) << Row(0);
	EXPECT_NE(std::string::npos, Status().find("scrolled  F1 help ")) << Status();
	Press(Key(TK_UP, MOD_SHIFT));
	EXPECT_EQ(100 - 22, ui_.scroll) << "clamped at the oldest line";
}

// Ctrl-F edits the filter and Enter keeps it, back in input mode. Matching ignores case, and only
// matching lines are drawn.
TEST_F(QrconScreenTest, FilterIgnoresCaseAndKeepsTheViewStill)
{
	for (const char *t : {"Map one", "nothing", "MAP two", "map three"})
		UI_AddLine(&ui_, SB_LINE_SERVER, t, strlen(t));
	Press(Ch('f', MOD_CTRL));
	EXPECT_EQ(UI_MODE_FILTER, ui_.mode);
	Type("map");
	Press(Key(TK_ENTER));
	EXPECT_EQ(UI_MODE_INPUT, ui_.mode);
	EXPECT_EQ("map", std::string(ui_.filter.buf));
	Frame();
	EXPECT_NE(std::string::npos, Row(19).find("Map one"));
	EXPECT_NE(std::string::npos, Row(20).find("MAP two"));
	EXPECT_NE(std::string::npos, Row(21).find("map three"));
	EXPECT_NE(std::string::npos, Status().find("filter: map  F1 help ")) << Status();

	// 40 matching lines give room to scroll. While the view is scrolled, a line the filter hides
	// neither moves the view nor counts as unseen.
	Lines(40, "map ");
	UI_ScrollBy(&ui_, 3);
	const int scroll = ui_.scroll;
	UI_AddLine(&ui_, SB_LINE_SERVER, "unrelated", 9);
	EXPECT_EQ(scroll, ui_.scroll);
	EXPECT_EQ(0, ui_.unseen);

	Press(Key(TK_ESCAPE));
	EXPECT_EQ(0u, ui_.filter.len) << "Esc in input mode clears the filter";
	EXPECT_EQ(0, ui_.scroll);
}

// Four lines fill rows 18 to 21 from the bottom. The stamp is bright black. An engine "Error:"
// prefix is bold red, and "Note:" is green with the rest bold. The program's own "-- " lines are
// bold red for errors and cyan for info. The offline status badge is bold white on red.
TEST_F(QrconScreenTest, ColoursOfEngineAndOwnLines)
{
	UI_AddLine(&ui_, SB_LINE_SERVER, "Error: boom", 11);
	UI_AddLine(&ui_, SB_LINE_SERVER, "Note: QRcon command: status", 27);
	UI_Message(&ui_, SB_LINE_ERROR, "lost %s", "it");
	UI_Message(&ui_, SB_LINE_INFO, "hello");
	Frame();
	EXPECT_NE(std::string::npos, Raw(18).find("\x1b[0;90m["));
	EXPECT_NE(std::string::npos, Raw(18).find("\x1b[0;1;31mError:\x1b[0m boom")) << Raw(18);
	EXPECT_NE(std::string::npos, Raw(19).find("\x1b[0;32mNote:\x1b[0;1m QRcon command: status")) << Raw(19);
	EXPECT_NE(std::string::npos, Raw(20).find("\x1b[0;1;31m-- lost it")) << Raw(20);
	EXPECT_NE(std::string::npos, Raw(21).find("\x1b[0;36m-- hello")) << Raw(21);
	EXPECT_NE(std::string::npos, Raw(22).find("\x1b[0;1;37;41m OFFLINE ")) << Raw(22);
}

// With colours off, bold, reverse and dim remain. The regex finds any SGR that carries a
// foreground or background colour code (30-49, 90-100), and there must be none. The input's line
// feed shows as a dim ↵.
TEST_F(QrconScreenTest, WithoutColoursOtherAttributesStay)
{
	UI_Shutdown(&ui_);
	Init(false);
	UI_AddLine(&ui_, SB_LINE_SERVER, "Error: boom", 11);
	UI_Message(&ui_, SB_LINE_ERROR, "lost");
	Edit_Set(&ui_.input, "a\nb", 3);
	const std::string f = Frame();
	EXPECT_NE(std::string::npos, f.find("\x1b[0;1mError:")) << f;
	EXPECT_NE(std::string::npos, f.find("\x1b[0;7m")) << "reverse status row";
	EXPECT_NE(std::string::npos, f.find("\x1b[0;2m↵")) << "dim line feed";
	EXPECT_FALSE(std::regex_search(f, std::regex("\x1b\\[0[;0-9]*;(3[0-9]|4[0-9]|9[0-9]|100)[;m]"))) << f;
}

// Each state starts with its label and the target. Offline adds the last error and "retrying"
// while reconnecting, or else the F5 hint. The row always fills exactly 80 columns and ends with
// "F1 help ".
TEST_F(QrconScreenTest, StatusRowFollowsTheConnection)
{
	const struct {
		net_state_t state;
		bool reconnecting;
		const char *error;
		std::string text;
	} cases[] = {
		{NET_OFFLINE, true, "Connection refused", " OFFLINE  127.0.0.1:27000 · Connection refused · retrying"},
		{NET_OFFLINE, false, "", " OFFLINE  127.0.0.1:27000 · F5 to connect"},
		{NET_CONNECTING, false, "", " CONNECTING  127.0.0.1:27000"},
		{NET_CONNECTED, false, "", " WAITING  127.0.0.1:27000"},
		{NET_ONLINE, false, "", " ONLINE  127.0.0.1:27000"},
	};
	for (const auto &c : cases) {
		net_.state = c.state;
		ui_.reconnecting = c.reconnecting;
		strcpy(net_.last_error, c.error);
		Frame();
		const std::string s = Status();
		EXPECT_EQ(0u, s.rfind(c.text, 0)) << s;
		EXPECT_EQ(80u, Text_Width(s.data(), s.size())) << s;
		EXPECT_EQ("F1 help ", s.substr(s.size() - 8));
	}
	// A status change is noticed by the tick.
	UI_Tick(&ui_);
	// The first tick has taken in the last case's state. Once dirty is cleared, ticks with the
	// same state leave it clear, and only a change sets it.
	ui_.dirty = false;
	UI_Tick(&ui_);
	UI_Tick(&ui_);
	EXPECT_FALSE(ui_.dirty);
	net_.state = NET_OFFLINE;
	UI_Tick(&ui_);
	EXPECT_TRUE(ui_.dirty);
}

TEST_F(QrconScreenTest, NarrowStatusDropsTheRightTextThenCutsTheTarget)
{
	static char target[] = "a-rather-long-server-name.example:27015";
	ui_.target = target;
	net_.state = NET_ONLINE;
	UI_SetSize(&ui_, 40, 10);
	Frame();
	// 40 columns: " ONLINE  " (9) + 23 characters of the target + "F1 help " (8). With a filter
	// and 20 columns, the right text goes and the target is cut to 11.
	EXPECT_EQ(" ONLINE  a-rather-long-server-naF1 help ", Status());
	Edit_Set(&ui_.filter, "longfilter", 10);
	UI_SetSize(&ui_, 20, 10);
	Frame();
	EXPECT_EQ(" ONLINE  a-rather-lo", Status());
}

// 200 characters cannot fit in 77 columns. The view shows the last 76, so the cursor, after them,
// lands in column 79. Home shows the first 77.
TEST_F(QrconScreenTest, LongCommandLineScrollsToKeepTheCursorVisible)
{
	std::string typed;
	for (int i = 0; i < 200; i++)
		typed.push_back((char)('a' + i % 26));
	Type(typed);
	const std::string f = Frame();
	// w = 80 - 2 - 1 = 77 columns for text; the cursor sits after the last one.
	EXPECT_EQ("] " + typed.substr(200 - 76), Input());
	// The frame ends by moving the cursor to row 24, column 79, showing it, and closing the
	// synchronised output.
	EXPECT_EQ("\x1b[24;79H\x1b[?25h\x1b[?2026l", f.substr(f.size() - 22));
	Press(Key(TK_HOME));
	Frame();
	EXPECT_EQ("] " + typed.substr(0, 77), Input());
}

// Building again with nothing changed moves to no row start at all. One new line rewrites the text
// rows up to the last one (row 22, counting from 1), but not the status row.
TEST_F(QrconScreenTest, UnchangedRowsAreNotWrittenAgain)
{
	Lines(5);
	Frame();
	UI_BuildFrame(&ui_);
	const std::string idle(ui_.frame.data, ui_.frame.len);
	EXPECT_EQ(std::string::npos, idle.find(";1H")) << idle;
	UI_AddLine(&ui_, SB_LINE_SERVER, "new", 3);
	UI_BuildFrame(&ui_);
	const std::string next(ui_.frame.data, ui_.frame.len);
	EXPECT_NE(std::string::npos, next.find("\x1b[22;1H")) << next;
	EXPECT_EQ(std::string::npos, next.find("\x1b[23;1H")) << "the status row did not change";
}

// Each line is sanitised. ESC, BEL, CR, BS, DEL and ^E are dropped, and the encoded C1 character
// C2 9B goes too. The lone bytes 0x9B and 0xFF become U+FFFD. The tab, at column 32, pads 8 spaces
// to column 40.
TEST_F(QrconScreenTest, HostileServerTextNeverReachesTheTerminalRaw)
{
	const std::string hostile =
		"\x1b[2J\x1b]0;pwned\x07\x1b[?1049l\r\x08\x9b"
		"31m\xc2\x9b"
		"31mkeep\x7f\x05me\xff\ttab\n"
		"second\x1bPq\x1b\\";
	OnPrint(&ui_, hostile.data(), hostile.size());
	ASSERT_EQ(2u, ui_.sb.count);
	EXPECT_EQ("[2J]0;pwned[?1049l\xef\xbf\xbd"
			  "31m31mkeepme\xef\xbf\xbd        tab",
		Text(0));
	EXPECT_EQ("secondPq\\", Text(1));
	// After the SGR the renderer adds is stripped, no C0 or DEL byte is left in the whole frame.
	const std::string f = StripSgr(Frame());
	for (unsigned char c : f)
		EXPECT_FALSE(c < 0x20 || c == 0x7f) << "control byte " << (int)c << " in " << f;
	EXPECT_EQ(std::string::npos, f.find("\xc2\x9b"));
}

TEST_F(QrconScreenTest, PrintTextSplitsAtLineFeeds)
{
	// An empty line between two feeds is kept, but a final feed adds no empty line. UI_Message
	// puts "-- " only on the first line and gives every line the message's kind.
	OnPrint(&ui_, "a\n\nb\n", 5);
	ASSERT_EQ(3u, ui_.sb.count);
	EXPECT_EQ("a", Text(0));
	EXPECT_EQ("", Text(1));
	EXPECT_EQ("b", Text(2));
	UI_Message(&ui_, SB_LINE_INFO, "two\nlines");
	EXPECT_EQ("-- two", Text(3));
	EXPECT_EQ("lines", Text(4));
	EXPECT_EQ(SB_LINE_INFO, SB_Line(&ui_.sb, 4)->kind);
	OnMessage(&ui_, NET_MSG_ERROR, "bad");
	EXPECT_EQ(SB_LINE_ERROR, SB_Line(&ui_.sb, 5)->kind);
}

// F1 opens the help table. Any key, F1 included, then only closes it: no scroll, no send, no line
// added, and the input is left untouched.
TEST_F(QrconScreenTest, HelpTableClosesOnAnyKeyOnly)
{
	Press(Key(TK_F1));
	ASSERT_TRUE(ui_.show_help);
	Frame();
	EXPECT_EQ(" qrcon-tui key bindings", Row(0));
	EXPECT_EQ("  Enter                    send the command", Row(2));
	EXPECT_EQ("  Ctrl-C, Ctrl-D           clear the line, quit when it is empty", Row(16));
	EXPECT_EQ(" Press any key to close", Row(18));
	for (sys_key_t k : {Key(TK_F1), Key(TK_ENTER), Key(TK_WHEEL_UP)}) {
		Edit_Set(&ui_.input, "x", 1);
		ui_.show_help = false;
		Press(Key(TK_F1));
		ASSERT_TRUE(ui_.show_help);
		Press(k);
		EXPECT_FALSE(ui_.show_help);
		EXPECT_EQ(0, ui_.scroll);
		EXPECT_EQ(1u, ui_.input.len) << "the key did nothing else";
		EXPECT_EQ(0u, ui_.sb.count);
	}
}

// Ctrl-C clears a line that has text and quits on an empty one. Ctrl-D deletes the character under
// the cursor and quits only on an empty line; Ctrl-U empties the line first.
TEST_F(QrconScreenTest, CtrlCAndCtrlD)
{
	Type("status");
	Press(Ch('c', MOD_CTRL));
	EXPECT_EQ(0u, ui_.input.len);
	EXPECT_FALSE(ui_.quit);
	Press(Ch('c', MOD_CTRL));
	EXPECT_TRUE(ui_.quit);

	ui_.quit = false;
	Type("ab");
	Press(Key(TK_LEFT));
	Press(Ch('d', MOD_CTRL));
	EXPECT_EQ("a", std::string(ui_.input.buf));
	EXPECT_FALSE(ui_.quit);
	Press(Ch('u', MOD_CTRL));
	Press(Ch('d', MOD_CTRL));
	EXPECT_TRUE(ui_.quit);
}

// Offline, Enter leaves the text for another try, logs an error line and adds nothing to the
// history.
TEST_F(QrconScreenTest, EnterWhileOfflineKeepsTheLine)
{
	Type("status");
	Press(Key(TK_ENTER));
	EXPECT_EQ("status", std::string(ui_.input.buf));
	ASSERT_EQ(1u, ui_.sb.count);
	EXPECT_EQ("-- not connected, the command stays in the input line", Text(0));
	EXPECT_EQ(SB_LINE_ERROR, SB_Line(&ui_.sb, 0)->kind);
	EXPECT_EQ(0u, ui_.history.count);
}

// One end of a socketpair serves as the connection. With tx_len 10 short of NET_BUFFER_SIZE the
// command frame does not fit, so the line stays. With tx_len back at 0 the frame is sent (19 bytes
// read at the other end), the line empties and the command enters the history.
TEST_F(QrconScreenTest, FullSendBufferKeepsTheLine)
{
	int sv[2];
	ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, sv));
	net_.sock = sv[0];
	net_.state = NET_ONLINE;
	net_.tx_len = NET_BUFFER_SIZE - 10;
	Type("status");
	Press(Key(TK_ENTER));
	EXPECT_EQ("status", std::string(ui_.input.buf));
	EXPECT_EQ("-- send buffer is full, try again", Text(0));
	net_.tx_len = 0;
	Press(Key(TK_ENTER));
	EXPECT_EQ(0u, ui_.input.len);
	ASSERT_EQ(1u, ui_.history.count);
	EXPECT_STREQ("status", ui_.history.items[0]);
	char frame[64];
	EXPECT_EQ(19, read(sv[1], frame, sizeof(frame)));
	close(sv[1]);
	Net_Disconnect(&net_);
}

TEST_F(QrconScreenTest, PlainUpRecallsShiftUpScrolls)
{
	Lines(50);
	History_Add(&ui_.history, "status");
	// With hist_pos at the end of the history, plain Up recalls the newest entry instead of
	// scrolling.
	ui_.hist_pos = ui_.history.count;
	Press(Key(TK_UP));
	EXPECT_EQ("status", std::string(ui_.input.buf));
	EXPECT_EQ(0, ui_.scroll);
	Press(Key(TK_UP, MOD_SHIFT));
	EXPECT_EQ(1, ui_.scroll);
}

TEST_F(QrconScreenTest, CtrlLClearsAndF5AsksForAReconnect)
{
	// Ctrl-L empties the scrollback and forces a full redraw. F5 only sets want_reconnect.
	Lines(30);
	Press(Ch('l', MOD_CTRL));
	EXPECT_EQ(0u, ui_.sb.count);
	EXPECT_TRUE(ui_.full_redraw);
	Press(Key(TK_F5));
	EXPECT_TRUE(ui_.want_reconnect);
}
