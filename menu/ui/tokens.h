// Splits game text files into words, quoted texts and punctuation. Tokens are
// slices of the input; nothing is copied.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace menu {

struct TokenError {
  enum Kind { InvalidData = 0, UnexpectedTokenBytes = 1, UnexpectedToken = 2, UnexpectedEnd = 3 };
  Kind kind = InvalidData;
  std::string token;  // for the two unexpected-token kinds

  std::string display() const;  // "Invalid data", "Unexpected token \"x\"", "Unexpected end"
  std::string debug() const;    // the variant name, with its payload
};

class Tokens {
 public:
  explicit Tokens(std::string_view text) : rest_(text) {}

  Tokens &hash_comments(bool on) {
    hash_comments_ = on;
    return *this;
  }
  Tokens &parens(bool on) {
    parens_ = on;
    return *this;
  }
  Tokens &colon(bool on) {
    colon_ = on;
    return *this;
  }

  // The next token; UnexpectedEnd at the end of the text.
  std::optional<TokenError> parse(std::string_view &token);
  // The next token must be exactly this word.
  std::optional<TokenError> expect(std::string_view word);
  // As a sequence: false at the end of the text; otherwise a token or an error.
  bool next(std::string_view &token, std::optional<TokenError> &error);

  std::string_view rest() const { return rest_; }

 private:
  bool is_delimiter(unsigned char c) const;
  void skip_blanks_and_comments();

  std::string_view rest_;
  bool hash_comments_ = false;
  bool parens_ = false;
  bool colon_ = false;
};

}  // namespace menu
