// The character class the buffer's text reads share: white space by the C locale's
// rule, on the byte's unsigned value.
#pragma once

#include <cctype>

namespace brevix_detail {
inline bool IsSpaceByte(unsigned char c)
{
	return isspace(c) != 0;
}
}  // namespace brevix_detail
