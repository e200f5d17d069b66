// The stand-in engine's network addresses as its net_api gives them to the menu: the text
// form, reading one from text, and comparing two. Ports are kept in network byte order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/menu_records.h"

namespace host {

unsigned PortOf(const netadr_s &address);
void SetPort(netadr_s &address, unsigned port);

// "a.b.c.d:port"; "loopback" and "unused" for those types.
std::string AddressText(const netadr_s &address);

// "a.b.c.d" with an optional ":port" (the port stays 0 when none is named), or "loopback"
// or "localhost". Each octet is one to three digits up to 255, the port one to five digits
// up to 65535, and nothing may follow.
std::optional<netadr_s> ParseAddress(std::string_view text);

// Same type; loopbacks are always equal, others by octets and port.
bool SameAddress(const netadr_s &a, const netadr_s &b);

}  // namespace host
