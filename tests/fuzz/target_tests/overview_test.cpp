// Placeholder: the overview target's own tests go here.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_inputs.h"

TEST(FuzzTargetPlaceholder_overview, TakesAnInput) { fuzz::Feed(FuzzInput_overview, std::string_view("\x00", 1)); }
