// A screen's short list beside its table (saved games, installed games, key bindings):
// moving down past the list's last item enters the table at its first row, moving up past
// the table's first row returns to the list's last item, and the pointer selects the item
// or the row under it.
#pragma once

#include <optional>
#include <string>

#include "menu/engine/ui_engine.h"
#include "menu/term/kit/block.h"
#include "menu/ui/logger.h"
#include "menu/ui/menu.h"
#include "menu/widgets/list.h"
#include "menu/widgets/table.h"

namespace menu::widgets {

// The list above a separating line along the bottom of its area.
inline void render_list_above_line(List &list, const kit::Rect &area, kit::Buffer &buffer) {
  const kit::Block side = kit::Block().borders(kit::Borders::BOTTOM);
  side.render(area, buffer);
  list.render(side.inner(area), buffer);
}

// Down past the list's last item: the list selects nothing, the table its first row.
template <typename Record>
void enter_table(List &list, MyTable<Record> &table) {
  list.state.select(std::nullopt);
  list.state.view.offset = 0;
  table.state.selected = 0;
  UiEngine::get().play_sound("common/launch_dnmenu1.wav");
}

// Up past the table's first row: the table selects nothing, the list its last item.
template <typename Record>
void leave_table(List &list, MyTable<Record> &table) {
  table.state.selected.reset();
  table.state.offset = 0;
  list.state.select(list.items.empty() ? std::nullopt : std::optional<size_t>(list.items.size() - 1));
  UiEngine::get().play_sound("common/launch_upmenu1.wav");
}

// What a key did to the short list.
struct ShortListKey {
  enum Kind { Nothing, Back, EnteredTable, Chosen };
  Kind kind = Nothing;
  size_t index = 0;  // the item chosen
};

// A key for the short list: back, down past its last item into the table, or an item
// chosen.
template <typename Record>
ShortListKey short_list_key(List &list, MyTable<Record> &table, const term::QorvBackend &backend,
                            const ui::KeyEvent &event) {
  const SelectResult result = list.key_event(backend, event);
  switch (result.code) {
    case SelectResult::Back: return {ShortListKey::Back};
    case SelectResult::AtBottom: enter_table(list, table); return {ShortListKey::EnteredTable};
    case SelectResult::Chosen: return {ShortListKey::Chosen, result.index};
    default: return {};
  }
}

// A short list of "Back" alone: "Back" goes back; any other item says it has no action.
inline ui::Control back_item(const List &list, size_t index, const char *log_target) {
  if (index >= list.items.size()) return ui::Control::None;
  const std::string &item = list.items[index];
  if (item == "Back") return ui::Control::Back;
  LOG_WARN(log_target, "%s is not implemented yet", item.c_str());
  return ui::Control::None;
}

// A key for a short list of "Back" alone; entered_table tells that it moved into the
// table.
template <typename Record>
ui::Control back_list_key(List &list, MyTable<Record> &table, const term::QorvBackend &backend,
                          const ui::KeyEvent &event, const char *log_target, bool &entered_table) {
  const ShortListKey result = short_list_key(list, table, backend, event);
  entered_table = result.kind == ShortListKey::EnteredTable;
  if (result.kind == ShortListKey::Back) return ui::Control::Back;
  if (result.kind == ShortListKey::Chosen) return back_item(list, result.index, log_target);
  return ui::Control::None;
}

enum class PointerOver { Nothing, List, Table };

// The list's item under the pointer, else the table's row, becomes the selection; a row
// leaves the list without a selection.
template <typename Record>
PointerOver select_at_pointer(const term::QorvBackend &backend, List &list, MyTable<Record> &table) {
  if (list.select_at_pointer(backend)) return PointerOver::List;
  const std::optional<size_t> row = table.row_at_pointer(backend);
  if (!row) return PointerOver::Nothing;
  table.state.selected = *row;
  list.state.select(std::nullopt);
  list.state.view.offset = 0;
  return PointerOver::Table;
}

}  // namespace menu::widgets
