/*
 * Runs the keyboard settings screen, with the engine's key bindings as the only store: after each
 * change the rows are rebuilt from the actions file and from a scan of key numbers 0 to 255. Focus
 * moves between the two-item menu, the table and a capture state. Choosing a row enters capture
 * and grabs input, and the next key event binds that key to the row's command and returns focus to
 * the table. Bindings are made by sending quoted "bind" console commands and are removed by
 * setting a key's binding to an empty text.
 */
#include "menu/screens/controls.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "menu/engine/cstr.h"
#include "menu/engine/escape.h"
#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/term/kit/paragraph.h"
#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "menu/ui/tokens.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"
#include "menu/widgets/list_and_table.h"

namespace menu::screens {

using ui::Control;
using ui::Key;
using widgets::SelectResult;

namespace {

constexpr const char *kTarget = "menu::menu::config::keyboard";
constexpr const char *kActions = "gfx/shell/kb_act.lst";
constexpr const char *kDefaults = "gfx/shell/kb_def.lst";
constexpr const char *kBack = "Back";
constexpr const char *kReset = "Reset";
constexpr size_t kKeyNameSize = 128;

// ASCII-only case folding: 'A' to 'Z' are shifted by 32 to lowercase, and every other byte, UTF-8
// bytes included, must match exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Reads a file of token pairs, handing each to the callback. A file that cannot be read
// or is not UTF-8, or a token error, is logged; a pair holding a NUL byte is skipped with
// an error line, since such a text cannot go to the engine.
template <typename OnPair>
void read_pairs(const char *path, OnPair &&on_pair) {
  const UiEngine &engine = UiEngine::get();
  int length = 0;
  const uint8_t *data = engine.load_file_raw(path, length);
  if (data == nullptr) {
    LOG_ERROR(kTarget, "failed to open \"%s\"", path);
    return;
  }
  // The views handed to the callback point into this buffer, which is freed after the loop, so a
  // callback must copy anything it keeps.
  const std::string_view text(reinterpret_cast<const char *>(data), static_cast<size_t>(length));
  if (!utf8_valid(text)) {
    LOG_ERROR(kTarget, "file does not contain a valid UTF-8 data, \"%s\"", path);
    engine.free_file_raw(data);
    return;
  }
  Tokens tokens(text);
  tokens.hash_comments(true).parens(true).colon(true);
  std::string_view first, second;
  std::optional<TokenError> error;
  // next can return true with error already set, so parse is tried only when no error is set. The
  // first error ends the whole file, and the pairs already handed on stay applied.
  while (tokens.next(first, error)) {
    if (!error) error = tokens.parse(second);
    if (error) {
      LOG_ERROR(kTarget, "Failed to parse \"%s\": %s", path, error->display().c_str());
      break;
    }
    if (first.find('\0') != std::string_view::npos || second.find('\0') != std::string_view::npos) {
      LOG_ERROR(kTarget, "a pair of \"%s\" holds a NUL byte and is skipped", path);
      continue;
    }
    on_pair(first, second);
  }
  engine.free_file_raw(data);
}

}  // namespace

Controls::Controls() {
  menu = widgets::List::new_first(std::array<const char *, 2>{kBack, kReset});
  menu.set_bindings({{Key::ch('b'), kBack}, {Key::ch('r'), kReset}});
  load_keys();
}

void Controls::load_keys() {
  table.items.clear();
  // Each pair is a command and its description; the command "blank" makes a text-only row with no
  // keys.
  read_pairs(kActions, [this](std::string_view command, std::string_view description) {
    Item item;
    item.description = std::string(Strings::get(description));
    if (command == "blank") {
      item.blank = true;
    } else {
      item.command = std::string(command);
      std::tie(item.first_key, item.second_key) = get_keys(command);
    }
    table.items.push_back(std::move(item));
  });
}

std::pair<std::string, std::string> Controls::get_keys(std::string_view command) const {
  const UiEngine &engine = UiEngine::get();
  int found[2] = {-1, -1};
  // The scan stops after the second match, so a command bound to three keys shows only the two
  // lowest key numbers.
  for (int key = 0, n = 0; key < 256 && n < 2; ++key) {
    const std::optional<std::string> binding = engine.key_get_binding(key);
    if (binding && same_ignoring_case(*binding, command)) found[n++] = key;
  }
  // Key -1 (not found) and a key whose name the engine cannot give both show as an empty text.
  auto name = [&](int key) -> std::string {
    if (key < 0) return {};
    CStrArray<kKeyNameSize> buffer;
    if (!engine.keynum_to_str_buffer(key, buffer.data(), buffer.capacity())) {
      LOG_ERROR(kTarget, "failed to get string for key(%d)", key);
      return {};
    }
    return buffer.display();
  };
  // Example: keys 32 and 87 bound to the command give found = {32, 87} and the pair {name(87),
  // name(32)}; with only key 32 bound, the pair is {name(32), ""}.
  if (found[1] >= 0) return {name(found[1]), name(found[0])};
  return {name(found[0]), {}};
}

void Controls::unbind_command(std::string_view command) const {
  const UiEngine &engine = UiEngine::get();
  for (int key = 0; key < 256; ++key) {
    const std::optional<std::string> binding = engine.key_get_binding(key);
    // The match is exact and needs valid UTF-8; every other binding is left as it is.
    if (binding && utf8_valid(*binding) && *binding == command) UI_ENGINE(pfnKeySetBinding)(key, "");
  }
}

bool Controls::bind(std::string_view key, std::string_view command) const {
  const std::optional<std::string> quoted_key = escape_command(key).quoted();
  const std::optional<std::string> quoted_command = escape_command(command).quoted();
  // Nothing is sent when either word cannot be quoted, so no partial bind command reaches the
  // console.
  if (!quoted_key || !quoted_command) return false;
  const std::string text = "bind " + *quoted_key + " " + *quoted_command;
  UiEngine::get().client_cmd(true, text.c_str());
  return true;
}

void Controls::reset_defaults() {
  // Every binding is cleared first, so keys that the defaults file does not list end up unbound.
  UiEngine::get().client_cmd(true, "unbindall");
  read_pairs(kDefaults, [this](std::string_view key, std::string_view command) {
    // A default written as two backslashes binds the backslash itself.
    if (command == "\\\\") command = "\\";
    // A failed bind is only logged, and the remaining defaults are still bound.
    if (!bind(key, command)) {
      LOG_WARN(kTarget, "the default binding of %s holds a control character and is not made",
               log::debug_text(key).c_str());
    }
  });
  load_keys();
}

Control Controls::menu_exec(size_t index) {
  if (index >= menu.items.size()) return Control::None;
  const std::string &label = menu.items[index];
  if (label == kBack) return Control::Back;
  if (label == kReset) {
    reset_defaults();
    return Control::None;
  }
  LOG_WARN(kTarget, "%s is not implemented yet", label.c_str());
  return Control::None;
}

void Controls::capture(const ui::KeyEvent &event) {
  const UiEngine &engine = UiEngine::get();
  // Key number 27 cancels: only the deny sound plays, no binding changes, and key_event still
  // returns focus to the table.
  if (event.keynum == 27) {
    engine.play_sound("common/launch_deny2.wav");
    return;
  }
  // A row index past the end of the table, or a blank row, binds nothing and plays no sound.
  if (capture_row >= table.items.size() || table.items[capture_row].blank) return;
  const Item &row = table.items[capture_row];
  const std::string command = row.command;
  CStrArray<kKeyNameSize> name;
  if (engine.keynum_to_str_buffer(event.keynum, name.data(), name.capacity())) {
    // A row that already holds two keys has both removed first, so the pressed key replaces them;
    // a row with zero or one key gets the new key added beside any existing one.
    if (!row.second_key.empty()) unbind_command(command);
    if (!bind(name.bytes(), command)) {
      LOG_WARN(kTarget, "the key or the command %s holds a control character and is not bound",
               log::debug_text(command).c_str());
    }
  } else {
    LOG_ERROR(kTarget, "failed to bind key \"%s\"", utf8_lossy(command).c_str());
  }
  // Rows are reread from the engine in every case, so the row shows the real result, including a
  // failed bind.
  load_keys();
  engine.play_sound("common/launch_select2.wav");
}

Control Controls::table_key(ui::Ui &ui, const ui::KeyEvent &event) {
  // The menu hotkeys ('b', 'r') are checked before anything else, so they also work while the
  // table has focus.
  if (const auto item = menu.match_binding(event.key)) return menu_exec(*item);
  if (event.key.tag == Key::Delete) {
    // Shift+Delete clears every binding in the engine, not only the listed actions, and then
    // rereads the rows.
    if (event.shift()) {
      UiEngine::get().client_cmd(true, "unbindall");
      load_keys();
    } else if (const auto selected = table.state.selected; selected && *selected < table.items.size()) {
      Item &row = table.items[*selected];
      if (!row.blank) {
        unbind_command(row.command);
        // The row's keys are cleared in place instead of reloading the whole table.
        row.first_key.clear();
        row.second_key.clear();
      }
    }
    return Control::None;
  }
  const SelectResult result = table.key_event(ui.backend(), event);
  switch (result.code) {
    case SelectResult::Back: return Control::Back;
    case SelectResult::AtTop:
      widgets::leave_table(menu, table);
      focus = Focus::Menu;
      return Control::None;
    case SelectResult::Chosen:
      if (result.index < table.items.size() && !table.items[result.index].blank) {
        focus = Focus::Capture;
        capture_row = result.index;
        // Input is grabbed for the capture, so the next key event goes to capture whatever key it
        // is.
        return Control::grab_input(true);
      }
      return Control::None;
    default: return Control::None;
  }
}

Control Controls::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  switch (focus) {
    case Focus::Menu: {
      // short_list_key handles the menu's own keys and reports when focus should move down into
      // the table.
      const widgets::ShortListKey result = widgets::short_list_key(menu, table, ui.backend(), event);
      switch (result.kind) {
        case widgets::ShortListKey::Back: return Control::Back;
        case widgets::ShortListKey::EnteredTable: focus = Focus::Table; return Control::None;
        case widgets::ShortListKey::Chosen: return menu_exec(result.index);
        case widgets::ShortListKey::Nothing: return Control::None;
      }
      return Control::None;
    }
    case Focus::Table: return table_key(ui, event);
    case Focus::Capture:
      // Capture takes exactly one key event; focus then returns to the table and the grab is
      // released, whatever capture did.
      capture(event);
      focus = Focus::Table;
      return Control::grab_input(false);
  }
  return Control::None;
}

bool Controls::mouse_event(ui::Ui &ui) {
  // The pointer is ignored while a key is awaited, so moving the mouse cannot pull focus out of
  // capture.
  if (focus == Focus::Capture) return false;
  switch (widgets::select_at_pointer(ui.backend(), menu, table)) {
    case widgets::PointerOver::List: focus = Focus::Menu; return true;
    case widgets::PointerOver::Table: focus = Focus::Table; return true;
    case widgets::PointerOver::Nothing: break;
  }
  return false;
}

void Controls::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &) {
  const kit::Rect inner = ui::utils::main_block("Keyboard settings", area, buffer);
  // The top part is one row per menu item plus one row for the line drawn under the list.
  const auto parts = kit::Layout::vertical({kit::Constraint::length(static_cast<uint32_t>(menu.items.size() + 1)),
                                            kit::Constraint::fill(1)})
                         .split(inner);
  widgets::render_list_above_line(menu, parts[0], buffer);

  widgets::TableFrame frame;
  frame.header =
      kit::Row({kit::Text(std::string(Strings::get("Action"))), kit::Text(std::string(Strings::get("Key/Button"))),
                kit::Text(std::string(Strings::get("Alternate")))});
  frame.widths = {kit::Constraint::fill(3), kit::Constraint::fill(1), kit::Constraint::fill(1)};
  table.draw(parts[1], buffer, frame, focus == Focus::Table, [](const Item &item) -> std::optional<kit::Row> {
    return kit::Row({kit::Text(item.description), kit::Text(item.first_key), kit::Text(item.second_key)});
  });

  if (focus != Focus::Capture) return;
  const std::string text(Strings::get("Press key or escape to cancel"));
  // The popup width is the text length plus 2 for the borders, capped to fit uint16_t; a height of
  // 3 leaves one text row between the borders.
  const kit::Rect rect =
      ui::utils::centered_rect_fixed(static_cast<uint16_t>(std::min<size_t>(text.size() + 2, 65535)), 3, area);
  const kit::Block block = ui::utils::popup_block("");
  const kit::Rect popup_inner = block.inner(rect);
  ui::utils::clear_area(popup_inner, buffer);
  block.render(rect, buffer);
  kit::Paragraph(kit::Text(text)).render(popup_inner, buffer);
}

}  // namespace menu::screens
