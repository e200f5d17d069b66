// What the screen stack hands to a screen: the translated key with the engine's key
// number and the modifier flags.
#pragma once

#include <cstdint>

namespace menu::ui {

// The menu's translated key: a tag and its payload.
struct Key {
  enum Tag : uint8_t {
    Ctrl,
    Alt,
    Shift,
    Up,
    Down,
    Left,
    Right,
    Enter,
    Escape,
    PageUp,
    PageDown,
    Home,
    End,
    Delete,
    Backspace,
    Tab,
    Char,         // a: the engine key number
    Mouse,        // a: button 0 to 4
    ScrollUp,     // a: count
    ScrollDown,   // a: count
    ScrollLeft,   // a: count
    ScrollRight,  // a: count
    DragStart,    // a, b: column and row of the press
    DragMove,     // a, b: previous pixel minus current pixel
    DragEnd,      // a, b: the current pixel
  };

  Tag tag = Char;
  int32_t a = 0;
  int32_t b = 0;

  static constexpr Key of(Tag t, int32_t a = 0, int32_t b = 0) { return Key{t, a, b}; }
  static constexpr Key ch(char c) { return Key{Char, static_cast<uint8_t>(c), 0}; }
  // Only the low byte of the engine's number is read.
  static Key from_engine(int key_number);

  bool is_char(char c) const { return tag == Char && a == static_cast<uint8_t>(c); }
  bool is_mouse(int button) const { return tag == Mouse && a == button; }
  // The same kind and the same payload.
  bool operator==(const Key &o) const { return tag == o.tag && a == o.a && b == o.b; }
  bool operator!=(const Key &o) const { return !(*this == o); }
};

namespace KeyFlags {
enum : uint8_t { DOWN = 1, CTRL = 2, SHIFT = 4, ALT = 8 };
}

struct KeyEvent {
  Key key;
  uint8_t keynum = 0;  // 0 for events made from pointer moves
  uint8_t flags = 0;

  bool down() const { return flags & KeyFlags::DOWN; }
  bool ctrl() const { return flags & KeyFlags::CTRL; }
  bool shift() const { return flags & KeyFlags::SHIFT; }
  bool alt() const { return flags & KeyFlags::ALT; }
};

}  // namespace menu::ui
