// Splitting a rectangle into parts by constraints.
#pragma once

#include <cstdint>
#include <vector>

#include "menu/term/kit/buffer.h"

namespace menu::kit {

struct Constraint {
  enum Kind : uint8_t { Length, Percentage, Min, Max, Ratio, Fill };
  Kind kind = Length;
  uint32_t a = 0;  // the length, percentage, bound, numerator or fill weight
  uint32_t b = 1;  // denominator of a ratio

  static Constraint length(uint32_t n) { return {Length, n, 1}; }
  static Constraint percentage(uint32_t p) { return {Percentage, p, 1}; }
  static Constraint min(uint32_t n) { return {Min, n, 1}; }
  static Constraint max(uint32_t n) { return {Max, n, 1}; }
  static Constraint ratio(uint32_t num, uint32_t den) { return {Ratio, num, den}; }
  static Constraint fill(uint32_t weight) { return {Fill, weight, 1}; }
};

enum class Direction { Horizontal, Vertical };

// Sizes follow the constraints in this order of strength: lengths, percentages and
// ratios as asked, minimums and maximums as bounds, fills share what is left. When
// the parts ask for more than there is, fills, ratios, percentages, maximums,
// lengths and minimums give way in that order, later parts first. Left-over room
// goes to fills, else to minimums, else to the last part that may grow.
class Layout {
 public:
  Layout(Direction direction, std::vector<Constraint> constraints)
      : direction_(direction), constraints_(std::move(constraints)) {}
  static Layout horizontal(std::vector<Constraint> c) { return Layout(Direction::Horizontal, std::move(c)); }
  static Layout vertical(std::vector<Constraint> c) { return Layout(Direction::Vertical, std::move(c)); }

  Layout &spacing(uint16_t cells) {
    spacing_ = cells;
    return *this;
  }
  Layout &margin(uint16_t cells) {
    margin_ = cells;
    return *this;
  }

  std::vector<Rect> split(const Rect &area) const;
  // The sizes alone, for a total length.
  std::vector<uint32_t> sizes(uint32_t total) const;

 private:
  Direction direction_;
  std::vector<Constraint> constraints_;
  uint16_t spacing_ = 0;
  uint16_t margin_ = 0;
};

}  // namespace menu::kit
