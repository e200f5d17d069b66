// ConfigEntry: one setting of a settings list, a value shown and edited by one widget
// (check box, slider, list popup, one-line text) and read from and written to the engine
// through a ConfigBackend. ConfigEntryBuilder collects an entry before it exists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "menu/widgets/config_backend.h"
#include "menu/widgets/config_item.h"
#include "menu/widgets/input.h"
#include "menu/widgets/list_popup.h"
#include "menu/widgets/slider.h"

namespace menu::widgets {

// The check box's widget state: the value and the style of the last draw.
struct CheckBox {
  bool value = false;
  kit::Style style;
};

// What every entry kind shares: label, hint and the backend.
template <typename T>
class ConfigEntry : public ConfigItem {
 public:
  std::optional<std::string> get_hint() const override { return hint; }
  bool enabled() const { return backend->is_enabled(); }

  std::optional<std::string> label;  // "TODO" when missing
  std::optional<std::string> hint;
  std::unique_ptr<ConfigBackend<T>> backend;
};

class CheckBoxEntry : public ConfigEntry<bool> {
 public:
  void item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen,
                          const kit::Style &style) override;
  ConfigAction item_key_event(ui::Ui &ui, const ui::KeyEvent &event) override;

  CheckBox widget;
};

class SliderEntry : public ConfigEntry<float> {
 public:
  void item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen,
                          const kit::Style &style) override;
  ConfigAction item_key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  ConfigAction item_key_event_grab(ui::Ui &ui, const ui::KeyEvent &event) override;

  Slider widget;

 private:
  void write();
};

class ListPopupEntry : public ConfigEntry<uint32_t> {
 public:
  explicit ListPopupEntry(ListPopup popup) : widget(std::move(popup)) {}

  void item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen,
                          const kit::Style &style) override;
  void item_render(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ConfigAction item_key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  ConfigAction item_key_event_grab(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool item_mouse_event(ui::Ui &ui) override;

  // The text the value column shows: the fixed value, else the item at the backend's
  // index, "Invalid" past the end.
  std::string value_text() const;

  ListPopup widget;
  std::optional<std::string> note;         // drawn at the right of the value
  std::optional<std::string> fixed_value;  // shown instead of the chosen item
};

class InputEntry : public ConfigEntry<std::string> {
 public:
  void item_render_inline(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen,
                          const kit::Style &style) override;
  ConfigAction item_key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  ConfigAction item_key_event_grab(ui::Ui &ui, const ui::KeyEvent &event) override;

  Input widget;
};

// The entry kind and value type of each widget.
template <typename W>
struct EntryKind;
template <>
struct EntryKind<CheckBox> {
  using Entry = CheckBoxEntry;
  using Value = bool;
};
template <>
struct EntryKind<Slider> {
  using Entry = SliderEntry;
  using Value = float;
};
template <>
struct EntryKind<ListPopup> {
  using Entry = ListPopupEntry;
  using Value = uint32_t;
};
template <>
struct EntryKind<Input> {
  using Entry = InputEntry;
  using Value = std::string;
};

// Clamps a slider's start value; a range that is empty the wrong way round or has a bound
// that is not a number stops the library.
float clamp_to_range(float value, float min, float max);

template <typename W>
class ConfigEntryBuilder {
 public:
  using Entry = typename EntryKind<W>::Entry;
  using Value = typename EntryKind<W>::Value;

  ConfigEntryBuilder() = default;
  explicit ConfigEntryBuilder(W w) : widget(std::move(w)) {}

  ConfigEntryBuilder &label(std::string_view text) {
    label_ = std::string(text);
    return *this;
  }
  ConfigEntryBuilder &hint(std::string_view text) {
    hint_ = std::string(text);
    return *this;
  }
  ConfigEntryBuilder &note(std::string_view text) {
    static_assert(std::is_same_v<W, ListPopup>, "a note belongs to a list popup");
    note_ = std::string(text);
    return *this;
  }
  ConfigEntryBuilder &fixed_value(std::string_view text) {
    static_assert(std::is_same_v<W, ListPopup>, "a fixed value belongs to a list popup");
    fixed_ = std::string(text);
    return *this;
  }

  // The entry, starting from what the backend reads now.
  std::unique_ptr<Entry> build(std::unique_ptr<ConfigBackend<Value>> backend);
  // A slider over a float console variable.
  std::unique_ptr<Entry> build_for_cvar(const char *cvar) {
    static_assert(std::is_same_v<W, Slider>, "build_for_cvar makes a slider");
    return build(std::make_unique<CVarBackend<float>>(cvar));
  }

  W widget{};

 private:
  std::optional<std::string> label_, hint_, note_, fixed_;
};

template <typename W>
std::unique_ptr<typename ConfigEntryBuilder<W>::Entry> ConfigEntryBuilder<W>::build(
    std::unique_ptr<ConfigBackend<Value>> backend) {
  const std::optional<Value> start = backend->read();
  std::unique_ptr<Entry> entry;
  if constexpr (std::is_same_v<W, ListPopup>) {
    entry = std::make_unique<Entry>(std::move(widget));
    entry->widget.list.state.select(start ? static_cast<size_t>(*start) : 0);
    entry->note = std::move(note_);
    entry->fixed_value = std::move(fixed_);
  } else {
    entry = std::make_unique<Entry>();
    entry->widget = std::move(widget);
    if constexpr (std::is_same_v<W, CheckBox>) {
      entry->widget.value = start.value_or(false);
    } else if constexpr (std::is_same_v<W, Slider>) {
      entry->widget.value = clamp_to_range(start.value_or(entry->widget.min), entry->widget.min, entry->widget.max);
    } else {
      entry->widget.set_text(start.value_or(std::string()));
      entry->widget.cursor_to_end();
    }
  }
  entry->label = std::move(label_);
  entry->hint = std::move(hint_);
  entry->backend = std::move(backend);
  return entry;
}

}  // namespace menu::widgets
