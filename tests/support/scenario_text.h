// A scenario text written by a test into a folder and run in-process by the stand-in
// engine. For test programs that link qorv_host_whole.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/scenario/runner.h"
#include "tests/support/folders.h"
#include "tests/support/temp_dir.h"

namespace qorv_test {

// Runs `text` as the scenario `name` in `dir`; the exit code, with the transcript and
// standard error added to *log when it is given.
inline int RunText(const TempDir &dir, const std::string &name, const std::string &text, std::string *log = nullptr) {
  EXPECT_TRUE(WriteFile(dir / name, text));
  std::ostringstream out, err;
  const int code = host::scenario::RunFile(dir / name, out, err);
  if (log) *log += out.str() + err.str();
  return code;
}

}  // namespace qorv_test
