/*
 * Shows the installed games the engine reports, with the running one starred and shaded, and
 * switches to another after a confirm popup. The constructor reads the engine's game records once
 * into table rows. Keys go to the Back list, the table or the confirm popup according to focus.
 * Choosing a row other than the running game stores its index in change_index and opens the popup,
 * whose confirm sends a game command for that row's folder.
 */
#include "menu/screens/change_game.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "menu/engine/cstr.h"
#include "menu/engine/escape.h"
#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/screens/factories.h"
#include "menu/term/kit/layout.h"
#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"
#include "menu/widgets/list_and_table.h"

namespace menu::screens {

using ui::Control;
using widgets::SelectResult;

namespace {

constexpr const char *kTarget = "menu::menu::change_game";
constexpr const char *kBack = "Back";

}  // namespace

// Picks the largest unit the size reaches, stopping at PiB. One decimal is shown when the fraction
// is at least 0.1: 1536 bytes is 1.5 KiB and prints "1.5 KiB", while 1050 bytes is about 1.03 KiB
// and prints "1 KiB". Sizes under 1024 print in bytes, as in "500 B".
std::string size_text(uint64_t bytes) {
  static const char *const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
  size_t unit = 0;
  while (unit + 1 < std::size(kUnits) && bytes >= uint64_t{1} << (10 * (unit + 1))) ++unit;
  const double value = static_cast<double>(bytes) / static_cast<double>(uint64_t{1} << (10 * unit));
  char text[64];
  if (value - std::floor(value) >= 0.1) {
    std::snprintf(text, sizeof text, "%.1f %s", std::round(value * 10.0) / 10.0, kUnits[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.0f %s", std::floor(value), kUnits[unit]);
  }
  return text;
}

GameInfo GameInfo::from_record(const ui_gameinfo2_s &record, const std::string &running_folder) {
  GameInfo info;
  info.type = utf8_lossy(field_text(record.type));
  info.folder = utf8_lossy(field_text(record.gamefolder));
  info.title = utf8_lossy(field_text(record.title));
  info.version = utf8_lossy(field_text(record.version));
  info.size = size_text(record.size);
  // The raw folder field, before the lossy conversion, is what gets compared with the running
  // folder.
  info.current = field_text(record.gamefolder) == running_folder;
  return info;
}

ChangeGame::ChangeGame()
    : back_list(widgets::List::new_first(std::array<const char *, 1>{kBack})),
      change_confirm(widgets::ConfirmPopup::with_title("#Tavrun_ChangeGame", "Do you want to change game?")) {
  const UiEngine &engine = UiEngine::get();
  const std::string running = engine.get_game_dir();
  // The engine's count of games is not asked for; records are read by index until the first null.
  for (int i = 0;; ++i) {
    const ui_gameinfo2_s *record = engine.mod_info(i);
    if (record == nullptr) break;
    table.items.push_back(GameInfo::from_record(*record, running));
  }
}

void ChangeGame::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &) {
  const kit::Rect inner = ui::utils::main_block("#Tavrun_GameMenu_ChangeGame", area, buffer);
  // The top part is one row taller than the Back list, which leaves room for the line drawn under
  // it.
  const auto parts = kit::Layout::vertical({kit::Constraint::length(static_cast<uint32_t>(back_list.items.size() + 1)),
                                            kit::Constraint::fill(1)})
                         .split(inner);
  widgets::render_list_above_line(back_list, parts[0], buffer);

  widgets::TableFrame frame;
  frame.header =
      kit::Row({kit::Text(""), kit::Text(std::string(Strings::get("#Tavrun_Type"))),
                kit::Text(std::string(Strings::get("Name"))), kit::Text(std::string(Strings::get("Version"))),
                kit::Text(std::string(Strings::get("Size")))});
  frame.widths = {kit::Constraint::length(1), kit::Constraint::length(12), kit::Constraint::min(20),
                  kit::Constraint::length(8), kit::Constraint::length(10)};
  // The table is drawn as active whenever the Back list does not have the keys, and that includes
  // while the confirm popup is open.
  table.draw(parts[1], buffer, frame, focus != Focus::MenuList, [](const GameInfo &game) -> std::optional<kit::Row> {
    kit::Row row({kit::Text(game.current ? "*" : ""), kit::Text(game.type), kit::Text(game.title),
                  kit::Text(game.version), kit::Text(game.size)});
    if (game.current) row.style = kit::Style().set_bg(kit::Color::DarkGray);
    return row;
  });

  // The popup is drawn last, over the whole area, so it sits above the list and the table.
  if (focus == Focus::ChangePrompt) change_confirm.render(area, buffer);
}

Control ChangeGame::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  switch (focus) {
    case Focus::MenuList: return menu_list_key(ui, event);
    case Focus::Table: return table_key(ui, event);
    // The popup's keys never leave the screen, so this path always answers None.
    case Focus::ChangePrompt: change_prompt_key(ui, event); break;
  }
  return Control::None;
}

Control ChangeGame::menu_list_key(ui::Ui &ui, const ui::KeyEvent &event) {
  bool entered_table = false;
  // back_list_key sets entered_table when the keys should move down into the table.
  Control answer = widgets::back_list_key(back_list, table, ui.backend(), event, kTarget, entered_table);
  if (entered_table) focus = Focus::Table;
  return answer;
}

Control ChangeGame::table_key(ui::Ui &ui, const ui::KeyEvent &event) {
  const SelectResult result = table.key_event(ui.backend(), event);
  switch (result.code) {
    case SelectResult::Back: return Control::Back;
    // Moving up past the first row gives the keys back to the Back list.
    case SelectResult::AtTop:
      widgets::leave_table(back_list, table);
      focus = Focus::MenuList;
      break;
    case SelectResult::Chosen:
      if (result.index >= table.items.size()) break;
      // Choosing the game already running only writes a trace line; no popup opens.
      if (table.items[result.index].current) {
        LOG_TRACE(kTarget, "game already active");
        break;
      }
      change_index = result.index;
      focus = Focus::ChangePrompt;
      UiEngine::get().play_sound("common/launch_select2.wav");
      break;
    default: break;
  }
  return Control::None;
}

void ChangeGame::change_prompt_key(ui::Ui &ui, const ui::KeyEvent &event) {
  switch (change_confirm.key_event(ui.screen(), event)) {
    case widgets::ConfirmResult::None: break;
    case widgets::ConfirmResult::Cancel:
      // Cancel goes back to the table, and change_index keeps its old value until the next choice.
      focus = Focus::Table;
      UiEngine::get().play_sound("common/launch_deny2.wav");
      break;
    case widgets::ConfirmResult::Confirm: {
      if (change_index >= table.items.size()) break;
      // The folder names a game on disk, which a download may have made: quoted and
      // escaped, it stays one word of one command.
      const std::string &folder = table.items[change_index].folder;
      // Gives no value for a folder that holds a control character, and then no command is sent.
      const std::optional<std::string> quoted = escape_command(folder).quoted();
      if (!quoted) {
        LOG_WARN(kTarget, "the game folder %s holds a control character; the game is not changed",
                 log::debug_text(folder).c_str());
        break;
      }
      UiEngine::get().client_cmd(false, ("game " + *quoted + "\n").c_str());
      break;
    }
  }
}

bool ChangeGame::mouse_event(ui::Ui &ui) {
  // While the popup is open, the pointer only moves its focus.
  if (focus == Focus::ChangePrompt) {
    const ui::Screen screen = ui.screen();
    return change_confirm.focus_at(screen.cursor_col, screen.cursor_row);
  }
  // Hovering over the Back list or a table row hands that part the keys.
  switch (widgets::select_at_pointer(ui.backend(), back_list, table)) {
    case widgets::PointerOver::List: focus = Focus::MenuList; return true;
    case widgets::PointerOver::Table: focus = Focus::Table; return true;
    case widgets::PointerOver::Nothing: break;
  }
  return false;
}

}  // namespace menu::screens

namespace menu {

std::unique_ptr<ui::Menu> change_game() { return std::make_unique<screens::ChangeGame>(); }

}  // namespace menu
