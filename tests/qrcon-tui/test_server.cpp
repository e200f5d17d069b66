/*
 * Runs a loopback QRCON server on its own thread for the tests: it accepts one client at a time,
 * can greet it with an ADON frame naming the server, sends it queued byte chunks, and collects and
 * checks the CMND frames it sends back. Test threads queue output, ask for a close or change
 * listening under mutex_, then write a byte to the wake pipe so the server thread's poll returns
 * at once. Each pass of the server thread copies the shared state under the lock and polls without
 * it. It then takes the lock again to accept, read and send one queued chunk, and notifies
 * changed_ so the Wait methods can return.
 */
#include "tests/qrcon-tui/test_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Monotonic milliseconds for timing the delayed greeting, unaffected by changes to the wall clock.
int64_t TestNowMs()
{
	using namespace std::chrono;
	return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Writes the most significant byte first, the order in which frame headers carry their numbers.
static void PutBE32(std::string &s, uint32_t v)
{
	for (int shift = 24; shift >= 0; shift -= 8)
		s.push_back((char)(v >> shift));
}

static void PutBE16(std::string &s, uint16_t v)
{
	s.push_back((char)(v >> 8));
	s.push_back((char)v);
}

std::string QrconTestServer::Frame(const char type[4], const std::string &body)
{
	// The header holds four type bytes, version 212 as four bytes, the total length including the
	// 12 header bytes as two, and handle 0 as two. An empty body, for example, gives length 12.
	std::string f(type, 4);
	PutBE32(f, 212);
	PutBE16(f, (uint16_t)(12 + body.size()));
	PutBE16(f, 0);
	return f + body;
}

std::string QrconTestServer::PrintFrame(const std::string &text)
{
	// 28 zero bytes come before the text and a NUL ends it, so the text starts at offset 40.
	return Frame("PRNT", std::string(28, '\0') + text + std::string(1, '\0'));
}

QrconTestServer::QrconTestServer(const Options &options)
	: options_(options)
{
	// The wake pipe lets other threads and the destructor interrupt the server thread's poll. Both
	// ends are non-blocking, so a full pipe never blocks a writer and draining stops once the pipe
	// is empty.
	if (pipe(wake_) != 0)
		abort();
	fcntl(wake_[0], F_SETFL, O_NONBLOCK);
	fcntl(wake_[1], F_SETFL, O_NONBLOCK);
	// Listening before the thread starts makes port() valid as soon as the constructor returns.
	Listen();
	thread_ = std::thread([this] { Run(); });
}

QrconTestServer::~QrconTestServer()
{
	stop_ = true;
	char b = 0;
	// The byte wakes the poll so the thread sees stop_ without waiting out its timeout.
	// Descriptors are closed only after join, once the thread can no longer use them.
	if (write(wake_[1], &b, 1) < 0) {
	}
	thread_.join();
	if (client_ >= 0)
		close(client_);
	if (listener_ >= 0)
		close(listener_);
	close(wake_[0]);
	close(wake_[1]);
}

// A socket on loopback at port (0: a free one). Both options let a second such
// socket take the port while the first still holds it.
static int BoundSocket(int port)
{
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	const int one = 1;
	setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
	setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof(one));
	sockaddr_in a{};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	a.sin_port = htons((uint16_t)port);
	fcntl(fd, F_SETFL, O_NONBLOCK);
	if (bind(fd, (sockaddr *)&a, sizeof(a)) != 0)
		abort();
	return fd;
}

void QrconTestServer::Listen()
{
	// Binds at port_, and the port actually bound is read back below.
	listener_ = BoundSocket(port_);
	if (listen(listener_, 4) != 0)
		abort();
	sockaddr_in a{};
	socklen_t len = sizeof(a);
	getsockname(listener_, (sockaddr *)&a, &len);
	port_ = ntohs(a.sin_port);
}

void QrconTestServer::Queue(const std::string &bytes, bool byte_by_byte)
{
	{
		std::lock_guard<std::mutex> lock(mutex_);
		if (byte_by_byte) {
			// Each byte becomes its own chunk. Run sends one chunk per pass and pauses after
			// single bytes, so the client gets them in separate reads.
			for (char c : bytes)
				out_.push_back(std::string(1, c));
		}
		else {
			out_.push_back(bytes);
		}
	}
	char b = 0;
	if (write(wake_[1], &b, 1) < 0) {
	}
}

void QrconTestServer::SendFrame(const char type[4], const std::string &body, bool byte_by_byte)
{
	Queue(Frame(type, body), byte_by_byte);
}

void QrconTestServer::SendPrint(const std::string &text, bool byte_by_byte)
{
	Queue(PrintFrame(text), byte_by_byte);
}

void QrconTestServer::SendRaw(const std::string &bytes, bool byte_by_byte)
{
	Queue(bytes, byte_by_byte);
}

void QrconTestServer::CloseClient()
{
	{
		std::lock_guard<std::mutex> lock(mutex_);
		close_requested_ = true;
	}
	char b = 0;
	if (write(wake_[1], &b, 1) < 0) {
	}
	// The close itself happens on the server thread; waiting here means the client socket is
	// closed by the time this returns.
	WaitForDisconnect(5000);
}

void QrconTestServer::StopListening()
{
	std::lock_guard<std::mutex> lock(mutex_);
	listening_ = false;
	if (client_ >= 0) {
		close(client_);
		client_ = -1;
	}
	// Bound but not listening, the port refuses connections as a stopped server's
	// does, and stays ours: no other test can start listening on it meanwhile.
	const int held = BoundSocket(port_);
	// The server thread may be polling the listener, which keeps it listening past
	// close() until the poll ends: shutdown() stops it at once.
	shutdown(listener_, SHUT_RDWR);
	close(listener_);
	listener_ = held;
	changed_.notify_all();
}

void QrconTestServer::StartListening()
{
	std::lock_guard<std::mutex> lock(mutex_);
	if (listen(listener_, 4) != 0)
		abort();
	listening_ = true;
	char b = 0;
	if (write(wake_[1], &b, 1) < 0) {
	}
}

template <typename Pred>
static bool WaitFor(std::mutex &m, std::condition_variable &cv, int timeout_ms, Pred pred)
{
	std::unique_lock<std::mutex> lock(m);
	// Checks the predicate with the lock held and returns its value, which is false only if it
	// still fails when the timeout ends.
	return cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), pred);
}

bool QrconTestServer::WaitForClients(int count, int timeout_ms)
{
	// accepted_ counts every accept so far, so a caller can pass a higher count to wait for a new
	// client after earlier ones.
	return WaitFor(mutex_, changed_, timeout_ms, [&] { return accepted_ >= count && client_ >= 0; });
}

bool QrconTestServer::WaitForCommands(size_t count, int timeout_ms)
{
	return WaitFor(mutex_, changed_, timeout_ms, [&] { return commands_.size() >= count; });
}

bool QrconTestServer::WaitForDisconnect(int timeout_ms)
{
	return WaitFor(mutex_, changed_, timeout_ms, [&] { return client_ < 0; });
}

std::vector<std::string> QrconTestServer::Commands()
{
	std::lock_guard<std::mutex> lock(mutex_);
	return commands_;
}

std::vector<std::string> QrconTestServer::BadFrames()
{
	std::lock_guard<std::mutex> lock(mutex_);
	return bad_frames_;
}

std::string QrconTestServer::Received()
{
	std::lock_guard<std::mutex> lock(mutex_);
	return received_;
}

int QrconTestServer::Accepted()
{
	std::lock_guard<std::mutex> lock(mutex_);
	return accepted_;
}

bool QrconTestServer::HasClient()
{
	std::lock_guard<std::mutex> lock(mutex_);
	return client_ >= 0;
}

// Called with the lock held: takes every complete "CMND" frame off the input.
void QrconTestServer::ParseIncoming()
{
	while (in_.size() >= 12) {
		const unsigned char *h = (const unsigned char *)in_.data();
		const uint32_t version = ((uint32_t)h[4] << 24) | ((uint32_t)h[5] << 16) | ((uint32_t)h[6] << 8) | h[7];
		const size_t length = ((size_t)h[8] << 8) | h[9];
		const unsigned handle = ((unsigned)h[10] << 8) | h[11];
		// A command frame needs the 12-byte header plus at least its NUL. A shorter length gives
		// no way to find the next frame, so all input is dropped.
		if (length < 13) {
			bad_frames_.push_back("length " + std::to_string(length) + " below 13");
			in_.clear();
			return;
		}
		// Stops until the rest of a partly received frame arrives.
		if (in_.size() < length)
			return;
		const std::string frame = in_.substr(0, length);
		in_.erase(0, length);
		// Checks the type, version 212, handle 0 and final NUL in that order, and records the
		// first that fails. A frame that passes keeps the text between header and NUL, so a
		// 19-byte frame gives six bytes.
		if (frame.compare(0, 4, "CMND") != 0)
			bad_frames_.push_back("type " + frame.substr(0, 4));
		else if (version != 212)
			bad_frames_.push_back("version " + std::to_string(version));
		else if (handle != 0)
			bad_frames_.push_back("handle " + std::to_string(handle));
		else if (frame.back() != '\0')
			bad_frames_.push_back("no terminating NUL");
		else
			commands_.push_back(frame.substr(12, length - 13));
	}
}

void QrconTestServer::Run()
{
	while (!stop_) {
		pollfd fds[3];
		int n = 0;
		int listener, client;
		bool has_output;
		{
			std::lock_guard<std::mutex> lock(mutex_);
			// The listener is polled only while listening and with no client, so a second client
			// waits in the backlog until the first is gone.
			listener = listening_ && client_ < 0 ? listener_ : -1;
			client = client_;
			has_output = !out_.empty() || (greet_at_ && TestNowMs() >= greet_at_);
			// A requested close is carried out here, on the server thread, and drops pending
			// output and input.
			if (close_requested_ && client_ >= 0) {
				close(client_);
				client_ = -1;
				client = -1;
				out_.clear();
				in_.clear();
				changed_.notify_all();
			}
			close_requested_ = false;
		}
		fds[n++] = {wake_[0], POLLIN, 0};
		if (listener >= 0)
			fds[n++] = {listener, POLLIN, 0};
		if (client >= 0)
			fds[n++] = {client, (short)(POLLIN | (has_output ? POLLOUT : 0)), 0};
		// The timeout is short while output or a greeting is due, so sending and the delayed
		// greeting are not held up by the 50 ms idle poll.
		poll(fds, (nfds_t)n, has_output || greet_at_ ? 2 : 50);

		char drain[64];
		// Empties the wake pipe so old bytes do not make the next poll return at once.
		while (read(wake_[0], drain, sizeof(drain)) > 0) {
		}

		std::lock_guard<std::mutex> lock(mutex_);
		// Accepts only if the listener that was polled is still the current one, since
		// StopListening may have replaced it in the meantime.
		if (listener >= 0 && listener_ == listener && client_ < 0) {
			const int c = accept(listener_, nullptr, nullptr);
			if (c >= 0) {
				client_ = c;
				accepted_++;
				in_.clear();
				greet_at_ = 0;
				if (options_.greet) {
					const std::string name = options_.name;
					std::string body = std::string(2, '\0');
					body.push_back((char)(name.size() >> 8));
					body.push_back((char)name.size());
					body += name;
					// With a delay, the greeting waits for greet_at_ and anything already queued
					// is discarded. Without one, ADON goes to the front of the queue so it comes
					// before queued output.
					if (options_.greet_delay_ms > 0) {
						greet_at_ = TestNowMs() + options_.greet_delay_ms;
						out_.clear();
					}
					else {
						out_.push_front(Frame("ADON", body));
					}
				}
				changed_.notify_all();
			}
		}
		if (client_ < 0)
			continue;
		// Once its time has come, the delayed greeting is queued ahead of all other output.
		if (greet_at_ && TestNowMs() >= greet_at_) {
			const std::string name = options_.name;
			std::string body = std::string(2, '\0');
			body.push_back((char)(name.size() >> 8));
			body.push_back((char)name.size());
			out_.push_front(Frame("ADON", body + name));
			greet_at_ = 0;
		}
		char buf[4096];
		// MSG_DONTWAIT lets a pass with nothing to read go straight on to sending.
		const ssize_t r = recv(client_, buf, sizeof(buf), MSG_DONTWAIT);
		if (r > 0) {
			in_.append(buf, (size_t)r);
			received_.append(buf, (size_t)r);
			ParseIncoming();
			changed_.notify_all();
		}
		else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
			// End of stream or a real error drops the client, while EAGAIN only means no data has
			// arrived yet.
			close(client_);
			client_ = -1;
			out_.clear();
			changed_.notify_all();
			continue;
		}
		// Nothing is sent while a delayed greeting is pending, so the ADON frame is the first
		// thing the client receives.
		if (!out_.empty() && !greet_at_) {
			const std::string chunk = out_.front();
			out_.pop_front();
			const bool single = chunk.size() == 1;
			// MSG_NOSIGNAL turns a send to a closed peer into an error instead of SIGPIPE, and the
			// error drops the client.
			if (send(client_, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) {
				close(client_);
				client_ = -1;
				out_.clear();
			}
			changed_.notify_all();
			if (single)
				usleep(3000); // let the client read each byte on its own
		}
	}
}
