// The shared-seed random numbers and the bullet spread built on them. Only what the game
// fixes is checked: 16 table entries, the table's size and range, the generator's
// arithmetic and the draws' ranges, never a value that passes through an entry of our
// own.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "dlls/cbase.h"
#include "dlls/shared_random.h"

namespace {

// Eight fixed entries are checked at each end of the table, and every one of the 256 entries must
// lie between 316 and 32601.
TEST(SharedRandom, TheTableHoldsTheGamesFixedEntriesAndStaysInItsRange) {
  const uint32_t first[] = {28985, 27138, 26457, 9451, 17764, 10909, 28790, 8716};
  const uint32_t last[] = {5373, 29402, 6117, 15241, 27715, 19291, 19888, 19847};
  static_assert(sizeof(seed_table) / sizeof(seed_table[0]) == 256, "256 entries");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(seed_table[i], first[i]) << i;
    EXPECT_EQ(seed_table[248 + i], last[i]) << 248 + i;
  }
  for (int i = 0; i < 256; ++i) {
    EXPECT_GT(seed_table[i], 315u) << i;
    EXPECT_LT(seed_table[i], 32602u) << i;
  }
}

TEST(SharedRandom, TheFirstDrawAfterSeedZeroFollowsTheGenerator) {
  U_Srand(0);
  const unsigned int draw = U_Random();
  // 28985 x 69069 leaves 122916773 in the low 28 bits; an entry of 316 to 32601 and 1 follow.
  EXPECT_GE(draw, 122917089u);
  EXPECT_LE(draw, 122949376u);
  U_Srand(256);
  // Seeds 256 and 0 differ only above the low byte.
  EXPECT_EQ(U_Random(), draw) << "the seed's low byte picks the entry";
}

// With low equal to high, the result is low. Over 1000 seeds the range 0 to 3 reaches all four
// values, and a negative range stays within its bounds.
TEST(SharedRandom, LongsStayInTheirRangeAndAnEmptySpanIsItsLow) {
  std::set<int> seen;
  for (unsigned int seed = 0; seed < 1000; ++seed) {
    EXPECT_EQ(UTIL_SharedRandomLong(seed, 5, 5), 5);
    const int value = UTIL_SharedRandomLong(seed, 0, 3);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 3);
    seen.insert(value);
    const int negative = UTIL_SharedRandomLong(seed, -10, -8);
    ASSERT_GE(negative, -10);
    ASSERT_LE(negative, -8);
  }
  EXPECT_EQ(seen.size(), 4u);
}

// When high is below low, high - low + 1 wraps to 0 in unsigned arithmetic, which here stands for
// a span of 2^32. The result is then low plus the whole draw. For INT_MIN to INT_MAX the span also
// wraps, and the generator's seed is seed + 0x80000000 + 0x7FFFFFFF, which is seed - 1 modulo
// 2^32.
TEST(SharedRandom, ASpanOfTwoToThe32UsesTheDrawWhole) {
  for (unsigned int seed : {0u, 7u, 4000000000u}) {
    // What the generator gives for these arguments, whatever the entries are.
    U_Srand(seed + 5u + 4u);
    const unsigned int draw = U_Random();
    EXPECT_EQ(UTIL_SharedRandomLong(seed, 5, 4), static_cast<int>(5u + draw));
    U_Srand(seed + static_cast<unsigned int>(INT_MIN) + static_cast<unsigned int>(INT_MAX));
    const unsigned int whole = U_Random();
    EXPECT_EQ(UTIL_SharedRandomLong(seed, INT_MIN, INT_MAX), static_cast<int>(0x80000000u + whole));
  }
}

TEST(SharedRandom, FloatsTruncateTheirSpanAndStayInRange) {
  for (unsigned int seed = 0; seed < 1000; ++seed) {
    EXPECT_EQ(UTIL_SharedRandomFloat(seed, 0.5f, 1.1f), 0.5f) << "a span of 0.6 truncates to 0";
    const float unit = UTIL_SharedRandomFloat(seed, -0.5f, 0.5f);
    ASSERT_GE(unit, -0.5f);
    ASSERT_LT(unit, 0.5f);
    const float two = UTIL_SharedRandomFloat(seed, 0.0f, 2.9f);
    ASSERT_GE(two, 0.0f);
    ASSERT_LT(two, 2.0f);
  }
  // Spans that are no number, or wider than an int, draw without a fault.
  EXPECT_TRUE(std::isnan(UTIL_SharedRandomFloat(3, NAN, 1.0f))) << "no span: the low end, nan as it is";
  // With a NaN high end the span is taken as zero, so the result is the low end, 1.
  EXPECT_EQ(UTIL_SharedRandomFloat(3, 1.0f, NAN), 1.0f);
  const float wide = UTIL_SharedRandomFloat(3, 0.0f, INFINITY);
  EXPECT_GE(wide, 0.0f);
  EXPECT_LT(wide, 2147483648.0f);
}

// A call with a seed gives the same value whatever was drawn from the generator in between.
TEST(SharedRandom, EqualArgumentsGiveEqualValuesWhateverWasDrawnBetween) {
  const int a = UTIL_SharedRandomLong(42, 0, 1000);
  const float f = UTIL_SharedRandomFloat(42, -3.0f, 3.0f);
  for (unsigned int seed = 0; seed < 50; ++seed) {
    UTIL_SharedRandomLong(seed, 0, 99);
    U_Random();
  }
  EXPECT_EQ(UTIL_SharedRandomLong(42, 0, 1000), a);
  EXPECT_EQ(UTIL_SharedRandomFloat(42, -3.0f, 3.0f), f);
}

// A spread of 0 gives a zero offset for every seed. A spread of 0.05 keeps x and y in [-0.05,
// 0.05) and leaves z at 0.
TEST(BulletSpread, NoSpreadGivesNoOffsetAndASpreadStaysInItsSquare) {
  CBaseEntity shooter;
  entvars_t attacker{};
  for (int seed : {0, 1, INT_MAX, -1}) {
    const Vector none = shooter.FireBullets3(g_vecZero, Vector(1, 0, 0), 0.0f, 8192, 1, BULLET_PLAYER_9MM, 18, 0.9f,
                                             &attacker, true, seed);
    EXPECT_EQ(none, Vector(0, 0, 0)) << seed;
    const Vector spread = shooter.FireBullets3(g_vecZero, Vector(1, 0, 0), 0.05f, 8192, 1, BULLET_PLAYER_9MM, 18, 0.9f,
                                               &attacker, true, seed);
    EXPECT_GE(spread.x, -0.05f);
    EXPECT_LT(spread.x, 0.05f);
    EXPECT_GE(spread.y, -0.05f);
    EXPECT_LT(spread.y, 0.05f);
    EXPECT_EQ(spread.z, 0.0f);
    EXPECT_EQ(spread, shooter.FireBullets3(g_vecZero, Vector(1, 0, 0), 0.05f, 8192, 1, BULLET_PLAYER_9MM, 18, 0.9f,
                                           &attacker, true, seed))
        << "the same seed, the same spread";
  }
}

}  // namespace
