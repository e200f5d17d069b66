/*
 * Reads a server's "\key\value\key\value..." answer into a ServerInfo. parse checks for the
 * leading backslash and for an odd count of later separators, then walks the text one key and
 * value at a time, handing each pair to apply. apply sets the field for each key it knows and logs
 * any other key at debug level. host_key is derived only after all pairs are read, so it follows
 * the last host. with_host_and_proto builds a record with no text at all.
 */
#include "menu/servers/server_info.h"

#include <algorithm>

#include "menu/engine/color.h"
#include "menu/engine/text_case.h"
#include "menu/ui/logger.h"

namespace menu {

namespace {

constexpr const char *kTarget = "menu::server_info";

void apply(ServerInfo &info, std::string_view key, std::string_view value) {
  if (key == "p") {
    // Key order matters: a "p" that comes after "td\1" overwrites Protocol::Td with P49 or
    // Current.
    info.protocol = color::trim_color(value) == "49" ? Protocol::P49 : Protocol::Current;
  } else if (key == "td") {
    if (value == "1") info.protocol = Protocol::Td;
  } else if (key == "dm") {
    // Each flag is true only for exactly "1"; "true", " 1" or "01" all give false.
    info.dm = value == "1";
  } else if (key == "team") {
    info.team = value == "1";
  } else if (key == "coop") {
    info.coop = value == "1";
  } else if (key == "password") {
    info.password = value == "1";
  } else if (key == "dedicated") {
    info.dedicated = value == "1";
  } else if (key == "map") {
    info.map = color::trim_color(value);
  } else if (key == "gamedir") {
    info.gamedir = color::trim_color(value);
  } else if (key == "host") {
    info.host = std::string(trim_white_space(value));
  } else if (key == "numcl") {
    info.numcl = parse_count(color::trim_color(value));
  } else if (key == "maxcl") {
    info.maxcl = parse_count(color::trim_color(value));
  } else if (log::enabled(log::Level::Debug)) {
    LOG_DEBUG(kTarget, "unimplemented server info %s=%s", log::plain_text(key).c_str(), log::plain_text(value).c_str());
  }
}

}  // namespace

uint32_t parse_count(std::string_view text) {
  // "+12" gives 12; "", "+", "-1" and "1a" give 0; "4294967296" passes the digit test and returns
  // 0 once the last digit pushes it past UINT32_MAX.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // value is at most UINT32_MAX before each step, so value * 10 + 9 never overflows uint64_t.
    if (value > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(value);
}

std::optional<ServerInfo> ServerInfo::parse(NetAddress address, std::string_view info) {
  if (info.empty() || info.front() != '\\') return std::nullopt;
  std::string_view rest = info.substr(1);
  // Keys and values alternate, so a valid text holds an odd number of backslashes after
  // the first; with an even number some key has no value and nothing is applied.
  const size_t separators = static_cast<size_t>(std::count(rest.begin(), rest.end(), '\\'));
  if (separators % 2 == 0) return std::nullopt;
  ServerInfo out;
  out.address = address;
  // "\p\49\map\q2dm1" leaves rest "p\49\map\q2dm1" with 3 separators. The odd count means every
  // key has a backslash after it, so key_end is never npos. An empty key is passed to apply like
  // any other key.
  for (;;) {
    const size_t key_end = rest.find('\\');
    const std::string_view key = rest.substr(0, key_end);
    rest.remove_prefix(key_end + 1);
    const size_t value_end = rest.find('\\');
    // When no backslash follows, substr runs to the end, so the last value takes the rest of the
    // text.
    apply(out, key, rest.substr(0, value_end));
    if (value_end == std::string_view::npos) break;
    rest.remove_prefix(value_end + 1);
  }
  out.host_key = to_lower(color::trim_color(out.host));
  return out;
}

ServerInfo ServerInfo::with_host_and_proto(NetAddress address, std::string host, Protocol protocol) {
  ServerInfo out;
  out.address = address;
  out.host = std::move(host);
  out.protocol = protocol;
  return out;
}

}  // namespace menu
