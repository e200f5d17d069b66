// The real `qrcon-tui -M` against the stand-in engine on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/qrcon-tui-mcp/mcp_process.h"
#include "tests/qrcon-tui-mcp/qrcon_test_server.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Builds a tools/call request; args is inserted as it stands and must already be JSON.
std::string Call(int id, const std::string &tool, const std::string &args)
{
	return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) +
		",\"method\":\"tools/call\",\"params\":{\"name\":\"" + tool + "\",\"arguments\":" + args + "}}";
}

// Expected success reply with one text item; text is inserted unescaped, so callers pass it
// already in JSON escaped form.
std::string Text(int id, const std::string &text)
{
	return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) +
		",\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"" + text + "\"}]}}";
}

// Same as Text but marked with isError.
std::string Err(int id, const std::string &text)
{
	return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) +
		",\"result\":{\"isError\":true,\"content\":[{\"type\":\"text\",\"text\":\"" + text + "\"}]}}";
}

// Each test gets its own program; TearDown checks that every line read from it was valid JSON.
class McpProgram : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(mcp_.Started()) << "QORV_BIN_DIR/qrcon-tui could not be started";
	}
	void TearDown() override
	{
		EXPECT_EQ(mcp_.CheckLinesWithPython(), "") << "standard output held a line that is not JSON";
	}
	// Answered as soon as the engine greets; the long wait only bounds a broken run.
	void Connect(int port)
	{
		EXPECT_EQ(mcp_.Request(Call(1, "qrcon_connect", "{\"port\":" + std::to_string(port) + ",\"wait_ms\":30000}")),
			Text(1, "connected to 127.0.0.1:" + std::to_string(port)));
	}
	McpProcess mcp_;
};

TEST(McpProgramEnd, EndOfInputAndSignalsExitWithZero)
{
	const struct {
		const char *how;
		int sig; // 0: end of standard input
	} cases[] = {{"stdin", 0}, {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
	for (const auto &c : cases) {
		McpProcess mcp;
		ASSERT_TRUE(mcp.Started());
		// Answered, so the loop is running when the signal comes.
		EXPECT_EQ(mcp.Request(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
		if (c.sig)
			mcp.Signal(c.sig);
		else
			mcp.CloseStdin();
		EXPECT_EQ(mcp.Wait(), 0) << c.how;
		// Every case writes the same start message; only the end of input adds its own exit
		// message.
		EXPECT_THAT(mcp.Stderr(), StartsWith("[qrcon-mcp] starting; idle until qrcon_connect tool is called\n"));
		if (!c.sig) {
			EXPECT_THAT(mcp.Stderr(), HasSubstr("[qrcon-mcp] stdin closed; exiting\n"));
		}
	}
}

// While exec_sync id 2 waits on a held engine, a ping is answered, other synchronous calls are
// refused and the info resource still reads the connected state.
TEST_F(McpProgram, ExecSyncReturnsAfterTheQuietTimeWhileOtherRequestsAreServed)
{
	QrconTestServer engine;
	Connect(engine.Port());
	// The engine leaves the command unread until the other requests are answered.
	engine.Hold();
	mcp_.Send(Call(2, "qrcon_exec_sync", R"({"command":"status","wait_ms":30000})"));
	EXPECT_EQ(mcp_.Request(R"({"jsonrpc":"2.0","id":3,"method":"ping"})"), R"({"jsonrpc":"2.0","id":3,"result":{}})");
	EXPECT_EQ(mcp_.Request(Call(4, "qrcon_wait", "{}")), Err(4, "another synchronous call is already in flight"));
	EXPECT_EQ(mcp_.Request(Call(5, "qrcon_exec_sync", R"({"command":"status"})")),
		Err(5, "another synchronous call is already in flight"));
	EXPECT_THAT(mcp_.Request(R"({"jsonrpc":"2.0","id":6,"method":"resources/read","params":{"uri":"qrcon://info"}})"),
		HasSubstr(R"(\"state\":\"connected\",\"server_name\":\"Test Engine\")"));
	// Timing starts at Release, so took covers the engine's answer and the quiet time after it.
	const int64_t start = McpTest_Milliseconds();
	engine.Release();
	const std::string reply = mcp_.ReadLine();
	const int64_t took = McpTest_Milliseconds() - start;
	// "timed_out":false: the call ended on its quiet time, 300 ms after the answer
	// that comes 20 ms after the command.
	EXPECT_EQ(reply, "{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{\"content\":[{\"type\":\"text\",\"text\":"
					 "\"hostname: Test Engine\\nmap: crossfire\\nplayers: 0 active\\n\"}],"
					 "\"_meta\":{\"bytes\":55,\"timed_out\":false,\"truncated\":false}}}");
	EXPECT_GE(took, 300);
}

// min_ms 2000 outlasts wait_ms 100, so the call stays open through both bursts and still ends with
// timed_out true.
TEST_F(McpProgram, MinimumHoldsTheCallThroughBursts)
{
	QrconTestServer engine;
	Connect(engine.Port());
	EXPECT_EQ(mcp_.Request(R"({"jsonrpc":"2.0","id":2,"method":"resources/subscribe","params":{"uri":"qrcon://log"}})"),
		R"({"jsonrpc":"2.0","id":2,"result":{}})");
	const std::string updated =
		R"({"jsonrpc":"2.0","method":"notifications/resources/updated","params":{"uri":"qrcon://log"}})";
	const int64_t start = McpTest_Milliseconds();
	// quiet_ms 0 would end the call with the first burst but for the minimum.
	mcp_.Send(Call(3, "qrcon_exec_sync", R"({"command":"echo part 1","wait_ms":100,"quiet_ms":0,"min_ms":2000})"));
	// Each burst of output sends one update notification to the log subscriber before the reply.
	EXPECT_EQ(mcp_.ReadLine(), updated);
	engine.Print("part 2\n");
	EXPECT_EQ(mcp_.ReadLine(), updated);
	const std::string reply = mcp_.ReadLine();
	const int64_t took = McpTest_Milliseconds() - start;
	// bytes 14 is the two seven-byte lines together.
	EXPECT_EQ(reply, "{\"jsonrpc\":\"2.0\",\"id\":3,\"result\":{\"content\":[{\"type\":\"text\",\"text\":"
					 "\"part 1\\npart 2\\n\"}],\"_meta\":{\"bytes\":14,\"timed_out\":true,\"truncated\":false}}}");
	EXPECT_GE(took, 2000);
}

TEST_F(McpProgram, ExecQueuesNotifiesAndChecksLength)
{
	QrconTestServer engine;
	Connect(engine.Port());
	EXPECT_EQ(mcp_.Request(R"({"jsonrpc":"2.0","id":2,"method":"resources/subscribe","params":{"uri":"qrcon://log"}})"),
		R"({"jsonrpc":"2.0","id":2,"result":{}})");
	EXPECT_EQ(mcp_.Request(Call(3, "qrcon_exec", R"({"command":"echo hi"})")),
		Text(3, "queued 7 bytes; watch resource qrcon://log for output"));
	EXPECT_EQ(mcp_.ReadLine(),
		R"({"jsonrpc":"2.0","method":"notifications/resources/updated","params":{"uri":"qrcon://log"}})");
	EXPECT_TRUE(engine.WaitForCommand("echo hi", 2000));
	EXPECT_EQ(mcp_.Request(R"({"jsonrpc":"2.0","id":4,"method":"resources/read","params":{"uri":"qrcon://log"}})"),
		R"({"jsonrpc":"2.0","id":4,"result":{"contents":[{"uri":"qrcon://log","mimeType":"text/plain","text":"hi\n"}]}})");

	// Unsubscribing first keeps log notifications from coming between the later requests and their
	// replies.
	EXPECT_EQ(mcp_.Request(R"({"jsonrpc":"2.0","id":7,"method":"resources/unsubscribe","params":{"uri":"qrcon://log"}})"),
		R"({"jsonrpc":"2.0","id":7,"result":{}})");

	// echo plus 4078 x makes 4083 bytes, accepted, while one more byte is refused and never sent.
	const std::string longest = "echo " + std::string(4083 - 5, 'x');
	EXPECT_EQ(mcp_.Request(Call(5, "qrcon_exec", "{\"command\":\"" + longest + "\"}")),
		Text(5, "queued 4083 bytes; watch resource qrcon://log for output"));
	EXPECT_EQ(mcp_.Request(Call(6, "qrcon_exec", "{\"command\":\"" + longest + "x\"}")), Err(6, "command too long"));
	EXPECT_TRUE(engine.WaitForCommand(longest, 2000));
}

TEST_F(McpProgram, AproposSendsThePatternAndReturnsTheAnswer)
{
	QrconTestServer engine;
	Connect(engine.Port());
	// With max_bytes 0 the text is cut to a single line feed and marked truncated.
	EXPECT_EQ(mcp_.Request(Call(2, "qrcon_apropos", R"({"pattern":"fps","max_bytes":0,"wait_ms":30000})")),
		"{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"\\n\"}],"
		"\"_meta\":{\"bytes\":1,\"timed_out\":false,\"truncated\":true}}}");
	EXPECT_EQ(mcp_.Request(Call(3, "qrcon_apropos", R"({"pattern":"fps","wait_ms":30000})")),
		"{\"jsonrpc\":\"2.0\",\"id\":3,\"result\":{\"content\":[{\"type\":\"text\",\"text\":"
		"\"cl_fps : matches fps\\n\"}],\"_meta\":{\"bytes\":21,\"timed_out\":false,\"truncated\":false}}}");
	// The refused pattern never reaches the engine, so only two apropos commands are recorded.
	EXPECT_EQ(mcp_.Request(Call(4, "qrcon_apropos", R"({"pattern":"fps; quit"})")),
		Err(4, "pattern contains forbidden character"));
	const std::vector<std::string> sent = engine.Commands();
	EXPECT_EQ(sent, (std::vector<std::string>{"apropos fps", "apropos fps"}));
}

TEST_F(McpProgram, WaitClampsItsTimesAndRunsPastADisconnect)
{
	QrconTestServer engine;
	Connect(engine.Port());
	// wait_ms 0 clamps to 1 ms: an empty, timed-out answer at once.
	EXPECT_EQ(mcp_.Request(Call(2, "qrcon_wait", R"({"wait_ms":0})")),
		"{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"\"}],"
		"\"_meta\":{\"bytes\":0,\"timed_out\":true,\"truncated\":false}}}");
	// A text where a number belongs gives the default quiet time, the wait itself.
	const int64_t start = McpTest_Milliseconds();
	// Both requests reach the program at once, so the wait is open when the link goes.
	ASSERT_TRUE(mcp_.Stop());
	mcp_.Send(Call(3, "qrcon_wait", R"({"wait_ms":600,"quiet_ms":"5"})"));
	mcp_.Send(Call(4, "qrcon_disconnect", "{}"));
	mcp_.Continue();
	EXPECT_EQ(mcp_.ReadLine(), Text(4, "disconnected"));
	// bytes 31 is the disconnect log line with its line feed, which the open wait returns when it
	// times out at 600 ms.
	EXPECT_EQ(mcp_.ReadLine(),
		"{\"jsonrpc\":\"2.0\",\"id\":3,\"result\":{\"content\":[{\"type\":\"text\",\"text\":"
		"\"[qrcon-mcp] disconnected: tool\\n\"}],\"_meta\":{\"bytes\":31,\"timed_out\":true,\"truncated\":false}}}");
	EXPECT_GE(McpTest_Milliseconds() - start, 600);
	EXPECT_EQ(mcp_.Request(Call(5, "qrcon_disconnect", "{}")), Text(5, "already disconnected"));
}

TEST_F(McpProgram, SecondConnectIsRefusedAndInfoFollowsTheState)
{
	QrconTestServer engine;
	Connect(engine.Port());
	EXPECT_EQ(mcp_.Request(Call(2, "qrcon_connect", "{}")), Err(2, "already connected; call qrcon_disconnect first"));
	EXPECT_EQ(mcp_.Request(Call(3, "qrcon_disconnect", "{}")), Text(3, "disconnected"));
	EXPECT_EQ(mcp_.Request(R"({"jsonrpc":"2.0","id":4,"method":"resources/read","params":{"uri":"qrcon://info"}})"),
		"{\"jsonrpc\":\"2.0\",\"id\":4,\"result\":{\"contents\":[{\"uri\":\"qrcon://info\",\"mimeType\":"
		"\"application/json\",\"text\":\"{\\\"host\\\":\\\"127.0.0.1\\\",\\\"port\\\":" +
			std::to_string(engine.Port()) +
			",\\\"state\\\":\\\"disconnected\\\",\\\"server_name\\\":\\\"\\\",\\\"log_bytes_appended\\\":31,"
			"\\\"log_bytes_evicted\\\":0,\\\"last_error\\\":\\\"\\\"}\"}]}}");
	// The engine takes the client back after the first one left.
	Connect(engine.Port());
}

TEST_F(McpProgram, RefusedConnectionIsAnErrorResult)
{
	// A port held without listening refuses connections, and no other test can
	// start listening on it meanwhile.
	const int held = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	// Binding to port 0 gets a free port, which getsockname then reads.
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	ASSERT_EQ(bind(held, (sockaddr *)&a, sizeof(a)), 0);
	socklen_t len = sizeof(a);
	getsockname(held, (sockaddr *)&a, &len);
	const std::string port = std::to_string(ntohs(a.sin_port));
	const std::string reply = mcp_.Request(Call(1, "qrcon_connect", "{\"port\":" + port + "}"));
	EXPECT_EQ(reply, Err(1, "Connection refused"));
	close(held);
}

// A listener whose accept queue is full: a connect to it is never answered.
struct SilentListener {
	int fd = -1;
	int port = 0;
	std::vector<int> fillers;
	SilentListener()
	{
		fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in a = {};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(fd, (sockaddr *)&a, sizeof(a));
		listen(fd, 0);
		socklen_t len = sizeof(a);
		getsockname(fd, (sockaddr *)&a, &len);
		port = ntohs(a.sin_port);
		for (int i = 0; i < 3; i++) {
			const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
			connect(s, (sockaddr *)&a, sizeof(a));
			fillers.push_back(s);
		}
	}
	// True when a further connect stays unanswered for a while, as it must.
	bool Silent()
	{
		sockaddr_in a = {};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		a.sin_port = htons((uint16_t)port);
		const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
		connect(s, (sockaddr *)&a, sizeof(a));
		pollfd p = {s, POLLOUT, 0};
		// poll returns 0 when the connect does not complete within 300 ms.
		const bool silent = poll(&p, 1, 300) == 0;
		close(s);
		return silent;
	}
	~SilentListener()
	{
		for (int s : fillers)
			close(s);
		close(fd);
	}
};

TEST_F(McpProgram, SilentAddressTimesOutWithTheConnectionsOwnError)
{
	SilentListener silent;
	if (!silent.Silent())
		GTEST_SKIP() << "this network stack answers connects to a full accept queue";
	const int64_t start = McpTest_Milliseconds();
	// The requests reach the program at once: the others are answered while the
	// connect is open, however slowly this test runs.
	ASSERT_TRUE(mcp_.Stop());
	mcp_.Send(Call(1, "qrcon_connect", "{\"port\":" + std::to_string(silent.port) + ",\"wait_ms\":700}"));
	mcp_.Send(Call(2, "qrcon_connect", "{}"));
	mcp_.Send(Call(3, "qrcon_disconnect", "{}"));
	mcp_.Send(Call(4, "qrcon_exec", R"({"command":"status"})"));
	mcp_.Continue();
	// Requests 2, 3 and 4 are refused while the first connect is still open, so their replies come
	// before its time-out.
	EXPECT_EQ(mcp_.ReadLine(), Err(2, "another connect is in progress"));
	EXPECT_EQ(mcp_.ReadLine(), Err(3, "connect in progress; wait for it to finish"));
	EXPECT_EQ(mcp_.ReadLine(), Err(4, "not connected to QRCON server; command dropped"));
	EXPECT_EQ(mcp_.ReadLine(), Err(1, "connection timed out"));
	EXPECT_GE(McpTest_Milliseconds() - start, 650);
	EXPECT_THAT(mcp_.Stderr(), HasSubstr("[qrcon-mcp] can't connect to 127.0.0.1:" + std::to_string(silent.port) + ": connection timed out\n"));
}

TEST_F(McpProgram, EngineThatHasNotAcceptedYetGetsTheCommandsLater)
{
	// The engine is created without accepting, so the connect succeeds but stays waiting.
	QrconTestServer engine(false);
	const std::string port = std::to_string(engine.Port());
	EXPECT_EQ(mcp_.Request(Call(1, "qrcon_connect", "{\"port\":" + port + ",\"wait_ms\":300}")),
		Text(1, "connected to 127.0.0.1:" + port + ", but the engine hasn't accepted the connection yet: it serves one QRCON client at a "
												   "time and another one is probably attached. Commands are queued until it accepts, "
												   "qrcon_disconnect gives up."));
	EXPECT_THAT(mcp_.Request(R"({"jsonrpc":"2.0","id":2,"method":"resources/read","params":{"uri":"qrcon://info"}})"),
		HasSubstr(R"(\"state\":\"waiting\")"));
	EXPECT_EQ(mcp_.Request(Call(3, "qrcon_exec", R"({"command":"echo queued"})")),
		Text(3, "queued 11 bytes; watch resource qrcon://log for output"));
	// Queued commands are held in the program until the engine accepts.
	EXPECT_TRUE(engine.Commands().empty());
	// The wait is asked for before the engine accepts; the program then finds the
	// request and the engine's answer waiting at once, and must count the answer.
	ASSERT_TRUE(mcp_.Stop());
	mcp_.Send(Call(4, "qrcon_wait", R"({"wait_ms":5000,"quiet_ms":100})"));
	// The engine's answer is delivered while the program is stopped, so on Continue the wait
	// request and the output are both already pending.
	engine.Release();
	EXPECT_TRUE(engine.WaitForDelivery("queued\n", 10000));
	mcp_.Continue();
	EXPECT_EQ(mcp_.ReadLine(), "{\"jsonrpc\":\"2.0\",\"id\":4,\"result\":{\"content\":[{\"type\":\"text\",\"text\":"
							   "\"queued\\n\"}],\"_meta\":{\"bytes\":7,\"timed_out\":false,\"truncated\":false}}}");
}

TEST_F(McpProgram, OversizedLineIsDroppedAndTheSessionGoesOn)
{
	// Padding brings the line to exactly 1048576 bytes before the line feed, which is still
	// answered.
	std::string big = R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"pad":")";
	big += std::string(1048576 - big.size() - 3, 'p') + "\"}}";
	EXPECT_EQ(mcp_.Request(big), R"({"jsonrpc":"2.0","id":1,"result":{}})");
	// A 2 MiB line is dropped without any reply, and the next request is answered as usual.
	mcp_.Send(R"({"jsonrpc":"2.0","id":2,"method":"ping","params":{"pad":")" + std::string(2 << 20, 'p') + "\"}}");
	EXPECT_EQ(mcp_.Request(R"({"jsonrpc":"2.0","id":3,"method":"ping"})"), R"({"jsonrpc":"2.0","id":3,"result":{}})");
	// An invalid byte in a string id is replaced in the echoed id of the error reply.
	EXPECT_EQ(mcp_.Request("{\"jsonrpc\":\"2.0\",\"id\":\"\xC3\",\"method\":\"nope\"}"),
		"{\"jsonrpc\":\"2.0\",\"id\":\"\xEF\xBF\xBD\",\"error\":{\"code\":-32601,\"message\":\"method not found\"}}");
	mcp_.CloseStdin();
	EXPECT_EQ(mcp_.Wait(), 0);
	const std::string err = mcp_.Stderr();
	const std::string message = "[qrcon-mcp] stdin line exceeded 1048576 bytes, discarding\n";
	EXPECT_THAT(err, HasSubstr(message));
	// The discard message appears once, though the dropped line was more than twice the limit.
	EXPECT_EQ(err.find(message), err.rfind(message)) << "the message came more than once";
}

TEST_F(McpProgram, InvalidUtf8FromTheEngineIsReplacedInTheReply)
{
	QrconTestServer engine;
	Connect(engine.Port());
	mcp_.Send(Call(2, "qrcon_wait", R"({"wait_ms":30000,"quiet_ms":50})"));
	// The ping's reply shows the earlier wait request has been read, so the wait is open when the
	// engine prints.
	mcp_.Request(R"({"jsonrpc":"2.0","id":3,"method":"ping"})"); // the wait is open
	engine.Print("bad \xFF and \xED\xA0\xBD\xED\xB8\x80 end\n");
	// bytes 21 counts the engine's raw bytes, and each invalid byte or encoded surrogate becomes
	// one replacement character in the text.
	EXPECT_EQ(mcp_.ReadLine(), "{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{\"content\":[{\"type\":\"text\",\"text\":"
							   "\"bad \xEF\xBF\xBD and \xEF\xBF\xBD\xEF\xBF\xBD end\\n\"}],"
							   "\"_meta\":{\"bytes\":21,\"timed_out\":false,\"truncated\":false}}}");
}

TEST_F(McpProgram, DeferredReplyEchoesALongIdExactly)
{
	QrconTestServer engine;
	Connect(engine.Port());
	// 3000 bytes, escapes kept as written, one invalid byte replaced.
	const std::string id = "\"" + std::string(3000, 'i') + "\\uD83D\\uDE00\\\"\xFF\"";
	const std::string echoed = "\"" + std::string(3000, 'i') + "\\uD83D\\uDE00\\\"\xEF\xBF\xBD\"";
	EXPECT_EQ(mcp_.Request(R"({"jsonrpc":"2.0","id":)" + id +
				  R"(,"method":"tools/call","params":{"name":"qrcon_exec_sync","arguments":)"
				  R"({"command":"echo x","quiet_ms":0,"wait_ms":30000}}})"),
		"{\"jsonrpc\":\"2.0\",\"id\":" + echoed +
			",\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"x\\n\"}],"
			"\"_meta\":{\"bytes\":2,\"timed_out\":false,\"truncated\":false}}}");
}

} // namespace
