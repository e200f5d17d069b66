// GamepadConfig: the on-screen keyboard switch, the sensitivity of the four gamepad
// motions with an invert switch each, and the action of each of six axes. A motion's
// sensitivity and direction share one signed variable: the slider sets its magnitude and
// the invert switch its sign. The six axes share the six letters of joy_axis_binding.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "menu/screens/settings_screen.h"
#include "menu/widgets/config_backend.h"

namespace menu::screens {

// What a slider and its invert switch share.
struct JoySlider {
  std::string name;
  bool invert = false;
};

class JoySliderBackend : public widgets::ConfigBackend<float> {
 public:
  explicit JoySliderBackend(std::shared_ptr<JoySlider> shared) : shared_(std::move(shared)) {}
  std::optional<float> read() const override;
  // With the sign the shared invert flag gives, not the variable's.
  void write(const float &value) override;

 private:
  std::shared_ptr<JoySlider> shared_;
};

class JoyInvertBackend : public widgets::ConfigBackend<bool> {
 public:
  explicit JoyInvertBackend(std::shared_ptr<JoySlider> shared) : shared_(std::move(shared)) {}
  std::optional<bool> read() const override { return shared_->invert; }
  // Stores the flag and gives the variable that sign.
  void write(const bool &value) override;

 private:
  std::shared_ptr<JoySlider> shared_;
};

// The action of each axis: 0 not bound, then side, forward, pitch, yaw, left and right
// trigger, written as the letters "0sfpylr".
struct AxisBindingMap {
  std::array<uint32_t, 6> slots{};

  // Slot k from character k of the text (at most six); other characters are 0.
  static AxisBindingMap parse(std::string_view text);
  std::string letters() const;

  class Slot : public widgets::ConfigBackend<uint32_t> {
   public:
    Slot(std::shared_ptr<AxisBindingMap> map, size_t index) : map_(std::move(map)), index_(index) {}
    std::optional<uint32_t> read() const override;
    // Stores the slot and writes all six letters.
    void write(const uint32_t &value) override;

   private:
    std::shared_ptr<AxisBindingMap> map_;
    size_t index_;
  };
  static std::unique_ptr<Slot> config_for(std::shared_ptr<AxisBindingMap> map, size_t index) {
    return std::make_unique<Slot>(std::move(map), index);
  }
};

class GamepadConfig : public SettingsScreen {
 public:
  GamepadConfig();

 private:
  void joy_slider(std::string_view label, std::string_view invert_label, const char *name, float maximum, float step);
};

}  // namespace menu::screens
