// Runs the built qrcon-tui with arguments and collects its output and status.
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

inline std::string ProgramPath()
{
	const char *dir = getenv("QORV_BIN_DIR");
	return std::string(dir ? dir : ".") + "/qrcon-tui";
}

struct ProgramResult {
	int status = -1;
	std::string out, err;
};

inline ProgramResult RunProgram(const std::vector<std::string> &args)
{
	int out[2], err[2];
	ProgramResult r;
	if (pipe(out) != 0 || pipe(err) != 0)
		return r;
	const std::string path = ProgramPath();
	const pid_t pid = fork();
	if (pid == 0) {
		const int null = open("/dev/null", O_RDONLY);
		dup2(null, 0);
		dup2(out[1], 1);
		dup2(err[1], 2);
		std::vector<char *> argv;
		argv.push_back(const_cast<char *>(path.c_str()));
		for (const std::string &a : args)
			argv.push_back(const_cast<char *>(a.c_str()));
		argv.push_back(nullptr);
		execv(path.c_str(), argv.data());
		_exit(127);
	}
	close(out[1]);
	close(err[1]);
	pollfd fds[2] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
	int open_fds = 2;
	while (open_fds > 0) {
		if (poll(fds, 2, 30000) <= 0)
			break;
		for (int i = 0; i < 2; i++) {
			if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
				continue;
			char buf[4096];
			const ssize_t n = read(fds[i].fd, buf, sizeof(buf));
			if (n <= 0) {
				close(fds[i].fd);
				fds[i].fd = -1;
				open_fds--;
			} else {
				(i == 0 ? r.out : r.err).append(buf, (size_t)n);
			}
		}
	}
	int status = 0;
	waitpid(pid, &status, 0);
	r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	return r;
}
