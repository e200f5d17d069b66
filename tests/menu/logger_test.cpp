// The console logger: level from developer, line layout, long lines.
#include <gtest/gtest.h>

#include <string>

#include "menu/ui/logger.h"
#include "host/core/engine.h"
#include "tests/menu/host_binding.h"

using menu_test::HostBinding;

namespace {

// The variable is set before the reset and the init so that the logger is installed with the level
// `developer` asks for. The reset lets every test install a logger afresh, because a second init
// without it only reports an error.
void start_logger(const char *developer) {
  host::Engine().cvars.Set("developer", developer);
  menu::log::reset_for_tests();
  menu::log::init_console_logger();
}

}  // namespace

TEST(ConsoleLogger, TraceLineAtDeveloperTwo) {
  HostBinding engine;
  start_logger("2");
  LOG_TRACE("menu::strings", "load strings for language \"%s\"", "english");
  // At `developer` 2 a trace line carries a bracketed prefix that holds the level name and the
  // target, and ends with a newline.
  EXPECT_EQ(host::Engine().console.Text(), "[^6TRACE ^7menu::strings] load strings for language \"english\"\n");
}

TEST(ConsoleLogger, DeveloperZeroPrintsInformationBareAndDropsDebug) {
  HostBinding engine;
  start_logger("0");
  LOG_INFO("menu::ui", "hello %d", 5);
  LOG_DEBUG("menu::ui", "not shown");
  LOG_TRACE("menu::ui", "not shown");
  LOG_WARN("menu::strings", "careful");
  // At `developer` 0 information lines come out bare, with no prefix, while warnings keep theirs.
  // Debug and trace lines are dropped, so only two lines reach the console.
  EXPECT_EQ(host::Engine().console.Text(), "hello 5\n[^3WARNING ^7menu::strings] careful\n");
}

TEST(ConsoleLogger, LevelFollowsDeveloper) {
  using menu::log::Level;
  // `developer` maps to a level as follows: below 1 gives Info (0.9 does), from 1 to below 2 gives
  // Debug, and 2 or more gives Trace. Negative values and huge values also give Trace, and NaN
  // falls back to Info.
  EXPECT_EQ(menu::log::level_for_developer(0.0f), Level::Info);
  EXPECT_EQ(menu::log::level_for_developer(0.9f), Level::Info);
  EXPECT_EQ(menu::log::level_for_developer(1.0f), Level::Debug);
  EXPECT_EQ(menu::log::level_for_developer(2.0f), Level::Trace);
  EXPECT_EQ(menu::log::level_for_developer(-1.0f), Level::Trace);
  EXPECT_EQ(menu::log::level_for_developer(1e30f), Level::Trace);
  EXPECT_EQ(menu::log::level_for_developer(__builtin_nanf("")), Level::Info);
}

TEST(ConsoleLogger, LongLinesArePrintedWhole) {
  HostBinding engine;
  start_logger("0");
  // The lengths sit on both sides of 8192 and go well past it. The message has length-1 x's, so
  // with its newline the printed line is exactly `length` bytes (8192 gives 8191 x's and '\n').
  // Both the console and the call counts are cleared every round, so each check sees one message.
  for (const size_t length : {8190u, 8191u, 8192u, 9000u, 40000u}) {
    host::Engine().console.Clear();
    HostBinding::Clear();
    const std::string message(length - 1, 'x');  // plus the line end
    LOG_INFO("menu::ui", "%s", message.c_str());
    EXPECT_EQ(engine.count("Con_Printf"), 1u) << "one line, one print";
    EXPECT_EQ(host::Engine().console.Text(), message + "\n");
  }
}

TEST(ConsoleLogger, SecondInitReportsTheInstalledLogger) {
  HostBinding engine;
  start_logger("0");
  // Without a reset, the second init leaves the first logger in place and writes this error line,
  // which has no trailing newline.
  menu::log::init_console_logger();
  EXPECT_EQ(host::Engine().console.Text(), "[^1Error^7] Failed initialize console logger");
}

TEST(DebugText, QuotesAndEscapesWhatWouldBreakALine) {
  EXPECT_EQ(menu::log::debug_text("plain"), "\"plain\"");
  // Quotes and backslashes inside the text get a backslash, and the whole text is wrapped in
  // quotes.
  EXPECT_EQ(menu::log::debug_text("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(menu::log::debug_text("two\nlines\t\r"), "\"two\\nlines\\t\\r\"");
  EXPECT_EQ(menu::log::debug_text(std::string("nul\0\x7f\x1b", 6)), "\"nul\\u{0}\\u{7f}\\u{1b}\"");
  // Valid multi-byte UTF-8 passes through unchanged.
  EXPECT_EQ(menu::log::debug_text("\xC3\xA9"), "\"\xC3\xA9\"");
}
