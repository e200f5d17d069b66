/*
 * Builds the menu's localisation table and answers lookups from it. Each resource file is read raw
 * through the engine, decoded to UTF-8 by its byte-order mark, split by Tokens and parsed into key
 * and value pairs, a later file replacing an earlier one's value for the same key. The table is
 * built on the first Strings::get and kept in a global until reset_for_tests, and g_building makes
 * a get reached during the build fatal instead of starting a second build. Files load for English
 * and then for ui_language, each time over every folder of kFolders except the running game's,
 * then the game's own folder.
 */
#include "menu/ui/strings.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "menu/engine/cstr.h"
#include "menu/engine/fatal.h"
#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/ui/logger.h"
#include "menu/ui/tokens.h"

namespace menu {

namespace {

constexpr const char *kTarget = "menu::strings";
// This order is the load order, so a later folder's entries replace an earlier one's.
constexpr const char *kFolders[] = {"tavrun", "moreld", "sorvel", "dravin"};

std::unique_ptr<Strings> g_strings;  // STRINGS
bool g_building = false;

void append_code_point(std::string &out, uint32_t c) {
  // Code points past U+10FFFF and lone surrogates become kReplacementChar, so the output stays
  // valid UTF-8.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  utf8_append(out, c);
}

std::string decode_utf16(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  const size_t units = bytes.size() / 2;  // a trailing odd byte is ignored
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<uint8_t>(bytes[2 * i]);
    const auto b = static_cast<uint8_t>(bytes[2 * i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t i = 0; i < units; ++i) {
    const uint32_t u = unit(i);
    // A high surrogate joins the next unit only if that one is a low surrogate; the little-endian
    // bytes 3D D8 00 DE give units 0xD83D and 0xDE00, and 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const uint32_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        append_code_point(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    append_code_point(out, u);  // an unpaired surrogate becomes U+FFFD
  }
  return out;
}

std::string decode_utf32(std::string_view bytes, bool big_endian) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    uint32_t c = 0;
    for (int k = 0; k < 4; ++k) {
      // Bytes are taken most significant first, so for little-endian input the index runs from 3
      // down to 0; the bytes 41 00 00 00 give 0x41.
      const auto b = static_cast<uint8_t>(bytes[i + (big_endian ? k : 3 - k)]);
      c = (c << 8) | b;
    }
    append_code_point(out, c);
  }
  return out;
}

// "\n" is a line end and a doubled backslash one backslash; a backslash before
// anything else stays with it; a trailing backslash is dropped.
std::string unescape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      out.push_back(value[i]);
      continue;
    }
    if (i + 1 >= value.size()) break;
    const char next = value[++i];
    if (next == 'n') {
      out.push_back('\n');
    } else if (next == '\\') {
      out.push_back('\\');
    } else {
      out.push_back('\\');
      out.push_back(next);
    }
  }
  return out;
}

}  // namespace

std::string Strings::decode(std::string_view bytes) {
  auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
  using namespace std::string_view_literals;
  // The four-byte marks are tested before the two-byte ones because the little-endian four-byte
  // mark begins with the little-endian two-byte mark. Text with no mark is read as UTF-8.
  if (starts("\xEF\xBB\xBF"sv)) return utf8_lossy(bytes.substr(3));
  if (starts("\x00\x00\xFE\xFF"sv)) return decode_utf32(bytes.substr(4), true);
  if (starts("\xFF\xFE\x00\x00"sv)) return decode_utf32(bytes.substr(4), false);
  if (starts("\xFE\xFF"sv)) return decode_utf16(bytes.substr(2), true);
  if (starts("\xFF\xFE"sv)) return decode_utf16(bytes.substr(2), false);
  return utf8_lossy(bytes);
}

void Strings::insert(std::string_view key, std::string value) {
  const auto found = map_.find(key);
  if (found != map_.end()) {
    found->second = std::move(value);
    return;
  }
  // keys_ is a deque, so adding a key leaves the earlier key strings where they are and the views
  // used as map keys stay valid; a key already present only has its value replaced.
  keys_.emplace_back(key);
  map_.emplace(keys_.back(), std::move(value));
}

const std::string *Strings::find(std::string_view key) const {
  const auto found = map_.find(key);
  return found == map_.end() ? nullptr : &found->second;
}

// The text must read lang { Language <name> Tokens { key value ... } }. On the first error the
// path is logged and parsing stops, and pairs inserted before it stay in the table.
void Strings::parse_file(std::string_view text, const char *path) {
  Tokens tokens(text);
  tokens.hash_comments(true).parens(true).colon(true);
  auto fail = [&](const TokenError &error) {
    LOG_ERROR(kTarget, "failed to parse %s, %s", path, error.debug().c_str());
  };
  std::string_view ignored;
  for (const char *word : {"lang", "{", "Language"}) {
    if (auto error = tokens.expect(word)) return fail(*error);
  }
  if (auto error = tokens.parse(ignored)) return fail(*error);
  for (const char *word : {"Tokens", "{"}) {
    if (auto error = tokens.expect(word)) return fail(*error);
  }
  for (;;) {
    std::string_view key;
    if (auto error = tokens.parse(key)) return fail(*error);
    if (key == "}") break;
    std::string_view value;
    if (auto error = tokens.parse(value)) return fail(*error);
    std::string text_value = unescape(value);
    // A value that unescapes to nothing is not inserted, so the text an earlier file gave that key
    // remains.
    if (!text_value.empty()) insert(key, std::move(text_value));
  }
  if (auto error = tokens.expect("}")) return fail(*error);
}

void Strings::load_file(std::string_view folder, std::string_view language) {
  char path[128];
  Cursor cursor(path, sizeof path);
  // For folder moreld and language english the path is resource/moreld_english.txt, 27 characters
  // of the 128.
  const bool fits = cursor.write("resource/") && cursor.write(folder) && cursor.write("_") && cursor.write(language) &&
                    cursor.write(".txt");
  if (!fits) {
    // A language name too long for the path cannot name a file; leave the table as it is.
    LOG_ERROR(kTarget, "failed to open resource/%.*s_%.*s.txt", static_cast<int>(folder.size()), folder.data(),
              static_cast<int>(language.size()), language.data());
    return;
  }
  const UiEngine &engine = UiEngine::get();
  int length = 0;
  const uint8_t *data = engine.load_file_raw(path, length);
  if (data == nullptr) {
    LOG_ERROR(kTarget, "failed to open %s", path);
    return;
  }
  // Parsing works on views into this decoded copy, which lives until the function returns.
  const std::string text = decode(std::string_view(reinterpret_cast<const char *>(data), static_cast<size_t>(length)));
  parse_file(text, path);
  engine.free_file_raw(data);
}

void Strings::load_language(std::string_view language) {
  LOG_TRACE(kTarget, "load strings for language \"%.*s\"", static_cast<int>(language.size()), language.data());
  const ui_gameinfo2_s *info = UiEngine::get().get_game_info_2();
  if (info == nullptr) MENU_FATAL("pfnGetGameInfo answered no game information");
  const std::string game(info->gamefolder, strnlen(info->gamefolder, sizeof info->gamefolder));
  for (const char *folder : kFolders) {
    // The running game's folder is skipped here and loaded last, so its entries win over every
    // other folder's.
    if (game != folder) load_file(folder, language);
  }
  load_file(game, language);
}

Strings Strings::build() {
  const UiEngine &engine = UiEngine::get();
  Strings strings;
  int length = 0;
  if (const uint8_t *data = engine.load_file_raw("gfx/shell/strings.lst", length)) {
    LOG_WARN(kTarget, "unimplemented \"%s\"", "gfx/shell/strings.lst");
    engine.free_file_raw(data);
  }
  engine.client_cmd(true, "exec sorvel.cfg\n");
  // English goes in first so that the chosen language only overrides the keys it has; a
  // ui_language that is not valid UTF-8, or is english, adds nothing.
  strings.load_language("english");
  const std::string language = engine.get_cvar_string("ui_language");
  if (utf8_valid(language) && language != "english") strings.load_language(language);
  return strings;
}

// "#Tavrun_GameMenu_Quit" is looked up as Tavrun_GameMenu_Quit, and on a miss the original text
// comes back with its '#'. A found text is a view into the global table.
std::string_view Strings::get(std::string_view text) {
  if (!g_strings) {
    if (g_building) MENU_FATAL("the string table is being created already");
    g_building = true;
    g_strings = std::make_unique<Strings>(build());
    g_building = false;
  }
  std::string_view key = text;
  if (!key.empty() && key[0] == '#') key.remove_prefix(1);
  if (const std::string *found = g_strings->find(key)) return *found;
  return text;
}

void Strings::reset_for_tests() {
  g_strings.reset();
  g_building = false;
}

void register_ui_language() { UiEngine::get().register_variable("ui_language", "english", FCVAR_ARCHIVE); }

}  // namespace menu
