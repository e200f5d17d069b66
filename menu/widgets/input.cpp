/*
 * Keeps the edited text as UTF-8 with a separate character count and a cursor counted in
 * characters. offset_of walks the bytes from the start to turn a character index into a byte
 * offset, so each insert, erase and cursor draw scans up to that point. push and insert add text
 * at the cursor and stop at kMaxChars, and erase removes a range of characters. key_event maps
 * keys to moves, edits or a ConfirmResult. render paints the text, or asterisks, and while editing
 * marks the cursor cell in red.
 */
#include "menu/widgets/input.h"

#include <algorithm>

#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/term/kit/unicode.h"
#include "menu/ui/utils.h"

namespace menu::widgets {

using ui::Key;

namespace {

// However long masked text is, at most this many asterisks are drawn.
constexpr size_t kShownMasked = 64;

bool is_blank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The character a US keyboard gives with Shift.
char shifted(char c) {
  // Letters become upper case. Other characters are looked up by position in the two tables, and
  // any character not listed comes back unchanged.
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  static const char kFrom[] = "1234567890',-./;=[\\]`";
  static const char kTo[] = "!@#$%^&*()\"<_>?:+{|}~";
  for (size_t i = 0; kFrom[i] != '\0'; ++i) {
    if (kFrom[i] == c) return kTo[i];
  }
  return c;
}

}  // namespace

Input::Input(std::string_view text) {
  set_text(text);
  cursor_to_end();
}

// insert leaves the cursor after the text it adds, so the cursor is reset to 0 here; the
// constructor then moves it to the end.
void Input::set_text(std::string_view text) {
  text_.clear();
  chars_ = 0;
  cursor = 0;
  insert(text);
  cursor = 0;
}

size_t Input::offset_of(size_t index) const {
  size_t pos = 0;
  // Stops at the end of the text, so an index past the last character gives the text's byte size.
  for (size_t i = 0; i < index && pos < text_.size(); ++i) utf8_next(text_, pos);
  return pos;
}

size_t Input::cursor_to_offset() const { return offset_of(cursor); }

void Input::erase(size_t from, size_t to) {
  if (to <= from) return;
  const size_t start = offset_of(from);
  const size_t end = offset_of(to);
  text_.erase(start, end - start);
  // Expects both indices to be within chars_; the count drops by the number of characters removed.
  chars_ -= to - from;
}

bool Input::push(char32_t c) {
  if (chars_ >= kMaxChars) return false;
  std::string encoded;
  utf8_append(encoded, c);
  text_.insert(cursor_to_offset(), encoded);
  ++chars_;
  ++cursor;
  return true;
}

void Input::insert(std::string_view text) {
  // Decoded once and inserted once: a long paste costs one move of the text after it.
  std::string piece;
  size_t added = 0;
  // Stops at the end of the pasted text or when chars_ plus added reaches kMaxChars. With 65,530
  // characters held, a ten-character paste adds five.
  for (size_t pos = 0; pos < text.size() && chars_ + added < kMaxChars; ++added) {
    utf8_append(piece, utf8_next(text, pos));
  }
  text_.insert(cursor_to_offset(), piece);
  chars_ += added;
  // chars_ never goes past kMaxChars, so the cursor still fits a uint16_t.
  cursor = static_cast<uint16_t>(cursor + added);
}

ConfirmResult Input::key_event(const ui::KeyEvent &event) {
  const Key &key = event.key;
  switch (key.tag) {
    case Key::Left:
      if (cursor > 0) --cursor;
      return ConfirmResult::None;
    case Key::Right:
      if (cursor < chars_) ++cursor;
      return ConfirmResult::None;
    case Key::Home: cursor = 0; return ConfirmResult::None;
    case Key::End: cursor_to_end(); return ConfirmResult::None;
    case Key::Delete:
      if (cursor < chars_) erase(cursor, cursor + 1u);
      return ConfirmResult::None;
    case Key::Backspace:
      // Moves left first, then deletes the character now under the cursor.
      if (cursor > 0) {
        --cursor;
        erase(cursor, cursor + 1u);
      }
      return ConfirmResult::None;
    case Key::Enter: return ConfirmResult::Confirm;
    case Key::Escape: return ConfirmResult::Cancel;
    case Key::Char: break;
    default: return ConfirmResult::None;
  }
  const char c = static_cast<char>(key.a);
  // A character typed with Alt is ignored. With Ctrl, the character picks an editing command and
  // nothing is inserted.
  if (event.alt()) return ConfirmResult::None;
  if (event.ctrl()) {
    switch (c) {
      case 'a': cursor = 0; break;
      case 'e': cursor_to_end(); break;
      case 'u':
        erase(0, cursor);
        cursor = 0;
        break;
      case 'w': {
        // Back to the nearest blank before the cursor, the blank included; else the start.
        size_t from = 0;
        size_t pos = 0;
        // Keeps the index of the last blank before the cursor. In "ab cd" with the cursor at the
        // end, the blank at index 2 gives from = 2, which removes " cd".
        for (size_t i = 0; i < cursor && pos < text_.size(); ++i) {
          if (is_blank(utf8_next(text_, pos))) from = i;
        }
        erase(from, cursor);
        cursor = static_cast<uint16_t>(from);
        break;
      }
      case 'v':
        // A null clipboard inserts nothing.
        if (const char *clipboard = UiEngine::get().get_clipboard_data()) insert(clipboard);
        break;
      default: break;
    }
    return ConfirmResult::None;
  }
  const bool printable = c >= '!' && c <= '~';
  // Other control characters and bytes outside printable ASCII are dropped. Blanks such as space
  // and tab are typed as they are.
  if (!printable && !is_blank(static_cast<unsigned char>(c))) return ConfirmResult::None;
  push(static_cast<unsigned char>(event.shift() ? shifted(c) : c));
  return ConfirmResult::None;
}

void Input::render(const kit::Rect &area, kit::Buffer &buffer) const {
  if (area.empty()) return;
  const kit::Style look =
      editing ? kit::Style().set_fg(kit::Color::White).set_bg(kit::Color::DarkGray).remove(0xFFFF) : style;
  buffer.set_stringn(area.x, area.y, std::string(64, ' '), area.width, look);
  if (masked) {
    buffer.set_stringn(area.x, area.y, std::string(std::min(chars_, kShownMasked), '*'), area.width, look);
  } else {
    buffer.set_stringn(area.x, area.y, text_, area.width, look);
  }
  if (!editing) return;
  // The cursor's cell: the cells of the characters before it (one each for plain text).
  const size_t offset = cursor_to_offset();
  const size_t column = masked ? cursor : kit::str_width(std::string_view(text_).substr(0, offset));
  if (column >= area.width) return;
  kit::Cell *cell = buffer.cell(static_cast<uint16_t>(area.x + column), area.y);
  if (cell == nullptr) return;
  // At the end of the text the cursor cell shows a blank; otherwise it shows the character under
  // the cursor. In either case its background becomes red.
  if (cursor >= chars_) {
    cell->symbol = " ";
  } else if (masked) {
    cell->symbol = "*";
  } else {
    size_t end = offset;
    const char32_t c = utf8_next(text_, end);
    // A character that takes no cell leaves the cell as drawn.
    if (kit::char_width(c) > 0) cell->symbol = text_.substr(offset, end - offset);
  }
  cell->bg = kit::Color::Red;
}

}  // namespace menu::widgets
