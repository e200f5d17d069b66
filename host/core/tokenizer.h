// The engine's tokenizer, as the libraries and the engine's own readers (sprite lists)
// use it: blanks and "//" comments are skipped, a quoted string is one token without its
// quotes, each brace is a token of its own.
#pragma once

#include <cstddef>

namespace host {

// The longest token the engine hands out; the rest of a longer one is skipped.
constexpr size_t kMaxToken = 1023;

// The next token of data into token (kMaxToken + 1 bytes at least); the text after it,
// or null when no token is left (token is then empty).
char *ParseToken(char *data, char *token);

}  // namespace host
