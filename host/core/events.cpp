/*
 * Gives script names 1-based indices and queues each played event with its script name filled in
 * when it is played. Describe and Field present a queued event as one line of text or as numbers
 * looked up by field name.
 */
#include "host/core/events.h"

#include <limits>

#include "host/core/console.h"

namespace host {

std::string PlayedEvent::Describe() const {
  return (script.empty() ? "#" + std::to_string(index) : script) +
         Format(
             " flags %d invoker %s delay %g origin [%g %g %g] angles [%g %g %g] fparam1 %g fparam2 %g iparam1 %d "
             "iparam2 %d bparam1 %d bparam2 %d",
             flags, has_invoker ? "set" : "null", delay, origin[0], origin[1], origin[2], angles[0], angles[1],
             angles[2], fparam1, fparam2, iparam1, iparam2, bparam1, bparam2);
}

// Every value is widened to double; origin and angles give three values, and any other known name
// gives one.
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

// The search is linear. The first precache of a name appends it and returns the new size, so the
// first script gets 1 and asking for the same name again returns the same number.
unsigned short Events::Precache(const char *script) {
  if (script == nullptr || script[0] == '\0') return 0;
  for (size_t i = 0; i < scripts_.size(); ++i) {
    if (scripts_[i] == script) return static_cast<unsigned short>(i + 1);
  }
  // The check comes before the append, so the 65535th name still gets 65535 and only the next gets
  // 0, instead of the cast wrapping 65536 to 0.
  if (scripts_.size() >= std::numeric_limits<unsigned short>::max()) return 0;
  scripts_.emplace_back(script);
  return static_cast<unsigned short>(scripts_.size());
}

const std::string &Events::Script(unsigned short index) const {
  static const std::string kNone;
  return index == 0 || index > scripts_.size() ? kNone : scripts_[index - 1];
}

void Events::Play(PlayedEvent event) {
  // The name is looked up here, so the queued entry keeps whatever script the index had at this
  // call.
  event.script = Script(event.index);
  queue_.push_back(std::move(event));
}

}  // namespace host
