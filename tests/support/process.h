// Running a program from a test as a child process and collecting what it did. Standard
// input comes from a file and the outputs go to files, so nothing blocks however much the
// child writes, and a daemon the child leaves behind cannot hold the run open.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qorv_test {

struct RunRequest {
  std::vector<std::string> argv;  // argv[0] without a slash is searched on PATH
  std::string cwd;                // empty: the test's own
  std::string input;              // standard input
  // Variables to set (a value) or remove (null) on top of the test's environment.
  std::map<std::string, const char *> env;
  long file_size_limit = -1;  // RLIMIT_FSIZE in bytes; -1 leaves it alone
  bool reader_gone = false;   // standard output is a pipe nobody reads any more
};

struct RunResult {
  int status = -1;  // the exit status; 128 + the signal when one ended it; -1 when it did not start
  std::string out;
  std::string err;
};

RunResult RunProgram(const RunRequest &request);
// The program with these arguments and nothing else asked for.
RunResult RunProgram(std::vector<std::string> argv);

// qorv-host from the deliverables folder on one scenario; `env` as for RunProgram.
RunResult RunHost(const std::string &scenario, std::map<std::string, const char *> env = {});

}  // namespace qorv_test
