// A scenario run in-process by the stand-in engine from a folder of the build tree, with
// the files it reads copied beside it, so that its screenshots stay there for a person
// to look at. For test programs that link qorv_host_whole.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/picture.h"
#include "host/scenario/runner.h"
#include "tests/support/folders.h"

namespace qorv_test {

struct StagedScenario {
  std::filesystem::path folder;  // in the build tree, named by `shots`
  std::filesystem::path path;

  // Copies `name` and the `also` files (relative paths kept) from the source folder `from`.
  StagedScenario(const std::string &from, const std::string &name, const std::string &shots,
                 const std::vector<std::string> &also = {})
      : folder(std::filesystem::path(BinDir()).parent_path() / shots), path(folder / name) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(SourceDir()) / from;
    for (const std::string &file : also) {
      fs::create_directories((folder / file).parent_path());
      fs::copy_file(source / file, folder / file, fs::copy_options::overwrite_existing);
    }
    fs::create_directories(folder);
    fs::copy_file(source / name, path, fs::copy_options::overwrite_existing);
  }

  // The exit code; the transcript and standard error in *transcript.
  int Run(std::string *transcript) const {
    std::ostringstream out, err;
    const int code = host::scenario::RunFile(path.string(), out, err);
    *transcript = out.str() + err.str();
    return code;
  }

  // A screenshot the run saved beside it, afresh: RemoveShot before the run, ReadShot after.
  void RemoveShot(const std::string &name) const { std::filesystem::remove(folder / name); }
  bool ReadShot(const std::string &name, host::Picture *picture) const {
    const std::string bytes = ReadFile((folder / name).string());
    return host::DecodeStoredPng(std::vector<uint8_t>(bytes.begin(), bytes.end()), picture);
  }
};

}  // namespace qorv_test
