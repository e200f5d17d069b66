// A stateful list of items with a highlighted selection; the state (selection and
// scroll offset) lives apart from the widget.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu/term/kit/block.h"
#include "menu/term/kit/text.h"

namespace menu::kit {

struct ListState {
  std::optional<size_t> selected;
  size_t offset = 0;
};

struct ListItem {
  Text content;
  Style style;
  ListItem(Text text) : content(std::move(text)) {}  // NOLINT
  size_t height() const { return content.height(); }
};

enum class HighlightSpacing { WhenSelected, Always, Never };

class ListWidget {
 public:
  explicit ListWidget(std::vector<ListItem> items) : items_(std::move(items)) {}

  ListWidget &block(Block b) {
    block_ = std::move(b);
    return *this;
  }
  ListWidget &style(Style s) {
    style_ = s;
    return *this;
  }
  ListWidget &highlight_style(Style s) {
    highlight_style_ = s;
    return *this;
  }
  ListWidget &highlight_symbol(std::string s) {
    highlight_symbol_ = std::move(s);
    return *this;
  }
  ListWidget &highlight_spacing(HighlightSpacing s) {
    spacing_ = s;
    return *this;
  }

  size_t size() const { return items_.size(); }
  // Clamps the selection to the items, moves the offset so that it is visible, and
  // draws the visible items.
  void render(const Rect &area, Buffer &buffer, ListState &state) const;

 private:
  std::vector<ListItem> items_;
  std::optional<Block> block_;
  Style style_;
  Style highlight_style_;
  std::string highlight_symbol_;
  HighlightSpacing spacing_ = HighlightSpacing::WhenSelected;
};

// The first visible row for a selection kept in view, over rows of the given heights.
size_t visible_offset(const std::vector<size_t> &heights, size_t offset, std::optional<size_t> selected,
                      size_t max_height);

}  // namespace menu::kit
