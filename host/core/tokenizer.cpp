/*
 * Splits engine text into tokens one call at a time. Each call skips blanks and "//" lines, then
 * takes a quoted string, a single brace, or a run of other printable bytes.
 */
#include "host/core/tokenizer.h"

namespace host {

char *ParseToken(char *data, char *token) {
  if (token == nullptr) return nullptr;
  token[0] = '\0';
  if (data == nullptr) return nullptr;
  for (;;) {
    while (*data != '\0' && static_cast<unsigned char>(*data) <= ' ') ++data;
    if (*data == '\0') return nullptr;
    if (data[0] == '/' && data[1] == '/') {
      while (*data != '\0' && *data != '\n') ++data;
      continue;
    }
    break;
  }
  size_t len = 0;
  if (*data == '"') {
    ++data;
    while (*data != '\0' && *data != '"') {
      if (len < kMaxToken) token[len++] = *data;
      ++data;
    }
    // An unclosed quote ends the token at the end of the text.
    token[len] = '\0';
    if (*data == '"') ++data;
    return data;
  }
  if (*data == '{' || *data == '}') {
    token[0] = *data;
    token[1] = '\0';
    return data + 1;
  }
  while (static_cast<unsigned char>(*data) > ' ' && *data != '{' && *data != '}' && *data != '"') {
    if (len < kMaxToken) token[len++] = *data;
    ++data;
  }
  token[len] = '\0';
  return data;
}

}  // namespace host
