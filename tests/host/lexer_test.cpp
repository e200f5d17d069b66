/*
 * Checks the scenario line lexer and its two number parsers. Lex splits one line into words,
 * quoted strings with escapes, and bracketed lists of numbers. It drops a trailing # comment
 * outside quotes and keeps the trimmed text and the rest after the first word. On a malformed line
 * it returns no value and puts the reason in the error text. ParseInteger and ParseFloat accept a
 * word only when the whole word is one number in range.
 */
#include "host/scenario/lexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using host::scenario::Lex;
using host::scenario::ParseFloat;
using host::scenario::ParseInteger;
using host::scenario::Token;

TEST(ScenarioLexer, SplitsWordsStringsAndLists) {
  std::string error;
  // The five tokens are call, WorldToScreen, two lists and a string. The string's escapes decode
  // to: a, space, quote, b, quote, newline. text drops the leading spaces and the comment; rest
  // starts after the first word and its space.
  auto line = Lex("  call WorldToScreen [1 2.5 -3] [0 0 0] \"a \\\"b\\\"\\n\" # note", &error);
  ASSERT_TRUE(line.has_value()) << error;
  ASSERT_EQ(line->tokens.size(), 5u);
  EXPECT_EQ(line->tokens[0].text, "call");
  EXPECT_EQ(line->tokens[2].kind, Token::Kind::List);
  EXPECT_EQ(line->tokens[2].items, (std::vector<std::string>{"1", "2.5", "-3"}));
  EXPECT_EQ(line->tokens[4].kind, Token::Kind::String);
  EXPECT_EQ(line->tokens[4].text, "a \"b\"\n");
  EXPECT_EQ(line->text, "call WorldToScreen [1 2.5 -3] [0 0 0] \"a \\\"b\\\"\\n\"");
  EXPECT_EQ(line->rest, "WorldToScreen [1 2.5 -3] [0 0 0] \"a \\\"b\\\"\\n\"");
}

TEST(ScenarioLexer, CommentsAndBlankLinesHaveNoTokens) {
  std::string error;
  for (const char *text : {"", "   ", "# only a comment", "\t# tab first"}) {
    auto line = Lex(text, &error);
    ASSERT_TRUE(line.has_value()) << text;
    EXPECT_TRUE(line->tokens.empty()) << text;
  }
  // A # inside quotes is part of the string, not the start of a comment.
  auto quoted = Lex("expect console \"# not a comment\"", &error);
  ASSERT_TRUE(quoted.has_value());
  EXPECT_EQ(quoted->tokens.back().text, "# not a comment");
}

TEST(ScenarioLexer, MalformedLinesSayWhy) {
  struct Case {
    const char *text;
    const char *reason;
  };
  const Case cases[] = {
      {"expect console \"open", "unclosed string"},
      {"call X [1 2", "unclosed list"},
      {"call X [1 \"a\"]", "a list holds numbers only"},
      {"cvar a \"bad \\q escape\"", "unknown escape"},
      {"call X ]", "unexpected \"]\""},
      {"expect console \"ends with backslash\\", "unclosed string"},
  };
  // The last case ends in a backslash, which escapes nothing, so the string never closes and gets
  // the same reason as a plain missing quote.
  for (const Case &c : cases) {
    std::string error;
    EXPECT_FALSE(Lex(c.text, &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(ScenarioLexer, NumbersAreWholeWords) {
  EXPECT_EQ(ParseInteger("42"), 42);
  EXPECT_EQ(ParseInteger("-7"), -7);
  EXPECT_EQ(ParseInteger("0x1F"), 31);
  // Leading zeros stay decimal, while a 0x prefix switches to hex: 0x1F is 16 + 15 = 31.
  EXPECT_EQ(ParseInteger("010"), 10);  // decimal, not octal
  EXPECT_FALSE(ParseInteger("12ab").has_value());
  EXPECT_FALSE(ParseInteger("1.5").has_value());
  EXPECT_FALSE(ParseInteger("").has_value());
  // Twenty-three digits (about 1e23) lie beyond any 64-bit integer, so the word is refused rather
  // than clamped.
  EXPECT_FALSE(ParseInteger("99999999999999999999999").has_value());
  EXPECT_EQ(ParseFloat("1.5"), 1.5);
  EXPECT_EQ(ParseFloat("-2e3"), -2000.0);
  EXPECT_EQ(ParseFloat("3"), 3.0);
  EXPECT_FALSE(ParseFloat("1.5x").has_value());
}

// The floats a broken or hostile server can send are numbers too; a value that only
// overflows into an infinity is still a typo.
TEST(ScenarioLexer, NanAndInfinitiesAreNumbersOverflowIsNot) {
  // Every spelling of plain or + nan gives a NaN with the sign bit clear; only a leading minus
  // sets it.
  for (const char *word : {"nan", "NaN", "+nan", "NAN"}) {
    const auto value = ParseFloat(word);
    ASSERT_TRUE(value.has_value()) << word;
    EXPECT_TRUE(std::isnan(*value)) << word;
    EXPECT_FALSE(std::signbit(*value)) << word;
  }
  const auto negative_nan = ParseFloat("-nan");
  ASSERT_TRUE(negative_nan.has_value());
  EXPECT_TRUE(std::isnan(*negative_nan) && std::signbit(*negative_nan));
  const double infinity = std::numeric_limits<double>::infinity();
  for (const char *word : {"inf", "Inf", "+inf", "infinity", "INFINITY"}) EXPECT_EQ(ParseFloat(word), infinity) << word;
  for (const char *word : {"-inf", "-Infinity"}) EXPECT_EQ(ParseFloat(word), -infinity) << word;
  // 1e999 exceeds the largest double (about 1.8e308) and would only overflow to infinity, so it is
  // refused, while the spelled words are accepted. The nan(1) payload form, a trailing space, a
  // doubled sign and partial words are all refused.
  for (const char *word : {"1e999", "-1e999", "nan(1)", "infx", "in", "--inf", "+-nan", "nan "})
    EXPECT_FALSE(ParseFloat(word).has_value()) << word;
  EXPECT_FALSE(ParseInteger("inf").has_value());
  EXPECT_FALSE(ParseInteger("nan").has_value());

  std::string error;
  // Inside a list, the infinity words count as numbers, which a quoted string would not.
  auto line = Lex("call R_LightPoint [inf 0 -inf]", &error);
  ASSERT_TRUE(line.has_value()) << error;
  EXPECT_EQ(line->tokens[2].items, (std::vector<std::string>{"inf", "0", "-inf"}));
}

}  // namespace
