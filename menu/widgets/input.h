// Input: the menu's one-line text editor, a text with a character cursor, optionally
// masked, edited by translated keys and drawn on one row. It holds at most 65,535
// characters, the largest cursor position: typing or pasting beyond that inserts nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/term/kit/buffer.h"
#include "menu/ui/key.h"
#include "menu/widgets/confirm_popup.h"

namespace menu::widgets {

class Input {
 public:
  static constexpr size_t kMaxChars = 65535;

  Input() = default;
  // Starts with the text and the cursor after its last character; a longer text keeps its
  // first 65,535 characters.
  explicit Input(std::string_view text);

  ConfirmResult key_event(const ui::KeyEvent &event);
  // Draws on the first row of the area.
  void render(const kit::Rect &area, kit::Buffer &buffer) const;

  // Inserts at the cursor and moves it one right; false (nothing inserted) when full.
  bool push(char32_t c);
  void cursor_to_end() { cursor = static_cast<uint16_t>(chars_); }
  // Byte offset of the cursor in the text.
  size_t cursor_to_offset() const;
  size_t char_count() const { return chars_; }

  const std::string &text() const { return text_; }
  void set_text(std::string_view text);

  kit::Style style;  // when not editing
  uint16_t cursor = 0;
  bool masked = false;
  bool editing = false;

 private:
  // Byte offset of a character index.
  size_t offset_of(size_t index) const;
  // Removes the characters [from, to).
  void erase(size_t from, size_t to);
  // Inserts decoded text at the cursor, as much as fits.
  void insert(std::string_view text);

  std::string text_;
  size_t chars_ = 0;
};

}  // namespace menu::widgets
