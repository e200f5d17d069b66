/*
 * Reads and writes the sprite-list text. Tokens copies the text into a NUL-terminated buffer and
 * steps the engine's ParseToken through it one token at a time. Number and Name check single words
 * against a numeric range and against the 64-byte name fields. ParseSpriteList then needs "sprites
 * COUNT {", exactly COUNT records of seven words, a closing "}" and nothing after it, and stops at
 * the first bad word with a reason. EncodeSpriteList writes records back in the same word order.
 */
#include "host/sprites/sprite_list.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/core/console.h"
#include "host/core/tokenizer.h"

namespace host {

namespace {

// A larger announced count is refused before any record is read, so a huge COUNT cannot drive the
// record loop.
constexpr long kMaxRecords = 4096;
constexpr long kMaxCoordinate = 65536;

class Tokens {
 public:
  // ParseToken walks a NUL-terminated char buffer, so the copy gets a terminator and lives as long
  // as the object.
  explicit Tokens(const std::string &text) : text_(text.begin(), text.end()) {
    text_.push_back('\0');
    next_ = text_.data();
  }
  // The next token, or nothing at the end.
  std::optional<std::string> Next() {
    if (next_ == nullptr) return std::nullopt;
    // ParseToken answers null once the text holds no further token, and every later Next then
    // answers nothing.
    next_ = ParseToken(next_, token_);
    if (next_ == nullptr) return std::nullopt;
    return std::string(token_);
  }

 private:
  std::vector<char> text_;
  char *next_;
  char token_[kMaxToken + 1];
};

// Base 10, and the whole word must be used: "12x" is refused because end stops at 'x'. The range
// is inclusive, and errno catches a value past what a long holds.
bool Number(const std::string &word, long low, long high, long *out) {
  if (word.empty()) return false;
  errno = 0;
  char *end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  *out = value;
  return true;
}

// Names of 1 to 63 characters, so that the copied terminator still fits in the 64-byte field.
bool Name(const std::string &word, char (&out)[64]) {
  if (word.empty() || word.size() >= sizeof(out)) return false;
  std::memcpy(out, word.c_str(), word.size() + 1);
  return true;
}

}  // namespace

std::optional<std::vector<client_sprite_t>> ParseSpriteList(const std::string &text, std::string *why) {
  const auto fail = [&](const std::string &reason) -> std::optional<std::vector<client_sprite_t>> {
    if (why) *why = reason;
    return std::nullopt;
  };
  Tokens tokens(text);
  long count = 0;
  const auto head = tokens.Next();
  const auto number = tokens.Next();
  if (!head || *head != "sprites" || !number || !Number(*number, 0, kMaxRecords, &count))
    return fail("does not start with \"sprites COUNT\"");
  const auto open = tokens.Next();
  if (!open || *open != "{") return fail("no \"{\" after the count");

  std::vector<client_sprite_t> records;
  for (long i = 0; i < count; ++i) {
    // All seven words are read before any is checked, so the shortfall test below sees the whole
    // record.
    std::optional<std::string> words[7];
    for (auto &word : words) word = tokens.Next();
    const std::string where = "record " + std::to_string(i + 1);
    for (const auto &word : words) {
      // A "}" among the words means the list closed early: "sprites 2 {" followed by one record
      // and "}" fails at record 2.
      if (!word || *word == "}") return fail(where + " is cut short (" + std::to_string(count) + " announced)");
    }
    client_sprite_t record{};
    long res = 0, rc[4] = {};
    if (!Name(*words[0], record.szName) || !Name(*words[2], record.szSprite))
      return fail(where + ": names have 1 to 63 characters");
    if (!Number(*words[1], 1, kMaxCoordinate, &res)) return fail(where + ": the resolution is not a width");
    for (int k = 0; k < 4; ++k) {
      if (!Number(*words[3 + k], 0, kMaxCoordinate, &rc[k])) return fail(where + ": the rectangle is not 4 numbers");
    }
    // Equal edges pass, so an empty rectangle is accepted.
    if (rc[0] > rc[1] || rc[2] > rc[3]) return fail(where + ": the rectangle is upside down");
    record.iRes = static_cast<int>(res);
    record.rc = {static_cast<int>(rc[0]), static_cast<int>(rc[1]), static_cast<int>(rc[2]), static_cast<int>(rc[3])};
    records.push_back(record);
  }
  const auto close = tokens.Next();
  if (!close || *close != "}") return fail("no \"}\" after " + std::to_string(count) + " records");
  if (tokens.Next()) return fail("text after the closing \"}\"");
  return records;
}

std::string EncodeSpriteList(const std::vector<client_sprite_t> &records) {
  // Records come out as name, resolution, file, left, right, top, bottom, the order
  // ParseSpriteList reads.
  std::string out = Format("sprites %d\n{\n", static_cast<int>(records.size()));
  for (const client_sprite_t &r : records) {
    out += Format("\"%s\" %d \"%s\" %d %d %d %d\n", r.szName, r.iRes, r.szSprite, r.rc.left, r.rc.right, r.rc.top,
                  r.rc.bottom);
  }
  return out + "}\n";
}

}  // namespace host
