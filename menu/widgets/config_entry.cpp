/*
 * Renders the four setting entries and answers their keys. Each inline render draws the label into
 * the left column with render_label, then the widget into the value column, greyed when the
 * backend is disabled. A key first reaches item_key_event; a Grab answer makes the list send later
 * keys to item_key_event_grab until a Release answer. Values reach the backend on a toggle, a
 * slider change, a list choice or a confirmed text.
 */
#include "menu/widgets/config_entry.h"

#include <cmath>

#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/term/kit/gauge.h"
#include "menu/term/kit/layout.h"
#include "menu/term/kit/unicode.h"
#include "menu/ui/strings.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"

namespace menu::widgets {

using ui::Key;

namespace {

const std::string kTodo = "TODO";

// Only the foreground changes; the background and modifiers of the row style stay.
kit::Style dimmed(kit::Style style) { return style.set_fg(kit::Color::DarkGray); }

// Splits the row into the label column and the value column, draws the label, and
// returns the value column. The label takes half a narrow row and 32 cells of a wide one;
// a label longer than its column is cut and marked with ">".
kit::Rect render_label(const kit::Rect &row, kit::Buffer &buffer, std::string_view label, const kit::Style &style) {
  std::vector<kit::Rect> columns;
  // Example: a 50-column row gives the label 25 columns, while an 80-column row gives it 32 and
  // leaves the value column the other 48.
  if (row.width < 64) {
    columns = kit::Layout::horizontal({kit::Constraint::percentage(50), kit::Constraint::percentage(50)}).split(row);
  } else {
    columns = kit::Layout::horizontal({kit::Constraint::length(32), kit::Constraint::fill(1)}).split(row);
  }
  const kit::Rect &column = columns[0];
  const size_t chars = ui::utils::char_count(label);
  // A label column narrower than 2 cells can hold only the marker, as far as its width allows.
  if (!label.empty() && column.width < 2) {
    buffer.set_stringn(column.x, column.y, ">", column.width, dimmed(style));
  } else if (column.width >= 2 && chars > static_cast<size_t>(column.width - 1)) {
    // Example: a 10-column label column keeps 9 code points and puts ">" in the tenth. pos
    // advances one code point at a time so that substr cuts on a character boundary, and the
    // marker goes at the column that set_stringn returns.
    const size_t keep = column.width - 1u;
    size_t pos = 0;
    for (size_t i = 0; i < keep; ++i) utf8_next(label, pos);
    const uint16_t end = buffer.set_stringn(column.x, column.y, label.substr(0, pos), keep, style);
    buffer.set_stringn(end, column.y, ">", 1, dimmed(style));
  } else {
    buffer.set_stringn(column.x, column.y, label, column.width, style);
  }
  return columns[1];
}

std::string_view trim_end(std::string_view text) {
  // Empty or whitespace-only text gives an empty view.
  const size_t last = text.find_last_not_of(" \t\n\r\f\v");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

float clamp_to_range(float value, float min, float max) {
  // Stops instead of clamping, because std::clamp requires min not greater than max; NaN bounds
  // fail the same check.
  if (std::isnan(min) || std::isnan(max) || min > max) MENU_FATAL("a slider's range is not a range");
  // A NaN value starts the slider at the bottom of its range.
  if (std::isnan(value)) return min;
  return std::clamp(value, min, max);
}

// Check box.

void CheckBoxEntry::item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &,
                                       const kit::Style &style) {
  // Kept so that the widget holds the style of the last draw.
  widget.style = style;
  const kit::Rect value = render_label(area, buffer, label ? *label : kTodo, style);
  // Only the box dims when the entry is disabled; the label keeps the row style.
  buffer.set_stringn(value.x, value.y, widget.value ? "[x]" : "[ ]", value.width, enabled() ? style : dimmed(style));
}

ConfigAction CheckBoxEntry::item_key_event(ui::Ui &, const ui::KeyEvent &event) {
  // A disabled box ignores activation but still answers Handled, so the list never grabs it.
  if (is_activation(event.key) && enabled()) {
    widget.value = !widget.value;
    // Each toggle is written to the backend at once, followed by a sound.
    backend->write(widget.value);
    UiEngine::get().play_sound("common/launch_glow1.wav");
  }
  return ConfigAction::of(ConfigAction::Handled);
}

// Slider.

void SliderEntry::item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &,
                                     const kit::Style &row_style) {
  // Unlike the check box, the whole slider row dims when disabled, label included.
  const kit::Style style = enabled() ? row_style : dimmed(row_style);
  const kit::Rect value = render_label(area, buffer, label ? *label : kTodo, style);
  widget.style = style;
  // The value column is remembered so that a later DragStart can test whether the pointer is on
  // the bar.
  widget.area = value;
  // Computed in double. Example: value 5 over the range 0 to 10 gives 0.5.
  const double ratio =
      (static_cast<double>(widget.value) - widget.min) / (static_cast<double>(widget.max) - widget.min);
  kit::Gauge().gauge_style(style).ratio(ratio).render(value, buffer);
}

void SliderEntry::write() {
  // Clamped before every write, so the backend only receives values between min and max.
  widget.value = clamp_to_range(widget.value, widget.min, widget.max);
  backend->write(widget.value);
}

ConfigAction SliderEntry::item_key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  if (!enabled()) return ConfigAction::of(ConfigAction::Handled);
  const Key &key = event.key;
  // A click goes straight to the widget without grabbing, and only a confirmed change is written.
  if (key.is_mouse(0)) {
    if (widget.key_event(ui.backend(), event) == ConfirmResult::Confirm) write();
    return ConfigAction::of(ConfigAction::Handled);
  }
  // A drag grabs the slider only when it starts on the bar, using the area stored by the last
  // render.
  if (key.tag == Key::DragStart) {
    const bool on_bar = widget.area.contains(static_cast<uint16_t>(key.a), static_cast<uint16_t>(key.b));
    return ConfigAction::of(on_bar ? ConfigAction::Grab : ConfigAction::Handled);
  }
  // Any other key, such as Right or Enter, grabs the slider so that later keys go to
  // item_key_event_grab.
  return ConfigAction::of(ConfigAction::Grab);
}

ConfigAction SliderEntry::item_key_event_grab(ui::Ui &ui, const ui::KeyEvent &event) {
  const ConfirmResult result = widget.key_event(ui.backend(), event);
  // Each DragMove writes the live value even without a Confirm, so the variable follows the drag.
  const bool changed = result == ConfirmResult::Confirm || event.key.tag == Key::DragMove;
  if (changed && enabled()) write();
  if (result == ConfirmResult::Cancel) return ConfigAction::of(ConfigAction::ReleaseCancel);
  // A keyboard Confirm writes the value but keeps the grab; only a confirmed DragEnd releases it
  // with the confirm sound.
  if (result == ConfirmResult::Confirm && event.key.tag == Key::DragEnd) {
    return ConfigAction::of(ConfigAction::ReleaseConfirm);
  }
  return ConfigAction::of(ConfigAction::Handled);
}

// List popup.

std::string ListPopupEntry::value_text() const {
  // A fixed value takes priority over the backend.
  if (fixed_value) return *fixed_value;
  const std::optional<uint32_t> index = backend->read();
  // When the backend reads nothing, the popup's current selection is used instead, or 0 if there
  // is none.
  const size_t at = index ? *index : widget.list.state.selected().value_or(0);
  if (at >= widget.list.items.size()) return "Invalid";
  // Item texts are localised before display, and their trailing whitespace is dropped.
  return std::string(trim_end(Strings::get(widget.list.items[at])));
}

void ListPopupEntry::item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &,
                                        const kit::Style &row_style) {
  const kit::Style style = enabled() ? row_style : dimmed(row_style);
  const kit::Rect value = render_label(area, buffer, label ? *label : widget.title, style);
  const std::string text = value_text();
  buffer.set_stringn(value.x, value.y, text, value.width, style);
  // The note is drawn only when it and the value fit in the value column together; otherwise it is
  // left out.
  if (!note || kit::str_width(*note) + text.size() >= value.width) return;
  kit::Style note_style = style;
  note_style.fg = kit::Color::DarkGray;
  kit::Line(*note, note_style).render(value, buffer, kit::Alignment::Right);
}

void ListPopupEntry::item_render(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &) {
  // The selection is taken from the backend only when there is none, so an existing selection is
  // not overwritten.
  if (!widget.list.state.selected()) widget.list.state.select(backend->read().value_or(0));
  widget.render(area, buffer);
}

ConfigAction ListPopupEntry::item_key_event(ui::Ui &, const ui::KeyEvent &event) {
  // Activation opens the popup by grabbing the entry; item_render then draws it over the screen.
  if (!enabled() || !is_activation(event.key)) return ConfigAction::of(ConfigAction::Handled);
  return ConfigAction::of(ConfigAction::Grab);
}

ConfigAction ListPopupEntry::item_key_event_grab(ui::Ui &ui, const ui::KeyEvent &event) {
  const SelectResult result = widget.key_event(ui.backend(), event);
  if (result.code == SelectResult::Chosen) {
    // A disabled entry still closes with confirm, but it neither changes the selection nor writes.
    if (enabled()) {
      widget.list.state.select(result.index);
      backend->write(result.index);
    }
    return ConfigAction::of(ConfigAction::ReleaseConfirm);
  }
  if (result.code == SelectResult::Back) return ConfigAction::of(ConfigAction::ReleaseCancel);
  return ConfigAction::of(ConfigAction::Handled);
}

// While the popup is open, pointer movement goes to the list's select_at_pointer, and its result
// is passed on.
bool ListPopupEntry::item_mouse_event(ui::Ui &ui) { return widget.list.select_at_pointer(ui.backend()); }

// Text input.

void InputEntry::item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &,
                                    const kit::Style &row_style) {
  const kit::Style style = enabled() ? row_style : dimmed(row_style);
  const kit::Rect value = render_label(area, buffer, label ? *label : kTodo, style);
  widget.style = style;
  widget.render(value, buffer);
}

ConfigAction InputEntry::item_key_event(ui::Ui &, const ui::KeyEvent &event) {
  if (!enabled() || !is_activation(event.key)) return ConfigAction::of(ConfigAction::Handled);
  // editing is set here and reset on either ending, so it matches the grab.
  widget.editing = true;
  return ConfigAction::of(ConfigAction::Grab);
}

ConfigAction InputEntry::item_key_event_grab(ui::Ui &, const ui::KeyEvent &event) {
  switch (widget.key_event(event)) {
    case ConfirmResult::Confirm:
      // Text reaches the backend only on Confirm; Cancel leaves the backend untouched.
      backend->write(widget.text());
      widget.editing = false;
      return ConfigAction::of(ConfigAction::ReleaseConfirm);
    case ConfirmResult::Cancel: widget.editing = false; return ConfigAction::of(ConfigAction::ReleaseCancel);
    case ConfirmResult::None: break;
  }
  return ConfigAction::of(ConfigAction::Handled);
}

}  // namespace menu::widgets
