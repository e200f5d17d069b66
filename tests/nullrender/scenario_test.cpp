// The null renderer driven end to end by qorv-host: the transcripts are compared byte
// for byte, and the failing-on-purpose scenarios must stop at their line with exit 1.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/folders.h"
#include "tests/support/process.h"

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
  struct Case {
    const char *name;
    const char *message;
  };
  const Case cases[] = {
      {"failing_expectation", "failing_expectation.scenario:9: expected no engine call of R_Init_Video, there were 2\n"},
      {"strict_violation", "strict_violation.scenario:5: strict mode: engine call R_Init_Video was not allowed\n"},
  };
  for (const Case &c : cases) {
    const std::string path = Scenarios() + c.name + ".scenario";
    const auto run = qorv_test::RunHost(path);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.err, Scenarios() + c.message) << c.name;
  }
}

}  // namespace
