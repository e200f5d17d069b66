/*
 * Backends that store every setting kind in the engine's float console variables, found by name
 * through the UiEngine singleton. A truth value becomes 1 or 0, an index goes through cvar_index,
 * and the inverted truth value maps the other way round.
 */
#include "menu/widgets/config_backend.h"

#include <cmath>

#include "menu/engine/ui_engine.h"

namespace menu::widgets {

uint32_t cvar_index(float value) {
  // The comparison is negated so that NaN, for which every comparison is false, also gives 0.
  if (!(value > 0.0f)) return 0;
  if (value >= 4294967295.0f) return 4294967295u;
  return static_cast<uint32_t>(value);
}

// Any nonzero value reads as true, NaN included.
std::optional<bool> CVarBackend<bool>::read() const { return UiEngine::get().get_cvar_float(name_.c_str()) != 0.0f; }

void CVarBackend<bool>::write(const bool &value) { UiEngine::get().set_cvar_float(name_.c_str(), value ? 1.0f : 0.0f); }

std::optional<float> CVarBackend<float>::read() const { return UiEngine::get().get_cvar_float(name_.c_str()); }

void CVarBackend<float>::write(const float &value) { UiEngine::get().set_cvar_float(name_.c_str(), value); }

std::optional<uint32_t> CVarBackend<uint32_t>::read() const {
  return cvar_index(UiEngine::get().get_cvar_float(name_.c_str()));
}

void CVarBackend<uint32_t>::write(const uint32_t &value) {
  UiEngine::get().set_cvar_float(name_.c_str(), static_cast<float>(value));
}

std::optional<bool> CVarInvert::read() const { return UiEngine::get().get_cvar_float(name_.c_str()) == 0.0f; }

void CVarInvert::write(const bool &value) { UiEngine::get().set_cvar_float(name_.c_str(), value ? 0.0f : 1.0f); }

}  // namespace menu::widgets
