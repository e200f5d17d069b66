// The base of every test fixture that binds the client library linked into the test
// program: one way to bind it, by the stand-in engine's own binding (linked_client.h),
// and the tables the binding left. An area's fixture adds its own start-up around
// BindWith. Each test runs in its own process, so the library's static state starts fresh.
#pragma once

#include <gtest/gtest.h>

#include "engine/cdll_int.h"
#include "engine/render_api.h"
#include "host/client/client.h"
#include "tests/support/linked_client.h"

namespace qorv_test {

class LinkedClientTest : public ::testing::Test {
 protected:
  // Binds the client as far as `steps` go; a failed binding fails the test.
  void BindWith(const host::ClientBindSteps &steps = {}) {
    bound = BindLinkedClient(steps);
    ASSERT_TRUE(bound.Bound()) << bound.error;
    funcs = host::CurrentClient()->funcs;
    engine = host::CurrentClient()->engine;
    render_table = host::CurrentClient()->render;
  }

  host::BindResult bound;
  cldll_func_t funcs{};
  cl_enginefunc_t engine{};
  render_api_t render_table{};
};

}  // namespace qorv_test
