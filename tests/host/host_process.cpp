/*
 * Starts qorv-host from the folder in QORV_BIN_DIR, or from the current folder when that is unset,
 * as a child process through posix_spawn. The child's standard output and error go to two files in
 * the given work folder, and both are read back into a HostRun once the child has ended. The child
 * gets this process's environment, with one optional NAME=value entry put in place of any entry of
 * that name. TempDir and ReadFile are the helpers around it: a folder made by mkdtemp and removed
 * by the destructor, and a whole file read as bytes.
 */
#include "tests/host/host_process.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace qorv_test {

// Reads in binary mode, so the bytes come back unchanged; a file that cannot be opened reads as an
// empty string.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TempDir::TempDir() {
  char pattern[] = "/tmp/qorv-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in place; when it fails, path stays empty and the destructor
  // removes nothing.
  if (mkdtemp(pattern) != nullptr) path = pattern;
}

TempDir::~TempDir() {
  if (path.empty()) return;
  const std::string command = "rm -rf '" + path + "'";
  (void)std::system(command.c_str());
}

HostRun RunHost(const std::string &scenario, const std::string &work_dir, const std::string &extra_env) {
  HostRun result;
  const char *bin = std::getenv("QORV_BIN_DIR");
  const std::string program = std::string(bin != nullptr ? bin : ".") + "/qorv-host";
  const std::string out_path = work_dir + "/host-out.txt", err_path = work_dir + "/host-err.txt";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  // When there is no '=', find gives npos and npos + 1 wraps to 0, so extra_name is empty and no
  // entry is dropped. For "HOME=/x" it is "HOME=", which matches HOME=... but not HOMEPATH=....
  const std::string extra_name = extra_env.substr(0, extra_env.find('=') + 1);
  std::vector<std::string> env_text;
  for (char **e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (!extra_name.empty() && entry.compare(0, extra_name.size(), extra_name) == 0) continue;
    env_text.push_back(entry);
  }
  if (!extra_env.empty()) env_text.push_back(extra_env);
  std::vector<char *> env;
  // env points into the strings of env_text, so env_text must stay unchanged and alive until
  // posix_spawn has copied them.
  for (std::string &entry : env_text) env.push_back(entry.data());
  env.push_back(nullptr);

  std::string arg0 = program, arg1 = scenario;
  // argv wants writable char pointers, hence the two string copies rather than c_str().
  char *argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.err = "cannot start " + program;
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit status, so it is reported as -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Both files are read even on a non-zero exit, so a failed run still shows what the host
  // printed.
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  return result;
}

}  // namespace qorv_test
