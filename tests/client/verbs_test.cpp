// The client verbs of qorv-host refuse what a scenario cannot mean, with file and line,
// and a failed expectation says what was expected and what came.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/scenario_stops.h"

namespace {

using qorv_test::ExpectTextStops;

TEST(ClientVerbs, BadInputExitsTwoWithFileAndLine) {
  const std::pair<const char *, const char *> cases[] = {
      {"clientdata health 100\n", "1: no client data field health (iWeaponBits, origin)"},
      {"clientdata origin 1 2\n", "1: usage: clientdata"},
      {"clientdata iWeaponBits 0x100000000\n", "1: iWeaponBits is a 32-bit mask"},
  };
  for (const auto &[text, message] : cases) ExpectTextStops(text, 2, message);
}

TEST(ClientVerbs, FailedExpectationsSayWhatCame) {
  const std::pair<const char *, const char *> cases[] = {
      {"load client\nexpect answer 1\n", "2: no message handler has answered yet"},
      {"load client\nmsg SetFOV byte 40\nexpect answer 0\n",
       "3: expected the last message handler to answer 0, it answered 1"},
  };
  for (const auto &[text, message] : cases) ExpectTextStops(text, 1, message);
}

}  // namespace
