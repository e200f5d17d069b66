// The fuzz targets as regression tests: instead of libFuzzer's main, this one hands every
// file of the folders (or the files) named on the command line to the target once, in
// name order. A folder that does not exist holds nothing; a target that breaks on an
// input stops the program through its sanitizer or abort, naming the file first.
//
// Every input must reach the parser or loader the target tests (fuzz_reach.h): the last
// line counts those that did and names those that did not, and any of those fails the
// test, since a seed or a kept input that never reaches it tests nothing. The inputs
// named after "--refused" (files or folders) are the opposite: each never reaches the
// code under test, and one that is counted fails the test, since the target's count
// then goes up for what that code never read. A refused file or folder named must be
// there and hold a file, or the test fails naming it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_reach.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

// The files of a folder, or the file itself; how many that was.
size_t Collect(const fs::path &named, std::vector<fs::path> &into) {
  const size_t before = into.size();
  std::error_code error;
  if (fs::is_directory(named, error)) {
    for (const fs::directory_entry &entry : fs::directory_iterator(named))
      if (entry.is_regular_file()) into.push_back(entry.path());
  } else if (fs::is_regular_file(named, error)) {
    into.push_back(named);
  }
  return into.size() - before;
}

}  // namespace

int main(int argc, char **argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> inputs, never_reach;
  std::string refused_missing;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--refused" && i + 1 < argc) {
      // Named because the target keeps refused inputs there: a folder deleted, or a
      // generator that stopped writing, would otherwise leave the check with nothing.
      const char *named = argv[++i];
      if (Collect(named, never_reach) == 0)
        refused_missing += (refused_missing.empty() ? ": " : ", ") + std::string(named);
    } else {
      Collect(argv[i], inputs);
    }
  }
  if (!refused_missing.empty()) {
    std::fprintf(stderr, "no refused input where one is kept%s\n", refused_missing.c_str());
    return 1;
  }
  std::sort(never_reach.begin(), never_reach.end());
  inputs.insert(inputs.end(), never_reach.begin(), never_reach.end());
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "no input to replay\n");
    return 1;
  }
  std::string refused, wrongly_counted;
  size_t reached = 0, seeds_refused = 0;
  for (const fs::path &path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", path.c_str(), bytes.size());
    // A copy of exactly the file's size, as libFuzzer hands it, so that a read past
    // the end is caught.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    static uint8_t none;
    uint8_t *data = exact.empty() ? &none : exact.data();
    const size_t before = fuzz::Reaches();
    LLVMFuzzerTestOneInput(data, exact.size());
    const bool counted = fuzz::Reaches() != before;
    const bool expected_refused = std::binary_search(never_reach.begin(), never_reach.end(), path);
    if (counted) {
      ++reached;
      if (expected_refused) wrongly_counted += (wrongly_counted.empty() ? ": " : ", ") + path.string();
    } else {
      refused += (refused.empty() ? ": " : ", ") + path.string();
      if (!expected_refused) ++seeds_refused;
    }
  }
  std::fprintf(stderr, "replayed %zu inputs: %zu reached the parser, %zu refused before it%s\n", inputs.size(), reached,
               inputs.size() - reached, refused.c_str());
  if (!wrongly_counted.empty())
    std::fprintf(stderr, "counted as reaching the parser, which never reads them%s\n", wrongly_counted.c_str());
  return seeds_refused == 0 && wrongly_counted.empty() ? 0 : 1;
}
