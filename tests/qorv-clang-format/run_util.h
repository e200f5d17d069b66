// Running programs from the tests: the wrapper, real and fake formatters, the
// compiler, through the tests' own runner (tests/support); the files and folders
// they work on.
#pragma once

#include <string>

#include "tests/support/folders.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace qcf_test {

using qorv_test::ReadFile;
using qorv_test::RunProgram;
using qorv_test::RunRequest;
using qorv_test::RunResult;
using qorv_test::SourceDir;
using qorv_test::TempDir;
using qorv_test::WriteFile;

// A shell script, runnable.
void WriteScript(const std::string &path, const std::string &body);
void MakeDirs(const std::string &path);

// The built wrapper program.
std::string WrapperPath();

} // namespace qcf_test
