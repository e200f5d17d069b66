// ListPopup: a titled, framed list drawn centred over the screen, in which the user
// picks one value. Keys go to its list.
#pragma once

#include <string>
#include <string_view>

#include "menu/widgets/list.h"

namespace menu::widgets {

class ListPopup {
 public:
  template <typename Labels>
  ListPopup(std::string_view title, const Labels &labels) : list(List::new_first(labels)), title(title) {
    list.style = kit::Style().set_fg(kit::Color::Black).set_bg(kit::Color::Gray);
    list.highlight_style = kit::Style().set_fg(kit::Color::White).set_bg(kit::Color::Black).add(kit::Modifier::BOLD);
    width = measure();
  }

  void render(const kit::Rect &area, kit::Buffer &buffer);
  SelectResult key_event(const term::QorvBackend &backend, const ui::KeyEvent &event) {
    return list.key_event(backend, event);
  }

  List list;
  std::string title;
  // The widest label (trimmed) or the title, in characters as given, plus 4.
  uint16_t width = 0;

 private:
  uint16_t measure() const;
};

}  // namespace menu::widgets
