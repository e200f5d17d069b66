// VideoConfig: gamma and brightness, the video mode, window mode and frame-rate cap,
// vertical sync, the renderer library and the renderer's quality switches. Its four value
// adapters map a console variable onto a slider (RemapCvar) or a list index (VideoMode,
// FpsLimit, Renderer).
#pragma once

#include <string>

#include "menu/screens/settings_screen.h"
#include "menu/widgets/config_backend.h"

namespace menu::screens {

// A float variable mapped linearly onto a slider's range.
class RemapCvar : public widgets::ConfigBackend<float> {
 public:
  RemapCvar(std::string name, float var_low, float var_high, float slider_low, float slider_high)
      : name_(std::move(name)), var_low_(var_low), var_high_(var_high), low_(slider_low), high_(slider_high) {}
  std::optional<float> read() const override;
  void write(const float &value) override;

 private:
  std::string name_;
  float var_low_, var_high_, low_, high_;
};

// The engine's video modes: applied with "vid_setmode N", then kept in vid_mode.
class VideoMode : public widgets::ConfigBackend<uint32_t> {
 public:
  std::optional<uint32_t> read() const override;
  void write(const uint32_t &index) override;
};

// fps_max as one of the frame-rate steps, "Unlimited" last.
class FpsLimit : public widgets::ConfigBackend<uint32_t> {
 public:
  std::optional<uint32_t> read() const override;
  void write(const uint32_t &index) override;
};

// r_refdll as the index of the renderer whose short name it holds.
class Renderer : public widgets::ConfigBackend<uint32_t> {
 public:
  std::optional<uint32_t> read() const override;
  void write(const uint32_t &index) override;
};

class VideoConfig : public SettingsScreen {
 public:
  VideoConfig();
};

}  // namespace menu::screens
