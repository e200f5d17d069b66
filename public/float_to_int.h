// Floating-point numbers made whole. A server's message, an entity's state, a model file or
// a console variable can hold NaN, an infinity or a value far outside the int range, and
// converting such a value with a plain cast is undefined; these conversions are defined for
// every input and give the plain cast's result wherever that one is defined.
#pragma once

#include <climits>

// The value truncated toward zero and held inside the int range; NaN gives 0.
inline int Q_TruncateToInt(double value)
{
	if (!(value == value))
		return 0;
	if (value >= 2147483647.0)
		return INT_MAX;
	if (value <= -2147483648.0)
		return INT_MIN;
	return static_cast<int>(value);
}

// The value rounded to the nearest whole number, halves away from zero (the half is added
// in single precision, as the callers always have), held inside the int range; NaN gives 0.
inline int Q_RoundToInt(float value)
{
	return Q_TruncateToInt(value < 0.0f ? value - 0.5f : value + 0.5f);
}
