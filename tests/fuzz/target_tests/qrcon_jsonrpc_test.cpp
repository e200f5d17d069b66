// Placeholder: the qrcon_jsonrpc target's own tests go here.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_inputs.h"

TEST(FuzzTargetPlaceholder_qrcon_jsonrpc, TakesAnInput) { fuzz::Feed(FuzzInput_qrcon_jsonrpc, std::string_view("\x00", 1)); }
