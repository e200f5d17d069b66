// MouseConfig: crosshair, mouse inversion, mouse look with look spring and look strafe,
// filtering, auto-aim, raw input and sensitivity. Mouse look is not a variable but the
// engine's held state of the in_mlook button, set with "+mlook" and "-mlook"; while it is
// held, look spring and look strafe cannot be changed.
#pragma once

#include <string>

#include "menu/screens/settings_screen.h"
#include "menu/widgets/config_backend.h"

namespace menu::screens {

// The sign of m_pitch.
class MouseInvert : public widgets::ConfigBackend<bool> {
 public:
  std::optional<bool> read() const override;
  void write(const bool &value) override;
};

// The engine's in_mlook button: on while held, and on without a record (then unavailable).
class MouseLook : public widgets::ConfigBackend<bool> {
 public:
  bool is_enabled() const override;
  std::optional<bool> read() const override;
  void write(const bool &value) override;
};

// A switch that mouse look overrides: unavailable while in_mlook is held.
class Look : public widgets::ConfigBackend<bool> {
 public:
  explicit Look(std::string name) : name_(std::move(name)) {}
  bool is_enabled() const override;
  std::optional<bool> read() const override;
  void write(const bool &value) override;

 private:
  std::string name_;
};

class MouseConfig : public SettingsScreen {
 public:
  MouseConfig();
};

}  // namespace menu::screens
