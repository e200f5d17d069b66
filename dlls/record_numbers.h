// Counters read from the engine's records carry the server's data, so they step without
// signed overflow (their floats become integers through public/float_to_int.h).
#pragma once

#include <climits>

// One less, staying at the bottom of the range.
inline int StepDown(int value) { return value == INT_MIN ? value : value - 1; }
// One more, staying at the top of the range.
inline int StepUp(int value) { return value == INT_MAX ? value : value + 1; }
// One more, wrapping from the top of the range to its bottom as two's complement does, so
// that the parity still alternates.
inline int StepUpWrapping(int value) { return static_cast<int>(static_cast<unsigned>(value) + 1u); }
