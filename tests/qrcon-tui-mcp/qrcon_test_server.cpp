/*
 * Runs a loopback server on its own thread that speaks QRCON frames to one client at a time and
 * answers a few commands. The constructor binds a port the system picks and starts Run, which
 * accepts a client and hands it to Serve until the client leaves. Calls from the test thread
 * change state under mutex_, then write to the wake pipe so the thread's poll returns at once.
 * Serve sends the greeting, queued Print texts and due timed answers, then reads frames, records
 * each command and replies. Send moves sent texts into delivered_ and notifies changed_, which
 * WaitForCommand and WaitForDelivery wait on.
 */
#include "tests/qrcon-tui-mcp/qrcon_test_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Monotonic milliseconds, so a change of the wall clock does not move the timed answers.
int64_t NowMs()
{
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Writes the 12-byte frame header: the four type bytes, four fixed bytes, the frame length
// big-endian in two bytes, then two zeros. The length counts the header itself, and only its low
// 16 bits are kept. For a PRNT of "hi\n" it is 40 + 3 + 1 = 44, written as 0x00 0x2C.
void AppendHeader(std::string *out, const char *type, size_t length)
{
	const unsigned char h[12] = {
		(unsigned char)type[0], (unsigned char)type[1], (unsigned char)type[2], (unsigned char)type[3],
		0, 0, 0, 212, (unsigned char)(length >> 8), (unsigned char)length, 0, 0};
	out->append((const char *)h, sizeof(h));
}

// Sends every byte or fails. EINTR retries at once, and EAGAIN waits up to 100 ms for room before
// retrying. Any other error, or a send of zero bytes, returns false. MSG_NOSIGNAL makes a closed
// peer an error instead of a SIGPIPE.
bool SendAll(int fd, const std::string &bytes)
{
	size_t off = 0;
	while (off < bytes.size()) {
		const ssize_t k = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
		if (k < 0 && errno == EINTR)
			continue;
		if (k < 0 && errno == EAGAIN) {
			pollfd p = {fd, POLLOUT, 0};
			poll(&p, 1, 100);
			continue;
		}
		if (k <= 0)
			return false;
		off += (size_t)k;
	}
	return true;
}

// One "PRNT" frame into out, its text noted among those sent.
void AppendNotedPrint(std::string *out, std::vector<std::string> *texts, const std::string &text)
{
	QrconTest_AppendPrint(out, text);
	// Only noted here; the text reaches delivered_ once Send has written the bytes that carry it.
	texts->push_back(text);
}

} // namespace

void QrconTest_AppendPrint(std::string *out, const std::string &text)
{
	// A PRNT frame is the header, 28 zero bytes, the text and a NUL, and its length counts all of
	// them.
	AppendHeader(out, "PRNT", 40 + text.size() + 1);
	out->append(28, '\0'); // fields this client does not read
	out->append(text);
	out->push_back('\0');
}

void QrconTest_AppendAdon(std::string *out, const std::string &name)
{
	// An ADON frame is the header, two zero bytes, the name size big-endian and the name with no
	// NUL; "Test Engine" gives 16 + 11 = 27.
	AppendHeader(out, "ADON", 16 + name.size());
	const unsigned char f[4] = {0, 0, (unsigned char)(name.size() >> 8), (unsigned char)name.size()};
	out->append((const char *)f, 4);
	out->append(name);
}

QrconTestServer::QrconTestServer(bool greet, std::string name)
	: held_(!greet), name_(std::move(name))
{
	// The zeroed address leaves the port at 0, so the system picks a free one, which getsockname
	// reads back into port_.
	listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	const int one = 1;
	setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(listen_, (sockaddr *)&a, sizeof(a));
	listen(listen_, 4);
	socklen_t len = sizeof(a);
	getsockname(listen_, (sockaddr *)&a, &len);
	port_ = ntohs(a.sin_port);
	// With non-blocking pipe ends, Wake never blocks and the drain loops stop once the pipe is
	// empty.
	if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
		wake_[0] = wake_[1] = -1;
	thread_ = std::thread([this] { Run(); });
}

QrconTestServer::~QrconTestServer()
{
	// stop_ is set first and then the thread is woken, so it leaves its poll and sees stop_. The
	// join comes before the closes, so the thread never uses a closed descriptor.
	stop_ = true;
	Wake();
	thread_.join();
	close(listen_);
	close(wake_[0]);
	close(wake_[1]);
}

void QrconTestServer::Wake()
{
	const char b = 0;
	if (write(wake_[1], &b, 1) < 0) {
		// a full pipe wakes the thread just as well
	}
}

void QrconTestServer::Hold()
{
	{
		std::lock_guard<std::mutex> lock(mutex_);
		// Serve reads held_ under this mutex at the start of each pass and again before each recv;
		// Wake makes it look again without waiting out its poll.
		held_ = true;
	}
	Wake();
}

void QrconTestServer::Release()
{
	{
		std::lock_guard<std::mutex> lock(mutex_);
		held_ = false;
	}
	Wake();
}

void QrconTestServer::Print(const std::string &text)
{
	{
		std::lock_guard<std::mutex> lock(mutex_);
		// Kept until a pass that is not held swaps outgoing_ out and sends it.
		outgoing_.push_back(text);
	}
	Wake();
}

std::vector<std::string> QrconTestServer::Commands()
{
	std::lock_guard<std::mutex> lock(mutex_);
	return commands_;
}

bool QrconTestServer::WaitForCommand(const std::string &command, int timeout_ms)
{
	std::unique_lock<std::mutex> lock(mutex_);
	// Serve notifies after each frame. Any earlier identical command satisfies the wait at once.
	// Returns false if the command is still unrecorded when the timeout ends.
	return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
		for (const std::string &c : commands_)
			if (c == command)
				return true;
		return false;
	});
}

bool QrconTestServer::WaitForDelivery(const std::string &text, int timeout_ms)
{
	// One deadline covers both the wait for the text and the wait for the acknowledgement.
	const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
	std::unique_lock<std::mutex> lock(mutex_);
	const bool sent = changed_.wait_until(lock, until, [&] {
		return std::find(delivered_.begin(), delivered_.end(), text) != delivered_.end();
	});
	// The client's system acknowledges what it has queued for the program even
	// while the program is stopped. Nothing signals the acknowledgement, so the
	// send queue is looked at in short steps until it is empty.
	while (sent && client_ >= 0) {
		int unacknowledged = 0;
		// SIOCOUTQ gives the bytes in the send queue not yet acknowledged. client_ is read under
		// the lock, and Run closes the client only under that lock, so the descriptor is open
		// here.
		if (ioctl(client_, SIOCOUTQ, &unacknowledged) != 0)
			return false;
		if (unacknowledged == 0)
			return true;
		if (std::chrono::steady_clock::now() >= until)
			return false;
		changed_.wait_for(lock, std::chrono::milliseconds(1));
	}
	return false;
}

bool QrconTestServer::Send(int client, const std::string &bytes, std::vector<std::string> *texts)
{
	// Texts move to delivered_ only after every byte went out. On failure they stay in texts and
	// the caller drops the client.
	if (!SendAll(client, bytes))
		return false;
	{
		std::lock_guard<std::mutex> lock(mutex_);
		delivered_.insert(delivered_.end(), texts->begin(), texts->end());
	}
	texts->clear();
	changed_.notify_all();
	return true;
}

void QrconTestServer::Run()
{
	while (!stop_) {
		pollfd p[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
		// The 200 ms timeout bounds how long a set stop_ goes unseen.
		if (poll(p, 2, 200) <= 0)
			continue;
		if (p[1].revents) {
			char drain[64];
			while (read(wake_[0], drain, sizeof(drain)) > 0) {
			}
		}
		if (p[0].revents & POLLIN) {
			// Serve runs on this thread, so a second client waits in the backlog of 4 until the
			// first leaves.
			const int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
			if (client >= 0) {
				{
					std::lock_guard<std::mutex> lock(mutex_);
					client_ = client;
				}
				Serve(client);
				// client_ is cleared and the socket closed under the lock, so WaitForDelivery
				// never calls ioctl on a closed descriptor.
				std::lock_guard<std::mutex> lock(mutex_);
				client_ = -1;
				close(client);
			}
		}
	}
}

void QrconTestServer::Serve(int client)
{
	bool greeted = false;
	std::string rx;
	// rx keeps the part of a frame that is split across reads; timed keeps answers not yet due.
	std::vector<Timed> timed;
	std::vector<std::string> texts; // console texts in the bytes being sent
	while (!stop_) {
		bool held;
		std::vector<std::string> prints;
		{
			std::lock_guard<std::mutex> lock(mutex_);
			// Snapshot for this pass. While held, outgoing_ keeps its texts, and neither the
			// greeting nor timed answers go out.
			held = held_;
			if (!held)
				prints.swap(outgoing_);
		}
		std::string tx;
		if (!held && !greeted) {
			QrconTest_AppendAdon(&tx, name_);
			greeted = true;
		}
		for (const std::string &t : prints)
			AppendNotedPrint(&tx, &texts, t);
		const int64_t now = NowMs();
		// A due entry is erased without advancing i, because erase moves the next entry into slot
		// i.
		for (size_t i = 0; !held && i < timed.size();) {
			if (timed[i].due <= now) {
				AppendNotedPrint(&tx, &texts, timed[i].text);
				timed.erase(timed.begin() + (long)i);
			}
			else {
				i++;
			}
		}
		if (!tx.empty() && !Send(client, tx, &texts))
			return;

		// The timeout is 200 ms, or the time to the nearest due answer floored at 0, so a status
		// received at t makes the next pass wait at most 20 ms. While held, timed entries do not
		// shorten it.
		int wait = 200;
		for (const Timed &t : timed)
			if (!held && t.due - now < wait)
				wait = (int)(t.due - now < 0 ? 0 : t.due - now);
		// A held client is not read: its commands wait in the socket until release.
		pollfd p[2] = {{client, (short)(held ? 0 : POLLIN), 0}, {wake_[0], POLLIN, 0}};
		if (poll(p, 2, wait) <= 0)
			continue;
		if (p[1].revents) {
			char drain[64];
			while (read(wake_[0], drain, sizeof(drain)) > 0) {
			}
		}
		// A held client asks for no events, yet poll can still report POLLHUP or POLLERR, and
		// these lead to a recv.
		if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
			continue;
		char buf[65536];
		ssize_t k;
		{
			// Read under the lock, so that nothing sent after Hold() returned is read.
			std::lock_guard<std::mutex> lock(mutex_);
			if (held_ && !held)
				continue; // held meanwhile
			k = recv(client, buf, sizeof(buf), 0);
		}
		if (k <= 0)
			return; // the client left; the next one may come in
		rx.append(buf, (size_t)k);
		// Complete frames are taken from the front of rx. The length at bytes 8 and 9 counts the
		// 12-byte header. A length below 12 drops the client, and an incomplete frame waits for
		// more bytes.
		while (rx.size() >= 12) {
			const size_t length = ((unsigned char)rx[8] << 8) | (unsigned char)rx[9];
			if (length < 12)
				return;
			if (rx.size() < length)
				break;
			std::string command;
			// Only CMND frames carry a command, cut at its first NUL, so a payload of "status\0"
			// gives "status". Other frames are recorded as an empty command.
			if (rx.compare(0, 4, "CMND") == 0) {
				command = rx.substr(12, length - 12);
				const size_t nul = command.find('\0');
				if (nul != std::string::npos)
					command.resize(nul);
			}
			rx.erase(0, length);
			{
				std::lock_guard<std::mutex> lock(mutex_);
				// Recorded before any reply is built, so WaitForCommand may return before the
				// answer is sent.
				commands_.push_back(command);
			}
			changed_.notify_all();

			const int64_t t = NowMs();
			std::string reply;
			if (command == "status") {
				// Sent on a later pass once 20 ms have passed, not in this reply.
				timed.push_back({t + 20, "hostname: Test Engine\nmap: crossfire\nplayers: 0 active\n"});
			}
			else if (command.compare(0, 5, "echo ") == 0) {
				AppendNotedPrint(&reply, &texts, command.substr(5) + "\n");
			}
			else if (command.compare(0, 8, "apropos ") == 0) {
				AppendNotedPrint(&reply, &texts, "cl_" + command.substr(8) + " : matches " + command.substr(8) + "\n");
			}
			else if (command.compare(0, 6, "flood ") == 0) {
				// Chunks of 60000 keep each frame length within 16 bits. flood 130000 gives 60000,
				// 60000 and 10000 bytes, then a line feed. A count that atol reads as 0 sends only
				// the line feed.
				size_t n = (size_t)atol(command.c_str() + 6);
				while (n > 0) {
					const size_t k2 = n < 60000 ? n : 60000;
					AppendNotedPrint(&reply, &texts, std::string(k2, 'f'));
					n -= k2;
				}
				AppendNotedPrint(&reply, &texts, "\n");
			}
			if (!reply.empty() && !Send(client, reply, &texts))
				return;
		}
	}
}
