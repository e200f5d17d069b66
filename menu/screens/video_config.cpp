/*
 * Builds the video settings screen and the backends that translate between console variables and
 * widget values. In each backend, read turns the variable into the widget's value and write turns
 * it back. The list backends use an index into labels built in this file, so each label order must
 * agree with its backend: kFpsSteps feeds both fps_labels and FpsLimit, and renderer_names fills
 * the Renderer popup while Renderer indexes the engine's renderers the same way.
 */
#include "menu/screens/video_config.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "menu/engine/cstr.h"
#include "menu/engine/ui_engine.h"
#include "menu/ui/strings.h"

namespace menu::screens {

using widgets::ConfigEntryBuilder;
using widgets::CVarBackend;
using widgets::CVarInvert;
using widgets::ListPopup;
using widgets::Slider;

namespace {

// The steps must stay ascending: FpsLimit::read searches them from the top down.
constexpr std::array<uint16_t, 9> kFpsSteps = {30, 60, 75, 120, 144, 244, 360, 480, 960};
constexpr size_t kNameSize = 256;

// The renderers' long or short names, asked until the engine has no more.
std::vector<std::string> renderer_names(bool long_names) {
  std::vector<std::string> names;
  // Asks for renderer i = 0, 1, 2, … until get_renderer returns false.
  for (unsigned i = 0;; ++i) {
    CStrArray<kNameSize> name;
    // Only one output buffer is passed: short names go to the second argument, long names to the
    // third.
    if (!UiEngine::get().get_renderer(i, long_names ? nullptr : name.data(), long_names ? name.data() : nullptr)) {
      break;
    }
    // Short names are kept as raw bytes, because they are compared with the r_refdll strings; long
    // names go through display().
    names.push_back(long_names ? name.display() : std::string(name.bytes()));
  }
  return names;
}

// "(loaded: D)": the renderer running now, whatever is chosen later.
std::string loaded_note() {
  const std::string loaded = UiEngine::get().get_cvar_string("r_refdll_loaded");
  std::string description = "invalid";
  if (!loaded.empty()) {
    const std::vector<std::string> short_names = renderer_names(false);
    const std::vector<std::string> long_names = renderer_names(true);
    // Short and long names are paired by index. The short name is matched against r_refdll_loaded
    // and the long name is shown; an empty variable or no match leaves "invalid".
    for (size_t i = 0; i < short_names.size() && i < long_names.size(); ++i) {
      if (short_names[i] == loaded) {
        description = long_names[i];
        break;
      }
    }
  }
  return "(" + std::string(Strings::get("loaded")) + ": " + description + ")";
}

std::vector<std::string> fps_labels() {
  std::vector<std::string> labels;
  for (const uint16_t step : kFpsSteps) labels.push_back(std::to_string(step));
  labels.emplace_back(Strings::get("Unlimited"));
  return labels;
}

ConfigEntryBuilder<Slider> remap_slider() {
  ConfigEntryBuilder<Slider> builder;
  // Gives the gamma and brightness sliders a step of 0.025.
  builder.widget.step = 0.025f;
  return builder;
}

}  // namespace

std::optional<float> RemapCvar::read() const {
  const float v = UiEngine::get().get_cvar_float(name_.c_str());
  // Linear map from the variable range onto the slider range. For gamma (1.8..3.0 onto 0..1), a
  // value of 2.4 gives 0.6 × 1 / 1.2 + 0 = 0.5. For brightness (0..1 onto 0..3), 0.5 gives 1.5.
  return (v - var_low_) * (high_ - low_) / (var_high_ - var_low_) + low_;
}

void RemapCvar::write(const float &x) {
  // The inverse map: gamma slider 0.5 gives 0.5 × 1.2 / 1 + 1.8 = 2.4.
  UiEngine::get().set_cvar_float(name_.c_str(), (x - low_) * (var_high_ - var_low_) / (high_ - low_) + var_low_);
}

std::optional<uint32_t> VideoMode::read() const {
  return widgets::cvar_index(UiEngine::get().get_cvar_float("vid_mode"));
}

void VideoMode::write(const uint32_t &index) {
  // The command applies the mode. vid_mode is then set too, so read returns the new index.
  char command[256];
  std::snprintf(command, sizeof command, "vid_setmode %u", index);
  UiEngine::get().client_cmd(false, command);
  UiEngine::get().set_cvar_float("vid_mode", static_cast<float>(index));
}

std::optional<uint32_t> FpsLimit::read() const {
  const float value = UiEngine::get().get_cvar_float("fps_max");
  // NaN becomes 0, and other values are clamped to 0..65535 before the cast, so the conversion to
  // uint32_t is defined.
  const auto n = static_cast<uint32_t>(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 65535.0f));
  // 0 means no cap and maps to index 9 (kFpsSteps.size()), the "Unlimited" label that fps_labels
  // appends last.
  if (n == 0) return static_cast<uint32_t>(kFpsSteps.size());
  // Returns the highest step at or below n, trying indices 8 down to 1. For fps_max 100: 120 and
  // above fail, and 60 matches, giving index 1. For fps_max 10 nothing matches, so the result is
  // 0, the "30" label.
  for (size_t i = kFpsSteps.size(); i-- > 1;) {
    if (n >= kFpsSteps[i]) return static_cast<uint32_t>(i);
  }
  return 0;
}

void FpsLimit::write(const uint32_t &index) {
  // Index 9 ("Unlimited") or any higher index writes 0.
  UiEngine::get().set_cvar_float("fps_max", index < kFpsSteps.size() ? static_cast<float>(kFpsSteps[index]) : 0.0f);
}

std::optional<uint32_t> Renderer::read() const {
  const std::string chosen = UiEngine::get().get_cvar_string("r_refdll");
  // An empty variable, like a name no renderer has, reads as index 0.
  if (chosen.empty()) return 0;
  const std::vector<std::string> names = renderer_names(false);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == chosen) return static_cast<uint32_t>(i);
  }
  return 0;
}

void Renderer::write(const uint32_t &index) {
  CStrArray<kNameSize> name;
  // An index the engine has no renderer for leaves r_refdll as it is.
  if (!UiEngine::get().get_renderer(index, name.data(), nullptr)) return;
  UiEngine::get().set_cvar_string("r_refdll", name.c_str());
}

VideoConfig::VideoConfig() : SettingsScreen("Video settings") {
  list.push(remap_slider()
                .label(Strings::get("#Tavrun_Gamma"))
                .build(std::make_unique<RemapCvar>("gamma", 1.8f, 3.0f, 0.0f, 1.0f)));
  list.push(remap_slider()
                .label(Strings::get("#Tavrun_Brightness"))
                .build(std::make_unique<RemapCvar>("brightness", 0.0f, 1.0f, 0.0f, 3.0f)));
  // The resolution popup's rows are the engine's video_modes, and VideoMode reads and writes
  // indices into them.
  list.push(ConfigEntryBuilder<ListPopup>(ListPopup(Strings::get("#Tavrun_Resolution"), UiEngine::get().video_modes(0)))
                .build(std::make_unique<VideoMode>()));
  list.push(
      ConfigEntryBuilder<ListPopup>(
          ListPopup(Strings::get("Window mode"), std::array<std::string, 3>{std::string(Strings::get("Windowed")),
                                                                            std::string(Strings::get("Fullscreen")),
                                                                            std::string(Strings::get("Borderless"))}))
          .build(std::make_unique<CVarBackend<uint32_t>>("fullscreen")));
  list.push(ConfigEntryBuilder<ListPopup>(ListPopup(Strings::get("FPS limit"), fps_labels()))
                .build(std::make_unique<FpsLimit>()));
  list.checkbox(Strings::get("VSync"), "gl_vsync");
  list.push(ConfigEntryBuilder<ListPopup>(ListPopup(Strings::get("Renderer"), renderer_names(true)))
                .note(loaded_note())
                .build(std::make_unique<Renderer>()));
  list.checkbox(Strings::get("#Tavrun_DetailTextures"), "r_detailtextures");
  list.checkbox(Strings::get("Use VBO"), "gl_vbo");
  list.checkbox(Strings::get("Water ripples"), "r_ripple");
  list.checkbox(Strings::get("Overbrights"), "gl_overbright");
  list.push(widgets::ConfigEntryBuilder<widgets::CheckBox>()
                .label(Strings::get("Texture filtering"))
                .build(std::make_unique<CVarInvert>("gl_texture_nearest")));
}

}  // namespace menu::screens
