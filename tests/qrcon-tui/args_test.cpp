// The command line: values parsed in-process, messages and exit statuses from the program.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/qrcon-tui/run_program.h"
#include "utils/qrcon-tui/main.h"

namespace {

// status is what ParseArgs returned; every valid case here expects -1, and the failing cases run
// the program instead.
struct Parsed {
	int status;
	args_t args;
};

// argv[0] is the program name, the words follow, and a null pointer ends the list. The pointers
// point into words, which lives until Parse returns.
Parsed Parse(std::vector<std::string> words)
{
	words.insert(words.begin(), "qrcon-tui");
	std::vector<char *> argv;
	for (std::string &w : words)
		argv.push_back(&w[0]);
	argv.push_back(nullptr);
	static args_t args;
	Parsed p;
	p.status = ParseArgs(&args, (int)words.size(), argv.data());
	p.args = args;
	// After this, both fields of the copy name the same address.
	p.args.ui.target = p.args.target;
	// -e pointers point into words, which die here; keep only the count.
	return p;
}

} // namespace

TEST(QrconCommandLine, AddressesAndPorts)
{
	const struct {
		std::vector<std::string> words;
		std::string host;
		int port;
		std::string target;
	} cases[] = {
		{{}, "127.0.0.1", 27000, "127.0.0.1:27000"},
		{{"[::1]:27015"}, "::1", 27015, "[::1]:27015"},
		{{"-p", "5", "[::1]"}, "::1", 5, "[::1]:5"},
		{{"::1"}, "::1", 27000, "[::1]:27000"},
		{{"-p", "1", "example:2"}, "example", 2, "example:2"},
		{{"example:2", "-p", "1"}, "example", 2, "example:2"},
		{{"host.example"}, "host.example", 27000, "host.example:27000"},
		{{std::string(255, 'h')}, std::string(255, 'h'), 27000, std::string(255, 'h') + ":27000"},
	};
	for (const auto &c : cases) {
		const Parsed p = Parse(c.words);
		ASSERT_EQ(-1, p.status) << ::testing::PrintToString(c.words);
		EXPECT_EQ(c.host, p.args.host);
		EXPECT_EQ(c.port, p.args.port);
		EXPECT_EQ(c.target, p.args.target);
	}
}

TEST(QrconCommandLine, OptionValues)
{
	// -b 100 is the smallest scrollback accepted, as 99 fails below. -r 0 is valid, while -1 is
	// not. -m and -n turn off mouse and colours.
	Parsed p = Parse({"-b", "100", "-r", "0", "-m", "-n"});
	ASSERT_EQ(-1, p.status);
	EXPECT_EQ(100, p.args.ui.scrollback);
	EXPECT_EQ(0, p.args.reconnect_ms);
	EXPECT_FALSE(p.args.mouse);
	EXPECT_FALSE(p.args.ui.colors);
	EXPECT_FALSE(p.args.mcp);

	std::vector<std::string> many;
	// 32 -e commands are accepted and 33 fail below. A 4083-byte command is accepted while 4084
	// bytes fail, the same bound the line editor keeps in edit_test.
	for (int i = 0; i < 32; i++) {
		many.push_back("-e");
		many.push_back("echo " + std::to_string(i));
	}
	p = Parse(many);
	ASSERT_EQ(-1, p.status);
	EXPECT_EQ(32, p.args.exec_count);
	p = Parse({"-e", std::string(4083, 'x')});
	EXPECT_EQ(-1, p.status);
	EXPECT_TRUE(Parse({"-M"}).args.mcp);
}

TEST(QrconCommandLine, NoColorEnvironment)
{
	// Only a non-empty NO_COLOR turns colours off. The variable is removed at the end so later
	// parses in this process do not see it.
	setenv("NO_COLOR", "", 1);
	EXPECT_TRUE(Parse({}).args.ui.colors) << "an empty NO_COLOR keeps colours";
	setenv("NO_COLOR", "1", 1);
	EXPECT_FALSE(Parse({}).args.ui.colors);
	unsetenv("NO_COLOR");
}

TEST(QrconCommandLine, ErrorsGiveTheirMessagesAndStatusOne)
{
	// Each case runs the built program: status 1, a message that begins with the path it was
	// started by, and nothing on stdout.
	const std::string program = ProgramPath();
	std::vector<std::string> many;
	for (int i = 0; i < 33; i++) {
		many.push_back("-e");
		many.push_back("echo");
	}
	const struct {
		std::vector<std::string> args;
		std::string err;
	} cases[] = {
		{{"-p", "70000"}, program + ": invalid -p value '70000'\n"},
		{{"-b", "99"}, program + ": invalid -b value '99'\n"},
		{{"-r", "-1"}, program + ": invalid -r value '-1'\n"},
		{{"-r", "12x"}, program + ": invalid -r value '12x'\n"},
		{{"-p", ""}, program + ": invalid -p value ''\n"},
		{{"-e", std::string(4084, 'x')}, program + ": invalid -e value '" + std::string(4084, 'x') + "'\n"},
		{many, program + ": too many -e commands, 32 at most\n"},
		{{"[::1]x"}, program + ": invalid address '[::1]x'\n"},
		{{"[]"}, program + ": invalid address '[]'\n"},
		{{"[::1"}, program + ": invalid address '[::1'\n"},
		{{"host:"}, program + ": invalid address 'host:'\n"},
		{{"host:0"}, program + ": invalid address 'host:0'\n"},
		{{std::string(256, 'h')}, program + ": invalid address '" + std::string(256, 'h') + "'\n"},
	};
	for (const auto &c : cases) {
		const ProgramResult r = RunProgram(c.args);
		EXPECT_EQ(1, r.status) << c.err;
		EXPECT_EQ(c.err, r.err);
		EXPECT_EQ("", r.out);
	}
}

TEST(QrconCommandLine, UsageOnBadOptionsAndOperands)
{
	// An unknown option, an option without its value and a second address each print the usage to
	// stderr with status 1. -h prints the full usage to stdout with status 0; the last check takes
	// the final 35 bytes, the length of the closing line.
	for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
			 {"-x"}, {"-p"}, {"one", "two"}}) {
		const ProgramResult r = RunProgram(args);
		EXPECT_EQ(1, r.status);
		EXPECT_NE(std::string::npos, r.err.find("Usage: " + ProgramPath() + " [-nm] [-p port]")) << r.err;
		EXPECT_EQ("", r.out);
	}
	const ProgramResult help = RunProgram({"-h"});
	EXPECT_EQ(0, help.status);
	EXPECT_EQ(0u, help.out.find("Usage: " + ProgramPath() + " [-nm] [-p port] [-r ms] [-e command]... [-b lines] [host[:port]]\n"
															"       " +
					  ProgramPath() + " -M\n\n"));
	EXPECT_NE(std::string::npos,
		help.out.find("  host[:port]  server address, IPv6 goes in brackets: [::1]:27000 (default: 127.0.0.1:27000)\n"));
	EXPECT_NE(std::string::npos, help.out.find("(default: 3000)\n"));
	EXPECT_NE(std::string::npos, help.out.find("scrollback size in lines (default: 20000)\n"));
	EXPECT_NE(std::string::npos, help.out.find("Enable it in the engine with \"qrcon_enable 1\", it listens on qrcon_address,\n"));
	EXPECT_EQ("\nPress F1 inside for key bindings.\n", help.out.substr(help.out.size() - 35));
}

TEST(QrconCommandLine, VersionLine)
{
	const ProgramResult r = RunProgram({"-v"});
	EXPECT_EQ(0, r.status);
	// The build number may be negative; commit and branch may be any word without spaces.
	EXPECT_TRUE(std::regex_match(r.out, std::regex("qrcon-tui build -?[0-9]+, commit [^ ]+, branch [^ ]+\n"))) << r.out;
	EXPECT_EQ("", r.err);
}

TEST(QrconCommandLine, ValidArgumentsReachTheTerminalCheck)
{
	// A valid address gets past parsing and stops at the terminal check, because RunProgram
	// captures the program's output.
	const ProgramResult r = RunProgram({"[::1]:27015"});
	EXPECT_EQ(1, r.status);
	EXPECT_EQ("qrcon-tui: stdin and stdout must be a terminal\n", r.err);
}
