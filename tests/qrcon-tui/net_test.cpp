// The connection against the test server on loopback.
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "tests/qrcon-tui/test_server.h"
#include "utils/qrcon-tui/net.h"
#include "utils/qrcon-tui/sys.h"

namespace {

// Collects what the connection hands to its two callbacks: print text, and status messages with
// their kind.
struct Capture {
	std::vector<std::string> prints;
	std::vector<std::pair<int, std::string>> messages;

	// Counts only exact matches, so a test can check that a message came out once and not twice.
	int Count(const std::string &text) const
	{
		int n = 0;
		for (const auto &m : messages)
			n += m.second == text;
		return n;
	}
	std::string All() const
	{
		std::string s;
		for (const auto &m : messages)
			s += (m.first == NET_MSG_ERROR ? "E " : "I ") + m.second + "\n";
		return s;
	}
};

// The text is taken together with its length n, so it need not end in a NUL.
void CapturePrint(void *user, const char *text, size_t n)
{
	((Capture *)user)->prints.emplace_back(text, n);
}

void CaptureMessage(void *user, int kind, const char *text)
{
	((Capture *)user)->messages.emplace_back(kind, text);
}

// Drives the connection the way the owner's loop does until done() or the time runs out.
bool Pump(net_t *n, int timeout_ms, const std::function<bool()> &done)
{
	const int64_t end = Sys_Milliseconds() + timeout_ms;
	while (!done()) {
		if (Sys_Milliseconds() >= end)
			return false;
		// Without a socket there is nothing to select on, so the loop sleeps 5 ms and lets the
		// time limit end it.
		if (n->sock < 0) {
			usleep(5000);
			continue;
		}
		fd_set rd, wr;
		FD_ZERO(&rd);
		FD_ZERO(&wr);
		FD_SET(n->sock, &rd);
		// Writability is asked for only when Net_WantsWrite reports it. An idle socket is always
		// writable, so asking every time would make select return at once and spin.
		if (Net_WantsWrite(n))
			FD_SET(n->sock, &wr);
		timeval tv = {0, 10000};
		// The descriptor is saved because Net_OnWritable may end the link. Net_OnReadable runs
		// only if n->sock is still the same, so it never runs on a socket that has gone away.
		const int sock = n->sock;
		if (select(sock + 1, &rd, &wr, nullptr, &tv) > 0) {
			if (FD_ISSET(sock, &wr))
				Net_OnWritable(n, Sys_Milliseconds());
			if (FD_ISSET(sock, &rd) && n->sock == sock)
				Net_OnReadable(n);
		}
		// Net_Frame runs on every pass, about every 10 ms even without traffic, so deadlines fire
		// as they would in the owner's loop.
		Net_Frame(n, Sys_Milliseconds());
	}
	return true;
}

class QrconNetTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Net_Init(&net_, CapturePrint, CaptureMessage, &cap_);
	}
	void TearDown() override
	{
		Net_Shutdown(&net_);
	}

	// Pumps until NET_ONLINE, which the link reaches once the server sends a frame. The default
	// test server sends its greeting on accept.
	void ConnectOnline(QrconTestServer &server)
	{
		ASSERT_TRUE(Net_Connect(&net_, "127.0.0.1", server.port(), false, Sys_Milliseconds())) << net_.last_error;
		ASSERT_TRUE(Pump(&net_, 5000, [&] { return net_.state == NET_ONLINE; })) << cap_.All();
	}
	std::string Addr(int port)
	{
		return "127.0.0.1:" + std::to_string(port);
	}

	net_t net_;
	Capture cap_;
};

// A loopback port held without listening: connections to it are refused, and no
// other test can start listening on it while this one runs.
struct RefusingPort {
	// The address is zeroed, so the socket binds to port 0 and gets a free loopback port;
	// getsockname reads back which one.
	int fd = socket(AF_INET, SOCK_STREAM, 0);
	int port = 0;
	RefusingPort()
	{
		sockaddr_in a{};
		a.sin_family = AF_INET;
		a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		// Bound but never listening, so connections to this port are refused.
		bind(fd, (sockaddr *)&a, sizeof(a));
		socklen_t len = sizeof(a);
		getsockname(fd, (sockaddr *)&a, &len);
		port = ntohs(a.sin_port);
	}
	~RefusingPort()
	{
		close(fd);
	}
};

} // namespace

TEST_F(QrconNetTest, StatusGoesOutAsExactCmndFrame)
{
	QrconTestServer server;
	ConnectOnline(server);
	EXPECT_EQ(Addr(server.port()), net_.addr);
	EXPECT_EQ(1, cap_.Count("connected to " + Addr(server.port())));
	EXPECT_STREQ("test server", net_.server_name);

	ASSERT_TRUE(Net_Send(&net_, "status", 6));
	ASSERT_TRUE(server.WaitForCommands(1, 5000));
	// The exact frame: CMND, version 212 as four big-endian bytes, and length 19 as two bytes (12
	// header bytes, six bytes of text and the NUL). Then handle 0, the text and a NUL.
	const std::string expected("CMND\0\0\0\xd4\0\x13\0\0status\0", 19);
	EXPECT_EQ(expected, server.Received());
	EXPECT_TRUE(server.BadFrames().empty());
}

TEST_F(QrconNetTest, CommandsQueueInOrderAndKeepLineFeeds)
{
	QrconTestServer server;
	ConnectOnline(server);
	// The second command holds a line feed and must reach the server as one command, not two.
	for (const char *c : {"echo one", "echo two\necho three", "x"})
		ASSERT_TRUE(Net_Send(&net_, c, strlen(c)));
	ASSERT_TRUE(server.WaitForCommands(3, 5000));
	EXPECT_EQ((std::vector<std::string>{"echo one", "echo two\necho three", "x"}), server.Commands());
	EXPECT_TRUE(server.BadFrames().empty());
}

TEST_F(QrconNetTest, PrintSplitAcrossReadsIsDeliveredOnceWhole)
{
	QrconTestServer server;
	ConnectOnline(server);
	// The frame is sent one byte at a time, so the client receives it over many reads.
	server.SendPrint("hello from the engine\n", true);
	ASSERT_TRUE(Pump(&net_, 5000, [&] { return !cap_.prints.empty(); }));
	// Pumping 100 ms more would catch a second delivery of the same text.
	Pump(&net_, 100, [] { return false; });
	ASSERT_EQ(1u, cap_.prints.size());
	EXPECT_EQ("hello from the engine\n", cap_.prints[0]);
}

TEST_F(QrconNetTest, FramesThatCarryNoTextDeliverNothing)
{
	QrconTestServer server;
	ConnectOnline(server);
	server.SendFrame("PRNT", std::string(28, 'x'));                        // length 40: no text
	server.SendFrame("PRNT", std::string(28, 'x') + std::string(5, '\0')); // only NULs
	server.SendFrame("ZZZZ", "skipped whole");
	server.SendPrint("last");
	ASSERT_TRUE(Pump(&net_, 5000, [&] { return !cap_.prints.empty(); }));
	// Only the last frame's text is delivered and the link stays online, so the three frames
	// before it were consumed without effect.
	EXPECT_EQ(std::vector<std::string>{"last"}, cap_.prints);
	EXPECT_EQ(NET_ONLINE, net_.state);
}

TEST_F(QrconNetTest, LengthBelowTwelveDisconnectsAsMalformed)
{
	QrconTestServer server;
	ConnectOnline(server);
	std::string bad = QrconTestServer::Frame("PRNT", "");
	// Sets the big-endian length in bytes 8 and 9 to 5, which is shorter than a header.
	bad[8] = 0;
	bad[9] = 5;
	server.SendRaw(bad);
	ASSERT_TRUE(Pump(&net_, 5000, [&] { return net_.state == NET_OFFLINE; }));
	EXPECT_STREQ("malformed frame", net_.last_error);
	EXPECT_EQ(1, cap_.Count("disconnected from " + Addr(server.port()) + ": malformed frame")) << cap_.All();
	// A malformed frame closes the socket and drops all buffered input.
	EXPECT_EQ(-1, net_.sock);
	EXPECT_EQ(0u, net_.rx_len);
}

TEST_F(QrconNetTest, ServerNameIsCutAndSanitised)
{
	struct Case {
		std::string body; // after the two skipped bytes
		std::string expected;
	};
	const std::string hundred(100, 'n');
	// In the first case a declared length of 100 is cut to 63 characters. In the second, a length
	// of 256 runs past the frame, so the name is what the frame holds. In the third, 15 bytes lose
	// their escape, bell, CR, LF and two-byte C1 control, and the invalid 0xFF becomes U+FFFD in
	// UTF-8.
	const Case cases[] = {
		{std::string("\0\x64", 2) + hundred, std::string(63, 'n')},
		{std::string("\x01\x00", 2) + "short", "short"}, // length beyond the frame
		{std::string("\0\x0f", 2) + "\x1b[2Jev\x07il\r\n\xc2\x9b!\xff", "[2Jevil!\xef\xbf\xbd"},
	};
	for (const Case &c : cases) {
		QrconTestServer::Options o;
		o.greet = false;
		QrconTestServer server(o);
		// Each case starts from fresh connection state and its own non-greeting server.
		Net_Init(&net_, CapturePrint, CaptureMessage, &cap_);
		ASSERT_TRUE(Net_Connect(&net_, "127.0.0.1", server.port(), false, Sys_Milliseconds()));
		ASSERT_TRUE(server.WaitForClients(1, 5000));
		server.SendFrame("ADON", std::string(2, '\0') + c.body);
		ASSERT_TRUE(Pump(&net_, 5000, [&] { return net_.state == NET_ONLINE; }));
		EXPECT_EQ(c.expected, net_.server_name);
		Net_Disconnect(&net_);
	}
}

TEST_F(QrconNetTest, SilentServerGetsOneWaitingMessageThenAccepted)
{
	QrconTestServer::Options o;
	o.greet = false;
	QrconTestServer server(o);
	const int64_t start = Sys_Milliseconds();
	ASSERT_TRUE(Net_Connect(&net_, "127.0.0.1", server.port(), false, start));
	// A server that accepts but sends nothing leaves the link in NET_CONNECTED.
	ASSERT_TRUE(Pump(&net_, 5000, [&] { return net_.state == NET_CONNECTED; }));
	const std::string waiting =
		"waiting for the server to accept the connection, it serves one QRCON client at a time";
	// Two seconds from when the link came up, somewhere between start and now.
	EXPECT_GE(net_.deadline, start + 2000);
	EXPECT_LE(net_.deadline, Sys_Milliseconds() + 2000);
	// One millisecond before the deadline, Net_Timeout reports 1 ms left to wait.
	EXPECT_EQ(1, Net_Timeout(&net_, net_.deadline - 1));
	Net_Frame(&net_, net_.deadline - 1);
	EXPECT_EQ(0, cap_.Count(waiting));
	// The waiting message goes out at the deadline. The call 5 s later shows it is not repeated.
	Net_Frame(&net_, net_.deadline);
	Net_Frame(&net_, net_.deadline + 5000);
	EXPECT_EQ(1, cap_.Count(waiting));
	// Once the message is out, no deadline is left, which Net_Timeout reports as -1.
	EXPECT_EQ(-1, Net_Timeout(&net_, Sys_Milliseconds()));
	EXPECT_EQ(NET_CONNECTED, net_.state);

	server.SendPrint("hi");
	ASSERT_TRUE(Pump(&net_, 5000, [&] { return net_.state == NET_ONLINE; }));
	// The first frame from the server, here a PRNT, moves the link to NET_ONLINE and has its own
	// message.
	EXPECT_EQ(1, cap_.Count("the server accepted the connection"));
}

TEST_F(QrconNetTest, RefusedConnectIsReportedUnlessQuiet)
{
	const RefusingPort refusing;
	const int port = refusing.port;
	// The quiet flag only suppresses the message. The failure still lands in last_error, and the
	// state still goes to NET_OFFLINE.
	for (bool quiet : {false, true}) {
		cap_.messages.clear();
		Net_Connect(&net_, "127.0.0.1", port, quiet, Sys_Milliseconds());
		ASSERT_TRUE(Pump(&net_, 5000, [&] { return net_.state == NET_OFFLINE; }));
		EXPECT_STREQ(strerror(ECONNREFUSED), net_.last_error);
		const std::string loud = "can't connect to " + Addr(port) + ": " + strerror(ECONNREFUSED);
		EXPECT_EQ(quiet ? 0 : 1, cap_.Count(loud)) << cap_.All();
		EXPECT_EQ(quiet ? 0u : 1u, cap_.messages.size()) << cap_.All();
	}
}

TEST_F(QrconNetTest, UnresolvableHostFailsAtOnce)
{
	// Resolution fails inside Net_Connect itself, which returns false with one message and leaves
	// no socket to pump.
	EXPECT_FALSE(Net_Connect(&net_, "no-such-host.invalid", 27000, false, Sys_Milliseconds()));
	EXPECT_EQ(NET_OFFLINE, net_.state);
	EXPECT_NE('\0', net_.last_error[0]);
	ASSERT_EQ(1u, cap_.messages.size());
	EXPECT_EQ(0u, cap_.messages[0].second.rfind("can't resolve no-such-host.invalid: ", 0));
}

TEST_F(QrconNetTest, ServerClosingIsReportedOnceAndNothingIsSentOffline)
{
	QrconTestServer server;
	ConnectOnline(server);
	server.CloseClient();
	ASSERT_TRUE(Pump(&net_, 5000, [&] { return net_.state == NET_OFFLINE; }));
	EXPECT_EQ(1, cap_.Count("disconnected from " + Addr(server.port()) + ": server closed the connection"));
	// Offline, Net_Send refuses and queues nothing.
	EXPECT_FALSE(Net_Send(&net_, "status", 6));
	EXPECT_EQ(0u, net_.tx_len);
	EXPECT_STREQ("server closed the connection", net_.last_error);
	// server_name is cleared when the link ends.
	EXPECT_STREQ("", net_.server_name);
}

TEST_F(QrconNetTest, ConnectDeadlineMovesOnWithTimedOut)
{
	QrconTestServer server;
	const int64_t now = Sys_Milliseconds();
	ASSERT_TRUE(Net_Connect(&net_, "127.0.0.1", server.port(), false, now));
	// A non-blocking connect on loopback can complete at once, which leaves no connect phase to
	// time out.
	if (net_.state != NET_CONNECTING)
		GTEST_SKIP() << "loopback connected at once";
	// The connect deadline is 5000 ms after now.
	EXPECT_EQ(5000, Net_Timeout(&net_, now));
	// Calling Net_Frame at exactly the deadline ends the attempt as timed out, with no socket
	// activity needed.
	Net_Frame(&net_, now + 5000);
	EXPECT_EQ(NET_OFFLINE, net_.state);
	EXPECT_EQ(1, cap_.Count("can't connect to " + Addr(server.port()) + ": connection timed out")) << cap_.All();
}

TEST_F(QrconNetTest, FullSendBufferRefusesWholeFramesAndKeepsOrder)
{
	int sv[2];
	ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, sv));
	// Small buffers at both ends fill the socket after a few frames, so Net_Send soon has to
	// refuse.
	const int small = 4096;
	setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
	setsockopt(sv[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
	fcntl(sv[0], F_SETFL, O_NONBLOCK);
	// The pair is wired in by hand as an online link, with no connect and no greeting.
	net_.sock = sv[0];
	net_.state = NET_ONLINE;

	std::string command(QRCON_MAX_COMMAND, 'c');
	int accepted = 0;
	for (;; accepted++) {
		// An eight-digit serial at the start of each command lets the reader check their order.
		// 10000000 + accepted stays eight digits because accepted stays below 1000.
		command.replace(0, 8, std::to_string(10000000 + accepted));
		const unsigned before = net_.tx_len;
		if (!Net_Send(&net_, command.data(), command.size())) {
			EXPECT_EQ(before, net_.tx_len) << "a refused frame must leave nothing behind";
			// The test takes each frame of a QRCON_MAX_COMMAND-byte command as 4096 bytes, so a
			// refusal means one more frame would not fit in NET_BUFFER_SIZE.
			EXPECT_GT(net_.tx_len + 4096u, (unsigned)NET_BUFFER_SIZE);
			break;
		}
		ASSERT_LT(accepted, 1000) << "the peer never stopped reading";
	}
	EXPECT_GT(net_.tx_len, 0u);

	std::string got;
	// Reads block on the peer end, and each one frees socket space so Net_OnWritable can push
	// more. The loop ends when the buffer is empty and every accepted frame has arrived.
	while (net_.tx_len > 0 || got.size() < (size_t)accepted * 4096) {
		char buf[65536];
		const ssize_t r = read(sv[1], buf, sizeof(buf));
		ASSERT_GT(r, 0);
		got.append(buf, (size_t)r);
		Net_OnWritable(&net_, Sys_Milliseconds());
	}
	ASSERT_EQ((size_t)accepted * 4096, got.size());
	for (int i = 0; i < accepted; i++)
		EXPECT_EQ(std::to_string(10000000 + i), got.substr((size_t)i * 4096 + 12, 8));
	close(sv[1]);
}

TEST_F(QrconNetTest, CommandTooLongForOneFrameIsRefused)
{
	QrconTestServer server;
	ConnectOnline(server);
	const std::string longest(QRCON_MAX_COMMAND, 'x');
	// One byte over QRCON_MAX_COMMAND does not fit in a frame, so the command is refused and
	// nothing is queued.
	EXPECT_FALSE(Net_Send(&net_, (longest + "x").data(), longest.size() + 1));
	EXPECT_EQ(0u, net_.tx_len);
	ASSERT_TRUE(Net_Send(&net_, longest.data(), longest.size()));
	ASSERT_TRUE(server.WaitForCommands(1, 5000));
	EXPECT_EQ(longest, server.Commands()[0]);
	EXPECT_TRUE(server.BadFrames().empty());
}

TEST_F(QrconNetTest, RandomStreamNeverCrashesTheReader)
{
	uint32_t seed = 777;
	auto next = [&seed] {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 16) & 0xFF;
	};
	for (int round = 0; round < 50; round++) {
		int sv[2];
		ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, sv));
		fcntl(sv[0], F_SETFL, O_NONBLOCK);
		Net_Init(&net_, CapturePrint, CaptureMessage, &cap_);
		net_.sock = sv[0];
		net_.state = NET_ONLINE;
		std::string stream;
		for (int f = 0; f < 20; f++) {
			// Mostly well-formed headers with random lengths and bodies.
			const char *types[] = {"PRNT", "ADON", "CMND", "XXXX"};
			std::string body;
			// About one frame in three gets a length below 20, often below 12. The others get 12
			// plus up to 765. The body fills whatever the length has beyond the header, and is
			// empty when the length is 12 or less.
			const size_t len = next() % 3 == 0 ? next() % 20 : 12 + next() * 3;
			for (size_t i = 12; i < len; i++)
				body.push_back((char)next());
			std::string frame = QrconTestServer::Frame(types[next() % 4], body);
			// Overwriting the header length with len means it may disagree with the bytes that
			// actually follow.
			frame[8] = (char)(len >> 8);
			frame[9] = (char)len;
			stream += frame;
		}
		ASSERT_EQ((ssize_t)stream.size(), write(sv[1], stream.data(), stream.size()));
		// Closing the writer makes the reader see end of stream after the data, so the link has to
		// reach NET_OFFLINE.
		close(sv[1]);
		// Capped at 50 reads, so a reader that stops making progress fails the test instead of
		// hanging it.
		for (int i = 0; i < 50 && net_.state != NET_OFFLINE; i++)
			Net_OnReadable(&net_);
		EXPECT_EQ(NET_OFFLINE, net_.state) << "the stream ends, so the link must end too";
		// The server name stays terminated within its array, whatever the ADON frames held.
		EXPECT_LT(strlen(net_.server_name), sizeof(net_.server_name));
	}
}
