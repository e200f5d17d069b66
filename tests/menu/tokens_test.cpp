// The token reader over game text files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/ui/tokens.h"

namespace {

// hash turns '#' comments on. parens and colon make those characters tokens of their own.
struct TokenCase {
  const char *name;
  const char *input;
  bool hash, parens, colon;
  std::vector<std::string> expected;  // "!<error>" for an error
};

// The options are set through chained setters. next then returns true once per token or error; an
// error is recorded as "!" plus its display text. The loop ends when next returns false.
std::vector<std::string> read_all(const TokenCase &c) {
  menu::Tokens tokens(c.input);
  tokens.hash_comments(c.hash).parens(c.parens).colon(c.colon);
  std::vector<std::string> out;
  std::string_view token;
  std::optional<menu::TokenError> error;
  while (tokens.next(token, error)) {
    out.push_back(error ? "!" + error->display() : std::string(token));
  }
  return out;
}

// These cases show the rules. Quotes are removed but escapes inside them are kept raw, and a quote
// or // inside a word does not start a string or a comment. // comments are always on, '#'
// comments only when enabled, and the apostrophe and comma always split.
const TokenCase kCases[] = {
    TokenCase{"LangHeader",
              "lang\n{\n \"Language\" english }",
              false,
              false,
              false,
              {"lang", "{", "Language", "english", "}"}},
    TokenCase{"BlanksAndControls", "\t a\x01\x02 b\r\n", false, false, false, {"a", "b"}},
    TokenCase{"ApostropheAndComma", "it's,here", false, false, false, {"it", "'", "s", ",", "here"}},
    TokenCase{"ParensOn", "word(arg)", false, true, false, {"word", "(", "arg", ")"}},
    TokenCase{"ParensOff", "word(arg)", false, false, false, {"word(arg)"}},
    TokenCase{"ColonOn", "host:port", false, false, true, {"host", ":", "port"}},
    TokenCase{"ColonOff", "host:port", false, false, false, {"host:port"}},
    TokenCase{"EscapedQuoteStays", R"("say \"hi\"" x)", false, false, false, {R"(say \"hi\")", "x"}},
    TokenCase{"Unterminated", "a \"open", false, false, false, {"a", "!Invalid data"}},
    TokenCase{"SlashCommentAlways", "a // note\nb", false, false, false, {"a", "b"}},
    TokenCase{"HashCommentOn", "# note\na #x\nb", true, false, false, {"a", "b"}},
    TokenCase{"HashOff", "#key value", false, false, false, {"#key", "value"}},
    TokenCase{"QuoteAndSlashesInsideAWord", "ab\"c d//e", false, false, false, {"ab\"c", "d//e"}},
    TokenCase{"CommentAtEnd", "a //", false, false, false, {"a"}},
    TokenCase{"EmptyQuoted", "\"\" x", false, false, false, {"", "x"}}};

}  // namespace

TEST(Tokens, SplitAsTheRulesSay) {
  for (const TokenCase &c : kCases) EXPECT_EQ(read_all(c), c.expected) << c.name << ": " << c.input;
}

TEST(Tokens, ExpectReportsTheTokenFoundOrTheEnd) {
  menu::Tokens tokens("lang {");
  // expect returns an empty optional when the token matches.
  EXPECT_FALSE(tokens.expect("lang"));
  const auto wrong = tokens.expect("Tokens");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->kind, menu::TokenError::UnexpectedToken);
  EXPECT_EQ(wrong->display(), "Unexpected token \"{\"");
  EXPECT_EQ(wrong->debug(), "UnexpectedToken(\"{\")");
  // The mismatched "{" was consumed, so the next expect meets the end of input.
  const auto end = tokens.expect("}");
  ASSERT_TRUE(end);
  EXPECT_EQ(end->display(), "Unexpected end");
  EXPECT_EQ(end->debug(), "UnexpectedEnd");
}
