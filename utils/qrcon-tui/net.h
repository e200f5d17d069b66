// One non-blocking TCP connection to the engine's remote console and its frames.
// The owner's loop waits on `sock` with Sys_Wait and calls Net_OnWritable and
// Net_OnReadable when it is ready; the object never blocks and never reconnects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "utils/qrcon-tui/qrcon_protocol.h"

struct addrinfo;

enum net_state_t {
	NET_OFFLINE = 0,    // no socket
	NET_CONNECTING = 1, // non-blocking connect in progress
	NET_CONNECTED = 2,  // TCP is up, the engine has not sent a frame yet
	NET_ONLINE = 3,     // a complete frame arrived: the engine accepted us
};

enum net_msg_kind_t {
	NET_MSG_INFO = 0,
	NET_MSG_ERROR = 1,
};

// Console text of one "PRNT" frame; not terminated, not sanitised.
typedef void (*net_print_fn)(void *user, const char *text, size_t n);
// A status line of the connection (kind NET_MSG_INFO or NET_MSG_ERROR), terminated.
typedef void (*net_message_fn)(void *user, int kind, const char *text);

enum {
	NET_BUFFER_SIZE = 65536,
	NET_ACCEPT_WAIT_MS = 2000,
	NET_DEFAULT_CONNECT_TIMEOUT_MS = 5000,
};

struct net_t {
	net_state_t state;
	int sock;          // -1 when closed
	bool quiet;        // no failure messages for the current connect attempt
	bool greet_warned; // the "waiting for the server" line was given
	char host[256];    // as requested
	int port;
	int connect_timeout_ms;     // per address
	struct addrinfo *addrs;     // owned; freed when the attempt ends
	struct addrinfo *addr_next; // next address to try
	char addr[96];              // address in use, as text
	int64_t deadline;           // connect deadline, then the accept deadline
	char server_name[64];       // sanitised, from the last "ADON" frame
	char last_error[128];       // kept after a disconnect
	net_print_fn on_print;
	net_message_fn on_message;
	void *user;
	unsigned rx_len;
	unsigned tx_len;
	unsigned char rx[NET_BUFFER_SIZE]; // unparsed tail of the stream
	unsigned char tx[NET_BUFFER_SIZE]; // frames not yet written
};

// The connection of the process, shared by the terminal client and the MCP server.
extern net_t net;

void Net_Init(net_t *n, net_print_fn on_print, net_message_fn on_message, void *user);
// True while an attempt is in progress or connected; false when it failed at once
// (the reason is in last_error).
bool Net_Connect(net_t *n, const char *host, int port, bool quiet, int64_t now);
void Net_Disconnect(net_t *n);
void Net_Shutdown(net_t *n);
// Queues one "CMND" frame (command of at most 4083 bytes) and tries to send it.
// False, queuing nothing, when the link is not up or the frame does not fit.
bool Net_Send(net_t *n, const char *command, size_t length);
void Net_Frame(net_t *n, int64_t now);
void Net_OnWritable(net_t *n, int64_t now);
void Net_OnReadable(net_t *n);
bool Net_IsUp(const net_t *n);
bool Net_WantsWrite(const net_t *n);
// Milliseconds until the pending deadline (0 at least), or -1 when there is none.
int Net_Timeout(const net_t *n, int64_t now);
const char *Net_StateString(int state);
void Net_Message(net_t *n, int kind, const char *format, ...) __attribute__((format(printf, 3, 4)));
