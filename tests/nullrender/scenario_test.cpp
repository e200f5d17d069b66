// The null renderer driven end to end by qorv-host: the transcripts are compared byte
// for byte, and the failing-on-purpose scenarios must stop at their line with exit 1.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/folders.h"
#include "tests/support/process.h"
#include "tests/support/scenario_stops.h"

namespace {

std::string Scenarios() { return qorv_test::SourceDir() + "/tests/nullrender/scenarios/"; }

TEST(NullRenderScenario, TranscriptsAreExactlyTheExpectedOnes) {
  for (const char *name : {"bind_and_call", "strict_all_slots"}) {
    const auto run = qorv_test::RunHost(Scenarios() + name + ".scenario");
    EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
    EXPECT_EQ(run.err, "") << name;
    EXPECT_EQ(run.out, qorv_test::ReadFile(Scenarios() + name + ".transcript")) << name;
  }
}

TEST(NullRenderScenario, FailuresNameTheirLineAndExitOne) {
  for (const char *message : {"failing_expectation.scenario:9: expected no engine call of R_Init_Video, there were 2\n",
                              "strict_violation.scenario:5: strict mode: engine call R_Init_Video was not allowed\n"}) {
    const std::string scenario = Scenarios() + std::string(message).substr(0, std::string(message).find(':'));
    EXPECT_EQ(qorv_test::ExpectRunStops(scenario, 1, message).err, Scenarios() + message) << "nothing else said";
  }
}

}  // namespace
