// A bordered block with titles in its top or bottom border.
#pragma once

#include <vector>

#include "menu/term/kit/text.h"

namespace menu::kit {

namespace Borders {
// Bit flags combined with |; Block stores them as a plain uint8_t and tests each side with &.
enum : uint8_t { NONE = 0, TOP = 1, RIGHT = 2, BOTTOM = 4, LEFT = 8, ALL = 15 };
}

enum class BorderType { Plain, Rounded, Double, Thick };

// bottom chooses the bottom border row instead of the top one.
struct Title {
  Line line;
  Alignment alignment = Alignment::Left;
  bool bottom = false;
};

class Block {
 public:
  Block() = default;
  // Shorthand for a block with all four sides set.
  static Block bordered() { return Block().borders(Borders::ALL); }

  Block &borders(uint8_t b) {
    borders_ = b;
    return *this;
  }
  Block &border_type(BorderType t) {
    border_type_ = t;
    return *this;
  }
  Block &border_style(Style s) {
    border_style_ = s;
    return *this;
  }
  Block &style(Style s) {
    style_ = s;
    return *this;
  }
  // Each call appends a new title; earlier titles are kept.
  Block &title(Line line, Alignment alignment = Alignment::Left) {
    titles_.push_back(Title{std::move(line), alignment, false});
    return *this;
  }
  Block &title_bottom(Line line, Alignment alignment = Alignment::Left) {
    titles_.push_back(Title{std::move(line), alignment, true});
    return *this;
  }
  Block &padding(uint16_t left, uint16_t right, uint16_t top, uint16_t bottom) {
    pad_[0] = left, pad_[1] = right, pad_[2] = top, pad_[3] = bottom;
    return *this;
  }

  // The area inside the borders and padding.
  Rect inner(const Rect &area) const;
  void render(const Rect &area, Buffer &buffer) const;
  // Rows the borders take (top and bottom).
  uint16_t vertical_space() const;

 private:
  uint8_t borders_ = Borders::NONE;
  BorderType border_type_ = BorderType::Plain;
  Style border_style_;
  Style style_;
  std::vector<Title> titles_;
  // The order is left, right, top, bottom, as padding() writes it; inner() and vertical_space()
  // index the array in that order.
  uint16_t pad_[4] = {0, 0, 0, 0};
};

}  // namespace menu::kit
