/*
 * A scrolling settings list. draw lays out the block, the hint, the rows and the scroll bar; it
 * also clamps the selection and offset and stores the list area that item_at uses for the pointer.
 * While an item is grabbed, key_event sends every key to that item. Otherwise it moves the
 * selection or forwards activation to the selected item, and answer turns the item's ConfigAction
 * into a Control. Pointer lookups rely on the area of the last draw.
 */
#include "menu/widgets/config_list.h"

#include <algorithm>

#include "menu/engine/ui_engine.h"
#include "menu/widgets/scroll_bar.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"
#include "menu/widgets/config_items.h"

namespace menu::widgets {

using ui::Control;
using ui::Key;

ConfigList ConfigList::with_back(std::string title) {
  ConfigList list;
  list.title = std::move(title);
  // Starts on the back row, which sits at index 0 in every list made this way.
  list.state.select(0);
  list.items.push_back(std::make_unique<BackButton>());
  return list;
}

Label &ConfigList::label(std::string text) { return push(std::make_unique<Label>(std::move(text))); }

CheckBoxEntry &ConfigList::checkbox(std::string_view label, const char *cvar) {
  return push(ConfigEntryBuilder<CheckBox>().label(label).build(std::make_unique<CVarBackend<bool>>(cvar)));
}

SliderEntry &ConfigList::slider(std::string_view label, const char *cvar) {
  return push(ConfigEntryBuilder<Slider>().label(label).build_for_cvar(cvar));
}

std::optional<size_t> ConfigList::item_at(uint16_t column, uint16_t row) const {
  if (!area.contains(column, row)) return std::nullopt;
  const size_t offset = state.view.offset;
  // Counts the rows from the offset onward; an offset past the end leaves none to hit.
  const size_t shown = items.size() > offset ? items.size() - offset : 0;
  // Example: with area.y 3, offset 4 and the pointer on row 5, at is 2 and the hit is item 6,
  // provided the list has at least 7 items.
  const size_t at = static_cast<size_t>(row - area.y);
  if (at >= shown) return std::nullopt;
  return offset + at;
}

void ConfigList::draw(const kit::Rect &given, kit::Buffer &buffer, const ui::Screen &screen) {
  const kit::Rect inner = ui::utils::main_block(title, given, buffer);
  const size_t count = items.size();

  std::optional<std::string> hint;
  if (const auto selected = state.selected(); selected && *selected < count) hint = items[*selected]->get_hint();
  // Capped to fit uint16_t; render_hint drops the hint when the list needs those rows.
  const auto rows_needed = static_cast<uint16_t>(std::min<size_t>(count, 65535));
  kit::Rect list_area =
      ui::utils::render_hint(inner, buffer, rows_needed, hint ? std::optional<std::string_view>(*hint) : std::nullopt);
  // One column goes to the scroll bar when there are at least 5 rows and the items exceed the rows
  // by more than one. Example: 10 rows with 12 items take the column, but 10 rows with 11 items do
  // not.
  if (list_area.height >= 5 && count > static_cast<size_t>(list_area.height) + 1 && list_area.width > 0) {
    --list_area.width;  // room for the scroll bar
  }

  size_t selected = state.selected().value_or(0);
  // An out-of-range selection snaps to the last item, and an empty list keeps index 0.
  if (selected >= count) selected = count > 0 ? count - 1 : 0;
  state.select(selected);
  size_t &offset = state.view.offset;
  const size_t height = list_area.height;
  // Scrolls just enough to keep the selection visible. Example: height 5, offset 2 and selection 7
  // give offset 3.
  if (height > 0 && selected >= offset + height) offset = selected - height + 1;
  if (offset > selected) offset = selected;
  area = list_area;

  // Green marks a grabbed row and yellow a row that is only selected.
  const kit::Style highlight = kit::Style()
                                   .set_fg(kit::Color::Black)
                                   .set_bg(grabbed ? kit::Color::Green : kit::Color::Yellow)
                                   .add(kit::Modifier::BOLD);
  for (size_t i = offset, y = list_area.y; i < count && y < list_area.bottom(); ++i, ++y) {
    const auto row_y = static_cast<uint16_t>(y);
    const bool is_selected = i == selected;
    const kit::Style style = is_selected ? highlight : kit::Style();
    const kit::Rect row{list_area.x, row_y, list_area.width, 1};
    buffer.set_style(row, style);
    // The first column holds the "·" marker of the selected row; the item draws in the rest.
    if (is_selected && row.width > 0) buffer.set_stringn(row.x, row_y, "·", 1, style);
    const kit::Rect rest{static_cast<uint16_t>(row.x + std::min<uint16_t>(1, row.width)), row_y,
                         static_cast<uint16_t>(row.width > 0 ? row.width - 1 : 0), 1};
    items[i]->item_render_inline(rest, buffer, screen, style);
  }

  // The bar is sized on the inner height, and the scrollable amount is count minus that height.
  if (inner.height >= 5) {
    const size_t content = count > inner.height ? count - inner.height : 0;
    render_scroll_bar(inner, buffer, content, offset, kit::fg(kit::Color::Gray), kit::fg(kit::Color::Red));
  }
  // The grabbed item draws last, over the list, across the whole given area.
  if (grabbed && *grabbed < count) items[*grabbed]->item_render(given, buffer, screen);
}

Control ConfigList::answer(size_t index, ConfigAction action) {
  switch (action.kind) {
    case ConfigAction::Grab:
      grabbed = index;
      // A grab plays the select sound here; releases play their sounds in key_event.
      UiEngine::get().play_sound("common/launch_select2.wav");
      return Control::None;
    // Only Control answers leave the list; Handled and any other kind become None.
    case ConfigAction::Control: return std::move(action.control);
    default: return Control::None;
  }
}

Control ConfigList::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  // While an item is grabbed, every key goes to it, Escape included, so only the item can end the
  // grab.
  if (grabbed && *grabbed < items.size()) {
    ConfigAction action = items[*grabbed]->item_key_event_grab(ui, event);
    switch (action.kind) {
      case ConfigAction::ReleaseCancel:
        grabbed.reset();
        UiEngine::get().play_sound("common/launch_deny2.wav");
        return Control::None;
      case ConfigAction::ReleaseConfirm:
        grabbed.reset();
        UiEngine::get().play_sound("common/launch_select2.wav");
        return Control::None;
      case ConfigAction::Control: return std::move(action.control);
      default: return Control::None;
    }
  }
  const Key &key = event.key;
  const size_t count = items.size();
  const std::optional<size_t> selected = state.selected();
  if (key.tag == Key::Up || key.is_char('k')) {
    if (selected && *selected > 0 && *selected <= count) {
      const size_t to = *selected - 1;
      state.select(to);
      // The sound plays only when the new row differs from the one stored in state.last.
      if (state.last != to) {
        state.last = to;
        UiEngine::get().play_sound("common/launch_upmenu1.wav");
      }
    }
    return Control::None;
  }
  if (key.tag == Key::Down || key.is_char('j')) {
    // Down stops at the last item and does not wrap.
    if (selected && *selected + 1 < count) state.next(count);
    return Control::None;
  }
  // These keys leave the list without consulting the item.
  if (key.tag == Key::Left || key.tag == Key::Escape || key.is_char('h') || key.is_char('q')) return Control::Back;
  if (key.tag == Key::Right || key.tag == Key::Enter || key.is_char('l')) {
    if (!selected || *selected >= count) return Control::None;
    return answer(*selected, items[*selected]->item_key_event(ui, event));
  }
  if (key.is_mouse(0)) {
    // A click selects the row under the pointer and activates it in the same step.
    const auto [column, row] = ui.backend().mouse_cell();
    const auto at = item_at(column, row);
    if (!at) return Control::None;
    state.select(*at);
    return answer(*at, items[*at]->item_key_event(ui, event));
  }
  if (key.tag == Key::ScrollUp) {
    const auto n = static_cast<size_t>(key.a);
    state.view.offset = state.view.offset > n ? state.view.offset - n : 0;
    return Control::None;
  }
  if (key.tag == Key::ScrollDown) {
    // Keeps the last item at the bottom of the last drawn area. Example: 20 items in 8 rows allow
    // an offset of at most 12.
    const size_t limit = count > area.height ? count - area.height : 0;
    state.view.offset = std::min(state.view.offset + static_cast<size_t>(key.a), limit);
    return Control::None;
  }
  if (key.tag == Key::DragStart) {
    const auto at = item_at(static_cast<uint16_t>(key.a), static_cast<uint16_t>(key.b));
    if (!at) return Control::None;
    // A drag start grabs only when the item answers Grab, as a slider does on its bar; any other
    // answer is dropped.
    if (items[*at]->item_key_event(ui, event).kind == ConfigAction::Grab) {
      state.select(*at);
      grabbed = *at;
      UiEngine::get().play_sound("common/launch_select2.wav");
    }
    return Control::None;
  }
  return Control::None;
}

bool ConfigList::mouse_event(ui::Ui &ui) {
  // While an item is grabbed, pointer movement belongs to it. Otherwise movement only selects the
  // row under the pointer and reports whether one was hit.
  if (grabbed && *grabbed < items.size()) return items[*grabbed]->item_mouse_event(ui);
  const auto [column, row] = ui.backend().mouse_cell();
  const auto at = item_at(column, row);
  if (!at) return false;
  state.select(*at);
  return true;
}

}  // namespace menu::widgets
