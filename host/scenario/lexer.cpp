/*
 * Splits one scenario line into word, string and list tokens, and reads number words. Lex walks
 * the text once, skipping blanks and stopping at the end or at a '#' outside a string or list. It
 * also remembers where the second token starts and where the last one ends, so the Line carries
 * its text without the comment and the rest after the verb. ParseFloat tries ParseInteger first,
 * then the non-finite names, then strtod.
 */
#include "host/scenario/lexer.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace host::scenario {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The values a float can carry that C's digits cannot write: "nan", "inf" and "infinity"
// in any case, with an optional sign ("-nan" sets the sign bit, as a server's bytes can).
std::optional<double> ParseNonFinite(const std::string &word) {
  // The word is not empty here; ParseFloat checks that before calling.
  const bool negative = word[0] == '-';
  std::string name = word.substr(negative || word[0] == '+' ? 1 : 0);
  for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  double value;
  if (name == "nan") {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (name == "inf" || name == "infinity") {
    value = std::numeric_limits<double>::infinity();
  } else {
    return std::nullopt;
  }
  // Negating the NaN flips its sign bit, so "-nan" differs from "nan" in its bits.
  return negative ? -value : value;
}

}  // namespace

std::optional<Line> Lex(const std::string &text, std::string *error) {
  Line line;
  size_t i = 0;
  size_t end_of_content = 0;
  size_t rest_start = std::string::npos;
  const size_t n = text.size();
  while (true) {
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n || text[i] == '#') break;
    // Taken at the start of the second token, whatever its kind, so a quoted argument keeps its
    // quotes in rest.
    if (line.tokens.size() == 1) rest_start = i;
    Token token;
    if (text[i] == '"') {
      token.kind = Token::Kind::String;
      ++i;
      bool closed = false;
      while (i < n) {
        const char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          token.text.push_back(c);
          continue;
        }
        // A backslash as the last character leaves closed false, and the line is reported as an
        // unclosed string.
        if (i >= n) break;
        const char e = text[i++];
        switch (e) {
          case '"': token.text.push_back('"'); break;
          case '\\': token.text.push_back('\\'); break;
          case 'n': token.text.push_back('\n'); break;
          case 't': token.text.push_back('\t'); break;
          default: *error = std::string("unknown escape \"\\") + e + "\" in a string"; return std::nullopt;
        }
      }
      if (!closed) {
        *error = "unclosed string";
        return std::nullopt;
      }
    } else if (text[i] == '[') {
      token.kind = Token::Kind::List;
      ++i;
      bool closed = false;
      while (i < n) {
        while (i < n && IsBlank(text[i])) ++i;
        if (i >= n) break;
        if (text[i] == ']') {
          ++i;
          closed = true;
          break;
        }
        // Lex does not check that items are numbers; it only refuses a quote, a nested list or a
        // comment sign at the start of an item.
        if (text[i] == '"' || text[i] == '[' || text[i] == '#') {
          *error = "a list holds numbers only";
          return std::nullopt;
        }
        std::string item;
        while (i < n && !IsBlank(text[i]) && text[i] != ']') item.push_back(text[i++]);
        token.items.push_back(std::move(item));
      }
      if (!closed) {
        *error = "unclosed list";
        return std::nullopt;
      }
    } else {
      while (i < n && !IsBlank(text[i]) && text[i] != '"' && text[i] != '[' && text[i] != ']' && text[i] != '#')
        token.text.push_back(text[i++]);
      // Only a stray ']' reaches this point with an empty word: blanks, '#', quotes and '[' are
      // all dealt with before.
      if (token.text.empty()) {
        *error = std::string("unexpected \"") + text[i] + "\"";
        return std::nullopt;
      }
    }
    line.tokens.push_back(std::move(token));
    // Set just past the last token, so trailing blanks and a comment are left out of text and
    // rest.
    end_of_content = i;
  }
  if (!line.tokens.empty()) {
    size_t first = 0;
    while (IsBlank(text[first])) ++first;
    line.text = text.substr(first, end_of_content - first);
    if (rest_start != std::string::npos) line.rest = text.substr(rest_start, end_of_content - rest_start);
  }
  return line;
}

std::optional<long long> ParseInteger(const std::string &word) {
  if (word.empty()) return std::nullopt;
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(word.c_str(), &end, 0);
  if (errno != 0 || end == word.c_str() || *end != '\0') return std::nullopt;
  // strtoll's base 0 reads a leading 0 as octal; scenarios mean decimal.
  const size_t digits = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  // e.g. "010" is read again in base 10 as 10 instead of octal 8, while "-0x1F" keeps its
  // hexadecimal value -31; a lone "0" is too short to be read again.
  if (word.size() > digits + 1 && word[digits] == '0' && word[digits + 1] != 'x' && word[digits + 1] != 'X') {
    errno = 0;
    const long long decimal = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return decimal;
  }
  return value;
}

std::optional<double> ParseFloat(const std::string &word) {
  if (word.empty()) return std::nullopt;
  // Integer words come first, so "0x10" gives 16.0 and "010" gives 10.0.
  if (auto integer = ParseInteger(word)) return static_cast<double>(*integer);
  if (auto non_finite = ParseNonFinite(word)) return non_finite;
  // Past this point a value that is not finite is a typo: an overflow, or "nan(...)".
  errno = 0;
  char *end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // e.g. "1e999" overflows with ERANGE and is refused, and "1.5x" is refused for its trailing
  // text.
  if (errno != 0 || end == word.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace host::scenario
