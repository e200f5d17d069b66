// Placeholder: the client_sprite_lists target's own tests go here.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_inputs.h"

TEST(FuzzTargetPlaceholder_client_sprite_lists, TakesAnInput) { fuzz::Feed(FuzzInput_client_sprite_lists, std::string_view("\x00", 1)); }
