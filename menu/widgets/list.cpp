/*
 * Holds the list's labels, hotkeys and ListState, and builds the kit list widget from the labels
 * on the first draw, keeping it until clear. render records the area it drew in, less a scroll-bar
 * column when the items overflow. key_event and the pointer helpers read that area, so they act on
 * the layout of the last draw. key_event tries hotkeys first, then arrows, back and choose,
 * paging, Home and End, mouse buttons and the wheel, and reports each as a SelectResult.
 */
#include "menu/widgets/list.h"

#include <algorithm>

#include "menu/engine/ui_engine.h"
#include "menu/engine/utf8.h"
#include "menu/widgets/scroll_bar.h"
#include "menu/ui/strings.h"

namespace menu::widgets {

using ui::Key;

namespace {

bool ascii_alnum(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
int ascii_lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

std::optional<SelectResult> back_or_choose(const Key &key, std::optional<size_t> selected) {
  if (key.tag == Key::Left || key.tag == Key::Escape || key.is_char('h') || key.is_char('q')) {
    return SelectResult{SelectResult::Back, 0};
  }
  if (key.tag == Key::Right || key.tag == Key::Enter || key.is_char('l')) {
    if (selected) return SelectResult{SelectResult::Chosen, static_cast<uint32_t>(*selected)};
    return SelectResult{SelectResult::NotHandled, 0};
  }
  return std::nullopt;
}

bool is_page_up(const ui::KeyEvent &event) {
  return event.key.tag == Key::PageUp || (event.ctrl() && event.key.is_char('u'));
}

bool is_page_down(const ui::KeyEvent &event) {
  return event.key.tag == Key::PageDown || (event.ctrl() && event.key.is_char('d'));
}

size_t page_up(std::optional<size_t> selected, size_t half) {
  // Never goes below the first item: selection 3 with a half of 5 gives 0, and no selection also
  // gives 0.
  return selected && *selected >= half ? *selected - half : 0;
}

std::optional<size_t> page_down(std::optional<size_t> selected, size_t half, size_t count) {
  if (count == 0) return std::nullopt;
  // With no selection, counting starts from 0. With a half of 5 and 8 items, no selection gives 5
  // and selection 6 gives 7.
  return std::min(selected ? *selected + half : half, count - 1);
}

void ListState::next(size_t count) {
  if (count == 0) return;
  // Wraps from the last item back to the first.
  const size_t to = !view.selected ? 0 : (*view.selected + 1 >= count ? 0 : *view.selected + 1);
  view.selected = to;
  // The sound plays only when the target differs from last, so a repeated step to the same index
  // stays silent.
  if (last != to) {
    last = to;
    UiEngine::get().play_sound("common/launch_dnmenu1.wav");
  }
}

void ListState::prev(size_t count) {
  if (count == 0) return;
  const size_t to = !view.selected || *view.selected == 0 ? count - 1 : *view.selected - 1;
  view.selected = to;
  if (last != to) {
    last = to;
    UiEngine::get().play_sound("common/launch_upmenu1.wav");
  }
}

List &List::set_bindings(std::vector<std::pair<Key, std::string>> pairs) {
  for (auto &pair : pairs) bindings.push_back(std::move(pair));
  return *this;
}

void List::clear() {
  items.clear();
  drawn_.reset();
}

std::optional<size_t> List::match_binding(const Key &key) const {
  for (const auto &[bound, label] : bindings) {
    if (bound != key) continue;
    // The first binding of a key decides, even when its item is absent.
    const auto found = std::find(items.begin(), items.end(), label);
    if (found == items.end()) return std::nullopt;
    return static_cast<size_t>(found - items.begin());
  }
  return std::nullopt;
}

std::optional<size_t> List::cursor_to_item(const term::QorvBackend &backend) const {
  const size_t offset = state.view.offset;
  const size_t shown = items.size() > offset ? items.size() - offset : 0;
  // Only rows holding items from the offset onward count. The backend gives the row within the
  // area, and adding the offset turns it into an item index.
  const auto row = backend.cursor_to_item_in_area(0, static_cast<uint16_t>(std::min<size_t>(shown, 65535)), area);
  if (!row) return std::nullopt;
  return *row + offset;
}

bool List::select_at_pointer(const term::QorvBackend &backend) {
  const auto item = cursor_to_item(backend);
  if (item) state.select(*item);
  return item.has_value();
}

kit::Line List::create_line(std::string_view label) const {
  const std::string text(Strings::get(label));
  const auto binding = std::find_if(bindings.begin(), bindings.end(), [&](const auto &b) { return b.second == label; });
  // Only a character hotkey that is an ASCII letter or digit gets highlighted.
  if (binding == bindings.end() || binding->first.tag != Key::Char || !ascii_alnum(binding->first.a)) {
    return kit::Line(text);
  }
  const int wanted = binding->first.a;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t c = utf8_next(text, pos);
    // Compares each lowered text character with the key as stored, so 'S' in "Start" matches the
    // key 's'. Only the first match is underlined.
    if (c < 0x80 && ascii_lower(static_cast<int>(c)) == wanted) {
      const kit::Style hot = kit::Style().set_fg(kit::Color::Yellow).add(kit::Modifier::UNDERLINED);
      return kit::Line(std::vector<kit::Span>{kit::Span(text.substr(0, start)),
                                              kit::Span(text.substr(start, pos - start), hot),
                                              kit::Span(text.substr(pos))});
    }
  }
  return kit::Line(text);
}

void List::init_list() {
  std::vector<kit::ListItem> lines;
  lines.reserve(items.size());
  // create_line looks each label up through Strings, so the widget holds the looked-up text.
  for (const std::string &item : items) lines.emplace_back(kit::Text(create_line(item)));
  drawn_.emplace(std::move(lines));
  drawn_->style(style)
      .highlight_style(highlight_style)
      .highlight_symbol("·")
      .highlight_spacing(kit::HighlightSpacing::Always);
}

void List::render(const kit::Rect &full, kit::Buffer &buffer) {
  area = full;
  // The bar is drawn only in areas five or more rows high. The list gives up a column to it only
  // when the items exceed the height plus one: in 10 rows, 12 items narrow the list but 11 do not.
  const bool bar = full.height >= 5;
  if (bar && items.size() > static_cast<size_t>(full.height) + 1) {
    area.width = full.width > 0 ? static_cast<uint16_t>(full.width - 1) : 0;
  }
  if (!drawn_) init_list();
  drawn_->render(area, buffer, state.view);
  if (!bar) return;

  // The scrollable range is the number of items beyond one screen: 15 items in 10 rows give 5.
  const size_t content = items.size() > full.height ? items.size() - full.height : 0;
  kit::Style parts;
  parts.bg = style.bg;
  parts.add_modifier = style.add_modifier;
  parts.sub_modifier = style.sub_modifier;
  kit::Style track = parts;
  // The track uses the list's foreground only when the list sets a background; otherwise it is
  // gray.
  track.fg = style.bg ? style.fg : std::optional<kit::Color>(kit::Color::Gray);
  kit::Style thumb = parts;
  thumb.fg = kit::Color::Red;
  render_scroll_bar(full, buffer, content, state.view.offset, track, thumb);
}

SelectResult List::after_move() const {
  if (state.view.selected) return SelectResult{SelectResult::Selected, static_cast<uint32_t>(*state.view.selected)};
  return SelectResult{SelectResult::None, 0};
}

SelectResult List::key_event(const term::QorvBackend &backend, const ui::KeyEvent &event) {
  if (const auto bound = match_binding(event.key)) {
    return SelectResult{SelectResult::Chosen, static_cast<uint32_t>(*bound)};
  }
  const Key &key = event.key;
  const size_t count = items.size();
  // Half of the last drawn height: 11 rows page by 5.
  const size_t half = area.height / 2;
  const std::optional<size_t> selected = state.view.selected;

  if (key.tag == Key::Up || key.is_char('k')) {
    // Up and Down do not wrap here. At the ends they report AtTop or AtBottom and leave the
    // selection as it is.
    if (selected && *selected > 0) {
      state.prev(count);
      return after_move();
    }
    return SelectResult{SelectResult::AtTop, 0};
  }
  if (key.tag == Key::Down || key.is_char('j')) {
    if (selected && *selected + 1 < count) {
      state.next(count);
      return after_move();
    }
    return SelectResult{SelectResult::AtBottom, 0};
  }
  if (const auto result = back_or_choose(key, selected)) return *result;
  if (is_page_up(event)) {
    state.select(page_up(selected, half));
    return after_move();
  }
  if (is_page_down(event)) {
    state.select(page_down(selected, half, count));
    return after_move();
  }
  if (key.tag == Key::Home) {
    state.select(0);
    // Clearing last makes the next one-step move play its sound, even onto the remembered index.
    state.last.reset();
    return after_move();
  }
  if (key.tag == Key::End) {
    state.select(count == 0 ? std::nullopt : std::optional<size_t>(count - 1));
    return after_move();
  }
  if (key.tag == Key::Mouse && (key.a == 0 || key.a == 1)) {
    const auto item = cursor_to_item(backend);
    if (!item) return SelectResult{SelectResult::NotHandled, 0};
    state.select(*item);
    // The click also selects the item: button 0 chooses it and button 1 reports ChosenAlt.
    return SelectResult{key.a == 0 ? SelectResult::Chosen : SelectResult::ChosenAlt, static_cast<uint32_t>(*item)};
  }
  if (key.tag == Key::ScrollUp) {
    const size_t n = static_cast<size_t>(key.a);
    // The wheel moves only the offset, by key.a rows, and leaves the selection in place.
    state.view.offset = state.view.offset > n ? state.view.offset - n : 0;
    return after_move();
  }
  if (key.tag == Key::ScrollDown) {
    // Scrolling stops once the last item reaches the last row: 20 items in 8 rows allow an offset
    // of up to 12.
    const size_t limit = count > area.height ? count - area.height : 0;
    state.view.offset = std::min(state.view.offset + static_cast<size_t>(key.a), limit);
    return after_move();
  }
  return SelectResult{SelectResult::NotHandled, 0};
}

}  // namespace menu::widgets
