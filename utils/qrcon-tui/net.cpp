/*
 * Keeps one non-blocking TCP link to a QRCON server and moves its frames both ways. Net_Connect
 * resolves the host, and Net_TryNext walks the addresses, leaving the link CONNECTING under a
 * deadline while connect is pending. The owner's loop then calls Net_OnWritable to read the
 * connect result, and Net_Frame to enforce the connect and accept deadlines. Net_Send queues CMND
 * frames in tx, Net_OnReadable fills rx, and Net_Parse cuts whole frames out of it, with the first
 * frame moving CONNECTED to ONLINE. Failures of an open link go through Net_Drop, which records
 * the reason, reports it and resets to OFFLINE.
 */
#include "utils/qrcon-tui/net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "utils/qrcon-tui/qstr.h"
#include "utils/qrcon-tui/text.h"

static void Net_CloseSocket(net_t *n)
{
	// Closing only a valid descriptor and then storing -1 lets this run any number of times.
	if (n->sock >= 0)
		close(n->sock);
	n->sock = -1;
}

static void Net_FreeAddrs(net_t *n)
{
	// Clearing addr_next as well keeps Net_TryNext from walking freed entries.
	if (n->addrs)
		freeaddrinfo(n->addrs);
	n->addrs = nullptr;
	n->addr_next = nullptr;
}

static void Net_SetError(net_t *n, const char *text)
{
	Q_strncpy(n->last_error, text, sizeof(n->last_error));
}

void Net_Init(net_t *n, net_print_fn on_print, net_message_fn on_message, void *user)
{
	// Zeroing empties both buffers and all strings; sock is then set to -1 because 0 is a valid
	// descriptor.
	memset(n, 0, sizeof(*n));
	n->state = NET_OFFLINE;
	n->sock = -1;
	n->connect_timeout_ms = NET_DEFAULT_CONNECT_TIMEOUT_MS;
	n->on_print = on_print;
	n->on_message = on_message;
	n->user = user;
}

void Net_Message(net_t *n, int kind, const char *format, ...)
{
	char text[512];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	// Messages longer than 511 bytes are cut by vsnprintf; without a callback they are discarded.
	if (n->on_message)
		n->on_message(n->user, kind, text);
}

void Net_Disconnect(net_t *n)
{
	Net_CloseSocket(n);
	Net_FreeAddrs(n);
	n->state = NET_OFFLINE;
	// Queued unsent commands and any partial incoming frame are discarded, so a new connection
	// starts on a frame boundary.
	n->rx_len = n->tx_len = 0;
	n->server_name[0] = '\0';
}

void Net_Shutdown(net_t *n)
{
	Net_Disconnect(n);
}

// A failure of an open link: record it, tell the owner, drop the link.
static void Net_Drop(net_t *n, const char *reason)
{
	// An object that is already offline only records the reason; no message is given.
	const bool was_offline = n->state == NET_OFFLINE;
	Net_SetError(n, reason);
	if (!was_offline)
		Net_Message(n, NET_MSG_ERROR, "disconnected from %s: %s", n->addr, n->last_error);
	Net_Disconnect(n);
}

static void Net_Flush(net_t *n)
{
	size_t sent = 0;
	// Sends until everything is written or the socket would block; the unsent tail is then moved
	// to the front of tx so the next flush resumes there.
	while (sent < n->tx_len) {
		const ssize_t r = send(n->sock, n->tx + sent, n->tx_len - sent, MSG_NOSIGNAL);
		if (r > 0) {
			sent += (size_t)r;
			continue;
		}
		if (r < 0 && errno == EINTR)
			continue;
		// A full socket buffer is not an error: the rest stays queued until Net_OnWritable.
		if (r == 0 || errno == EAGAIN || errno == EWOULDBLOCK)
			break;
		// Net_Drop has already emptied tx through Net_Disconnect, so returning skips the
		// compaction below.
		Net_Drop(n, strerror(errno));
		return;
	}
	memmove(n->tx, n->tx + sent, n->tx_len - sent);
	n->tx_len -= (unsigned)sent;
}

static void Net_Established(net_t *n, int64_t now)
{
	Net_FreeAddrs(n);
	n->state = NET_CONNECTED;
	// From here deadline means the accept wait: if no frame arrives within NET_ACCEPT_WAIT_MS,
	// Net_Frame gives the one-time waiting hint.
	n->deadline = now + NET_ACCEPT_WAIT_MS;
	n->greet_warned = false;
	n->last_error[0] = '\0';
	Net_Message(n, NET_MSG_INFO, "connected to %s", n->addr);
	Net_Flush(n);
}

static void Net_FormatAddr(net_t *n, const struct addrinfo *ai)
{
	char host[64], service[16];
	if (getnameinfo(ai->ai_addr, ai->ai_addrlen, host, sizeof(host), service, sizeof(service),
			NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
		Q_strncpy(n->addr, "?", sizeof(n->addr));
		return;
	}
	// IPv6 hosts are bracketed so the port separator stays unambiguous, as in "[::1]:1234".
	if (ai->ai_family == AF_INET6)
		Q_snprintf(n->addr, sizeof(n->addr), "[%s]:%s", host, service);
	else
		Q_snprintf(n->addr, sizeof(n->addr), "%s:%s", host, service);
}

static int Net_OpenSocket(net_t *n, const struct addrinfo *ai)
{
	const int fd = socket(ai->ai_family, SOCK_STREAM, IPPROTO_TCP);
	if (fd < 0) {
		Net_SetError(n, strerror(errno));
		return -1;
	}
	if (fd >= FD_SETSIZE) {
		// select() cannot watch it.
		close(fd);
		Net_SetError(n, "too many open files for select");
		return -1;
	}
	const int flags = fcntl(fd, F_GETFL);
	// Non-blocking makes connect return EINPROGRESS instead of waiting; close-on-exec keeps the
	// socket out of child processes.
	if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 || fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) {
		Net_SetError(n, strerror(errno));
		close(fd);
		return -1;
	}
	const int one = 1;
	// Turns off Nagle batching so small command frames go out at once; the result is not checked.
	setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
	return fd;
}

// Tries the remaining resolved addresses in order until one connects or is in progress.
static bool Net_TryNext(net_t *n, int64_t now)
{
	while (n->addr_next) {
		const struct addrinfo *ai = n->addr_next;
		// Advancing before the attempt means a failed address is never tried again.
		n->addr_next = ai->ai_next;
		Net_FormatAddr(n, ai);

		const int fd = Net_OpenSocket(n, ai);
		if (fd < 0)
			continue;
		n->sock = fd;
		if (connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
			Net_Established(n, now);
			// Net_Established flushes, which can drop the link, so success is read back from the
			// state.
			return n->state != NET_OFFLINE;
		}
		// EINTR is handled like EINPROGRESS: the connect carries on and its outcome is read via
		// SO_ERROR in Net_OnWritable.
		if (errno == EINPROGRESS || errno == EINTR) {
			n->state = NET_CONNECTING;
			n->deadline = now + n->connect_timeout_ms;
			return true;
		}
		Net_SetError(n, strerror(errno));
		Net_CloseSocket(n);
	}

	// Every address failed; the message names the last one tried and its error.
	Net_FreeAddrs(n);
	n->state = NET_OFFLINE;
	if (!n->quiet)
		Net_Message(n, NET_MSG_ERROR, "can't connect to %s: %s", n->addr, n->last_error);
	return false;
}

bool Net_Connect(net_t *n, const char *host, int port, bool quiet, int64_t now)
{
	Net_Disconnect(n);
	n->last_error[0] = '\0';
	n->quiet = quiet;
	Q_strncpy(n->host, host, sizeof(n->host));
	n->port = port;
	Q_snprintf(n->addr, sizeof(n->addr), "%s:%d", n->host, port);

	char service[16];
	Q_snprintf(service, sizeof(service), "%d", port);
	struct addrinfo hints;
	memset(&hints, 0, sizeof(hints));
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	hints.ai_protocol = IPPROTO_TCP;
	const int r = getaddrinfo(n->host, service, &hints, &n->addrs);
	if (r != 0) {
		// getaddrinfo's output is reset so that Net_FreeAddrs never frees a value left from the
		// failed call.
		n->addrs = nullptr;
		// EAI_SYSTEM means the reason is in errno rather than in gai_strerror.
		Net_SetError(n, r == EAI_SYSTEM ? strerror(errno) : gai_strerror(r));
		if (!quiet)
			Net_Message(n, NET_MSG_ERROR, "can't resolve %s: %s", n->host, n->last_error);
		return false;
	}
	n->addr_next = n->addrs;
	return Net_TryNext(n, now);
}

bool Net_IsUp(const net_t *n)
{
	return n->state == NET_CONNECTED || n->state == NET_ONLINE;
}

bool Net_WantsWrite(const net_t *n)
{
	// A pending connect is completed by writability, so it is always watched for writing.
	return n->state == NET_CONNECTING || (Net_IsUp(n) && n->tx_len > 0);
}

int Net_Timeout(const net_t *n, int64_t now)
{
	if (n->state == NET_CONNECTING || (n->state == NET_CONNECTED && !n->greet_warned)) {
		const int64_t left = n->deadline - now;
		// Clamps to int range; with deadline 5000 and now 3500 it returns 1500, and a passed
		// deadline gives 0 so the wait returns at once.
		return left > 0 ? (int)(left > 0x7FFFFFFF ? 0x7FFFFFFF : left) : 0;
	}
	return -1;
}

const char *Net_StateString(int state)
{
	switch (state) {
	case NET_OFFLINE:
		return "disconnected";
	case NET_CONNECTING:
		return "connecting";
	case NET_CONNECTED:
		return "waiting";
	case NET_ONLINE:
		return "connected";
	default:
		return "unknown";
	}
}

bool Net_Send(net_t *n, const char *command, size_t length)
{
	// A longer command would not fit the frame's 16-bit length.
	if (!Net_IsUp(n) || length > QRCON_MAX_COMMAND)
		return false;
	// Header, command and a terminating zero byte: a 6-byte command makes a 19-byte frame, and the
	// longest, 4083 bytes, makes 4096.
	const size_t frame = length + QRCON_HEADER_SIZE + 1;
	// All or nothing: a frame that would not fit entirely in tx is refused, not split.
	if (n->tx_len + frame > NET_BUFFER_SIZE)
		return false;

	qrcon_header_t h;
	memcpy(h.type, "CMND", 4);
	h.version = QRCON_VERSION;
	h.length = (uint16_t)frame;
	h.handle = 0;
	unsigned char *out = n->tx + n->tx_len;
	QRcon_WriteHeader(out, &h);
	memcpy(out + QRCON_HEADER_SIZE, command, length);
	out[QRCON_HEADER_SIZE + length] = '\0';
	n->tx_len += (unsigned)frame;
	Net_Flush(n);
	return true;
}

void Net_Frame(net_t *n, int64_t now)
{
	// On timeout the next resolved address is tried; when none remain the attempt ends OFFLINE
	// with "connection timed out".
	if (n->state == NET_CONNECTING && now >= n->deadline) {
		Net_SetError(n, "connection timed out");
		Net_CloseSocket(n);
		Net_TryNext(n, now);
	}
	else if (n->state == NET_CONNECTED && !n->greet_warned && now >= n->deadline) {
		// Setting greet_warned also stops Net_Timeout from asking for further wake-ups.
		n->greet_warned = true;
		Net_Message(n, NET_MSG_INFO,
			"waiting for the server to accept the connection, it serves one QRCON client at a time");
	}
}

void Net_OnWritable(net_t *n, int64_t now)
{
	if (n->state == NET_CONNECTING) {
		int err = 0;
		socklen_t len = sizeof(err);
		// SO_ERROR holds the outcome of the non-blocking connect; if it cannot be read,
		// getsockopt's own error is used.
		if (getsockopt(n->sock, SOL_SOCKET, SO_ERROR, &err, &len) < 0)
			err = errno;
		if (err != 0) {
			Net_SetError(n, strerror(err));
			Net_CloseSocket(n);
			Net_TryNext(n, now);
			return;
		}
		Net_Established(n, now);
	}
	// Covers both a link just established and queued output on an existing one; a failed connect
	// leaves the state not up.
	if (Net_IsUp(n))
		Net_Flush(n);
}

static void Net_HandleFrame(net_t *n, const qrcon_header_t *h, const unsigned char *frame)
{
	if (QRcon_IsType(h, "PRNT") && h->length >= QRCON_PRNT_TEXT) {
		const char *text = (const char *)frame + QRCON_PRNT_TEXT;
		// Trailing zero bytes are dropped so the callback sees only text; a frame of exactly 40
		// bytes yields nothing.
		size_t len = h->length - QRCON_PRNT_TEXT;
		while (len > 0 && text[len - 1] == '\0')
			len--;
		if (len > 0 && n->on_print)
			n->on_print(n->user, text, len);
	}
	else if (QRcon_IsType(h, "ADON") && h->length >= QRCON_ADON_NAME) {
		// Big-endian name length at bytes 14 and 15, clamped to what the frame holds: a 20-byte
		// frame declaring 10 gives 4 bytes of name.
		size_t len = ((size_t)frame[QRCON_ADON_NAME_LEN] << 8) | frame[QRCON_ADON_NAME_LEN + 1];
		if (len > (size_t)h->length - QRCON_ADON_NAME)
			len = (size_t)h->length - QRCON_ADON_NAME;
		Text_Sanitize(n->server_name, sizeof(n->server_name), (const char *)frame + QRCON_ADON_NAME, len);
	}
}

// Handles every complete frame held in rx; false when the link was dropped.
static bool Net_Parse(net_t *n)
{
	size_t off = 0;
	while (n->rx_len - off >= QRCON_HEADER_SIZE) {
		qrcon_header_t h;
		QRcon_ReadHeader(n->rx + off, &h);
		// A declared length below the header size would never advance off (0 would loop forever),
		// so the stream is treated as broken.
		if (h.length < QRCON_HEADER_SIZE) {
			Net_Drop(n, "malformed frame");
			return false;
		}
		// A frame longer than the bytes held waits for more input.
		if (h.length > n->rx_len - off)
			break;
		// Any complete frame counts as the server's acceptance.
		if (n->state == NET_CONNECTED) {
			n->state = NET_ONLINE;
			if (n->greet_warned)
				Net_Message(n, NET_MSG_INFO, "the server accepted the connection");
		}
		Net_HandleFrame(n, &h, n->rx + off);
		off += h.length;
		// A callback may have disconnected, which empties rx, so parsing stops without compacting.
		if (!Net_IsUp(n))
			return false;
	}
	memmove(n->rx, n->rx + off, n->rx_len - off);
	n->rx_len -= (unsigned)off;
	return true;
}

void Net_OnReadable(net_t *n)
{
	// At most eight reads per call, so a busy server cannot hold the owner's loop; data left
	// unread keeps the socket readable for the next wait.
	for (int pass = 0; pass < 8; pass++) {
		if (!Net_IsUp(n))
			return;
		if (n->rx_len >= NET_BUFFER_SIZE) {
			Net_Drop(n, "receive buffer overflow");
			return;
		}
		ssize_t r;
		do
			r = recv(n->sock, n->rx + n->rx_len, NET_BUFFER_SIZE - n->rx_len, 0);
		while (r < 0 && errno == EINTR);
		if (r < 0) {
			if (errno == EAGAIN || errno == EWOULDBLOCK)
				return;
			Net_Drop(n, strerror(errno));
			return;
		}
		if (r == 0) {
			// recv returning 0 is the server's orderly shutdown.
			Net_Drop(n, "server closed the connection");
			return;
		}
		n->rx_len += (unsigned)r;
		if (!Net_Parse(n))
			return;
	}
}
