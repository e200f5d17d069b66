// The client library linked into a test or benchmark program, bound by the stand-in
// engine's own binding (host/client), as far as the program asks. Every slot of every
// table the client gets is the stand-in's: served, or a recording stub.
#pragma once

#include "cl_dll/exports.h"
#include "host/client/client.h"

namespace qorv_test {

host::BindResult BindLinkedClient(const host::ClientBindSteps &steps = {});

// The binding up to HUD_Init: no render table, studio table or video init.
host::ClientBindSteps UpToHudInit();

}  // namespace qorv_test
