// The engine's error recorder, random source, clock and call log.
#include <gtest/gtest.h>

#include <cstdarg>
#include <set>
#include <string>
#include <vector>

#include "host/core/call_log.h"
#include "host/core/clock.h"
#include "host/core/console.h"
#include "host/core/host_error.h"
#include "host/core/random.h"

namespace {

// Packs the variadic arguments into a va_list for VRecord, the way a printf-style engine entry
// forwards them; va_end must follow before returning.
void RecordError(host::ErrorRecorder &errors, host::Console &console, const char *format, ...) {
  va_list args;
  va_start(args, format);
  errors.VRecord(console, format, args);
  va_end(args);
}

TEST(HostError, RecordsTheMessageAndReturns) {
  host::Console console;
  host::ErrorRecorder errors;
  // The trailing newline is dropped from the recorded message while the ^1 and ^7 colour codes are
  // kept. Each message also goes to the console behind a "Host_Error: " prefix.
  RecordError(errors, console, "^1Error: ^7engine didn't gave us %s cvar pointer\n", "gamma");
  RecordError(errors, console, "no newline %d", 2);
  const std::vector<std::string> expected = {"^1Error: ^7engine didn't gave us gamma cvar pointer", "no newline 2"};
  EXPECT_EQ(errors.Messages(), expected);
  const std::vector<std::string> lines = {"Host_Error: ^1Error: ^7engine didn't gave us gamma cvar pointer",
                                          "Host_Error: no newline 2"};
  EXPECT_EQ(console.Lines(), lines);
}

TEST(Random, SameSeedSameSequence) {
  // a and b share seed 42 and must agree on every draw; c, seeded with 43, only has to differ once
  // in 100 draws.
  host::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int32_t x = a.Long(0, 1000);
    EXPECT_EQ(x, b.Long(0, 1000));
    differs |= x != c.Long(0, 1000);
  }
  EXPECT_TRUE(differs);
  // SetSeed restarts both sequences, so their next float draws match again.
  a.SetSeed(7);
  b.SetSeed(7);
  EXPECT_FLOAT_EQ(a.Float(-1.0f, 1.0f), b.Float(-1.0f, 1.0f));
}

TEST(Random, StaysInsideInclusiveRanges) {
  host::Random random(1);
  std::set<int32_t> seen;
  for (int i = 0; i < 1000; ++i) {
    const int32_t x = random.Long(-2, 2);
    ASSERT_GE(x, -2);
    ASSERT_LE(x, 2);
    seen.insert(x);
    const float f = random.Float(5.0f, 6.0f);
    ASSERT_GE(f, 5.0f);
    ASSERT_LE(f, 6.0f);
  }
  // All five values from -2 to 2 appear in 1000 draws, so both ends of the range are inclusive.
  EXPECT_EQ(seen.size(), 5u);
  // The full range and backwards ranges do not overflow.
  random.Long(INT32_MIN, INT32_MAX);
  // A backwards range yields its first bound, and an empty float range yields its only value.
  EXPECT_EQ(random.Long(3, 1), 3);
  EXPECT_EQ(random.Float(2.0f, 2.0f), 2.0f);
}

TEST(Random, ScriptedAnswersComeFirstInOrderAndEveryDrawIsRecorded) {
  host::CallLog log;
  host::Random random(5, &log), plain(5);
  // Answers are queued and used first in, first out, whatever kind of draw asks: 12.5 goes to the
  // float draw and 3 to the long draw.
  random.Script(12.5);
  random.Script(3);
  EXPECT_EQ(random.Float(10.0f, 15.0f), 12.5f);
  EXPECT_EQ(random.Long(0, 3), 3);
  EXPECT_EQ(random.ScriptedLeft(), 0u);
  // Then the seeded sequence, untouched by the scripted draws.
  const int32_t seeded = plain.Long(0, 1000);
  EXPECT_EQ(random.Long(0, 1000), seeded);
  // Each draw is recorded as its kind, bounds and result, scripted and seeded alike.
  const std::vector<std::string> draws = {"float 10 15 = 12.5", "long 0 3 = 3",
                                          "long 0 1000 = " + std::to_string(seeded)};
  EXPECT_EQ(random.Draws(), draws);
  EXPECT_TRUE(log.TakeFaults().empty());
}

TEST(Random, AScriptedAnswerOutsideTheAskedRangeIsAFaultAndStaysInside) {
  host::CallLog log;
  host::Random random(0, &log);
  random.Script(20);
  random.Script(1.5);
  random.Script(-3);
  // 20 is above [10 15] and comes back clamped to 15. 1.5 is not whole and comes back as 1. -3 is
  // below [0 3] and comes back as 0. Each is a fault, three in all, though the third's wording is
  // not checked.
  EXPECT_EQ(random.Float(10.0f, 15.0f), 15.0f);
  EXPECT_EQ(random.Long(0, 3), 1) << "a long takes whole answers only";
  EXPECT_EQ(random.Long(0, 3), 0);
  const std::vector<std::string> faults = log.TakeFaults();
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0], "the scripted random answer 20 is not a float in the asked range [10 15]");
  EXPECT_EQ(faults[1], "the scripted random answer 1.5 is not a long in the asked range [0 3]");
}

TEST(Clock, MovesOnlyWhenTold) {
  host::Clock clock;
  EXPECT_EQ(clock.Now(), 0.0);
  // The clock starts at 0 and moves only through Set and Advance: 10.5 plus 0.25 gives 10.75.
  clock.Set(10.5);
  clock.Advance(0.25);
  EXPECT_EQ(clock.Now(), 10.75);
}

TEST(CallLog, StrictModeKeepsViolationsOfCallsNotAllowed) {
  host::CallLog log;
  // Recorded before strict mode, so it never counts as a violation but still counts as a call.
  log.Record("Con_Printf");  // not strict yet
  log.SetStrict(true);
  log.Allow("R_Init_Video");
  log.Record("R_Init_Video");
  log.Record("Cvar_Get");
  log.Record("Cvar_Get");
  // Duplicates are kept, one per call, and taking the violations empties them, so a second take is
  // empty.
  EXPECT_EQ(log.TakeViolations(), (std::vector<std::string>{"Cvar_Get", "Cvar_Get"}));
  EXPECT_TRUE(log.TakeViolations().empty());
  EXPECT_EQ(log.Count("Cvar_Get"), 2u);
  EXPECT_TRUE(log.Called("Con_Printf"));
  EXPECT_FALSE(log.Called("Host_Error"));
  // Calls holds all four records: allowed, unallowed and pre-strict alike.
  EXPECT_EQ(log.Calls().size(), 4u);
}

}  // namespace
