/*
 * Runs a child with standard input read from a file and standard output and error written to files
 * in a temporary folder, then reads those files back into the result. The environment and the
 * argument vectors are built before fork, so the child only redirects, applies the working folder,
 * the file-size limit and the dead pipe, and then execs. A file or folder the child cannot set up
 * ends it with 126, and a failed exec with 127. When the input file cannot be written, argv is
 * empty, fork fails or waiting fails, the status stays at -1.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "tests/support/folders.h"
#include "tests/support/temp_dir.h"

extern char **environ;

namespace qorv_test {

RunResult RunProgram(const RunRequest &request) {
  RunResult result;
  TempDir io;
  const std::string in_path = io / "stdin", out_path = io / "stdout", err_path = io / "stderr";
  if (!WriteFile(in_path, request.input)) return result;

  // Everything the child needs is prepared before the fork.
  std::vector<std::string> env_strings;
  for (char **e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // A variable named in request.env is left out of the inherited set, whether it is to be
    // replaced or removed.
    if (request.env.count(entry.substr(0, entry.find('='))) == 0) env_strings.push_back(entry);
  }
  for (const auto &[name, value] : request.env) {
    if (value != nullptr) env_strings.push_back(name + "=" + value);
  }
  std::vector<char *> envp;
  // These pointers point into env_strings and args, which must stay alive and unchanged until
  // execvpe; the fork gives the child its own copy.
  for (std::string &entry : env_strings) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = request.argv;
  std::vector<char *> argv;
  for (std::string &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // An empty argv still returns -1 before any fork.
  if (args.empty()) return result;

  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    int gone[2];
    // The read end closes before standard output is pointed at the write end, so every write to
    // standard output finds no reader; when pipe fails, the output file stays.
    if (request.reader_gone && pipe(gone) == 0) {
      close(gone[0]);
      dup2(gone[1], 1);
      close(gone[1]);
    }
    if (!request.cwd.empty() && chdir(request.cwd.c_str()) != 0) _exit(126);
    if (request.file_size_limit >= 0) {
      // Writes past the limit then fail with EFBIG instead of killing the writer.
      signal(SIGXFSZ, SIG_IGN);
      // The soft and hard limits are both set to the request's byte count, so the child cannot
      // raise it.
      const rlimit limit = {static_cast<rlim_t>(request.file_size_limit), static_cast<rlim_t>(request.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The search path of the new environment decides which program runs.
    for (char **e = envp.data(); *e != nullptr; ++e) {
      // execvpe searches argv[0] on the caller's own PATH, not the one in envp.
      if (std::strncmp(*e, "PATH=", 5) == 0) setenv("PATH", *e + 5, 1);
    }
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }

  int status = 0;
  // A wait interrupted by a signal is retried; any other error returns the result with status -1.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  // For example, a child killed by signal 9 reports 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

RunResult RunProgram(std::vector<std::string> argv) {
  RunRequest request;
  request.argv = std::move(argv);
  return RunProgram(request);
}

RunResult RunHost(const std::string &scenario, std::map<std::string, const char *> env) {
  RunRequest request;
  request.argv = {BinDir() + "/qorv-host", scenario};
  request.env = std::move(env);
  return RunProgram(request);
}

}  // namespace qorv_test
