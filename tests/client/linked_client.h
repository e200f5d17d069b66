// The client library linked into a test program, bound by the stand-in engine's own
// binding (host/client), as far as the test asks.
#pragma once

#include "cl_dll/exports.h"
#include "host/client/client.h"

namespace client_test {

inline host::BindResult BindLinkedClient(const host::ClientBindSteps &steps = {}) {
  return host::BindClient(
      host::Library::Linked("client", {{"F", reinterpret_cast<void *>(&F)},
                                       {"HUD_GetRenderInterface", reinterpret_cast<void *>(&HUD_GetRenderInterface)},
                                       {"HUD_MobilityInterface", reinterpret_cast<void *>(&HUD_MobilityInterface)}}),
      steps);
}

}  // namespace client_test
