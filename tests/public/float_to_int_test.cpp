/*
 * Checks Q_TruncateToInt and Q_RoundToInt against one table. NaN becomes 0, and anything past the
 * int range is clamped to INT_MIN or INT_MAX. In-range values truncate toward zero or round halves
 * away from zero, so 2.5 gives 3 and -2.5 gives -3.
 */
#include "public/float_to_int.h"

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct ConversionCase
{
	double value;
	int truncated;
	int rounded;
};

// Rounded cases are taken through float, as the rounding helper takes its argument.
const ConversionCase kCases[] = {
	{0.0, 0, 0},
	{3.9, 3, 4},
	{-3.9, -3, -4},
	{2.5, 2, 3},
	{-2.5, -2, -3},
	{NAN, 0, 0},
	{-NAN, 0, 0},
	{INFINITY, INT_MAX, INT_MAX},
	{-INFINITY, INT_MIN, INT_MIN},
	{1e12, INT_MAX, INT_MAX},
	{-1e12, INT_MIN, INT_MIN},
	{1e300, INT_MAX, INT_MAX},
	{2147483520.0, 2147483520, 2147483520},
	{-2147483520.0, -2147483520, -2147483520},
	{2147483647.0, INT_MAX, INT_MAX},
	{2147483647.9, INT_MAX, INT_MAX},
	{2147483648.0, INT_MAX, INT_MAX},
	{-2147483648.0, INT_MIN, INT_MIN},
	{-2147483648.9, INT_MIN, INT_MIN},
	{-2147483649.0, INT_MIN, INT_MIN},
	{std::numeric_limits<double>::denorm_min(), 0, 0},
};

TEST(FloatToInt, TruncatesAndRoundsInsideTheIntRangeWithNaNAsZero)
{
	for (const ConversionCase &c : kCases)
	{
		EXPECT_EQ(Q_TruncateToInt(c.value), c.truncated) << c.value;
		// Converted to float, 2147483647.0 becomes 2^31, so the rounded result clamps to INT_MAX.
		EXPECT_EQ(Q_RoundToInt(static_cast<float>(c.value)), c.rounded) << c.value;
	}
}

TEST(FloatToInt, AFloatArgumentIsTakenExactly)
{
	// 2147483520 is the largest float below 2^31; the next float up is 2^31 itself.
	EXPECT_EQ(Q_TruncateToInt(2147483520.0f), 2147483520);
	EXPECT_EQ(Q_TruncateToInt(std::nextafter(2147483520.0f, INFINITY)), INT_MAX);
	// 16777217 has no exact float, so this result shows the double is taken as it is rather than
	// rounded to 16777216.
	EXPECT_EQ(Q_TruncateToInt(16777217.0), 16777217);
	// Truncation goes toward zero, so -0.999999 gives 0, not -1.
	EXPECT_EQ(Q_TruncateToInt(-0.999999), 0);
}

}  // namespace
