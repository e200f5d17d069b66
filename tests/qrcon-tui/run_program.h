// Runs the built qrcon-tui, or another program found on PATH, with arguments and
// collects its output and status.
#pragma once

#include <string>
#include <vector>

#include "tests/support/folders.h"
#include "tests/support/process.h"

using ProgramResult = qorv_test::RunResult;

inline std::string ProgramPath()
{
	return qorv_test::BinDir() + "/qrcon-tui";
}

// Runs path (or, without a slash, a program found on PATH) with args.
inline ProgramResult RunCommand(const std::string &path, const std::vector<std::string> &args)
{
	std::vector<std::string> argv = {path};
	argv.insert(argv.end(), args.begin(), args.end());
	return qorv_test::RunProgram(std::move(argv));
}

inline ProgramResult RunProgram(const std::vector<std::string> &args)
{
	return RunCommand(ProgramPath(), args);
}
