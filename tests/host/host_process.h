// Runs qorv-host from $QORV_BIN_DIR as a child process and collects its exit code,
// standard output and standard error.
#pragma once

#include <string>

namespace qorv_test {

struct HostRun {
  int exit_code = -1;  // -1 when it did not exit normally (a crash)
  std::string out;
  std::string err;
};

// extra_env, when not empty, is "NAME=value" and replaces NAME in the child's environment.
HostRun RunHost(const std::string &scenario, const std::string &work_dir, const std::string &extra_env = {});

std::string ReadFile(const std::string &path);

// A fresh folder under /tmp, removed again by the destructor.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  std::string path;
};

}  // namespace qorv_test
