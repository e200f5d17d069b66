/*
 * Checks only that pointers are four or eight bytes wide.
 */
#include <gtest/gtest.h>
TEST(Tmp, PointerSize) { EXPECT_TRUE(sizeof(void*) == 4 || sizeof(void*) == 8); }
