// The fields of a message as a scenario line spells them, little-endian: byte, char,
// short, long, coord, angle, float and string with a value each, and a final "cut N" that
// keeps only the first N bytes. User messages ("msg") and director messages ("director")
// are written the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/scenario/verbs.h"

namespace host::scenario {

// The payload of the arguments from index first on; bad input for an unknown field.
std::vector<uint8_t> MessagePayload(const Args &args, size_t first);

}  // namespace host::scenario
