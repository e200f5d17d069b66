// One slot of a renderer's interface table called from a scenario line, for every
// renderer the stand-in engine binds (null and GL).
#pragma once

#include <string>

#include "engine/ref_api.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

// Calls slot number `slot` of `funcs` with the line's arguments and prints the answer;
// an empty slot is a Failure naming `owner`.
void CallRefInterfaceSlot(const ref_interface_t &funcs, int slot, const std::string &owner, Run &run,
                          const Args &args);

}  // namespace host::scenario
