// qorv-host: the stand-in engine. Runs one scenario file and exits 0 when it passed,
// 1 when an expectation failed and 2 when the scenario or its libraries are unusable.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "host/scenario/runner.h"

int main(int argc, char **argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fprintf(stderr, "usage: qorv-host SCENARIO\n");
    return argc == 2 ? 0 : host::scenario::kBadInput;
  }
  std::ios::sync_with_stdio(false);
  return host::scenario::RunFile(argv[1], std::cout, std::cerr);
}
