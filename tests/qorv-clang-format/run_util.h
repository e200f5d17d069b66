// Running programs from the tests: the wrapper, real and fake formatters, the
// compiler. Standard streams go through files, so nothing can block.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qcf_test {

struct RunRequest {
	std::vector<std::string> argv;
	std::string cwd;   // empty: the test's own
	std::string input; // standard input
	// Variables to set (a value) or remove (no value) on top of the test's environment.
	std::map<std::string, const char *> env;
	long file_size_limit = -1; // RLIMIT_FSIZE in bytes; -1 leaves it alone
	bool reader_gone = false;  // standard output is a pipe nobody reads any more
};

struct RunResult {
	int status = -1; // exit status, or -1 when killed or not started
	std::string out;
	std::string err;
};

RunResult RunProgram(const RunRequest &request);

// A fresh folder under the temporary directory, removed with everything in it.
class TempDir
{
public:
	TempDir();
	~TempDir();
	TempDir(const TempDir &) = delete;
	TempDir &operator=(const TempDir &) = delete;
	const std::string &path() const { return path_; }
	std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
	std::string path_;
};

std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &text, int mode = 0644);
// A shell script, runnable.
void WriteScript(const std::string &path, const std::string &body);
void MakeDirs(const std::string &path);

// The built wrapper program.
std::string WrapperPath();
// The repository's top folder.
std::string SourceDir();

} // namespace qcf_test
