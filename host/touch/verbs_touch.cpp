// The record of what the client asked of the touch-button table: "print touch-calls",
// "expect touch-call "remove _menu_*"".
#include <string>
#include <vector>

#include "host/scenario/verbs.h"
#include "host/touch/touch_buttons.h"

namespace host::scenario {

namespace {

const std::vector<std::string> &TouchCalls() { return TouchTable().log; }
const RecordRegistrar kTouchCalls("touch-calls", "touch-call", TouchCalls);

}  // namespace

}  // namespace host::scenario
