// Scenarios that must stop qorv-host at a line: the exit status, and the line's
// "file:line: reason" on standard error.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace qorv_test {

// qorv-host on a scenario file must exit with `status` and say `message` on standard error.
inline RunResult ExpectRunStops(const std::string &scenario, int status, const std::string &message,
                                const std::map<std::string, const char *> &env = {}) {
  const RunResult result = RunHost(scenario, env);
  EXPECT_EQ(result.status, status) << scenario << "\n" << result.err;
  EXPECT_NE(result.err.find(message), std::string::npos) << scenario << "\nstderr: " << result.err;
  return result;
}

// The same for a scenario text, run as "t.scenario" from a fresh folder; `message` is what
// follows "t.scenario:".
inline RunResult ExpectTextStops(const std::string &text, int status, const std::string &message,
                                 const std::map<std::string, const char *> &env = {}) {
  SCOPED_TRACE(text);
  const TempDir temp;
  const std::string path = temp / "t.scenario";
  std::ofstream(path, std::ios::binary) << text;
  return ExpectRunStops(path, status, path + ":" + message, env);
}

}  // namespace qorv_test
