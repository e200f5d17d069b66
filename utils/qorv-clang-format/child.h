// Finding clang-format, checking its version and running it with its standard
// output captured.
#pragma once

#include "utils/qorv-clang-format/buf.h"

// Oldest clang-format major version whose output the wrapper is made for.
constexpr int QCF_MIN_CLANG_FORMAT_MAJOR = 17;

// The program to run: QORV_CLANG_FORMAT_BIN when it is set and not empty, else
// "clang-format" from the search path.
const char *ResolveClangFormat();

// Runs argv[0] (through the search path) with argv, its standard output read
// into out until end of file and, when silent_stderr is set, its standard error
// sent to "/dev/null". Answers the child's exit status, or -1 when it could not
// be started, was killed by a signal, or out could not grow (out is then freed
// and the child killed).
int RunCapture(char *const argv[], qcf_buf_t *out, bool silent_stderr);

// The major version in a "--version" answer: the number after the first
// "version " and any further blanks. text must be terminated after len bytes.
// Answers -1 when there is none.
int ParseVersion(const char *text, size_t len);

// Runs program --version and reads its major version; -1 when the program
// failed, printed nothing or printed no version.
int ClangFormatVersion(const char *program);
