/*
 * Helpers that write runnable shell scripts, create folder trees and find the built wrapper in the
 * tests' binary folder.
 */
#include "tests/qorv-clang-format/run_util.h"

#include <filesystem>

namespace qcf_test {

void WriteScript(const std::string &path, const std::string &body)
{
	WriteFile(path, "#!/bin/sh\n" + body, 0755);
}

void MakeDirs(const std::string &path)
{
	std::filesystem::create_directories(path);
}

std::string WrapperPath()
{
	return qorv_test::BinDir() + "/qorv-clang-format";
}

} // namespace qcf_test
