/*
 * Runs the program as a child with pipes for its input and output and an unlinked temporary file
 * for its error output, and lets tests send requests, read reply lines, signal, stop and reap it.
 * Output is read without blocking into pending_, split at line feeds, and each returned line is
 * kept in lines_ for CheckLinesWithPython. status_ stays -2 until Wait reaps the child; the
 * destructor kills only a child still in that state.
 */
#include "tests/qrcon-tui-mcp/mcp_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

int64_t McpTest_Milliseconds()
{
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

McpProcess::McpProcess()
{
	const char *dir = getenv("QORV_BIN_DIR");
	if (!dir)
		return;
	const std::string program = std::string(dir) + "/qrcon-tui";
	// Ignoring SIGPIPE makes a write to an exited child fail instead of ending the test process.
	signal(SIGPIPE, SIG_IGN);
	int in[2], out[2];
	if (pipe2(in, O_CLOEXEC) != 0)
		return;
	if (pipe2(out, O_CLOEXEC) != 0) {
		close(in[0]);
		close(in[1]);
		return;
	}
	char name[] = "/tmp/qrcon-mcp-stderr-XXXXXX";
	err_ = mkostemp(name, O_CLOEXEC);
	// Unlinked at once, so the file lives only through err_ and the child's copy.
	if (err_ >= 0)
		unlink(name);
	pid_ = fork();
	if (pid_ == 0) {
		dup2(in[0], 0);
		dup2(out[1], 1);
		if (err_ >= 0)
			dup2(err_, 2);
		execl(program.c_str(), program.c_str(), "-M", (char *)nullptr);
		_exit(127);
	}
	// The parent closes the child's ends so reading out_ sees end of file once the child exits.
	close(in[0]);
	close(out[1]);
	in_ = in[1];
	out_ = out[0];
	// Non-blocking, so the read after poll in ReadLine never blocks.
	fcntl(out_, F_SETFL, O_NONBLOCK);
}

McpProcess::~McpProcess()
{
	if (pid_ > 0 && status_ == -2) {
		kill(pid_, SIGKILL);
		waitpid(pid_, nullptr, 0);
	}
	if (in_ >= 0)
		close(in_);
	if (out_ >= 0)
		close(out_);
	if (err_ >= 0)
		close(err_);
}

void McpProcess::SendRaw(const std::string &bytes)
{
	size_t off = 0;
	// Retries partial writes and EINTR; any other failure, or a closed input, ends the send
	// silently.
	while (in_ >= 0 && off < bytes.size()) {
		const ssize_t k = write(in_, bytes.data() + off, bytes.size() - off);
		if (k < 0 && errno == EINTR)
			continue;
		if (k <= 0)
			return;
		off += (size_t)k;
	}
}

void McpProcess::Send(const std::string &line)
{
	SendRaw(line + "\n");
}

std::string McpProcess::ReadLine(int timeout_ms)
{
	const int64_t end = McpTest_Milliseconds() + timeout_ms;
	for (;;) {
		const size_t lf = pending_.find('\n');
		if (lf != std::string::npos) {
			std::string line = pending_.substr(0, lf);
			pending_.erase(0, lf + 1);
			lines_.push_back(line);
			return line;
		}
		const int64_t left = end - McpTest_Milliseconds();
		if (left <= 0 || out_ < 0)
			return "";
		pollfd p = {out_, POLLIN, 0};
		// A poll time-out or error loops back, so the remaining time is recomputed before giving
		// up.
		if (poll(&p, 1, (int)left) <= 0)
			continue;
		char buf[65536];
		const ssize_t k = read(out_, buf, sizeof(buf));
		if (k > 0)
			pending_.append(buf, (size_t)k);
		else if (k == 0)
			return ""; // the program closed its output
	}
}

std::string McpProcess::Request(const std::string &line, int timeout_ms)
{
	Send(line);
	return ReadLine(timeout_ms);
}

void McpProcess::CloseStdin()
{
	if (in_ >= 0)
		close(in_);
	in_ = -1;
}

void McpProcess::Signal(int sig)
{
	if (pid_ > 0)
		kill(pid_, sig);
}

// WUNTRACED lets waitpid report the stop, so requests sent afterwards wait in the pipe until
// Continue.
bool McpProcess::Stop()
{
	if (pid_ <= 0 || kill(pid_, SIGSTOP) != 0)
		return false;
	int st = 0;
	pid_t r;
	do
		r = waitpid(pid_, &st, WUNTRACED);
	while (r < 0 && errno == EINTR);
	return r == pid_ && WIFSTOPPED(st);
}

void McpProcess::Continue()
{
	if (pid_ > 0)
		kill(pid_, SIGCONT);
}

int McpProcess::Wait(int timeout_ms)
{
	const int64_t end = McpTest_Milliseconds() + timeout_ms;
	while (pid_ > 0 && status_ == -2) {
		int st = 0;
		const pid_t r = waitpid(pid_, &st, WNOHANG);
		if (r == pid_) {
			// The status is cached, so later calls return it without waiting again.
			status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
			break;
		}
		if (McpTest_Milliseconds() >= end)
			return -1;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return status_;
}

std::string McpProcess::Stderr() const
{
	std::string text;
	char buf[4096];
	ssize_t n;
	off_t off = 0;
	// pread from offset 0 returns everything written so far without moving the file offset the
	// child writes at.
	while (err_ >= 0 && (n = pread(err_, buf, sizeof(buf), off)) > 0) {
		text.append(buf, (size_t)n);
		off += n;
	}
	return text;
}

std::string McpProcess::CheckLinesWithPython() const
{
	char name[] = "/tmp/qrcon-mcp-lines-XXXXXX";
	const int fd = mkstemp(name);
	if (fd < 0)
		return "cannot write the lines";
	for (const std::string &l : lines_) {
		const std::string line = l + "\n";
		if (write(fd, line.data(), line.size()) != (ssize_t)line.size())
			break;
	}
	close(fd);
	// Python splits the file at line feeds, drops the empty piece after the last one and prints
	// the first failing line, counted from 1.
	const std::string cmd =
		std::string("python3 -c 'import json,sys\n"
					"for n, l in enumerate(open(sys.argv[1], \"rb\").read().split(b\"\\n\")[:-1]):\n"
					"    try: json.loads(l.decode(\"utf-8\"))\n"
					"    except Exception as e: print(\"line\", n + 1, e); break\n' ") +
		name + " 2>&1";
	std::string complaint;
	if (FILE *p = popen(cmd.c_str(), "r")) {
		char buf[512];
		size_t n;
		while ((n = fread(buf, 1, sizeof(buf), p)) > 0)
			complaint.append(buf, n);
		if (pclose(p) != 0 && complaint.empty())
			complaint = "python3 failed";
	}
	else {
		complaint = "cannot run python3";
	}
	unlink(name);
	return complaint;
}
