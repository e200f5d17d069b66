#include "host/core/events.h"

#include <cstdio>
#include <limits>

namespace host {

namespace {

std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%g", value);
  return buffer;
}

std::string Vector(const float *v) { return "[" + Number(v[0]) + " " + Number(v[1]) + " " + Number(v[2]) + "]"; }

}  // namespace

std::string PlayedEvent::Describe() const {
  return (script.empty() ? "#" + std::to_string(index) : script) + " flags " + std::to_string(flags) + " invoker " +
         (has_invoker ? "set" : "null") + " delay " + Number(delay) + " origin " + Vector(origin) + " angles " +
         Vector(angles) + " fparam1 " + Number(fparam1) + " fparam2 " + Number(fparam2) + " iparam1 " +
         std::to_string(iparam1) + " iparam2 " + std::to_string(iparam2) + " bparam1 " + std::to_string(bparam1) +
         " bparam2 " + std::to_string(bparam2);
}

bool PlayedEvent::Field(std::string_view name, std::vector<double> *values) const {
  auto vector = [&](const float *v) { *values = {v[0], v[1], v[2]}; };
  if (name == "flags")
    *values = {static_cast<double>(flags)};
  else if (name == "index")
    *values = {static_cast<double>(index)};
  else if (name == "delay")
    *values = {delay};
  else if (name == "origin")
    vector(origin);
  else if (name == "angles")
    vector(angles);
  else if (name == "fparam1")
    *values = {fparam1};
  else if (name == "fparam2")
    *values = {fparam2};
  else if (name == "iparam1")
    *values = {static_cast<double>(iparam1)};
  else if (name == "iparam2")
    *values = {static_cast<double>(iparam2)};
  else if (name == "bparam1")
    *values = {static_cast<double>(bparam1)};
  else if (name == "bparam2")
    *values = {static_cast<double>(bparam2)};
  else
    return false;
  return true;
}

unsigned short Events::Precache(const char *script) {
  if (script == nullptr || script[0] == '\0') return 0;
  for (size_t i = 0; i < scripts_.size(); ++i) {
    if (scripts_[i] == script) return static_cast<unsigned short>(i + 1);
  }
  if (scripts_.size() >= std::numeric_limits<unsigned short>::max()) return 0;
  scripts_.emplace_back(script);
  return static_cast<unsigned short>(scripts_.size());
}

const std::string &Events::Script(unsigned short index) const {
  static const std::string kNone;
  return index == 0 || index > scripts_.size() ? kNone : scripts_[index - 1];
}

void Events::Play(PlayedEvent event) {
  event.script = Script(event.index);
  queue_.push_back(std::move(event));
}

}  // namespace host
