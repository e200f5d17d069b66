// The console logger: level from developer, line layout, long lines.
#include <gtest/gtest.h>

#include <string>

#include "menu/ui/logger.h"
#include "tests/menu/fake_engine.h"

using menu_test::FakeEngine;

namespace {

void start_logger(FakeEngine &engine, const char *developer) {
  engine.cvars["developer"] = developer;
  menu::log::reset_for_tests();
  menu::log::init_console_logger();
}

}  // namespace

TEST(ConsoleLogger, TraceLineAtDeveloperTwo) {
  FakeEngine engine;
  start_logger(engine, "2");
  LOG_TRACE("menu::strings", "load strings for language \"%s\"", "english");
  ASSERT_EQ(engine.console_lines.size(), 1u);
  EXPECT_EQ(engine.console_lines[0], "[^6TRACE ^7menu::strings] load strings for language \"english\"\n");
}

TEST(ConsoleLogger, DeveloperZeroPrintsInformationBareAndDropsDebug) {
  FakeEngine engine;
  start_logger(engine, "0");
  LOG_INFO("menu::ui", "hello %d", 5);
  LOG_DEBUG("menu::ui", "not shown");
  LOG_TRACE("menu::ui", "not shown");
  LOG_WARN("menu::strings", "careful");
  EXPECT_EQ(engine.console, "hello 5\n[^3WARNING ^7menu::strings] careful\n");
}

TEST(ConsoleLogger, LevelFollowsDeveloper) {
  using menu::log::Level;
  EXPECT_EQ(menu::log::level_for_developer(0.0f), Level::Info);
  EXPECT_EQ(menu::log::level_for_developer(0.9f), Level::Info);
  EXPECT_EQ(menu::log::level_for_developer(1.0f), Level::Debug);
  EXPECT_EQ(menu::log::level_for_developer(2.0f), Level::Trace);
  EXPECT_EQ(menu::log::level_for_developer(-1.0f), Level::Trace);
  EXPECT_EQ(menu::log::level_for_developer(1e30f), Level::Trace);
  EXPECT_EQ(menu::log::level_for_developer(__builtin_nanf("")), Level::Info);
}

TEST(ConsoleLogger, LongLinesArePrintedWhole) {
  FakeEngine engine;
  start_logger(engine, "0");
  for (const size_t length : {8190u, 8191u, 8192u, 9000u, 40000u}) {
    engine.console_lines.clear();
    const std::string message(length - 1, 'x');  // plus the line end
    LOG_INFO("menu::ui", "%s", message.c_str());
    ASSERT_EQ(engine.console_lines.size(), 1u);
    EXPECT_EQ(engine.console_lines[0].size(), length);
    EXPECT_EQ(engine.console_lines[0], message + "\n");
  }
}

TEST(ConsoleLogger, SecondInitReportsTheInstalledLogger) {
  FakeEngine engine;
  start_logger(engine, "0");
  menu::log::init_console_logger();
  EXPECT_EQ(engine.console, "[^1Error^7] Failed initialize console logger");
}
