/*
 * Tests for the Console capture: printed pieces accumulate into one line until a newline, colour
 * codes such as ^1 are kept as plain text, and Lines and Contains read back what was captured.
 */
#include "host/core/console.h"

#include <gtest/gtest.h>

namespace {

using host::Console;

TEST(Console, JoinsPiecesIntoLinesAndKeepsColourCodes) {
  Console console;
  console.Print("^1Error: ^7");
  console.Printf("%s: %d\n", "R_Init", 3);
  console.Print("tail");
  // Text left without a final newline still appears as its own line.
  const std::vector<std::string> expected = {"^1Error: ^7R_Init: 3", "tail"};
  EXPECT_EQ(console.Lines(), expected);
  EXPECT_TRUE(console.Contains("^7R_Init"));
  EXPECT_FALSE(console.Contains("Warning"));
}

TEST(Console, EmptyLinesAreLines) {
  Console console;
  console.Print("\n\na\n");
  const std::vector<std::string> expected = {"", "", "a"};
  EXPECT_EQ(console.Lines(), expected);
}

TEST(Console, LongTextIsNotCut) {
  Console console;
  const std::string long_text(5000, 'x');
  // A 5000-character line has to arrive whole in the captured lines.
  console.Printf("%s\n", long_text.c_str());
  ASSERT_EQ(console.Lines().size(), 1u);
  EXPECT_EQ(console.Lines()[0], long_text);
}

// Packs the variadic arguments into a va_list because DeveloperVPrintf takes one; a level of 0
// drops the line and 1 prints it.
void DeveloperPrint(Console &console, int developer, const char *format, ...) {
  va_list args;
  va_start(args, format);
  console.DeveloperVPrintf(developer, format, args);
  va_end(args);
}

TEST(Console, DeveloperLinesOnlyInDeveloperMode) {
  Console console;
  DeveloperPrint(console, 0, "hidden %d\n", 1);
  EXPECT_TRUE(console.Lines().empty());
  DeveloperPrint(console, 1, "shown %d\n", 2);
  EXPECT_EQ(console.Lines(), std::vector<std::string>{"shown 2"});
}

}  // namespace
