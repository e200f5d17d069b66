// NetworkConfig: downloads from servers, a connection preset that sets the three rate
// variables at once, and, for developers, each rate variable from a fixed list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/screens/settings_screen.h"
#include "menu/widgets/config_backend.h"

namespace menu::screens {

struct Network {
  const char *label;  // looked up when shown
  uint32_t cmd_rate, update_rate, rate;
};

// Applies a preset; reads nothing, so the entry shows its fixed text.
class NetworkMode : public widgets::ConfigBackend<uint32_t> {
 public:
  std::optional<uint32_t> read() const override { return std::nullopt; }
  void write(const uint32_t &index) override;
};

// A variable as the index of the largest listed value not above it.
class Rate : public widgets::ConfigBackend<uint32_t> {
 public:
  Rate(std::string name, std::vector<uint32_t> values, bool enabled)
      : name_(std::move(name)), values_(std::move(values)), enabled_(enabled) {}
  bool is_enabled() const override { return enabled_; }
  std::optional<uint32_t> read() const override;
  void write(const uint32_t &index) override;

 private:
  std::string name_;
  std::vector<uint32_t> values_;
  bool enabled_;
};

class NetworkConfig : public SettingsScreen {
 public:
  NetworkConfig();
};

}  // namespace menu::screens
