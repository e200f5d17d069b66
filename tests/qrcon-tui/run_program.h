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

// Runs path (or, without a slash, a program found on PATH) with args.
inline ProgramResult RunCommand(const std::string &path, const std::vector<std::string> &args)
{
	int out[2], err[2];
	ProgramResult r;
	if (pipe(out) != 0 || pipe(err) != 0)
		return r;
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
		execvp(path.c_str(), argv.data());
		_exit(127);
	}
	close(out[1]);
	close(err[1]);
	// Read until the child has ended, not until the pipes close: a daemon it
	// leaves behind (the tmux server) keeps them open.
	pollfd fds[2] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
	int status = 0;
	bool ended = false;
	for (;;) {
		const bool was_ended = ended;
		if (!ended && waitpid(pid, &status, WNOHANG) == pid)
			ended = true;
		poll(fds, 2, ended ? 0 : 20);
		bool got = false;
		for (int i = 0; i < 2; i++) {
			if (!(fds[i].revents & POLLIN))
				continue;
			char buf[4096];
			const ssize_t n = read(fds[i].fd, buf, sizeof(buf));
			if (n > 0) {
				(i == 0 ? r.out : r.err).append(buf, (size_t)n);
				got = true;
			} else {
				fds[i].fd = -fds[i].fd - 1; // closed: stop watching
			}
		}
		if (fds[0].fd < 0 && fds[1].fd < 0 && !ended) {
			waitpid(pid, &status, 0);
			ended = true;
		}
		if ((was_ended && !got) || (ended && fds[0].fd < 0 && fds[1].fd < 0))
			break;
	}
	close(out[0]);
	close(err[0]);
	r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	return r;
}

inline ProgramResult RunProgram(const std::vector<std::string> &args)
{
	return RunCommand(ProgramPath(), args);
}
