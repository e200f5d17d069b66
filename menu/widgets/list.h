// List: the menu's vertical list of selectable items with hotkeys, a scroll bar when it
// overflows, and keys and mouse buttons answered with a SelectResult.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "menu/term/backend.h"
#include "menu/term/kit/list.h"
#include "menu/ui/key.h"

namespace menu::widgets {

struct ListState {
  kit::ListState view;         // selected and offset; the kit keeps them in range when drawing
  std::optional<size_t> last;  // the selection at the last one-step move (for its sound)

  std::optional<size_t> selected() const { return view.selected; }
  void select(std::optional<size_t> index) { view.selected = index; }
  // One step down (from nothing: the first item), with the move sound.
  void next(size_t count);
  // One step up (from nothing: the last item), with the move sound.
  void prev(size_t count);
};

struct SelectResult {
  enum Code : uint32_t {
    None = 0,      // handled, nothing selected
    Selected = 1,  // handled, the selection is the index
    NotHandled = 2,
    Back = 3,
    AtTop = 4,      // Up at the first item or with nothing selected
    AtBottom = 5,   // Down at the last item or with nothing selected
    Chosen = 7,     // Enter, Right, 'l', a hotkey or mouse button 0
    ChosenAlt = 8,  // mouse button 1
  };
  uint32_t code = NotHandled;
  uint32_t index = 0;

  bool operator==(const SelectResult &o) const { return code == o.code && index == o.index; }
};

// Back (Left, Escape, 'h', 'q') and choosing the selection (Right, Enter, 'l'), alike in
// lists and tables; none for any other key.
std::optional<SelectResult> back_or_choose(const ui::Key &key, std::optional<size_t> selected);

// Paging shared by the list and the table: PageUp or Ctrl+'u', PageDown or Ctrl+'d', and
// the selection half a page away, kept within the items (none in an empty list).
bool is_page_up(const ui::KeyEvent &event);
bool is_page_down(const ui::KeyEvent &event);
size_t page_up(std::optional<size_t> selected, size_t half);
std::optional<size_t> page_down(std::optional<size_t> selected, size_t half, size_t count);

class List {
 public:
  List() = default;
  template <typename Labels>
  explicit List(const Labels &labels) {
    extend(labels);
  }
  template <typename Labels>
  static List new_first(const Labels &labels) {
    List list(labels);
    list.state.select(0);
    return list;
  }

  // Hotkeys: (key, label) pairs; the first pair with a matching key decides.
  List &set_bindings(std::vector<std::pair<ui::Key, std::string>> pairs);

  void push(std::string label) { items.push_back(std::move(label)); }
  template <typename Labels>
  void extend(const Labels &labels) {
    for (const auto &label : labels) items.push_back(label_text(label));
  }
  // Drops the items and the drawn list; the state and the hotkeys stay.
  void clear();

  std::optional<size_t> match_binding(const ui::Key &key) const;
  std::optional<size_t> cursor_to_item(const term::QorvBackend &backend) const;
  // The row under the pointer becomes the selection; false when the pointer is over none.
  bool select_at_pointer(const term::QorvBackend &backend);
  kit::Line create_line(std::string_view label) const;

  void render(const kit::Rect &area, kit::Buffer &buffer);
  SelectResult key_event(const term::QorvBackend &backend, const ui::KeyEvent &event);

  ListState state;
  std::vector<std::string> items;
  std::vector<std::pair<ui::Key, std::string>> bindings;
  kit::Style style;
  kit::Style highlight_style =
      kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Yellow).add(kit::Modifier::BOLD);
  kit::Rect area;  // of the last draw, less the scroll bar's column when it narrows the list

 private:
  template <typename T>
  static std::string label_text(const T &label) {
    if constexpr (std::is_arithmetic_v<T>) {
      return std::to_string(label);
    } else {
      return std::string(std::string_view(label));
    }
  }
  void init_list();
  SelectResult after_move() const;

  std::optional<kit::ListWidget> drawn_;
};

}  // namespace menu::widgets
