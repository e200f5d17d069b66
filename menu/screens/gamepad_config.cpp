/*
 * Builds the gamepad settings screen and the backends that connect its widgets to console
 * variables. Each of the four motion variables gets a slider and an invert checkbox that share one
 * JoySlider record. The slider reads and writes only the magnitude, and its writes take their sign
 * from the shared flag rather than from the variable. The checkbox flips that sign. The six axis
 * popups share one AxisBindingMap, parsed once from joy_axis_binding at construction, and any
 * popup's write updates its slot and sends the whole letter string back.
 */
#include "menu/screens/gamepad_config.h"

#include <cmath>

#include "menu/engine/ui_engine.h"
#include "menu/ui/strings.h"

namespace menu::screens {

using widgets::ConfigEntryBuilder;

namespace {

// Indexed by axis value. parse starts matching at index 1, so the index-0 letter is read as not
// bound, like any unknown character.
constexpr const char kLetters[] = "0sfpylr";
constexpr const char *kAxisNames[] = {"NOT BOUND", "Side", "Forward", "Pitch", "Yaw", "Left Trigger", "Right Trigger"};
// The number of entries in kLetters and kAxisNames. parse, letters and Slot::write all bound axis
// values by it.
constexpr size_t kAxes = 7;

}  // namespace

std::optional<float> JoySliderBackend::read() const {
  // Shows only the magnitude. The sign belongs to the invert checkbox.
  return std::fabs(UiEngine::get().get_cvar_float(shared_->name.c_str()));
}

void JoySliderBackend::write(const float &value) {
  UiEngine::get().set_cvar_float(shared_->name.c_str(), shared_->invert ? -value : value);
}

void JoyInvertBackend::write(const bool &value) {
  shared_->invert = value;
  // Keeps the current magnitude and sets only the sign, so a stored 150 with the switch turned on
  // becomes -150.
  const float magnitude = std::fabs(UiEngine::get().get_cvar_float(shared_->name.c_str()));
  UiEngine::get().set_cvar_float(shared_->name.c_str(), value ? -magnitude : magnitude);
}

AxisBindingMap AxisBindingMap::parse(std::string_view text) {
  AxisBindingMap map;
  // Stops at the shorter of the six slots and the text, so a short text leaves the remaining slots
  // 0 and extra characters are ignored. For example, "sf" gives 1, 2, 0, 0, 0, 0.
  for (size_t k = 0; k < map.slots.size() && k < text.size(); ++k) {
    const char c = text[k];
    for (size_t value = 1; value < kAxes; ++value) {
      if (kLetters[value] == c) map.slots[k] = static_cast<uint32_t>(value);
    }
  }
  return map;
}

std::string AxisBindingMap::letters() const {
  std::string out;
  // Maps an out-of-range value to the not-bound letter, so the result always has one letter per
  // slot.
  for (const uint32_t value : slots) out.push_back(kLetters[value < kAxes ? value : 0]);
  return out;
}

std::optional<uint32_t> AxisBindingMap::Slot::read() const {
  // An index past the six slots reads as not bound.
  return index_ < map_->slots.size() ? map_->slots[index_] : 0;
}

void AxisBindingMap::Slot::write(const uint32_t &value) {
  if (value >= kAxes || index_ >= map_->slots.size()) MENU_FATAL("an axis binding out of range");
  map_->slots[index_] = value;
  UiEngine::get().set_cvar_string("joy_axis_binding", map_->letters().c_str());
}

void GamepadConfig::joy_slider(std::string_view label, std::string_view invert_label, const char *name, float maximum,
                               float step) {
  const float v = UiEngine::get().get_cvar_float(name);
  // The variable's current sign seeds the shared flag, so both widgets start in agreement. A
  // stored -150 shows the slider at 150 with the checkbox on.
  auto shared = std::make_shared<JoySlider>(JoySlider{name, v < 0.0f});
  ConfigEntryBuilder<widgets::Slider> slider;
  slider.widget.max = maximum;
  slider.widget.step = step;
  list.push(slider.label(Strings::get(label)).build(std::make_unique<JoySliderBackend>(shared)));
  list.push(ConfigEntryBuilder<widgets::CheckBox>()
                .label(Strings::get(invert_label))
                .build(std::make_unique<JoyInvertBackend>(shared)));
}

GamepadConfig::GamepadConfig() : SettingsScreen("Gamepad settings") {
  list.checkbox(Strings::get("Builtin on-screen keyboard"), "osk_enable");
  joy_slider("Side", "Side invert", "joy_side", 1.0f, 0.1f);
  joy_slider("Forward", "Forward invert", "joy_forward", 1.0f, 0.1f);
  joy_slider("Look X", "Look X invert", "joy_pitch", 200.0f, 1.0f);
  joy_slider("Look Y", "Look Y invert", "joy_yaw", 200.0f, 1.0f);
  list.label("# " + std::string(Strings::get("Axis binding map")));

  auto map =
      std::make_shared<AxisBindingMap>(AxisBindingMap::parse(UiEngine::get().get_cvar_string("joy_axis_binding")));
  std::vector<std::string> names;
  for (const char *name : kAxisNames) names.emplace_back(Strings::get(name));
  for (size_t k = 0; k < map->slots.size(); ++k) {
    const std::string title = std::string(Strings::get("Axis")) + " " + std::to_string(k);
    list.push(ConfigEntryBuilder<widgets::ListPopup>(widgets::ListPopup(title, names))
                  .build(AxisBindingMap::config_for(map, k)));
  }
}

}  // namespace menu::screens
