// The scrollback filter on a full 100,000-line ring: for a run of filter texts (empty,
// matching all, none, every third line, growing letter by letter, shrinking, changed
// otherwise) with lines still arriving and old ones leaving the ring, the lines shown
// are exactly those a search of every line finds, and scrolling stops at the same top.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "utils/qrcon-tui/ui.h"

namespace {

const int kLines = 100000;

class QrconFilterTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		static char target[] = "127.0.0.1:27000";
		ui_config_t config = {target, kLines, false};
		Net_Init(&net_, nullptr, nullptr, nullptr);
		ASSERT_TRUE(UI_Init(&ui_, &net_, &config));
		// Tall enough that every line of the ring is in view at once.
		UI_SetSize(&ui_, 80, kLines + 2);
	}
	void TearDown() override
	{
		UI_Shutdown(&ui_);
	}

	// Every third line carries a word the others lack.
	void Add(int n)
	{
		for (int i = 0; i < n; i++, next_++) {
			const std::string t = "Note: line " + std::to_string(next_) + (next_ % 3 == 0 ? " Third" : "");
			UI_AddLine(&ui_, SB_LINE_SERVER, t.data(), t.size());
		}
	}
	void SetFilter(const std::string &text)
	{
		Edit_Set(&ui_.filter, text.data(), text.size());
	}

	std::vector<size_t> Shown()
	{
		const int filled = UI_CollectView(&ui_, UI_LogHeight(&ui_));
		std::vector<size_t> lines;
		for (int r = UI_LogHeight(&ui_) - filled; r < UI_LogHeight(&ui_); r++)
			lines.push_back(ui_.view[r].line);
		return lines;
	}
	// What a search of every line finds.
	std::vector<size_t> Expected()
	{
		std::vector<size_t> lines;
		for (size_t i = 0; i < ui_.sb.count; i++) {
			const char *text = SB_Line(&ui_.sb, i)->text;
			if (ui_.filter.len == 0 || strcasestr(text, ui_.filter.buf) != nullptr)
				lines.push_back(i);
		}
		return lines;
	}

	net_t net_;
	ui_t ui_;
	int next_ = 0;
};

} // namespace

TEST_F(QrconFilterTest, ShowsWhatASearchOfEveryLineFinds)
{
	Add(kLines + 500); // the ring is full and has already dropped its oldest lines
	enum { ANY,
		ALL,
		NONE,
		THIRD };
	const struct {
		const char *filter;
		int kind; // what share of the lines it shows
	} steps[] = {
		{"", ALL},
		{"note", ALL},
		{"no line has this", NONE},
		{"third", THIRD},
		{"t", ALL},
		{"th", THIRD},
		{"thi", THIRD},
		{"thir", THIRD},
		{"THIRD", THIRD},
		{"ird", THIRD},
		{"line 4", ANY},
		{"line 42", ANY},
		{"line 421", ANY},
		{"line 42", ANY},
		{"line 4", ANY},
		{"", ALL},
		{"e 7", ANY},
	};
	for (const auto &s : steps) {
		SetFilter(s.filter);
		for (int round = 0; round < 2; round++) {
			const std::vector<size_t> expected = Expected();
			ASSERT_EQ(expected, Shown()) << "filter \"" << s.filter << "\", round " << round;
			const size_t all = ui_.sb.count;
			if (s.kind == ALL) {
				EXPECT_EQ(all, expected.size()) << s.filter;
			}
			else if (s.kind == NONE) {
				EXPECT_EQ(0u, expected.size()) << s.filter;
			}
			else if (s.kind == THIRD) {
				EXPECT_NEAR(all / 3.0, (double)expected.size(), 1.0) << s.filter;
			}
			// Lines arrive and push old ones out between redraws.
			Add(7);
		}
	}
}

TEST_F(QrconFilterTest, ScrollStopsAtTheOldestShownLine)
{
	Add(kLines);
	UI_SetSize(&ui_, 80, 24);
	SetFilter("third");
	ui_.scroll = 1 << 30;
	UI_ClampScroll(&ui_);
	EXPECT_EQ(33334 - (24 - 2), ui_.scroll);
	SetFilter("third12");
	ui_.scroll = 1 << 30;
	UI_ClampScroll(&ui_);
	EXPECT_EQ(0, ui_.scroll) << "fewer shown lines than rows";
}
