/*
 * Converts the menu's network addresses between their record and text forms. ParseAddress reads
 * octets and port with TakeNumber and stores the port through SetPort. AddressText prints the
 * address back with PortOf, and SameAddress compares two records by type first.
 */
#include "host/menu/net_addresses.h"

#include <cstring>

namespace host {

namespace {

// Up to `digits` decimal digits at the front of the text, at most `max`; the text moves past them.
std::optional<unsigned> TakeNumber(std::string_view &text, size_t digits, unsigned max) {
  size_t used = 0;
  unsigned value = 0;
  while (used < text.size() && used < digits && text[used] >= '0' && text[used] <= '9') {
    value = value * 10 + static_cast<unsigned>(text[used] - '0');
    ++used;
  }
  if (used == 0 || value > max) return std::nullopt;
  // A digit just past the limit means the number is too long. For example, "1234" with three
  // digits allowed stops at 123 and fails here instead of leaving "4" for the caller.
  if (used < text.size() && text[used] >= '0' && text[used] <= '9') return std::nullopt;  // too many digits
  text.remove_prefix(used);
  return value;
}

}  // namespace

unsigned PortOf(const netadr_s &address) {
  // Swaps the two bytes of the stored port. For example, a stored 0x8769 reads as 0x6987, which is
  // 27015.
  return static_cast<unsigned>(address.port >> 8 | (address.port & 0xFF) << 8) & 0xFFFF;
}

void SetPort(netadr_s &address, unsigned port) {
  address.port = static_cast<uint16_t>((port >> 8 & 0xFF) | (port & 0xFF) << 8);
}

std::string AddressText(const netadr_s &address) {
  if (address.type == NA_LOOPBACK) return "loopback";
  if (address.type == NA_UNUSED) return "unused";
  return std::to_string(address.ip[0]) + "." + std::to_string(address.ip[1]) + "." + std::to_string(address.ip[2]) +
         "." + std::to_string(address.ip[3]) + ":" + std::to_string(PortOf(address));
}

std::optional<netadr_s> ParseAddress(std::string_view text) {
  netadr_s address{};
  // Names match only whole. "localhost" gives the same loopback record as "loopback", with zero
  // octets and port.
  if (text == "loopback" || text == "localhost") {
    address.type = NA_LOOPBACK;
    return address;
  }
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    const std::optional<unsigned> octet = TakeNumber(text, 3, 255);
    if (!octet) return std::nullopt;
    address.ip[i] = static_cast<uint8_t>(*octet);
  }
  unsigned port = 0;
  if (!text.empty() && text.front() == ':') {
    text.remove_prefix(1);
    const std::optional<unsigned> named = TakeNumber(text, 5, 65535);
    if (!named) return std::nullopt;
    port = *named;
  }
  if (!text.empty()) return std::nullopt;  // nothing may follow the address
  address.type = NA_IP;
  SetPort(address, port);
  return address;
}

bool SameAddress(const netadr_s &a, const netadr_s &b) {
  if (a.type != b.type) return false;
  // Loopback records compare equal whatever their octets or port. Unused records fall through to
  // the octet and port comparison.
  if (a.type == NA_LOOPBACK) return true;
  return std::memcmp(a.ip, b.ip, 4) == 0 && a.port == b.port;
}

}  // namespace host
