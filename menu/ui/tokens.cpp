/*
 * Splits text into tokens over a string_view that each parse call shortens from the front. Blanks
 * (bytes up to 0x20) and comments are skipped, and then a token is a quoted text without its
 * quotes, one punctuation byte, or a run of bytes up to the next delimiter. Parentheses and the
 * colon count as punctuation only when switched on, and '#' starts a comment only with hash
 * comments on.
 */
#include "menu/ui/tokens.h"

#include "menu/engine/utf8.h"

namespace menu {

std::string TokenError::display() const {
  switch (kind) {
    case InvalidData: return "Invalid data";
    case UnexpectedEnd: return "Unexpected end";
    case UnexpectedToken: return "Unexpected token \"" + token + "\"";
    // A token that is not valid UTF-8 is shown as its byte values; the bytes FF 41 give Unexpected
    // token "[255, 65]".
    case UnexpectedTokenBytes: {
      std::string out = "Unexpected token \"[";
      for (size_t i = 0; i < token.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(static_cast<unsigned char>(token[i]));
      }
      return out + "]\"";
    }
  }
  return "Invalid data";
}

std::string TokenError::debug() const {
  switch (kind) {
    case InvalidData: return "InvalidData";
    case UnexpectedEnd: return "UnexpectedEnd";
    case UnexpectedToken: return "UnexpectedToken(\"" + token + "\")";
    case UnexpectedTokenBytes: {
      std::string out = "UnexpectedTokenBytes([";
      for (size_t i = 0; i < token.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(static_cast<unsigned char>(token[i]));
      }
      return out + "])";
    }
  }
  return "InvalidData";
}

bool Tokens::is_delimiter(unsigned char c) const {
  if (c <= 0x20 || c == '\'' || c == ',' || c == '{' || c == '}') return true;
  if (parens_ && (c == '(' || c == ')')) return true;
  if (colon_ && c == ':') return true;
  return false;
}

void Tokens::skip_blanks_and_comments() {
  for (;;) {
    size_t i = 0;
    while (i < rest_.size() && static_cast<unsigned char>(rest_[i]) <= 0x20) ++i;
    rest_.remove_prefix(i);
    const bool line_comment = rest_.size() >= 2 && rest_[0] == '/' && rest_[1] == '/';
    // Only a '#' where a token would start begins a comment; inside a word it is an ordinary byte.
    const bool hash_comment = hash_comments_ && !rest_.empty() && rest_[0] == '#';
    if (!line_comment && !hash_comment) return;
    const size_t end = rest_.find('\n');
    // The newline is left for the next pass to skip as a blank; a comment with no newline takes
    // the rest of the text.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
  }
}

std::optional<TokenError> Tokens::parse(std::string_view &token) {
  skip_blanks_and_comments();
  if (rest_.empty()) return TokenError{TokenError::UnexpectedEnd, {}};
  const char first = rest_[0];
  if (first == '"') {
    size_t i = 1;
    while (i < rest_.size()) {
      if (rest_[i] == '\\') {
        // Skipping two bytes keeps an escaped quote from closing the text, and the backslash stays
        // in the token for the caller to unescape. A backslash as the last byte runs past the end
        // and gives InvalidData.
        i += 2;  // the escaped byte is literal
        continue;
      }
      if (rest_[i] == '"') {
        token = rest_.substr(1, i - 1);
        rest_.remove_prefix(i + 1);
        return std::nullopt;
      }
      ++i;
    }
    return TokenError{TokenError::InvalidData, {}};
  }
  const bool single = first == '{' || first == '}' || first == '\'' || first == ',' ||
                      (parens_ && (first == '(' || first == ')')) || (colon_ && first == ':');
  if (single) {
    token = rest_.substr(0, 1);
    rest_.remove_prefix(1);
    return std::nullopt;
  }
  size_t i = 0;
  while (i < rest_.size() && !is_delimiter(static_cast<unsigned char>(rest_[i]))) ++i;
  token = rest_.substr(0, i);
  rest_.remove_prefix(i);
  return std::nullopt;
}

std::optional<TokenError> Tokens::expect(std::string_view word) {
  std::string_view token;
  if (auto error = parse(token)) return error;
  if (token == word) return std::nullopt;
  if (utf8_valid(token)) return TokenError{TokenError::UnexpectedToken, std::string(token)};
  return TokenError{TokenError::UnexpectedTokenBytes, std::string(token)};
}

bool Tokens::next(std::string_view &token, std::optional<TokenError> &error) {
  error = parse(token);
  if (error && error->kind == TokenError::UnexpectedEnd) {
    error.reset();
    return false;
  }
  // Clearing the rest makes the next call find the end and return false.
  if (error) rest_ = {};  // an error ends the sequence after it is reported
  return true;
}

}  // namespace menu
