// The Model Context Protocol server of `qrcon-tui -M`: JSON-RPC 2.0, one message a
// line, on standard input and output; one QRCON connection opened by a tool and a
// bounded log of everything the engine printed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "utils/qrcon-tui/json.h"
#include "utils/qrcon-tui/log_buf.h"
#include "utils/qrcon-tui/net.h"

enum {
	MCP_LOG_SIZE = 262144,
	MCP_MAX_LINE = 1048576, // longer stdin lines are discarded
	MCP_LINE_START = 4096,  // first size of the line buffer; it doubles
	MCP_READ_CHUNK = 4096,
	MCP_MAX_COMMAND = 4083, // a "CMND" frame of at most 4096 bytes
	MCP_STRING_ARG = 4096,  // decoded string arguments
	MCP_HOST_ARG = 256,
	MCP_LOOP_WAIT_MS = 1000,
};

enum mcp_kind_t {
	MCP_KIND_CONNECT = 0,
	MCP_KIND_DISCONNECT = 1,
	MCP_KIND_EXEC = 2,
	MCP_KIND_SYNC = 3,
	MCP_KIND_APROPOS = 4,
	MCP_KIND_WAIT = 5,
};

// JSON-RPC error codes.
enum {
	MCP_ERR_PARSE = -32700,
	MCP_ERR_INVALID_REQUEST = -32600,
	MCP_ERR_METHOD_NOT_FOUND = -32601,
	MCP_ERR_INVALID_PARAMS = -32602,
};

struct mcp_t {
	net_t *net;          // the connection of the process
	log_buf_t log;       // console log, MCP_LOG_SIZE bytes
	bool log_subscribed; // "qrcon://log" notifications on
	bool log_dirty;      // the log changed since the last loop pass
	// total_appended when this loop pass began reading the engine: a waiting call
	// counts the output from there on.
	uint64_t pass_start_appended;

	char *line; // standard-input line being collected
	size_t line_len;
	size_t line_cap;
	bool line_overflow; // discarding up to the next line feed

	// Open waiting call (exec_sync, apropos, wait). Ids are kept as their JSON
	// text, whatever their length, so that a deferred reply echoes them exactly.
	bool pending_active;
	json_w_t pending_id;
	uint64_t pending_start_appended;
	int64_t pending_deadline_ms;
	int64_t pending_min_deadline_ms;
	int64_t pending_last_change_ms;
	int pending_quiet_ms;
	int pending_max_bytes;

	// Open connect call.
	bool pending_connect_active;
	json_w_t pending_connect_id;
	int64_t pending_connect_deadline_ms;

	int out_fd; // protocol output: standard output
};

// One parsed request line.
struct mcp_request_t {
	json_doc_t doc;
	int id;     // token of "id", -1 when absent
	int params; // token of "params", -1 when absent
};

// Server state over a connection; the log must be initialised separately.
void MCP_Init(mcp_t *mcp, net_t *net);
void MCP_Free(mcp_t *mcp);

// Connection callbacks (user = the mcp_t).
void MCP_OnPrint(void *user, const char *text, size_t n);
void MCP_OnMessage(void *user, int kind, const char *text);
void MCP_Disconnect(mcp_t *mcp, const char *reason);

// A loop pass begins, before the engine's output is read.
void MCP_BeginPass(mcp_t *mcp);

// Input: bytes of standard input, split into lines; one complete line. MCP_Feed
// handles everything standard input holds when it is called.
void MCP_FeedBytes(mcp_t *mcp, const char *bytes, size_t n, int64_t now);
void MCP_Feed(mcp_t *mcp, int64_t now);
void MCP_HandleLine(mcp_t *mcp, char *text, size_t n, int64_t now);

// Replies. An id is echoed as a JSON value: primitives as their text, strings as
// the same string, anything else (or none) as null.
void MCP_EmitId(json_w_t *w, const json_doc_t *doc, int id_idx);
void MCP_CaptureId(json_w_t *dst, const json_doc_t *doc, int id_idx);
void MCP_StartResult(json_w_t *w, const mcp_request_t *req);
void MCP_StartResultRawId(json_w_t *w, const json_w_t *id);
void MCP_FinishAndSend(mcp_t *mcp, json_w_t *w);
void MCP_SendError(mcp_t *mcp, const mcp_request_t *req, int code, const char *message);
// Writes one line (w's text plus a line feed) to the protocol output, unless the
// text could not be built; frees w.
void MCP_SendLine(mcp_t *mcp, json_w_t *w);
void MCP_FlushPendingNotifications(mcp_t *mcp);

// Tools (mcp_tools.cpp).
void MCP_DoToolsList(mcp_t *mcp, const mcp_request_t *req);
void MCP_DoToolsCall(mcp_t *mcp, const mcp_request_t *req, int64_t now);
void MCP_ToolText(mcp_t *mcp, const mcp_request_t *req, const char *text);
void MCP_ToolError(mcp_t *mcp, const mcp_request_t *req, const char *text);
void MCP_TickPending(mcp_t *mcp, int64_t now);
// Lowers the loop's wait (ms) to what the open calls need; never below 0.
int MCP_PendingPollTimeout(const mcp_t *mcp, int64_t now, int timeout_ms);
void MCP_FireSyncResponse(mcp_t *mcp, int64_t now);
void MCP_FireConnectResponse(mcp_t *mcp, const char *text, bool is_error);
