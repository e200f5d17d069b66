// Runs a scenario file: every line is checked before the first one runs, then the lines
// run in order, each echoed to the transcript ("> line") with its output indented below.
#pragma once

#include <ostream>
#include <string>

namespace host::scenario {

enum ExitCode { kPassed = 0, kFailed = 1, kBadInput = 2 };

// Transcript to out, "file:line: reason" to err.
int RunFile(const std::string &path, std::ostream &out, std::ostream &err);

}  // namespace host::scenario
