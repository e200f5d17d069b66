// The localisation table: a text beginning with '#' is a key looked up in the
// engine's resource files, English first, then the chosen language, over the
// resource folders and finally the running game's folder.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace menu {

class Strings {
 public:
  // The table's text for the key (one leading '#' dropped), else the text itself.
  static std::string_view get(std::string_view text);

  // Builds the table through the engine (exec sorvel.cfg, English, ui_language).
  static Strings build();

  // Decodes a resource file by its byte-order mark into UTF-8.
  static std::string decode(std::string_view bytes);

  // Parses one decoded resource file into the table; logs what goes wrong under the path.
  void parse_file(std::string_view text, const char *path);
  void load_language(std::string_view language);
  void load_file(std::string_view folder, std::string_view language);

  void insert(std::string_view key, std::string value);
  const std::string *find(std::string_view key) const;
  size_t size() const { return map_.size(); }

  // Drops the global table so that a test can build another.
  static void reset_for_tests();

 private:
  // Keys are views into key storage, so lookups hash the text without copying it.
  std::deque<std::string> keys_;
  std::unordered_map<std::string_view, std::string> map_;
};

// Registers the console variable ui_language (default "english", archived).
void register_ui_language();

}  // namespace menu
