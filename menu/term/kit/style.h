// Colours, modifiers and styles of the cell-grid kit.
#pragma once

#include <cstdint>
#include <optional>

namespace menu::kit {

struct Color {
  enum Kind : uint8_t {
    Reset,
    Black,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    Gray,
    DarkGray,
    LightRed,
    LightGreen,
    LightYellow,
    LightBlue,
    LightMagenta,
    LightCyan,
    White,
    Rgb,
    Indexed,
  };
  Kind kind = Reset;
  uint8_t r = 0, g = 0, b = 0;  // Rgb; r is the index of Indexed

  constexpr Color() = default;
  constexpr Color(Kind k) : kind(k) {}  // NOLINT: colours read best as plain names
  static constexpr Color rgb(uint8_t r, uint8_t g, uint8_t b) {
    Color c(Rgb);
    c.r = r, c.g = g, c.b = b;
    return c;
  }
  static constexpr Color indexed(uint8_t i) {
    Color c(Indexed);
    c.r = i;
    return c;
  }
  constexpr bool operator==(const Color &o) const {
    return kind == o.kind && (kind != Rgb && kind != Indexed ? true : (r == o.r && g == o.g && b == o.b));
  }
  constexpr bool operator!=(const Color &o) const { return !(*this == o); }
};

namespace Modifier {
enum : uint16_t {
  BOLD = 1 << 0,
  DIM = 1 << 1,
  ITALIC = 1 << 2,
  UNDERLINED = 1 << 3,
  SLOW_BLINK = 1 << 4,
  RAPID_BLINK = 1 << 5,
  REVERSED = 1 << 6,
  HIDDEN = 1 << 7,
  CROSSED_OUT = 1 << 8,
};
}

// A style patches what it sets onto a cell; unset colours keep the cell's.
struct Style {
  std::optional<Color> fg;
  std::optional<Color> bg;
  uint16_t add_modifier = 0;
  uint16_t sub_modifier = 0;

  Style &set_fg(Color c) {
    fg = c;
    return *this;
  }
  Style &set_bg(Color c) {
    bg = c;
    return *this;
  }
  Style &add(uint16_t m) {
    add_modifier |= m;
    sub_modifier &= ~m;
    return *this;
  }
  Style &remove(uint16_t m) {
    sub_modifier |= m;
    add_modifier &= ~m;
    return *this;
  }

  // This style with the other's settings on top.
  Style patch(const Style &other) const {
    Style out = *this;
    if (other.fg) out.fg = other.fg;
    if (other.bg) out.bg = other.bg;
    out.add_modifier = static_cast<uint16_t>((out.add_modifier & ~other.sub_modifier) | other.add_modifier);
    out.sub_modifier = static_cast<uint16_t>((out.sub_modifier & ~other.add_modifier) | other.sub_modifier);
    return out;
  }
  bool operator==(const Style &o) const {
    return fg == o.fg && bg == o.bg && add_modifier == o.add_modifier && sub_modifier == o.sub_modifier;
  }
};

inline Style fg(Color c) { return Style().set_fg(c); }

}  // namespace menu::kit
