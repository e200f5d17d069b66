// Placeholder: the client_messages target's own tests go here.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_inputs.h"

TEST(FuzzTargetPlaceholder_client_messages, TakesAnInput) { fuzz::Feed(FuzzInput_client_messages, std::string_view("\x00", 1)); }
