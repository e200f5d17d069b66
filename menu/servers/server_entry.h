// ServerEntry: one row of the server browser: a server's latest answer, the ping measured
// from the query that row belongs to, and whether it is a favourite or a favourite's
// placeholder still waiting for its answer.
#pragma once

#include <cstdint>
#include <string>

#include "menu/servers/saved_servers.h"
#include "menu/servers/server_info.h"

namespace menu {

// A time span in whole seconds and nanoseconds.
struct Duration {
  uint64_t secs = 0;
  uint32_t nanos = 0;

  // Seconds, rounded to the nearest nanosecond; negative, not a number and below a
  // nanosecond give 0, spans beyond 2^63 ns the largest.
  static Duration from_secs(double seconds);
  bool operator<(const Duration &o) const { return secs != o.secs ? secs < o.secs : nanos < o.nanos; }
  bool operator==(const Duration &o) const { return secs == o.secs && nanos == o.nanos; }
};

// The span in its largest whole unit, rounded to nearest with halves up: "999s", "46ms",
// "12µs", "7ns".
std::string duration_text(Duration span);

struct ServerEntry {
  Duration ping;      // 999 s for a placeholder that has not answered
  ServerInfo info;    // the latest answer, or the placeholder's
  double time = 0.0;  // engine seconds when the query this row measures was sent
  bool pending = false;
  bool favorite = false;

  // ping := engine time now minus time; a clock that ran backwards counts as 0.
  void update_ping();
  // A favourite's row before its server answers: named by its address, ping 999 s.
  static ServerEntry new_favorite_fake(const SavedServer &saved);
};

}  // namespace menu
