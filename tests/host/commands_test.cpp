/*
 * Tests for the command table: registration and its refusals, splitting a line into commands and
 * words, dispatch to a registered callback, the fallback for unknown names, and the queued text
 * buffer. Callbacks are plain functions, so they reach the Commands under test through g_commands,
 * which SetUp points at the fixture's member before each test, and they report into g_seen as one
 * string per call. Each recorded string holds the argument count, then each word after a bar, then
 * the raw argument text after "args=", so one comparison checks both the tokenizing and the Args
 * view.
 */
#include "host/core/commands.h"

#include <gtest/gtest.h>

#include "host/core/console.h"

namespace {

using host::Commands;
using host::Console;

Commands *g_commands = nullptr;
std::vector<std::string> g_seen;

// Runs during dispatch, so Argc, Argv and Args describe the command being run; for example "record
// a" is recorded as "2|record|a|args=a".
void Record() {
  std::string line = std::to_string(g_commands->Argc());
  for (int i = 0; i < g_commands->Argc(); ++i) line += "|" + std::string(g_commands->Argv(i));
  line += "|args=" + std::string(g_commands->Args());
  g_seen.push_back(line);
}

// Runs a second command from inside a callback, then reads Argv(1) again to show whether the outer
// command's words are back once the inner one has finished.
void Nested() {
  g_commands->Execute("record inner");
  g_seen.push_back(std::string("after:") + g_commands->Argv(1));
}

// Each run appends another queue command to the buffer, so the buffer never empties by itself;
// ABufferThatRefillsItselfStops relies on this.
void Queue() { g_commands->AddText("queue;"); }

struct CommandsTest : ::testing::Test {
  Console console;
  // Declared after console so that console is already constructed when commands is built from it.
  Commands commands{console};
  void SetUp() override {
    g_commands = &commands;
    g_seen.clear();
  }
};

TEST_F(CommandsTest, DispatchSetsArgumentsDuringTheCall) {
  ASSERT_TRUE(commands.Add("record", Record, ""));
  commands.Execute("record one \"two words\"  three ");
  ASSERT_EQ(g_seen.size(), 1u);
  // Args keeps the raw text after the command name, quotes and the double space included, while
  // the trailing space is dropped; the words themselves have their quotes removed.
  EXPECT_EQ(g_seen[0], "4|record|one|two words|three|args=one \"two words\"  three");
  // Outside dispatch there are no arguments, and out of range is "".
  EXPECT_EQ(commands.Argc(), 0);
  EXPECT_STREQ(commands.Argv(0), "");
  EXPECT_STREQ(commands.Argv(-1), "");
}

TEST_F(CommandsTest, SemicolonsAndNewLinesSeparateCommandsOutsideQuotes) {
  commands.Add("record", Record, "");
  // The quoted semicolon stays inside its word, while the bare semicolon and the newline each end
  // a command.
  commands.Execute("record a;record \"b;c\"\nrecord d");
  const std::vector<std::string> expected = {"2|record|a|args=a", "2|record|b;c|args=\"b;c\"", "2|record|d|args=d"};
  EXPECT_EQ(g_seen, expected);
}

// Inside double quotes \" and \\ stand for " and \; an escaped quote does not end the
// quoted text, so neither the separator after it nor the next command joins the word.
TEST_F(CommandsTest, QuotedTextsTakeEscapedQuotesAndBackslashes) {
  commands.Add("record", Record, "");
  commands.Execute("record \"a\\\"b;c\" \"d\\\\\";record e\\f");
  commands.AddText("record \"x\\\\\"\nrecord \"y\\\";z\"\n");
  commands.ExecuteBuffer();
  // Outside quotes a backslash is an ordinary character, as the word e\f shows.
  const std::vector<std::string> expected = {"3|record|a\"b;c|d\\|args=\"a\\\"b;c\" \"d\\\\\"",
                                             "2|record|e\\f|args=e\\f", "2|record|x\\|args=\"x\\\\\"",
                                             "2|record|y\";z|args=\"y\\\";z\""};
  EXPECT_EQ(g_seen, expected);
}

void Echo() { g_commands->EchoParsed(); }

TEST_F(CommandsTest, EchoParsedPrintsTheWordsAsTheyCame) {
  commands.Add("echo_back", Echo, "");
  commands.Execute("echo_back \"two words\" \"\\\\\" plain");
  // Each word is shown in brackets with its escapes resolved, so the quoted pair of backslashes
  // comes out as one.
  EXPECT_TRUE(console.Contains("cmd: echo_back [two words] [\\] [plain]"));
}

TEST_F(CommandsTest, AStandInCommandGivesWayToALibrarysCommand) {
  ASSERT_TRUE(commands.AddStandIn("+mlook", Nested));
  // Add takes over a name held by AddStandIn without the duplicate warning, and the Execute below
  // shows that Record, not Nested, now runs.
  EXPECT_TRUE(commands.Add("+mlook", Record, ""));
  EXPECT_FALSE(console.Contains("already defined"));
  commands.Execute("+mlook 5");
  EXPECT_EQ(g_seen, std::vector<std::string>{"2|+mlook|5|args=5"});
  // The library's own command is not given away again.
  EXPECT_FALSE(commands.Add("+mlook", Nested, ""));
  EXPECT_FALSE(commands.AddStandIn("+mlook", Nested));
}

TEST_F(CommandsTest, NestedCommandsRestoreTheOuterArguments) {
  commands.Add("record", Record, "");
  commands.Add("nested", Nested, "");
  // nested outer runs record inner from inside its callback; afterwards Argv(1) reads outer again,
  // so Execute restores the arguments it replaced.
  commands.Execute("nested outer");
  const std::vector<std::string> expected = {"2|record|inner|args=inner", "after:outer"};
  EXPECT_EQ(g_seen, expected);
}

TEST_F(CommandsTest, RefusesDuplicatesAndBadRegistrations) {
  EXPECT_TRUE(commands.Add("record", Record, ""));
  EXPECT_FALSE(commands.Add("record", Nested, ""));
  EXPECT_FALSE(commands.Add("", Record, ""));
  EXPECT_FALSE(commands.Add(nullptr, Record, ""));
  EXPECT_FALSE(commands.Add("null", nullptr, ""));
  commands.Remove("record");
  EXPECT_FALSE(commands.Exists("record"));
  commands.Remove(nullptr);
}

TEST_F(CommandsTest, UnknownCommandsAskTheFallbackThenSaySo) {
  std::vector<std::string> asked;
  // The fallback receives every word of an unknown command and returns whether it handled it; a
  // true answer suppresses the Unknown command message.
  commands.SetFallback([&](const std::vector<std::string> &argv) {
    asked = argv;
    return argv[0] == "known_variable";
  });
  commands.Execute("known_variable 5");
  EXPECT_EQ(asked, (std::vector<std::string>{"known_variable", "5"}));
  EXPECT_FALSE(console.Contains("Unknown command"));
  commands.Execute("nothing_here");
  EXPECT_TRUE(console.Contains("Unknown command \"nothing_here\""));
}

TEST_F(CommandsTest, BufferRunsInOrderAndInsertGoesFirst) {
  commands.Add("record", Record, "");
  commands.AddText("record 2\n");
  // InsertText puts its text ahead of what AddText queued, and neither runs until ExecuteBuffer.
  commands.InsertText("record 1;");
  EXPECT_TRUE(g_seen.empty());
  commands.ExecuteBuffer();
  const std::vector<std::string> expected = {"2|record|1|args=1", "2|record|2|args=2"};
  EXPECT_EQ(g_seen, expected);
}

TEST_F(CommandsTest, ABufferThatRefillsItselfStops) {
  commands.Add("queue", Queue, "");
  commands.AddText("queue");
  commands.ExecuteBuffer();
  // ExecuteBuffer is expected to stop a buffer that keeps refilling and report it, rather than
  // loop without end.
  EXPECT_TRUE(console.Contains("command buffer keeps refilling"));
}

}  // namespace
