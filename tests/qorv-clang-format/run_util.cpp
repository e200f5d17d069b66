#include "tests/qorv-clang-format/run_util.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char **environ;

namespace qcf_test {

namespace {

// The build hands these to every test through the environment; the folders the
// build was configured with stand in when a variable is missing.
std::string FromEnv(const char *name, const char *fallback)
{
	const char *value = getenv(name);
	return value && value[0] ? value : fallback;
}

} // namespace

RunResult RunProgram(const RunRequest &request)
{
	TempDir io;
	const std::string in_path = io / "stdin";
	const std::string out_path = io / "stdout";
	const std::string err_path = io / "stderr";
	WriteFile(in_path, request.input);

	// Everything the child needs is prepared before the fork.
	std::vector<std::string> env_strings;
	for (char **e = environ; *e; e++) {
		const std::string entry = *e;
		const std::string name = entry.substr(0, entry.find('='));
		if (!request.env.count(name))
			env_strings.push_back(entry);
	}
	for (const auto &[name, value] : request.env) {
		if (value)
			env_strings.push_back(name + "=" + value);
	}
	std::vector<char *> envp;
	for (auto &s : env_strings)
		envp.push_back(&s[0]);
	envp.push_back(nullptr);

	std::vector<std::string> args = request.argv;
	std::vector<char *> argv;
	for (auto &s : args)
		argv.push_back(&s[0]);
	argv.push_back(nullptr);

	const pid_t pid = fork();
	if (pid < 0)
		throw std::runtime_error("fork failed");
	if (pid == 0) {
		const int in = open(in_path.c_str(), O_RDONLY);
		const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (in < 0 || out < 0 || err < 0)
			_exit(126);
		dup2(in, 0);
		dup2(out, 1);
		dup2(err, 2);
		int gone[2];
		if (request.reader_gone && pipe(gone) == 0) {
			close(gone[0]);
			dup2(gone[1], 1);
			close(gone[1]);
		}
		if (!request.cwd.empty() && chdir(request.cwd.c_str()) != 0)
			_exit(126);
		if (request.file_size_limit >= 0) {
			// Writes past the limit then fail with EFBIG instead of killing the writer.
			signal(SIGXFSZ, SIG_IGN);
			const rlimit limit = {static_cast<rlim_t>(request.file_size_limit), static_cast<rlim_t>(request.file_size_limit)};
			setrlimit(RLIMIT_FSIZE, &limit);
		}
		// The search path of the new environment decides which program runs.
		for (char **e = envp.data(); *e; e++) {
			if (!strncmp(*e, "PATH=", 5))
				setenv("PATH", *e + 5, 1);
		}
		execvpe(argv[0], argv.data(), envp.data());
		_exit(126);
	}

	int status = 0;
	while (waitpid(pid, &status, 0) < 0) {
		if (errno != EINTR)
			throw std::runtime_error("waitpid failed");
	}
	RunResult result;
	result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	result.out = ReadFile(out_path);
	result.err = ReadFile(err_path);
	return result;
}

TempDir::TempDir()
{
	const char *tmp = getenv("TMPDIR");
	std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/qcf-test-XXXXXX";
	if (!mkdtemp(&pattern[0]))
		throw std::runtime_error("mkdtemp failed for " + pattern);
	// The wrapper walks up real folder names; settle symbolic links in the path now.
	path_ = std::filesystem::canonical(pattern).string();
}

TempDir::~TempDir()
{
	std::error_code ec;
	std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string &path)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
		throw std::runtime_error("cannot read " + path);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

void WriteFile(const std::string &path, const std::string &text, int mode)
{
	{
		std::ofstream file(path, std::ios::binary | std::ios::trunc);
		if (!file)
			throw std::runtime_error("cannot write " + path);
		file << text;
	}
	chmod(path.c_str(), static_cast<mode_t>(mode));
}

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
	return FromEnv("QORV_BIN_DIR", QCF_BIN_DIR) + "/qorv-clang-format";
}

std::string SourceDir()
{
	return FromEnv("QORV_SOURCE_DIR", QCF_SOURCE_DIR);
}

} // namespace qcf_test
