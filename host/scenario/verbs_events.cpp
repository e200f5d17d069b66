// The engine's event queue: what the libraries played back, in order ("print events"),
// the scripts of the queue ("expect events"), and one field of the last event of a
// script ("expect event").
#include <string>
#include <vector>

#include "host/core/engine.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Takes no arguments and says one "event:" line per queued event, in queue order; an empty queue
// says nothing.
void PrintEvents(Run &run, const Args &args) {
  args.ExpectCount(0);
  for (const PlayedEvent &event : Engine().events.Queue()) run.Say("event: " + event.Describe());
}
const VerbRegistrar kPrintEvents("print events", "print events", PrintEvents);

// Joins the queue's scripts with ", ", writing "#" and the index for an event without a script.
// For example, events with scripts "a", "" (index 3) and "b" give "a, #3, b", and an empty queue
// gives "".
std::string Scripts() {
  std::string out;
  for (const PlayedEvent &event : Engine().events.Queue()) {
    if (!out.empty()) out += ", ";
    out += event.script.empty() ? "#" + std::to_string(event.index) : event.script;
  }
  return out;
}

void ExpectEvents(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string expected = args.Text(0);
  const std::string actual = Scripts();
  // The comparison is on the exact text, so order, separators and the "#N" form must all match.
  if (actual != expected) throw Failure{"expected the events \"" + expected + "\", they are \"" + actual + "\""};
}
const VerbRegistrar kExpectEvents("expect events", "expect events \"SCRIPT, ...\"", ExpectEvents);

// Takes the last queued event whose script equals SCRIPT. The field name and its count of numbers
// are checked on a default PlayedEvent first, so a bad field or count is BadInput even when no
// event matched; only after that is a missing event a Failure.
void ExpectEvent(Run &run, const Args &args) {
  args.ExpectBetween(3, 4);
  const std::string script = args.Text(0), field = args.Word(1);
  const std::vector<double> expected = args.Floats(2);
  const double tolerance = args.Tolerance(3);
  const PlayedEvent *last = nullptr;
  for (const PlayedEvent &event : Engine().events.Queue()) {
    if (event.script == script) last = &event;
  }
  std::vector<double> actual;
  if (!PlayedEvent{}.Field(field, &actual)) {
    throw BadInput{"no event field " + field +
                   " (flags, index, delay, origin, angles, fparam1, fparam2, iparam1, iparam2, bparam1, bparam2)"};
  }
  if (expected.size() != actual.size()) {
    throw BadInput{"event field " + field + " holds " + std::to_string(actual.size()) + " numbers"};
  }
  if (last == nullptr) throw Failure{"expected an event of " + script + ", there was none"};
  // Refills actual from the matched event; its size already equals expected's.
  last->Field(field, &actual);
  for (size_t i = 0; i < actual.size(); ++i) {
    // Only fields of several numbers get an index in the label, e.g. "s origin[2]".
    const std::string what = script + " " + field + (actual.size() > 1 ? "[" + std::to_string(i) + "]" : "");
    ExpectNear(what, actual[i], expected[i], tolerance);
  }
}
const VerbRegistrar kExpectEvent("expect event", "expect event SCRIPT FIELD VALUE [TOLERANCE]", ExpectEvent);

}  // namespace

}  // namespace host::scenario
