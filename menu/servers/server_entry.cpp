/*
 * Converts seconds to Duration and Duration to short text, and sets the ping fields of ServerEntry
 * from the engine's clock.
 */
#include "menu/servers/server_entry.h"

#include <cmath>

namespace menu {

namespace {

constexpr uint64_t kNanosPerSec = 1000000000;

}  // namespace

Duration Duration::from_secs(double seconds) {
  // Zero, negative and NaN seconds all give a zero duration; the negated > is also true for NaN.
  if (!(seconds > 0.0)) return Duration{};
  const double nanos = std::round(seconds * 1e9);
  // Values near the top of the uint64_t nanosecond range give a fixed largest duration instead of
  // overflowing the cast.
  if (nanos >= 9.2e18) return Duration{UINT64_MAX / kNanosPerSec, 999999999};
  const auto total = static_cast<uint64_t>(nanos);
  return Duration{total / kNanosPerSec, static_cast<uint32_t>(total % kNanosPerSec)};
}

std::string duration_text(Duration span) {
  // Whole units of `unit` nanoseconds, a half rounded up.
  auto rounded = [](uint64_t nanos, uint64_t unit) { return nanos / unit + (nanos % unit >= (unit + 1) / 2 ? 1 : 0); };
  // At least one second is shown in whole seconds, rounded half up: 1.6 s gives "2s". Shorter
  // spans pick the largest unit that is at least 1.
  if (span.secs > 0) return std::to_string(span.secs + (span.nanos >= kNanosPerSec / 2 ? 1 : 0)) + "s";
  const uint64_t nanos = span.nanos;
  // For example, 1499999 ns gives "1ms", 1500000 ns gives "2ms", and 999600000 ns rounds up to
  // "1000ms".
  if (nanos >= 1000000) return std::to_string(rounded(nanos, 1000000)) + "ms";
  if (nanos >= 1000) return std::to_string(rounded(nanos, 1000)) + "\xC2\xB5s";
  return std::to_string(nanos) + "ns";
}

// Ping is the time since time was set; a clock reading earlier than time gives zero through
// from_secs.
void ServerEntry::update_ping() { ping = Duration::from_secs(UiEngine::get().system_time_f64() - time); }

ServerEntry ServerEntry::new_favorite_fake(const SavedServer &saved) {
  ServerEntry entry;
  entry.info =
      ServerInfo::with_host_and_proto(saved.address, UiEngine::get().addr_to_string(saved.address), saved.protocol);
  entry.time = UiEngine::get().system_time_f64();
  entry.pending = true;
  entry.favorite = true;
  // The 999-second ping stays until update_ping replaces it.
  entry.ping = Duration{999, 0};
  return entry;
}

}  // namespace menu
