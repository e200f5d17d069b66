// Names matched against a pattern in which "*" stands for any run of characters, as the
// engine matches file names and touch-button names.
#pragma once

#include <string_view>

namespace host {

bool WildcardMatches(std::string_view pattern, std::string_view name);

}  // namespace host
