// The record of what the client asked of the touch-button table: "print touch-calls",
// "expect touch-call "remove _menu_*""; and the client's buttons in the table: "print
// touch", "expect touch PATTERN COUNT".
#include <string>
#include <vector>

#include "host/core/console.h"

#include "host/scenario/verbs.h"
#include "host/touch/touch_buttons.h"

namespace host::scenario {

namespace {

const std::vector<std::string> &TouchCalls() { return TouchTable().log; }
const RecordRegistrar kTouchCalls("touch-calls", "touch-call", TouchCalls);

// One client button: NAME "COMMAND" X1 Y1 X2 Y2.
std::string ButtonLine(const TouchButton &b) {
  return Format("%s \"%s\" %g %g %g %g", b.name.c_str(), b.command.c_str(), b.x1, b.y1, b.x2, b.y2);
}

void PrintTouch(Run &run, const Args &args) {
  args.ExpectCount(0);
  for (const TouchButton &b : TouchTable().buttons) {
    if (b.client) run.Say("touch: " + ButtonLine(b));
  }
}
const VerbRegistrar kPrintTouch("print touch", "print touch", PrintTouch);

void ExpectTouch(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string pattern = args.Text(0);
  const long long expected = args.Integer(1);
  long long count = 0;
  for (const TouchButton &b : TouchTable().buttons) {
    if (b.client && TouchPatternMatches(pattern, b.name)) ++count;
  }
  if (count != expected) {
    throw Failure{"expected " + std::to_string(expected) + " client buttons matching \"" + pattern + "\", there are " +
                  std::to_string(count)};
  }
}
const VerbRegistrar kExpectTouch("expect touch", "expect touch PATTERN COUNT", ExpectTouch);

}  // namespace

}  // namespace host::scenario
