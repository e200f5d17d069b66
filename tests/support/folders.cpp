/*
 * Finds the source and build folders, preferring an environment variable and falling back to the
 * path compiled in, and reads or writes a file whole in binary mode.
 */
#include "tests/support/folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qorv_test {

namespace {

std::string FromEnv(const char *name, const char *configured) {
  const char *value = std::getenv(name);
  // An unset or empty variable counts as absent, so QORV_SOURCE_DIR="" still gives the configured
  // folder.
  return value != nullptr && value[0] != '\0' ? value : configured;
}

}  // namespace

std::string SourceDir() { return FromEnv("QORV_SOURCE_DIR", QORV_TEST_SOURCE_DIR); }
std::string BinDir() { return FromEnv("QORV_BIN_DIR", QORV_TEST_BIN_DIR); }

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFile(const std::string &path, const std::string &text, int mode) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

}  // namespace qorv_test
