// How a setting is enabled, read and written (ConfigBackend), and the console-variable
// backends: CVarBackend for a truth value, a number or a list index, and CVarInvert, a
// truth value that is on when the variable is 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace menu::widgets {

template <typename T>
class ConfigBackend {
 public:
  virtual ~ConfigBackend() = default;
  // A disabled entry is drawn greyed out and ignores activation.
  virtual bool is_enabled() const { return true; }
  virtual std::optional<T> read() const = 0;
  virtual void write(const T &value) = 0;
};

// A variable's number as a list index: truncated toward zero; negative or not a number
// is 0, above the largest 32-bit unsigned value that value.
uint32_t cvar_index(float value);

template <typename T>
class CVarBackend;

template <>
class CVarBackend<bool> : public ConfigBackend<bool> {
 public:
  explicit CVarBackend(std::string name) : name_(std::move(name)) {}
  std::optional<bool> read() const override;
  void write(const bool &value) override;

 private:
  std::string name_;
};

template <>
class CVarBackend<float> : public ConfigBackend<float> {
 public:
  explicit CVarBackend(std::string name) : name_(std::move(name)) {}
  std::optional<float> read() const override;
  void write(const float &value) override;

 private:
  std::string name_;
};

template <>
class CVarBackend<uint32_t> : public ConfigBackend<uint32_t> {
 public:
  explicit CVarBackend(std::string name) : name_(std::move(name)) {}
  std::optional<uint32_t> read() const override;
  void write(const uint32_t &value) override;

 private:
  std::string name_;
};

class CVarInvert : public ConfigBackend<bool> {
 public:
  explicit CVarInvert(std::string name) : name_(std::move(name)) {}
  std::optional<bool> read() const override;
  void write(const bool &value) override;

 private:
  std::string name_;
};

}  // namespace menu::widgets
