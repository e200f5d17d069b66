// Numbers from the engine's records carry the server's data: a float becomes an integer
// only through a conversion that saturates at the int range (NaN reads 0), and counters
// read from the records step without signed overflow.
#pragma once

#include <climits>

// The float truncated towards zero, held inside the int range; NaN gives 0.
inline int SaturatedInt(float value)
{
	if (!(value == value))
		return 0;
	if (value >= 2147483648.0f)
		return INT_MAX;
	if (value <= -2147483648.0f)
		return INT_MIN;
	return static_cast<int>(value);
}

// One less, staying at the bottom of the range.
inline int StepDown(int value) { return value == INT_MIN ? value : value - 1; }
// One more, staying at the top of the range.
inline int StepUp(int value) { return value == INT_MAX ? value : value + 1; }
// One more, wrapping from the top of the range to its bottom as two's complement does, so
// that the parity still alternates.
inline int StepUpWrapping(int value) { return static_cast<int>(static_cast<unsigned>(value) + 1u); }
