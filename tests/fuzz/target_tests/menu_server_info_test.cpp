// Placeholder: the menu_server_info target's own tests go here.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_inputs.h"

TEST(FuzzTargetPlaceholder_menu_server_info, TakesAnInput) { fuzz::Feed(FuzzInput_menu_server_info, std::string_view("\x00", 1)); }
