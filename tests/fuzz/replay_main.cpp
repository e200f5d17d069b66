// The fuzz targets as regression tests: instead of libFuzzer's main, this one hands every
// file of the folders (or the files) named on the command line to the target once, in
// name order. A folder that does not exist holds nothing; a target that breaks on an
// input stops the program through its sanitizer or abort, naming the file first.
//
// Every input must reach the parser or loader the target tests (fuzz_reach.h): the last
// line counts those that did and names those that did not, and any of those fails the
// test, since a seed or a kept input that never reaches it tests nothing.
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

int main(int argc, char **argv) {
  namespace fs = std::filesystem;
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path named(argv[i]);
    std::error_code error;
    if (fs::is_directory(named, error)) {
      for (const fs::directory_entry &entry : fs::directory_iterator(named))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else if (fs::is_regular_file(named, error)) {
      inputs.push_back(named);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "no input to replay\n");
    return 1;
  }
  std::string refused;
  size_t reached = 0;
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
    if (fuzz::Reaches() != before) {
      ++reached;
    } else {
      refused += (refused.empty() ? ": " : ", ") + path.string();
    }
  }
  std::fprintf(stderr, "replayed %zu inputs: %zu reached the parser, %zu refused before it%s\n", inputs.size(), reached,
               inputs.size() - reached, refused.c_str());
  return reached == inputs.size() ? 0 : 1;
}
