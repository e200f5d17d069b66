// The MCP server's protocol handling, driven line by line without a process: the
// replies go to a temporary file that the test reads back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "utils/qrcon-tui/build_number.h"
#include "utils/qrcon-tui/mcp.h"
#include "utils/qrcon-tui/qstr.h"

using ::testing::HasSubstr;

namespace {

// Fixture that drives the MCP server in-process: a net_t and mcp_t are wired together and every
// reply lands in an anonymous temporary file instead of standard output, so each test can compare
// exact bytes.
class McpServer : public ::testing::Test
{
protected:
	// Net_Init is given MCP_OnPrint and MCP_OnMessage with the mcp_t as context, so engine output
	// and status messages reach the MCP log. The ASSERTs abort SetUp if the log buffer or
	// temporary file cannot be created.
	void SetUp() override
	{
		net_ = std::make_unique<net_t>();
		mcp_ = std::make_unique<mcp_t>();
		ASSERT_TRUE(LogBuf_Init(&mcp_->log, MCP_LOG_SIZE));
		MCP_Init(mcp_.get(), net_.get());
		Net_Init(net_.get(), MCP_OnPrint, MCP_OnMessage, mcp_.get());
		out_ = tmpfile();
		ASSERT_NE(out_, nullptr);
		mcp_->out_fd = fileno(out_);
	}
	// Releases in the reverse order of SetUp: the server first, then the log buffer it may still
	// reference, then the reply file.
	void TearDown() override
	{
		MCP_Free(mcp_.get());
		LogBuf_Free(&mcp_->log);
		fclose(out_);
	}

	// Everything written since the last call.
	std::string Output()
	{
		std::string text;
		char buf[65536];
		ssize_t n;
		while ((n = pread(fileno(out_), buf, sizeof(buf), read_pos_)) > 0) {
			text.append(buf, (size_t)n);
			read_pos_ += n;
		}
		return text;
	}
	// The default time of 1000 ms is what the wait-argument table below measures its deadlines
	// against.
	std::string Call(std::string line, int64_t now = 1000)
	{
		MCP_HandleLine(mcp_.get(), line.data(), line.size(), now);
		return Output();
	}
	// Feeds text as if the engine had printed it, through the same callback Net_Init was given.
	void Print(const std::string &text)
	{
		MCP_OnPrint(mcp_.get(), text.data(), text.size());
	}

	std::unique_ptr<net_t> net_;
	std::unique_ptr<mcp_t> mcp_;
	FILE *out_ = nullptr;
	// Offset of the first reply byte not yet returned by Output.
	off_t read_pos_ = 0;
};

// Comparisons are exact string matches, so field order and the trailing line feed here must match
// what the server writes.
std::string Result(const std::string &id, const std::string &result)
{
	return "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"result\":" + result + "}\n";
}

std::string Error(const std::string &id, int code, const std::string &message)
{
	return "{\"jsonrpc\":\"2.0\",\"id\":" + id + ",\"error\":{\"code\":" + std::to_string(code) +
		",\"message\":\"" + message + "\"}}\n";
}

std::string ToolText(const std::string &id, const std::string &text)
{
	return Result(id, "{\"content\":[{\"type\":\"text\",\"text\":\"" + text + "\"}]}");
}

std::string ToolError(const std::string &id, const std::string &text)
{
	return Result(id, "{\"isError\":true,\"content\":[{\"type\":\"text\",\"text\":\"" + text + "\"}]}");
}

// The client asks for a newer protocol version, but the reply carries the server's own version
// string rather than echoing the request.
TEST_F(McpServer, InitializeAnswersVersionNameAndCapabilities)
{
	const std::string version = "0.1.0+build." + std::to_string(Q_buildnum());
	EXPECT_EQ(Call(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-11-25"}})"),
		Result("0", "{\"protocolVersion\":\"2025-06-18\",\"serverInfo\":{\"name\":\"qorv-qrcon-mcp\","
					"\"version\":\"" +
				version + "\"},\"capabilities\":{\"tools\":{\"listChanged\":false},"
						  "\"resources\":{\"subscribe\":true,\"listChanged\":false}}}"));
}

// Each row shows how the envelope is handled. Ids are echoed as raw JSON text, escapes kept. An
// invalid byte in a string id becomes U+FFFD. An object id or an unparseable id is answered with
// null. Requests without an id get no reply, even ping. A notification name sent with an id is
// answered as an unknown method. Empty and bare carriage-return lines are skipped, while
// whitespace alone is a parse error.
TEST_F(McpServer, EnvelopeErrorsAndIds)
{
	const struct {
		const char *line;
		std::string reply;
	} cases[] = {
		{R"({"jsonrpc":"2.0","id":"abc","method":"ping"})", Result("\"abc\"", "{}")},
		{R"({"jsonrpc":"2.0","id":12,"method":"ping"})", Result("12", "{}")},
		{R"({"jsonrpc":"2.0","id":"\u00e9\"x","method":"ping"})", Result(R"("\u00e9\"x")", "{}")},
		{"{\"id\":\"a\xFF\",\"method\":\"ping\"}", Result("\"a\xEF\xBF\xBD\"", "{}")},
		{R"({"id":{"a":1},"method":"ping"})", Result("null", "{}")},
		{R"({"id":nul,"method":"ping"})", Result("null", "{}")}, // not a JSON value: never echoed
		{R"({"jsonrpc":"2.0","method":"notifications/initialized"})", ""},
		{R"({"jsonrpc":"2.0","method":"ping"})", ""},
		{R"({"jsonrpc":"2.0","id":4,"method":"notifications/initialized"})", Error("4", -32601, "method not found")},
		{R"({"jsonrpc":"2.0","id":5,"method":7})", Error("5", -32601, "method not found")},
		{R"({"jsonrpc":"2.0","id":3})", Error("3", -32600, "missing method")},
		{R"({"jsonrpc":"2.0"})", Error("null", -32600, "missing method")},
		{"   ", Error("null", -32700, "parse error")},
		{"[1,2]", Error("null", -32700, "parse error")},
		{"{\"id\":1,", Error("null", -32700, "parse error")},
		{"", ""},
		{"\r", ""},
		{R"({"id":6,"method":"tools/call"})", Error("6", -32602, "missing params")},
		{R"({"id":7,"method":"tools/call","params":{"name":"qrcon_nope"}})", Error("7", -32602, "unknown tool")},
		{R"({"id":8,"method":"tools/call","params":{"name":5}})", Error("8", -32602, "unknown tool")},
		{R"({"id":9,"method":"resources/read"})", Error("9", -32602, "missing params")},
		{R"({"id":10,"method":"resources/read","params":{}})", Error("10", -32602, "missing params.uri")},
		{R"({"id":11,"method":"resources/subscribe","params":{"uri":5}})", Error("11", -32602, "unknown resource uri")},
		{R"({"id":12,"method":"resources/unsubscribe","params":{"uri":"qrcon://x"}})",
			Error("12", -32602, "unknown resource uri")},
		{R"({"id":13,"method":"resources/subscribe","params":{"uri":"qrcon://info"}})", Result("13", "{}")},
	};
	// Each request is handled independently; the message names the failing request.
	for (const auto &c : cases)
		EXPECT_EQ(Call(c.line), c.reply) << "request: " << c.line;
}

// A parse error is answered on the output file and also noted on standard error, without echoing
// the bad input.
TEST_F(McpServer, ParseErrorIsReportedOnStandardError)
{
	testing::internal::CaptureStderr();
	Call("not json");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "[mcp] parse error on input line\n");
}

// The exact reply lists the log first and the info resource second.
TEST_F(McpServer, ResourcesListHasLogThenInfo)
{
	EXPECT_EQ(Call(R"({"id":1,"method":"resources/list"})"),
		Result("1", "{\"resources\":[{\"uri\":\"qrcon://log\",\"name\":\"QRCON console log\","
					"\"description\":\"Live console output from the connected engine. Subscribe to receive "
					"notifications when new lines arrive.\",\"mimeType\":\"text/plain\"},"
					"{\"uri\":\"qrcon://info\",\"name\":\"QRCON connection info\",\"description\":\"JSON "
					"snapshot of QRCON connection state and server identity.\",\"mimeType\":\"application/json\"}]}"));
}

// Even while disconnected, the info snapshot reports host, port and the last error.
// log_bytes_appended is 6 because the five bytes of "hello" get a line feed added.
TEST_F(McpServer, InfoWhileOfflineKeepsTheLastError)
{
	Q_strncpy(net_->host, "engine.local", sizeof(net_->host));
	net_->port = 27015;
	Q_strncpy(net_->last_error, "server closed the connection", sizeof(net_->last_error));
	Print("hello");
	EXPECT_EQ(Call(R"({"id":2,"method":"resources/read","params":{"uri":"qrcon://info"}})"),
		Result("2", "{\"contents\":[{\"uri\":\"qrcon://info\",\"mimeType\":\"application/json\",\"text\":"
					"\"{\\\"host\\\":\\\"engine.local\\\",\\\"port\\\":27015,\\\"state\\\":\\\"disconnected\\\","
					"\\\"server_name\\\":\\\"\\\",\\\"log_bytes_appended\\\":6,\\\"log_bytes_evicted\\\":0,"
					"\\\"last_error\\\":\\\"server closed the connection\\\"}\"}]}"));
}

TEST_F(McpServer, LogIsReadAsValidUtf8WhileStoredUnchanged)
{
	Print("caf\xC3\xA9\n");
	Print("bad \xFF byte");
	Print("pair \xED\xA0\xBD\xED\xB8\x80\n");
	// 6 + 11 + 12 = 29. The first and third prints already end in a line feed. The second, 10
	// bytes, gets one added.
	EXPECT_EQ(mcp_->log.total_appended, 6u + 11u + 12u);
	// The log keeps the printed bytes as they are; only the read reply is repaired.
	EXPECT_EQ(std::string(mcp_->log.data, 6), "caf\xC3\xA9\n");
	// The lone invalid byte and each of the two three-byte surrogate encodings are replaced by one
	// U+FFFD each in the JSON text.
	EXPECT_EQ(Call(R"({"id":1,"method":"resources/read","params":{"uri":"qrcon://log"}})"),
		Result("1", "{\"contents\":[{\"uri\":\"qrcon://log\",\"mimeType\":\"text/plain\",\"text\":"
					"\"caf\xC3\xA9\\nbad \xEF\xBF\xBD byte\\npair \xEF\xBF\xBD\xEF\xBF\xBD\\n\"}]}"));
}

// A reply larger than a pipe buffer, written to a non-blocking pipe, must arrive whole as one line
// even when the writer repeatedly finds the pipe full.
TEST_F(McpServer, BigReplyToANonBlockingReaderArrivesWhole)
{
	const std::string line(999, 'z');
	// Each print is 1000 bytes with its added line feed; looping until something is evicted leaves
	// the log full.
	while (mcp_->log.total_evicted == 0)
		Print(line);
	int fds[2];
	ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
	mcp_->out_fd = fds[1];
	std::string got;
	std::thread reader([&] {
		char buf[4096];
		for (;;) {
			pollfd p = {fds[0], POLLIN, 0};
			poll(&p, 1, 50); // a slow reader: the writer finds the pipe full
			// With O_NONBLOCK an empty pipe gives -1, and the loop polls again. Zero means the
			// write end was closed after the reply.
			const ssize_t k = read(fds[0], buf, sizeof(buf));
			if (k > 0)
				got.append(buf, (size_t)k);
			else if (k == 0)
				return;
		}
	});
	std::string request = R"({"id":1,"method":"resources/read","params":{"uri":"qrcon://log"}})";
	// The reply is written synchronously inside this call, so closing the write end right after
	// gives the reader its end of file only once everything is sent.
	MCP_HandleLine(mcp_.get(), request.data(), request.size(), 0);
	close(fds[1]);
	reader.join();
	close(fds[0]);
	// The JSON envelope makes the reply longer than the raw log contents.
	ASSERT_GT(got.size(), mcp_->log.len);
	// The log's line feeds are escaped, so the only raw line feed is the final one: exactly one
	// message arrived.
	EXPECT_EQ(got.find('\n'), got.size() - 1);
	EXPECT_EQ(got.substr(got.size() - 6), "\"}]}}\n");
}

// Informational messages go only to standard error. Errors are also appended to the log, and
// log_dirty is set so subscribers can be notified.
TEST_F(McpServer, ErrorMessagesGoToStandardErrorAndTheLog)
{
	testing::internal::CaptureStderr();
	MCP_OnMessage(mcp_.get(), NET_MSG_INFO, "connected to 127.0.0.1:1");
	EXPECT_FALSE(mcp_->log_dirty);
	MCP_OnMessage(mcp_.get(), NET_MSG_ERROR, "can't connect to 127.0.0.1:1: Connection refused");
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
		"[qrcon-mcp] connected to 127.0.0.1:1\n"
		"[qrcon-mcp] can't connect to 127.0.0.1:1: Connection refused\n");
	EXPECT_TRUE(mcp_->log_dirty);
	EXPECT_EQ(std::string(mcp_->log.data, mcp_->log.len),
		"[qrcon-mcp] can't connect to 127.0.0.1:1: Connection refused\n");
}

// Notifications are sent only while the log is subscribed, and only one per flush no matter how
// many prints came before it.
TEST_F(McpServer, SubscribedLogSendsOneNotificationPerPass)
{
	const std::string note =
		"{\"jsonrpc\":\"2.0\",\"method\":\"notifications/resources/updated\",\"params\":{\"uri\":\"qrcon://log\"}}\n";
	// Output printed before any subscription must not produce a notification when flushed.
	Print("before subscribing\n");
	MCP_FlushPendingNotifications(mcp_.get());
	EXPECT_EQ(Output(), "");

	EXPECT_EQ(Call(R"({"id":1,"method":"resources/subscribe","params":{"uri":"qrcon://log"}})"), Result("1", "{}"));
	Print("one\n");
	Print("two\n");
	MCP_FlushPendingNotifications(mcp_.get());
	EXPECT_EQ(Output(), note);
	// The previous flush cleared the pending state, so a second flush with no new output sends
	// nothing.
	MCP_FlushPendingNotifications(mcp_.get());
	EXPECT_EQ(Output(), "");

	// After unsubscribing, new log output is stored but announced to no one.
	EXPECT_EQ(Call(R"({"id":2,"method":"resources/unsubscribe","params":{"uri":"qrcon://log"}})"), Result("2", "{}"));
	Print("three\n");
	MCP_FlushPendingNotifications(mcp_.get());
	EXPECT_EQ(Output(), "");
}

// While offline, argument checks come before the connection check: a missing or non-string
// argument, or a pattern with ';', line feed or carriage return, is reported first. Disconnect
// when already offline is a normal text result, not an error.
TEST_F(McpServer, ToolsRefuseWhileOffline)
{
	const struct {
		const char *args;
		std::string reply;
	} cases[] = {
		{R"("name":"qrcon_exec","arguments":{"command":"status"})",
			ToolError("1", "not connected to QRCON server; command dropped")},
		{R"("name":"qrcon_exec")", ToolError("1", "missing arguments.command")},
		{R"("name":"qrcon_exec","arguments":{"command":{}})", ToolError("1", "invalid command string")},
		{R"("name":"qrcon_exec_sync","arguments":{"command":"status"})",
			ToolError("1", "not connected to QRCON server; command dropped")},
		{R"("name":"qrcon_wait","arguments":{})", ToolError("1", "not connected to QRCON server; command dropped")},
		{R"("name":"qrcon_apropos","arguments":{"pattern":"fps;quit"})",
			ToolError("1", "pattern contains forbidden character")},
		{R"("name":"qrcon_apropos","arguments":{"pattern":"fps\nquit"})",
			ToolError("1", "pattern contains forbidden character")},
		{R"("name":"qrcon_apropos","arguments":{"pattern":"fps\rquit"})",
			ToolError("1", "pattern contains forbidden character")},
		{R"("name":"qrcon_apropos","arguments":{})", ToolError("1", "missing arguments.pattern")},
		{R"("name":"qrcon_apropos","arguments":{"pattern":[]})", ToolError("1", "invalid pattern string")},
		{R"("name":"qrcon_apropos","arguments":{"pattern":"fps"})",
			ToolError("1", "not connected to QRCON server; command dropped")},
		{R"("name":"qrcon_disconnect")", ToolText("1", "already disconnected")},
		{R"("name":"qrcon_connect","arguments":{"host":[1]})", ToolError("1", "invalid host string")},
	};
	// Each row supplies only the inside of params; the id is always 1.
	for (const auto &c : cases)
		EXPECT_EQ(Call(std::string(R"({"id":1,"method":"tools/call","params":{)") + c.args + "}}"), c.reply)
			<< c.args;
}

// A pattern of 4090 bytes is rejected for length even though the server is offline, so this check
// also precedes the connection check.
TEST_F(McpServer, AproposPatternTooLongForTheCommand)
{
	const std::string pattern(4090, 'a');
	EXPECT_EQ(Call(R"({"id":1,"method":"tools/call","params":{"name":"qrcon_apropos","arguments":{"pattern":")" +
				  pattern + "\"}}}"),
		ToolError("1", "apropos pattern too long"));
}

// Each search starts where the previous name was found, so the loop fails if the tools are present
// but out of order.
TEST_F(McpServer, ToolsListNamesSixToolsInOrder)
{
	const std::string out = Call(R"({"id":1,"method":"tools/list"})");
	size_t pos = 0;
	for (const char *name : {"qrcon_connect", "qrcon_disconnect", "qrcon_exec", "qrcon_exec_sync", "qrcon_apropos",
			 "qrcon_wait"}) {
		const size_t at = out.find(std::string("{\"name\":\"") + name + "\"", pos);
		ASSERT_NE(at, std::string::npos) << name << " missing or out of order in " << out;
		pos = at;
	}
	EXPECT_THAT(out, HasSubstr("\"name\":\"qrcon_disconnect\",\"description\":\"Close the QRCON TCP connection. "
							   "Call this when finished so other sessions can connect; the engine only allows one "
							   "QRCON client at a time. No-op if already disconnected.\","
							   "\"inputSchema\":{\"type\":\"object\",\"properties\":{}}}"));
	EXPECT_THAT(out, HasSubstr("\"inputSchema\":{\"type\":\"object\",\"properties\":{\"command\":{\"type\":\"string\","
							   "\"description\":\"Console command to execute (e.g. status, echo hi).\"}},"
							   "\"required\":[\"command\"]}"));
	EXPECT_THAT(out, HasSubstr("\"max_bytes\":{\"type\":\"integer\",\"description\":\"Cap on returned bytes; tail "
							   "is preserved (default 16384).\"}},\"required\":[\"pattern\"]}"));
	// Parses with the reader, as one object.
	json_tok_t toks[JSON_MAX_TOKENS];
	// The whole reply must parse with the server's own JSON reader within JSON_MAX_TOKENS tokens.
	const int n = JSON_Parse(out.data(), out.size(), toks, JSON_MAX_TOKENS);
	ASSERT_GT(n, 0);
	// The last byte is the line feed, at out.size() - 1. The top-level object's exclusive end
	// landing there means it spans everything before that line feed.
	EXPECT_EQ(toks[0].end, (int)out.size() - 1);
}

// Rows give the arguments and the resulting pending state. Missing or non-integer values (1.5,
// "7", true, 1e3) fall back to defaults. Zero or negative values clamp up (wait 0 gives deadline
// 1001, max_bytes 0 gives 1), and large ones clamp to 30000 ms and 262144 bytes. When quiet_ms is
// absent it came out equal to the wait time. A min_ms above wait_ms moves the deadline out to the
// minimum: 1000 + 5000 = 6000.
TEST_F(McpServer, WaitArgumentsClampIntoTheirRanges)
{
	net_->state = NET_ONLINE; // the wait tool sends nothing, so no socket is needed
	const struct {
		const char *args;
		int64_t deadline; // opened at 1000
		int quiet_ms;
		int64_t min_deadline;
		int max_bytes;
	} cases[] = {
		{"{}", 6000, 5000, 1000, 16384},
		{R"({"wait_ms":0,"quiet_ms":-5,"min_ms":-1,"max_bytes":0})", 1001, 0, 1000, 1},
		{R"({"wait_ms":99999,"quiet_ms":99999,"min_ms":99999,"max_bytes":9999999})", 31000, 30000, 31000, 262144},
		{R"({"wait_ms":1.5,"quiet_ms":"7","min_ms":true,"max_bytes":1e3})", 6000, 5000, 1000, 16384},
		{R"({"wait_ms":1000,"min_ms":5000})", 6000, 1000, 6000, 16384},
		{R"({"wait_ms":123456789012345678901234567890})", 31000, 30000, 1000, 16384}, // 30 digits: clamped
	};
	for (const auto &c : cases) {
		const std::string out =
			Call(std::string(R"({"id":1,"method":"tools/call","params":{"name":"qrcon_wait","arguments":)") + c.args +
				"}}");
		// The wait reply is deferred until the call ends, so nothing is written at once.
		EXPECT_EQ(out, "") << c.args;
		ASSERT_TRUE(mcp_->pending_active) << c.args;
		EXPECT_EQ(mcp_->pending_deadline_ms, c.deadline) << c.args;
		EXPECT_EQ(mcp_->pending_quiet_ms, c.quiet_ms) << c.args;
		EXPECT_EQ(mcp_->pending_min_deadline_ms, c.min_deadline) << c.args;
		EXPECT_EQ(mcp_->pending_max_bytes, c.max_bytes) << c.args;
		// Cleared by hand so the next row opens a fresh waiting call.
		mcp_->pending_active = false;
	}
}

// A waiting call opened by hand, as the tools open it.
void OpenWait(mcp_t *mcp, int64_t now, int wait_ms, int quiet_ms, int min_ms, int max_bytes, const char *id = "7")
{
	const int w = wait_ms > min_ms ? wait_ms : min_ms;
	mcp->pending_active = true;
	mcp->pending_start_appended = mcp->log.total_appended;
	mcp->pending_deadline_ms = now + w;
	mcp->pending_min_deadline_ms = now + min_ms;
	mcp->pending_last_change_ms = now;
	mcp->pending_quiet_ms = quiet_ms;
	mcp->pending_max_bytes = max_bytes;
	JSON_WInit(&mcp->pending_id);
	JSON_WStr(&mcp->pending_id, id);
}

// Expected text of a finished waiting call, with its byte count, timeout flag and truncation flag.
std::string Sync(const std::string &id, const std::string &text, size_t bytes, bool timed_out, bool truncated)
{
	return Result(id, "{\"content\":[{\"type\":\"text\",\"text\":\"" + text + "\"}],\"_meta\":{\"bytes\":" + std::to_string(bytes) + ",\"timed_out\":" + (timed_out ? "true" : "false") + ",\"truncated\":" + (truncated ? "true" : "false") + "}}");
}

// Output seen by the tick at 1050 restarts the quiet timer, so the call ends at 1050 + 300 = 1350
// and not at 1349. The poll timeout is the remaining 300 ms, below the 1000 ms cap. The text is 14
// bytes plus an added line feed, 15.
TEST_F(McpServer, WaitingCallEndsAfterTheQuietTime)
{
	OpenWait(mcp_.get(), 1000, 2000, 300, 0, 16384);
	MCP_TickPending(mcp_.get(), 1010);
	Print("hostname: test");
	MCP_TickPending(mcp_.get(), 1050); // output arrived, quiet time starts
	MCP_FlushPendingNotifications(mcp_.get());
	EXPECT_EQ(MCP_PendingPollTimeout(mcp_.get(), 1050, 1000), 300);
	MCP_TickPending(mcp_.get(), 1349);
	EXPECT_EQ(Output(), "");
	MCP_TickPending(mcp_.get(), 1350);
	EXPECT_EQ(Output(), Sync("7", "hostname: test\\n", 15, false, false));
	EXPECT_FALSE(mcp_->pending_active);
}

// The quiet time expires long before 5000, but the minimum holds the call open. The poll timeout
// is capped at 1000 while 4900 ms remain and is 500 at 4500. Ending at the raised deadline reports
// timed_out.
TEST_F(McpServer, MinimumHoldsTheCallAndRaisesTheDeadline)
{
	OpenWait(mcp_.get(), 0, 1000, 300, 5000, 16384);
	EXPECT_EQ(mcp_->pending_deadline_ms, 5000);
	Print("loading");
	MCP_TickPending(mcp_.get(), 100);
	MCP_FlushPendingNotifications(mcp_.get());
	EXPECT_EQ(MCP_PendingPollTimeout(mcp_.get(), 100, 1000), 1000);
	EXPECT_EQ(MCP_PendingPollTimeout(mcp_.get(), 4500, 1000), 500);
	MCP_TickPending(mcp_.get(), 4999);
	EXPECT_EQ(Output(), "");
	MCP_TickPending(mcp_.get(), 5000);
	EXPECT_EQ(Output(), Sync("7", "loading\\n", 8, true, false));
}

// With no output the poll timeout counts down toward the deadline (200 at 4800). A tick past the
// deadline ends the call with empty text and timed_out set.
TEST_F(McpServer, WaitWithoutOutputRunsToTheDeadline)
{
	OpenWait(mcp_.get(), 0, 5000, 5000, 0, 16384);
	EXPECT_EQ(MCP_PendingPollTimeout(mcp_.get(), 0, 1000), 1000);
	EXPECT_EQ(MCP_PendingPollTimeout(mcp_.get(), 4800, 1000), 200);
	MCP_TickPending(mcp_.get(), 4999);
	EXPECT_EQ(Output(), "");
	MCP_TickPending(mcp_.get(), 6000);
	EXPECT_EQ(Output(), Sync("7", "", 0, true, false));
}

// A pass reads the engine before standard input, so a request can come in the
// same pass as output that arrived after it was written: its wait counts that
// output, though not what earlier passes read.
TEST_F(McpServer, WaitCountsTheOutputReadEarlierInItsPass)
{
	net_->state = NET_ONLINE; // the wait tool sends nothing, so no socket is needed
	// Output printed in a pass that ended before the request arrived is not part of that request's
	// wait.
	MCP_BeginPass(mcp_.get());
	Print("before the request");
	MCP_TickPending(mcp_.get(), 900);
	MCP_FlushPendingNotifications(mcp_.get());

	MCP_BeginPass(mcp_.get());
	Print("after the request");
	EXPECT_EQ(Call(R"({"id":1,"method":"tools/call","params":{"name":"qrcon_wait","arguments":{"quiet_ms":0}}})"), "");
	// With quiet_ms 0 the next tick ends the call. The text is the 17 printed bytes plus a line
	// feed, 18.
	MCP_TickPending(mcp_.get(), 1000);
	EXPECT_EQ(Output(), Sync("1", "after the request\\n", 18, false, false));
}

TEST_F(McpServer, TailIsCutToMaxBytes)
{
	std::string answer;
	for (int i = 0; i < 12; i++)
		answer += "line " + std::to_string(i) + "...";
	// The answer is cut to 99 bytes; the last 10 bytes of the resulting 100 are its final 9 and
	// the line feed, starting at offset 90.
	answer = answer.substr(0, 99); // with the line feed it adds, 100 bytes
	OpenWait(mcp_.get(), 0, 1000, 0, 0, 10);
	Print(answer);
	MCP_TickPending(mcp_.get(), 1);
	EXPECT_EQ(Output(), Sync("7", answer.substr(90) + "\\n", 10, false, true));
}

TEST_F(McpServer, TailNeverStartsInsideACharacter)
{
	OpenWait(mcp_.get(), 0, 1000, 0, 0, 4);
	// Seven bytes in the log. A 4-byte tail would start at offset 3, the second byte of a two-byte
	// character, so it moves to offset 5, leaving one character and the line feed.
	Print("\xC3\xA9\xC3\xA9\xC3\xA9"); // six bytes and a line feed: a tail of 4 starts inside the second
	MCP_TickPending(mcp_.get(), 1);
	EXPECT_EQ(Output(), Sync("7", "\xC3\xA9\\n", 3, false, true));

	OpenWait(mcp_.get(), 10, 1000, 0, 0, 3);
	// Six bytes, as the text already ends in a line feed. The 3-byte tail starts at offset 3,
	// inside the four-byte character, and moves forward to offset 5, leaving only the line feed.
	Print("x\xF0\x9F\x98\x80\n"); // a four-byte character; the tail of 3 holds only its end
	MCP_TickPending(mcp_.get(), 11);
	EXPECT_EQ(Output(), Sync("7", "\\n", 1, false, true));
}

TEST_F(McpServer, OutputLargerThanTheLogIsMarkedTruncated)
{
	OpenWait(mcp_.get(), 0, 1000, 0, 0, MCP_LOG_SIZE);
	const std::string line(1000, 'x');
	for (int i = 0; i < 300; i++)
		Print(line); // 300,300 bytes through a 262,144-byte log
	MCP_TickPending(mcp_.get(), 1);
	const std::string out = Output();
	// The reply carries what the log still holds, log.len bytes. It is marked truncated because
	// earlier output of this wait was evicted.
	EXPECT_THAT(out, HasSubstr("\"_meta\":{\"bytes\":" + std::to_string(mcp_->log.len) + ",\"timed_out\":false,\"truncated\":true}"));
}

TEST_F(McpServer, DeferredReplyEchoesALongIdExactly)
{
	const std::string id = "\"" + std::string(1000, 'k') + "\\u00e9\"";
	std::string line = R"({"id":)" + id + R"(,"method":"ping"})";
	json_tok_t toks[JSON_MAX_TOKENS];
	// A document is built directly so MCP_CaptureId can be called without going through
	// MCP_HandleLine.
	json_doc_t doc{line.data(), line.size(), toks, JSON_Parse(line.data(), line.size(), toks, JSON_MAX_TOKENS)};
	OpenWait(mcp_.get(), 0, 100, 0, 0, 10);
	MCP_CaptureId(&mcp_->pending_id, &doc, JSON_ObjFind(&doc, 0, "id"));
	// The deadline of 100 has passed, so the tick ends the call with a timeout and echoes the
	// captured id.
	MCP_TickPending(mcp_.get(), 200);
	EXPECT_EQ(Output(), Sync(id, "", 0, true, false));

	std::string number = R"({"id":123456789012345678901234567890123,"method":"ping"})";
	// A 33-digit number is echoed as written; 16 tokens are enough for this small object.
	doc = json_doc_t{number.data(), number.size(), toks, JSON_Parse(number.data(), number.size(), toks, 16)};
	OpenWait(mcp_.get(), 0, 100, 0, 0, 10);
	MCP_CaptureId(&mcp_->pending_id, &doc, JSON_ObjFind(&doc, 0, "id"));
	MCP_TickPending(mcp_.get(), 200);
	EXPECT_EQ(Output(), Sync("123456789012345678901234567890123", "", 0, true, false));
}

TEST_F(McpServer, LongLinesAreDiscardedAndTheNextOneIsHandled)
{
	const std::string ping = R"({"jsonrpc":"2.0","id":2,"method":"ping"})";
	// Exactly 1 MiB without its line feed: handled.
	std::string big = R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"pad":")";
	// The padding length leaves 3 bytes for the closing quote and two braces, making the line
	// exactly MCP_MAX_LINE bytes before its line feed.
	big += std::string(MCP_MAX_LINE - big.size() - 3, 'p') + "\"}}";
	ASSERT_EQ(big.size(), (size_t)MCP_MAX_LINE);
	big += "\n";
	// Feeding in 4096-byte pieces exercises reassembly of a line across many chunks.
	for (size_t i = 0; i < big.size(); i += 4096)
		MCP_FeedBytes(mcp_.get(), big.data() + i, std::min<size_t>(4096, big.size() - i), 0);
	EXPECT_EQ(Output(), Result("1", "{}"));

	testing::internal::CaptureStderr();
	// The oversized request is dropped without any reply. The ping after it has no line feed yet,
	// so nothing is answered until one arrives.
	const std::string huge = R"({"id":3,"method":"ping","x":")" + std::string(2 * MCP_MAX_LINE, 'h') + "\"}\n" + ping;
	for (size_t i = 0; i < huge.size(); i += 4096)
		MCP_FeedBytes(mcp_.get(), huge.data() + i, std::min<size_t>(4096, huge.size() - i), 0);
	EXPECT_EQ(Output(), "");
	MCP_FeedBytes(mcp_.get(), "\n", 1, 0);
	EXPECT_EQ(Output(), Result("2", "{}"));
	// The discard is reported once for the whole oversized line, not once per chunk.
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "[qrcon-mcp] stdin line exceeded 1048576 bytes, discarding\n");
}

TEST_F(McpServer, LinesSplitAcrossChunksAndCarriageReturns)
{
	// The carriage return before the line feed is stripped. The unfinished second request is kept
	// until its remainder arrives.
	const std::string two = "{\"id\":1,\"method\":\"ping\"}\r\n{\"id\":2,\"me";
	MCP_FeedBytes(mcp_.get(), two.data(), two.size(), 0);
	EXPECT_EQ(Output(), Result("1", "{}"));
	// The 15 bytes finish the second request; the empty line after it produces no reply.
	MCP_FeedBytes(mcp_.get(), "thod\":\"ping\"}\n\n", 15, 0);
	EXPECT_EQ(Output(), Result("2", "{}"));
}

} // namespace
