/*
 * Starts a program with fork and execvp, reads its standard output through a pipe into a growing
 * buffer, and reaps it with waitpid. ClangFormatVersion chains RunCapture and ParseVersion to read
 * a major version from "--version" output.
 */
#include "utils/qorv-clang-format/child.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "public/crtlib.h"

namespace {

constexpr size_t READ_BLOCK = 8192;

int WaitChild(pid_t pid)
{
	int status = 0;
	while (waitpid(pid, &status, 0) < 0) {
		if (errno != EINTR)
			return -1;
	}
	// A child killed by a signal also yields -1, the same as a waitpid failure.
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

const char *ResolveClangFormat()
{
	const char *env = getenv("QORV_CLANG_FORMAT_BIN");
	return env && env[0] ? env : "clang-format";
}

int RunCapture(char *const argv[], qcf_buf_t *out, bool silent_stderr)
{
	int fds[2];
	// O_CLOEXEC keeps both pipe ends out of the exec'd program. The dup2 in the child makes a
	// fresh descriptor 1 without that flag.
	if (pipe2(fds, O_CLOEXEC) != 0)
		return -1;

	const pid_t pid = fork();
	if (pid < 0) {
		close(fds[0]);
		close(fds[1]);
		return -1;
	}

	if (pid == 0) {
		// Only async-signal-safe calls from here on: the parent may hold locks.
		if (dup2(fds[1], STDOUT_FILENO) < 0)
			_exit(127);
		if (silent_stderr) {
			const int null = open("/dev/null", O_WRONLY);
			if (null >= 0) {
				dup2(null, STDERR_FILENO);
				close(null);
			}
		}
		execvp(argv[0], argv);
		// 127 reports a failed execvp, and the parent sees it as an ordinary exit status.
		_exit(127);
	}

	// The parent closes its write end, or read would never see end of file.
	close(fds[1]);
	for (;;) {
		// Room for a whole block is made before each read, so read never writes past cap.
		if (out->len > SIZE_MAX - READ_BLOCK || !BufGrow(out, out->len + READ_BLOCK)) {
			close(fds[0]);
			kill(pid, SIGKILL);
			WaitChild(pid);
			BufFree(out);
			return -1;
		}
		const ssize_t n = read(fds[0], out->data + out->len, READ_BLOCK);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		out->len += static_cast<size_t>(n);
	}
	close(fds[0]);
	return WaitChild(pid);
}

int ParseVersion(const char *text, size_t len)
{
	static const char marker[] = "version ";
	// sizeof counts the terminating zero, hence the - 1.
	const size_t marker_len = sizeof(marker) - 1;
	const void *found = memmem(text, len, marker, marker_len);
	if (!found)
		return -1;

	const char *p = static_cast<const char *>(found) + marker_len;
	const char *end = text + len;
	while (p < end && (*p == ' ' || *p == '\t'))
		p++;
	if (p >= end || *p < '0' || *p > '9')
		return -1;
	return Q_atoi(p);
}

int ClangFormatVersion(const char *program)
{
	char *argv[] = {const_cast<char *>(program), const_cast<char *>("--version"), nullptr};
	qcf_buf_t out = {};
	const int status = RunCapture(argv, &out, true);

	int major = -1;
	// A zero is appended because Q_atoi may read past len. Passing len - 1 keeps that zero out of
	// the search.
	if (status == 0 && out.len > 0 && BufPutChar(&out, '\0'))
		major = ParseVersion(out.data, out.len - 1);
	BufFree(&out);
	return major;
}
