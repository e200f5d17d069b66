// A scenario run in-process by the stand-in engine from a folder of the build tree, with
// the files it reads copied beside it, so that its screenshots stay there for a person
// to look at. For test programs that link qorv_host_whole.
#pragma once

#include <gtest/gtest.h>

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

  // Runs it from a folder without the screenshot `shot`: it must pass and save `shot` at
  // that size. The screenshot, or an empty picture when it is not there.
  host::Picture RunForShot(const std::string &shot, int width, int height) const {
    std::filesystem::remove(folder / shot);
    std::string transcript;
    EXPECT_EQ(Run(&transcript), host::scenario::kPassed) << transcript;
    const std::string bytes = ReadFile((folder / shot).string());
    host::Picture picture;
    std::string error;
    EXPECT_TRUE(host::DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), &picture, &error))
        << shot << ": " << error;
    EXPECT_EQ(picture.width, width);
    EXPECT_EQ(picture.height, height);
    return picture;
  }
};

}  // namespace qorv_test
