/*
 * Backs the network settings screen. A preset entry writes the three rate variables together, and
 * three list entries each map one rate variable to an index in a fixed value list. The constructor
 * enables the speed entry when developer is at least 1, and the command and update rate entries
 * only when it is at least 2.
 */
#include "menu/screens/network_config.h"

#include <array>

#include "menu/engine/ui_engine.h"
#include "menu/ui/strings.h"

namespace menu::screens {

using widgets::ConfigEntryBuilder;
using widgets::ListPopup;

namespace {

// Each preset gives cl_cmdrate, cl_updaterate and rate in that order, matching the Network fields;
// its label is a localisation key looked up when the list is built.
constexpr std::array<Network, 3> kPresets = {{
    {"Normal internet connection", 30, 60, 25000},
    {"DSL or PPTP with limited packet size", 30, 60, 25000},
    {"Slow connection mode (64kbps)", 25, 30, 7500},
}};
const std::vector<uint32_t> kSpeeds = {7500, 15000, 25000, 50000, 75000, 100000};
const std::vector<uint32_t> kPacketRates = {20, 40, 40, 60, 80, 100};

std::vector<std::string> as_text(const std::vector<uint32_t> &values) {
  std::vector<std::string> out;
  for (const uint32_t v : values) out.push_back(std::to_string(v));
  return out;
}

}  // namespace

// An index past the presets is fatal rather than ignored. A valid one sets all three variables at
// once, so a preset overrides whatever the per-variable entries held.
void NetworkMode::write(const uint32_t &index) {
  if (index >= kPresets.size()) MENU_FATAL("a network preset out of range");
  const Network &preset = kPresets[index];
  const UiEngine &engine = UiEngine::get();
  engine.set_cvar_float("cl_cmdrate", static_cast<float>(preset.cmd_rate));
  engine.set_cvar_float("cl_updaterate", static_cast<float>(preset.update_rate));
  engine.set_cvar_float("rate", static_cast<float>(preset.rate));
}

// Scans from the largest listed value down and stops at the first not above the variable. If the
// read value is 30000, the speeds give index 2 (25000); with packet rates, 45 gives index 2 (40);
// a value below every listed one gives 0.
std::optional<uint32_t> Rate::read() const {
  const uint32_t value = widgets::cvar_index(UiEngine::get().get_cvar_float(name_.c_str()));
  for (size_t i = values_.size(); i-- > 0;) {
    if (values_[i] <= value) return static_cast<uint32_t>(i);
  }
  return 0;
}

void Rate::write(const uint32_t &index) {
  if (index >= values_.size()) MENU_FATAL("a rate out of range");
  UiEngine::get().set_cvar_float(name_.c_str(), static_cast<float>(values_[index]));
}

NetworkConfig::NetworkConfig() : SettingsScreen("Network settings") {
  const int32_t developer = UiEngine::get().get_cvar_int("developer");
  list.checkbox(Strings::get("Allow download"), "cl_allowdownload");
  std::vector<std::string> presets;
  for (const Network &preset : kPresets) presets.emplace_back(Strings::get(preset.label));
  list.push(ConfigEntryBuilder<ListPopup>(ListPopup(Strings::get("Network mode"), presets))
                .fixed_value(Strings::get("Select"))
                .build(std::make_unique<NetworkMode>()));
  list.push(ConfigEntryBuilder<ListPopup>(ListPopup(Strings::get("Network speed"), as_text(kSpeeds)))
                .build(std::make_unique<Rate>("rate", kSpeeds, developer >= 1)));
  list.push(ConfigEntryBuilder<ListPopup>(ListPopup(Strings::get("Command rate"), as_text(kPacketRates)))
                .build(std::make_unique<Rate>("cl_cmdrate", kPacketRates, developer >= 2)));
  list.push(ConfigEntryBuilder<ListPopup>(ListPopup(Strings::get("Update rate"), as_text(kPacketRates)))
                .build(std::make_unique<Rate>("cl_updaterate", kPacketRates, developer >= 2)));
}

}  // namespace menu::screens
