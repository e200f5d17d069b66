// One scenario line split into words: bare words, quoted strings and bracketed number
// lists. "#" outside quotes starts a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host::scenario {

struct Token {
  enum class Kind { Word, String, List };
  Kind kind = Kind::Word;
  std::string text;                // the word, or the string without quotes and escapes
  std::vector<std::string> items;  // the words of a [ ... ] list
};

struct Line {
  std::string file;
  int number = 0;
  std::string text;  // the line without its comment and outer blanks
  std::vector<Token> tokens;
  std::string rest;  // the text after the first word, as written
};

// Splits the text of one line. On a malformed line (an unclosed quote or list, an unknown
// escape, a quote inside a list) returns nothing and says why in *error.
std::optional<Line> Lex(const std::string &text, std::string *error);

// Number words as the scenario writes them: decimal or 0x hexadecimal integers, and
// floats in the C notation or as nan, inf, infinity (any case, optional sign), so that a
// scenario can send every float a server can. The whole word must be the number.
std::optional<long long> ParseInteger(const std::string &word);
std::optional<double> ParseFloat(const std::string &word);

}  // namespace host::scenario
