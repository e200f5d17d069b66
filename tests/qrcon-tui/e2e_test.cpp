// The real program in tmux at 80x24 against the test server: typing, keys,
// paste, resize, reconnects, and the terminal handed back in the state it was
// found, after Ctrl-C and after SIGTERM. Deadlines are generous because the
// 32-bit build may run under an emulator.
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/qrcon-tui/run_program.h"
#include "tests/qrcon-tui/test_server.h"
#include "tests/support/temp_dir.h"

namespace {

// Upper bound for each wait; the waits return as soon as the screen or the server shows what they
// look for.
const int DEADLINE_MS = 30000;

using qorv_test::ReadFile;

// Wraps s in single quotes for the shell and turns each ' into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string ShellQuote(const std::string &s)
{
	std::string q = "'";
	for (char c : s)
		q += c == '\'' ? std::string("'\\''") : std::string(1, c);
	return q + "'";
}

// One tmux server of our own, one session running the program in a shell that
// records the terminal settings before and after it.
class Tmux
{
public:
	Tmux()
	{
		// The pid and a counter shared by all instances make the socket name unique, so tests
		// running at once never share a tmux server.
		static std::atomic<int> counter{0};
		socket_ = "qrcon-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
	}
	~Tmux()
	{
		// The socket path is asked for before the server is killed. The file is removed only when
		// the path holds this object's name.
		std::string socket_path = Run({"display-message", "-p", "#{socket_path}"}).out;
		socket_path = socket_path.substr(0, socket_path.find('\n'));
		Run({"kill-server"});
		if (socket_path.find(socket_) != std::string::npos)
			unlink(socket_path.c_str());
	}

	ProgramResult Run(std::vector<std::string> args)
	{
		// -L picks the private socket, -f /dev/null keeps user configuration out, and -u makes
		// tmux use UTF-8, which the ↵ and ↓ checks need.
		args.insert(args.begin(), {"-u", "-L", socket_, "-f", "/dev/null"});
		return RunCommand("tmux", args);
	}

	void Start(const std::vector<std::string> &program_args)
	{
		// The shell unsets NO_COLOR so colours are on, and saves the terminal modes with stty -g
		// before and after the program. It then writes the exit status, prints PROGRAM-ENDED and
		// sleeps, so the pane stays open for inspection.
		std::string cmd = "unset NO_COLOR; stty -g > " + dir_ + "/before; " + ShellQuote(ProgramPath());
		for (const std::string &a : program_args)
			cmd += " " + ShellQuote(a);
		cmd += "; echo $? > " + dir_ + "/status; stty -g > " + dir_ + "/after; echo PROGRAM-ENDED; sleep 600";
		const ProgramResult r = Run({"new-session", "-d", "-x", "80", "-y", "24", "-s", "e2e", cmd});
		ASSERT_EQ(0, r.status) << r.err;
		// With a manual window size, resize-window alone sets the size the program sees.
		Run({"set-option", "-g", "window-size", "manual"});
	}

	std::string Screen()
	{
		return Run({"capture-pane", "-p", "-t", "e2e"}).out;
	}
	std::string Format(const std::string &f)
	{
		return Run({"display-message", "-p", "-t", "e2e", f}).out;
	}

	// Polls the screen until it holds text, or the deadline passes.
	bool WaitFor(const std::string &text, int timeout_ms = DEADLINE_MS)
	{
		const int64_t end = TestNowMs() + timeout_ms;
		while (TestNowMs() < end) {
			if (Screen().find(text) != std::string::npos)
				return true;
			// 30 ms between captures.
			usleep(30000);
		}
		return false;
	}
	bool WaitGone(const std::string &text, int timeout_ms = DEADLINE_MS)
	{
		const int64_t end = TestNowMs() + timeout_ms;
		while (TestNowMs() < end) {
			if (Screen().find(text) == std::string::npos)
				return true;
			usleep(30000);
		}
		return false;
	}

	void Keys(const std::vector<std::string> &keys)
	{
		std::vector<std::string> args = {"send-keys", "-t", "e2e"};
		args.insert(args.end(), keys.begin(), keys.end());
		Run(args);
	}
	void Type(const std::string &text)
	{
		// -l sends the text as literal characters rather than key names.
		Run({"send-keys", "-t", "e2e", "-l", text});
	}
	void Paste(const std::string &text)
	{
		Run({"set-buffer", "-b", "e2e", text});
		// -p pastes in bracketed paste mode when the program has asked for it, so the program
		// receives the text as a paste.
		Run({"paste-buffer", "-p", "-b", "e2e", "-t", "e2e"});
	}
	void Resize(int cols, int rows)
	{
		Run({"resize-window", "-t", "e2e", "-x", std::to_string(cols), "-y", std::to_string(rows)});
	}
	void Signal(int sig)
	{
		// The pane pid is the shell's; pkill -P matches its children, and -x needs the exact name.
		const std::string pid = Format("#{pane_pid}");
		// The pane runs the shell; the program is its only child.
		RunCommand("pkill", {"-" + std::to_string(sig), "-P", pid.substr(0, pid.find('\n')), "-x", "qrcon-tui"});
	}

	// After the program ended: the terminal is as the shell left it.
	void ExpectRestored()
	{
		ASSERT_TRUE(WaitFor("PROGRAM-ENDED")) << Screen();
		// Exit status 0 is expected after Ctrl-C, SIGTERM and Ctrl-D alike. Equal stty -g output
		// means every terminal mode was put back.
		EXPECT_EQ("0\n", ReadFile(dir_ + "/status"));
		EXPECT_EQ(ReadFile(dir_ + "/before"), ReadFile(dir_ + "/after")) << "terminal modes restored";
		EXPECT_EQ("0\n", Format("#{alternate_on}")) << "alternate screen left";
		EXPECT_EQ("1\n", Format("#{cursor_flag}")) << "cursor shown";
		EXPECT_EQ("0\n", Format("#{mouse_any_flag}")) << "mouse reporting off";
		EXPECT_EQ("1\n", Format("#{wrap_flag}")) << "auto-wrap back on";
	}

	int Count(const std::string &text)
	{
		const std::string s = Screen();
		int n = 0;
		// The search restarts one byte past each match, so overlapping matches count too.
		for (size_t p = s.find(text); p != std::string::npos; p = s.find(text, p + 1))
			n++;
		return n;
	}

	std::string Row(int r)
	{
		std::istringstream s(Screen());
		std::string line;
		// Rows count from 0; past the last line, the last line read is returned.
		for (int i = 0; i <= r && std::getline(s, line); i++) {
		}
		return line;
	}

private:
	std::string socket_;
	qorv_test::TempDir temp_;
	// Set up after temp_, since members are initialised in declaration order and temp_ is declared
	// first.
	std::string dir_ = temp_.path();
};

} // namespace

TEST(QrconEndToEnd, SessionWithTheServer)
{
	QrconTestServer server;
	Tmux tmux;
	tmux.Start({"-r", "200", "-e", "echo one", "-e", "echo two", "127.0.0.1:" + std::to_string(server.port())});

	// The two -e commands are the first commands the server receives.
	ASSERT_TRUE(server.WaitForCommands(2, DEADLINE_MS));
	ASSERT_TRUE(tmux.WaitFor(" ONLINE ")) << tmux.Screen();
	// Row 22 is the status bar, just above the input line on row 23.
	EXPECT_NE(std::string::npos, tmux.Row(22).find(" ONLINE  127.0.0.1:" + std::to_string(server.port())));

	server.SendPrint("Error: split across reads\n", true);
	ASSERT_TRUE(tmux.WaitFor("Error: split across reads")) << tmux.Screen();
	// The text shows once, as one line.
	EXPECT_EQ(1, tmux.Count("split across reads"));

	tmux.Type("status");
	tmux.Keys({"Enter"});
	ASSERT_TRUE(server.WaitForCommands(3, DEADLINE_MS));
	// The third command, after the two from -e.
	EXPECT_EQ("status", server.Commands()[2]);

	tmux.Paste("say a\nsay b");
	// The pasted line feed stays in the input line, drawn as ↵, and goes out as a real line feed.
	ASSERT_TRUE(tmux.WaitFor("] say a↵say b")) << tmux.Screen();
	tmux.Keys({"Enter"});
	ASSERT_TRUE(server.WaitForCommands(4, DEADLINE_MS));
	EXPECT_EQ("say a\nsay b", server.Commands()[3]);

	// A hostile server cannot clear the screen or set the title.
	server.SendPrint("\x1b[2J\x1b]2;pwned\x07hostile\n");
	// The ESC and BEL bytes are not shown, and the rest of each sequence is printed as plain text.
	ASSERT_TRUE(tmux.WaitFor("[2J]2;pwnedhostile")) << tmux.Screen();
	EXPECT_EQ(1, tmux.Count("split across reads")) << "the screen was not cleared";
	EXPECT_EQ(std::string::npos, tmux.Format("#{pane_title}").find("pwned"));

	// Scrolled up, the view stays still and counts what arrives.
	for (int i = 0; i < 40; i++)
		server.SendPrint("filler " + std::to_string(i) + "\n");
	ASSERT_TRUE(tmux.WaitFor("filler 39"));
	tmux.Keys({"PPage"});
	ASSERT_TRUE(tmux.WaitFor("scrolled")) << tmux.Screen();
	const std::string top = tmux.Row(0);
	server.SendPrint("one more\n");
	ASSERT_TRUE(tmux.WaitFor("↓ 1 new")) << tmux.Screen();
	// While scrolled up, the top row stays the same and the new line is only counted.
	EXPECT_EQ(top, tmux.Row(0));
	tmux.Keys({"C-End"});
	ASSERT_TRUE(tmux.WaitFor("one more")) << tmux.Screen();

	// The server restarts: the -e commands go out again, in order.
	server.CloseClient();
	// With -r 200 the program reconnects and sends the -e commands again, as the fifth and sixth.
	ASSERT_TRUE(server.WaitForCommands(6, DEADLINE_MS)) << tmux.Screen();
	const std::vector<std::string> commands = server.Commands();
	EXPECT_EQ("echo one", commands[4]);
	EXPECT_EQ("echo two", commands[5]);
	EXPECT_TRUE(server.BadFrames().empty());
	EXPECT_TRUE(tmux.WaitFor("server closed the connection"));

	tmux.Keys({"C-c"});
	tmux.ExpectRestored();
}

TEST(QrconEndToEnd, OfflineKeysResizeAndSigterm)
{
	QrconTestServer::Options o;
	o.greet = false;
	// The server stays silent and is not listening, so the first connect fails; with -r 0 the
	// program waits for F5 instead of retrying.
	QrconTestServer server(o);
	server.StopListening();
	const std::string addr = "127.0.0.1:" + std::to_string(server.port());
	Tmux tmux;
	tmux.Start({"-r", "0", addr});

	ASSERT_TRUE(tmux.WaitFor(" OFFLINE  " + addr)) << tmux.Screen();
	ASSERT_TRUE(tmux.WaitFor("F5 to connect")) << tmux.Screen();
	EXPECT_EQ(1, tmux.Count("-- can't connect to " + addr)) << tmux.Screen();

	tmux.Type("status");
	tmux.Keys({"Enter"});
	ASSERT_TRUE(tmux.WaitFor("-- not connected, the command stays in the input line")) << tmux.Screen();
	// The refused command stays on the input line, row 23.
	EXPECT_EQ("] status", tmux.Row(23).substr(0, 8));

	tmux.Keys({"F1"});
	ASSERT_TRUE(tmux.WaitFor("qrcon-tui key bindings")) << tmux.Screen();
	tmux.Keys({"Enter"});
	ASSERT_TRUE(tmux.WaitGone("qrcon-tui key bindings")) << tmux.Screen();
	// Enter closed the help and did not send the command again.
	EXPECT_EQ(1, tmux.Count("not connected")) << "Enter only closed the help";

	// A filter, then a lone Esc clears it once its 50 ms have passed.
	tmux.Keys({"C-f"});
	tmux.Type("zzz");
	tmux.Keys({"Enter"});
	ASSERT_TRUE(tmux.WaitFor("filter: zzz  F1 help")) << tmux.Screen();
	tmux.Keys({"Escape"});
	ASSERT_TRUE(tmux.WaitGone("filter: zzz")) << tmux.Screen();

	tmux.Resize(19, 24);
	// 19 columns are too few for the program to draw its screen.
	ASSERT_TRUE(tmux.WaitFor("too small")) << tmux.Screen();
	tmux.Resize(80, 24);
	ASSERT_TRUE(tmux.WaitFor(" OFFLINE ")) << tmux.Screen();

	// F5 connects at once; the silent server keeps the link waiting.
	server.StartListening();
	tmux.Keys({"F5"});
	ASSERT_TRUE(tmux.WaitFor(" WAITING ")) << tmux.Screen();
	ASSERT_TRUE(tmux.WaitFor("-- waiting for the server to accept the connection")) << tmux.Screen();
	// The first frame from the server is what makes the program treat the link as accepted.
	server.SendPrint("hello\n");
	ASSERT_TRUE(tmux.WaitFor("-- the server accepted the connection")) << tmux.Screen();
	ASSERT_TRUE(tmux.WaitFor(" ONLINE ")) << tmux.Screen();
	EXPECT_EQ(1, tmux.Count("waiting for the server"));

	tmux.Keys({"Enter"});
	// The command left in the input line since the failed attempt goes out now, as the server's
	// first.
	ASSERT_TRUE(server.WaitForCommands(1, DEADLINE_MS));
	EXPECT_EQ("status", server.Commands()[0]);

	tmux.Signal(SIGTERM);
	tmux.ExpectRestored();
}

TEST(QrconEndToEnd, RetriesQuietlyUntilTheServerIsBack)
{
	QrconTestServer server;
	server.StopListening();
	const std::string addr = "127.0.0.1:" + std::to_string(server.port());
	Tmux tmux;
	tmux.Start({"-r", "100", addr});

	ASSERT_TRUE(tmux.WaitFor("· retrying")) << tmux.Screen();
	// With 100 ms between attempts, one second holds several attempts, yet the failure message
	// shows only once.
	usleep(1000 * 1000); // several attempts
	EXPECT_EQ(1, tmux.Count("can't connect to")) << tmux.Screen();

	server.StartListening();
	ASSERT_TRUE(tmux.WaitFor(" ONLINE ")) << tmux.Screen();
	EXPECT_EQ(1, tmux.Count("-- connected to " + addr)) << tmux.Screen();

	// Ctrl-D ends the program.
	tmux.Keys({"C-d"});
	tmux.ExpectRestored();
}
