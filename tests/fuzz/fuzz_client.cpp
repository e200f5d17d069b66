// The client library linked into a fuzz target, bound by the stand-in engine's binding.
#include "tests/fuzz/fuzz_support.h"
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cl_dll/exports.h"
#include "host/client/client.h"

namespace fuzz {

void BindClient() {
  static const bool bound = [] {
    GameFolder();
    const host::BindResult result = host::BindClient(
        host::Library::Linked("client", {{"F", reinterpret_cast<void *>(&F)},
                                         {"HUD_GetRenderInterface", reinterpret_cast<void *>(&HUD_GetRenderInterface)},
                                         {"HUD_MobilityInterface", reinterpret_cast<void *>(&HUD_MobilityInterface)}}));
    if (!result.Bound()) Fail("the client did not bind: " + result.error);
    return true;
  }();
  (void)bound;
}

}  // namespace fuzz
