// Placeholder: the menu_keyboard target's own tests go here.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_inputs.h"

TEST(FuzzTargetPlaceholder_menu_keyboard, TakesAnInput) { fuzz::Feed(FuzzInput_menu_keyboard, std::string_view("\x00", 1)); }
