/*
 * Turns the engine's per-save comment records into display texts, builds escaped console commands
 * from save names, and runs the saves screen. SavesMenu keeps a focus value that routes keys and
 * pointer events to the back list, the table, the actions popup or the delete question. Only two
 * steps send a command to the engine: choosing a table row, and confirming a deletion. active
 * refills the table each time it runs, and delete_index, set when the question or popup opens,
 * names the row a confirmed deletion removes.
 */
#include "menu/screens/saves_menu.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "menu/engine/escape.h"
#include "menu/engine/utf8.h"
#include "menu/screens/factories.h"
#include "menu/term/kit/layout.h"
#include "menu/ui/logger.h"
#include "menu/ui/picture.h"
#include "menu/ui/strings.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"
#include "menu/widgets/list_and_table.h"

namespace menu::screens {

using ui::Control;
using ui::Key;
using widgets::SelectResult;

namespace {

constexpr const char *kTarget = "menu::menu::saves";
constexpr const char *kBack = "Back";
constexpr const char *kCancel = "#Tavrun_Cancel";
constexpr const char *kDeleteSave = "Delete save";

// Where the record's parts begin, and the size of the comment area (byte 63 is not read).
constexpr size_t kCommentSize = 63;
constexpr size_t kDateAt = 64;
constexpr size_t kTimeAt = 80;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// A text of the record from its start up to its first NUL, and at the latest to the
// record's end: a record the engine filled to the brim is never read past.
std::string_view record_text(const SaveRecord &record, size_t at) {
  return std::string_view(record + at, strnlen(record + at, kSaveRecordSize - at));
}

}  // namespace

std::string save_comment_text(const SaveRecord &record) {
  std::string_view rest = record_text(record, 0).substr(0, kCommentSize);
  std::string out;
  // Example "[abc]#key more": the ']' is at 4, so out becomes "[abc] " and rest becomes "#key
  // more", which the next step cuts to "#key" before localising. Without a ']', nothing is removed
  // and the '[' stays in the shown text.
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']', 1);
    if (close != std::string_view::npos) {
      const std::string_view tag = rest.substr(1, close - 1);
      // A tag that is not UTF-8 is left out of the output but is still removed from the rest.
      if (utf8_valid(tag)) {
        out += '[';
        out += tag;
        out += "] ";
      }
      rest.remove_prefix(close + 1);
    }
  }
  std::string_view shown = rest;
  // A "#" key ends at its first blank, so words after it are never shown. Other text keeps its
  // inner blanks and loses only trailing ones: "Chapter one  " becomes "Chapter one".
  if (!shown.empty() && shown.front() == '#') {
    const auto blank = std::find_if(shown.begin(), shown.end(), is_blank);
    shown = shown.substr(0, static_cast<size_t>(blank - shown.begin()));
  } else {
    while (!shown.empty() && is_blank(shown.back())) shown.remove_suffix(1);
  }
  // Text that is not UTF-8 adds nothing, leaving only the tag if there was one.
  if (utf8_valid(shown)) out += Strings::get(shown);
  return out;
}

std::string save_time_text(const SaveRecord &record) {
  const std::string_view date = record_text(record, kDateAt);
  const std::string_view time = record_text(record, kTimeAt);
  std::string out;
  // A date that is not UTF-8 is left out together with its separating blank, so the result is just
  // the time.
  if (utf8_valid(date)) {
    out += date;
    out += ' ';
  }
  if (utf8_valid(time)) out += time;
  return out;
}

std::optional<std::string> save_command(const char *verb, const std::string &name) {
  const std::optional<std::string> quoted = escape_command(name).quoted();
  if (!quoted) {
    LOG_WARN(kTarget, "the save name %s holds a control character and is not sent to the engine",
             log::debug_text(name).c_str());
    return std::nullopt;
  }
  return std::string(verb) + " " + *quoted;
}

SavesMenu::SavesMenu(bool is_save)
    : back_list(std::array<const char *, 1>{kBack}),
      actions(Strings::get("Save"), std::array<const char *, 2>{kCancel, kDeleteSave}),
      delete_confirm(widgets::ConfirmPopup::with_title("Delete save", Strings::get("Do you want to delete save?"))),
      is_save(is_save) {
  back_list.set_bindings({{Key::ch('b'), kBack}});
  table.state.selected = 0;
}

void SavesMenu::active() {
  const UiEngine &engine = UiEngine::get();
  // The rows are rebuilt from scratch on each activation; the cached preview is kept and reused
  // while the selected name still matches.
  table.items.clear();
  if (is_save) {
    table.items.push_back(
        SaveInfo{"new", std::string(Strings::get("New saved game")), std::string(Strings::get("Now"))});
  }
  for (const std::string &path : engine.files_list("save/*.sav", true)) {
    // A save is skipped when its path is not UTF-8, when it has no stem, or when the engine gives
    // no comment record for it.
    if (!utf8_valid(path)) continue;
    const std::optional<std::string> name = ui::utils::file_stem(path);
    if (!name) continue;
    SaveRecord record;
    if (!engine.get_save_comment(path.c_str(), record)) continue;
    table.items.push_back(SaveInfo{*name, save_comment_text(record), save_time_text(record)});
  }
  // Newest first by the engine's date and time texts; the new save stays on top.
  std::stable_sort(table.items.begin() + (is_save ? 1 : 0), table.items.end(),
                   [](const SaveInfo &a, const SaveInfo &b) { return a.time > b.time; });
  // With a single row, the selection is pointed at it; otherwise the earlier selection index is
  // kept as is.
  if (table.items.size() == 1) table.state.selected = 0;
}

Control SavesMenu::table_exec(size_t index) {
  if (index >= table.items.size()) return Control::None;
  // The row's name is used as is, so in save mode the new row saves under the name new. A name
  // that cannot be quoted keeps the menu open.
  const std::optional<std::string> command = save_command(is_save ? "save" : "load", table.items[index].name);
  if (!command) return Control::None;
  const UiEngine &engine = UiEngine::get();
  // The background track is stopped before the command is queued; this command goes through
  // client_cmd with false, while killsave uses true.
  engine.stop_background_track();
  engine.client_cmd(false, command->c_str());
  return Control::BackAndHide;
}

void SavesMenu::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) {
  const kit::Rect inner =
      ui::utils::main_block(is_save ? "#Tavrun_GameMenu_SaveGame" : "#Tavrun_GameMenu_LoadGame", area, buffer);
  // The top band is one row taller than the back list, for the line beneath it. The rest is split
  // two thirds to the table and one third to the preview.
  const auto parts = kit::Layout::vertical({kit::Constraint::length(static_cast<uint32_t>(back_list.items.size() + 1)),
                                            kit::Constraint::fill(1)})
                         .split(inner);
  const auto lower =
      kit::Layout::vertical({kit::Constraint::ratio(2, 3), kit::Constraint::ratio(1, 3)}).split(parts[1]);
  widgets::render_list_above_line(back_list, parts[0], buffer);

  widgets::TableFrame frame;
  frame.header =
      kit::Row({kit::Text(std::string(Strings::get("Time"))), kit::Text(std::string(Strings::get("Comment")))});
  frame.widths = {kit::Constraint::length(18), kit::Constraint::min(20)};
  // The table is drawn as focused in every state but MenuList, including while a popup is open.
  table.draw(lower[0], buffer, frame, focus != Focus::MenuList, [](const SaveInfo &save) -> std::optional<kit::Row> {
    return kit::Row({kit::Text(save.time), kit::Text(std::string(Strings::get(save.comment)))});
  });
  draw_preview(lower[1], buffer, screen);

  // The popups are drawn last and over the whole area, so they cover the table; only the one
  // matching the focus appears.
  if (focus == Focus::DeletePrompt) delete_confirm.render(area, buffer);
  if (focus == Focus::ActionsPopup) actions.render(area, buffer);
}

void SavesMenu::draw_preview(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) {
  const kit::Rect inner = ui::utils::main_block("Save preview", area, buffer);
  const std::optional<size_t> selected = table.state.selected;
  if (!selected || *selected >= table.items.size()) return;
  const std::string &name = table.items[*selected].name;
  // Moving the selection to another row triggers one load of save/NAME.bmp; staying on a row, even
  // one without a picture, loads nothing more.
  if (!preview || preview->name != name) {
    const std::string path = "save/" + name + ".bmp";
    const PictureResult loaded = UiEngine::get().pic_load_file(path.c_str(), 0);
    preview = Preview{name, loaded.ok() ? std::optional<Picture>(loaded.picture) : std::nullopt};
  }
  if (!preview->picture) return;
  ui::utils::clear_area(inner, buffer);
  ui::draw_picture(screen, inner, *preview->picture, {});
}

Control SavesMenu::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  switch (focus) {
    case Focus::MenuList: return menu_list_key(ui, event);
    case Focus::Table: return table_key(ui, event);
    case Focus::DeletePrompt: delete_prompt_key(ui, event); break;
    case Focus::ActionsPopup: actions_key(ui, event); break;
  }
  return Control::None;
}

Control SavesMenu::menu_list_key(ui::Ui &ui, const ui::KeyEvent &event) {
  bool entered_table = false;
  Control answer = widgets::back_list_key(back_list, table, ui.backend(), event, kTarget, entered_table);
  // Focus moves to the table only when back_list_key sets entered_table.
  if (entered_table) focus = Focus::Table;
  return answer;
}

Control SavesMenu::table_key(ui::Ui &ui, const ui::KeyEvent &event) {
  // The back list's bindings are tried first, so b leaves the screen even while the table has
  // focus.
  if (const auto item = back_list.match_binding(event.key)) return widgets::back_item(back_list, *item, kTarget);
  const UiEngine &engine = UiEngine::get();
  // Delete or d opens the question only when a row is selected; either way, the key is consumed.
  if (event.key.tag == Key::Delete || event.key.is_char('d')) {
    if (table.state.selected) {
      delete_index = *table.state.selected;
      focus = Focus::DeletePrompt;
      engine.play_sound("common/launch_select2.wav");
    }
    return Control::None;
  }
  const SelectResult result = table.key_event(ui.backend(), event);
  switch (result.code) {
    case SelectResult::Back: return Control::Back;
    case SelectResult::AtTop:
      widgets::leave_table(back_list, table);
      focus = Focus::MenuList;
      return Control::None;
    case SelectResult::Chosen: return table_exec(result.index);
    // The alternative choice opens the actions popup and remembers the row, which a later Delete
    // save choice there acts on.
    case SelectResult::ChosenAlt:
      delete_index = result.index;
      focus = Focus::ActionsPopup;
      engine.play_sound("common/launch_select2.wav");
      return Control::None;
    default: return Control::None;
  }
}

void SavesMenu::delete_prompt_key(ui::Ui &ui, const ui::KeyEvent &event) {
  const UiEngine &engine = UiEngine::get();
  switch (delete_confirm.key_event(ui.screen(), event)) {
    case widgets::ConfirmResult::None: return;
    case widgets::ConfirmResult::Cancel:
      focus = Focus::Table;
      engine.play_sound("common/launch_select1.wav");
      return;
    case widgets::ConfirmResult::Confirm: break;
  }
  // Focus returns to the table before the checks, so a confirmation that sends nothing still
  // closes the question.
  focus = Focus::Table;
  if (delete_index >= table.items.size()) return;
  // The command is built before the row is erased, so a name that cannot be sent keeps its row. A
  // sent one is removed from the table without rereading the folder.
  const std::optional<std::string> command = save_command("killsave", table.items[delete_index].name);
  if (!command) return;
  table.items.erase(table.items.begin() + static_cast<std::ptrdiff_t>(delete_index));
  engine.stop_background_track();
  engine.client_cmd(true, command->c_str());
  engine.play_sound("common/launch_select2.wav");
}

void SavesMenu::actions_key(ui::Ui &ui, const ui::KeyEvent &event) {
  const SelectResult result = actions.key_event(ui.backend(), event);
  const bool chosen = result.code == SelectResult::Chosen && result.index < actions.list.items.size();
  const UiEngine &engine = UiEngine::get();
  // Back and Cancel both return to the table, and Delete save moves on to the question for the row
  // in delete_index. Any other result keeps the popup open.
  if (result.code == SelectResult::Back || (chosen && actions.list.items[result.index] == kCancel)) {
    focus = Focus::Table;
    engine.play_sound("common/launch_deny2.wav");
  } else if (chosen && actions.list.items[result.index] == kDeleteSave) {
    focus = Focus::DeletePrompt;
    engine.play_sound("common/launch_select2.wav");
  }
}

bool SavesMenu::mouse_event(ui::Ui &ui) {
  switch (focus) {
    case Focus::MenuList:
    case Focus::Table:
      // Pointing at the list or the table moves focus there and reports the event as handled;
      // pointing at neither leaves focus unchanged.
      switch (widgets::select_at_pointer(ui.backend(), back_list, table)) {
        case widgets::PointerOver::List: focus = Focus::MenuList; return true;
        case widgets::PointerOver::Table: focus = Focus::Table; return true;
        case widgets::PointerOver::Nothing: return false;
      }
      return false;
    case Focus::ActionsPopup: return actions.list.select_at_pointer(ui.backend());
    case Focus::DeletePrompt: {
      const ui::Screen screen = ui.screen();
      return delete_confirm.focus_at(screen.cursor_col, screen.cursor_row);
    }
  }
  return false;
}

}  // namespace menu::screens

namespace menu {

// The two factories differ only in mode: load lists saves to load, while save adds the new row and
// saves.
std::unique_ptr<ui::Menu> load() { return std::make_unique<screens::SavesMenu>(false); }
std::unique_ptr<ui::Menu> save() { return std::make_unique<screens::SavesMenu>(true); }

}  // namespace menu
