// The six tools of the MCP server and their deferred replies: connect answers when
// the engine accepts (or fails, or its time runs out), the waiting tools when the
// engine's output has come to rest.
#include <cstdio>
#include <cstring>

#include "utils/qrcon-tui/mcp.h"
#include "utils/qrcon-tui/qstr.h"

// ---------------------------------------------------------------------------
// tools/list

struct mcp_prop_t {
	// Name, JSON Schema type and description, written as they stand into a tool's inputSchema.
	const char *name;
	const char *type;
	const char *description;
};

// One row of kTools. kind selects the handler in MCP_DoToolsCall, and name is what tools/call
// matches.
struct mcp_tool_t {
	const char *name;
	mcp_kind_t kind;
	const char *description;
	// Unused slots are zero, so a null name ends the list. qrcon_exec_sync fills all five slots,
	// so its list ends at the array bound instead.
	mcp_prop_t props[5];
	const char *required; // null: none
};

// The defaults and limits stated in these descriptions must agree with the values passed to
// MCP_OptInt and MCP_WaitArgs. For example, exec_sync waits 2000 ms by default and qrcon_wait 5000
// ms.
static const mcp_tool_t kTools[] = {
	{"qrcon_connect", MCP_KIND_CONNECT,
		"Open the QRCON TCP connection to an Qorv3D engine. Must be called before any other qrcon_* tool. "
		"The engine permits only one QRCON client at a time, so disconnect with qrcon_disconnect when you "
		"are done to let other sessions in. Waits up to wait_ms for the connect to complete and returns the "
		"resulting state.",
		{{"host", "string", "QRCON host or IP (default 127.0.0.1)."},
			{"port", "integer", "QRCON TCP port (default 27000)."},
			{"wait_ms", "integer", "Hard cap on wait for connect to complete (default 3000, max 30000)."}},
		nullptr},
	{"qrcon_disconnect", MCP_KIND_DISCONNECT,
		"Close the QRCON TCP connection. Call this when finished so other sessions can connect; the engine "
		"only allows one QRCON client at a time. No-op if already disconnected.",
		{},
		nullptr},
	{"qrcon_exec", MCP_KIND_EXEC,
		"Execute a console command on the connected Qorv3D engine via QRCON (fire-and-forget). Output "
		"appears asynchronously in resource qrcon://log. For commands where you want the immediate "
		"response in the tool result, prefer qrcon_exec_sync.",
		{{"command", "string", "Console command to execute (e.g. status, echo hi)."}},
		"command"},
	{"qrcon_exec_sync", MCP_KIND_SYNC,
		"Execute a console command and wait for the engine to respond, returning the log delta produced "
		"during the wait window. Returns when the log has been quiet for quiet_ms after producing output, "
		"or when wait_ms elapses. Prefer this for interactive commands like 'status', 'bind w', cvar "
		"queries; use qrcon_exec for commands that restart the engine (game change, quit) since the "
		"connection drops.",
		{{"command", "string", "Console command to execute."},
			{"wait_ms", "integer",
				"Hard cap on wait time in milliseconds (default 2000, max 30000). Raised to min_ms when min_ms "
				"is larger."},
			{"quiet_ms", "integer",
				"Return early once the log has been quiet this long after producing output (default 300)."},
			{"min_ms", "integer",
				"Never return before this many milliseconds have passed (default 0). Set it for commands that "
				"emit output in bursts separated by long gaps, such as map, where the quiet window would "
				"otherwise return a half-finished transcript."},
			{"max_bytes", "integer", "Cap on returned log delta bytes; tail is preserved (default 16384)."}},
		"command"},
	{"qrcon_apropos", MCP_KIND_APROPOS,
		"Search Qorv3D console cvars and commands by substring against both name and short description. "
		"Use BEFORE guessing a cvar/command name (e.g. before assuming 'mp_gamemode' exists, run apropos "
		"'deathmatch' or 'gamemode' to see what the loaded mod actually exposes). Returns the engine's raw "
		"apropos output.",
		{{"pattern", "string", "Substring to match against cvar/command names and their help text."},
			{"wait_ms", "integer", "Hard cap on wait time in milliseconds (default 2000, max 30000)."},
			{"max_bytes", "integer", "Cap on returned bytes; tail is preserved (default 16384)."}},
		"pattern"},
	{"qrcon_wait", MCP_KIND_WAIT,
		"Wait without sending anything and return the log produced during the wait. Pair it with "
		"qrcon_exec for commands whose output arrives long after the command returns, most importantly "
		"'map', which loads for many seconds and prints in bursts. Also the way to watch for output the "
		"engine emits on its own, such as a client connecting or a script firing.",
		{{"wait_ms", "integer", "How long to wait in milliseconds (default 5000, max 30000)."},
			{"quiet_ms", "integer",
				"Return early once the log has been quiet this long after producing output. Defaults to "
				"wait_ms, which never triggers, so by default the full window is waited out."},
			{"min_ms", "integer", "Never return before this many milliseconds have passed (default 0)."},
			{"max_bytes", "integer", "Cap on returned log delta bytes; tail is preserved (default 16384)."}},
		nullptr},
};

// Writes "name":{"type":...,"description":...}, with a comma before every property except the
// first.
static void MCP_WriteProp(json_w_t *w, const mcp_prop_t *p, bool first)
{
	if (!first)
		JSON_WPutc(w, ',');
	JSON_WStrEscaped(w, p->name);
	JSON_WStr(w, ":{\"type\":");
	JSON_WStrEscaped(w, p->type);
	JSON_WStr(w, ",\"description\":");
	JSON_WStrEscaped(w, p->description);
	JSON_WPutc(w, '}');
}

void MCP_DoToolsList(mcp_t *mcp, const mcp_request_t *req)
{
	json_w_t w;
	MCP_StartResult(&w, req);
	JSON_WStr(&w, "{\"tools\":[");
	for (size_t i = 0; i < sizeof(kTools) / sizeof(kTools[0]); i++) {
		const mcp_tool_t *t = &kTools[i];
		if (i)
			JSON_WPutc(&w, ',');
		JSON_WStr(&w, "{\"name\":");
		JSON_WStrEscaped(&w, t->name);
		JSON_WStr(&w, ",\"description\":");
		JSON_WStrEscaped(&w, t->description);
		JSON_WStr(&w, ",\"inputSchema\":{\"type\":\"object\",\"properties\":{");
		bool first = true;
		for (const mcp_prop_t &p : t->props) {
			if (!p.name)
				break;
			MCP_WriteProp(&w, &p, first);
			first = false;
		}
		JSON_WPutc(&w, '}');
		// At most one required name is listed, since the field holds a single string.
		if (t->required) {
			JSON_WStr(&w, ",\"required\":[");
			JSON_WStrEscaped(&w, t->required);
			JSON_WPutc(&w, ']');
		}
		JSON_WStr(&w, "}}");
	}
	JSON_WStr(&w, "]}");
	MCP_FinishAndSend(mcp, &w);
}

// ---------------------------------------------------------------------------
// Results

static void MCP_WriteTextContent(json_w_t *w, const char *text, size_t n)
{
	// Writes one text item in a content array. The length is explicit, so a slice from the middle
	// of the log buffer needs no terminator.
	JSON_WStr(w, "\"content\":[{\"type\":\"text\",\"text\":");
	JSON_WStrEscapedN(w, text, n);
	JSON_WStr(w, "}]");
}

void MCP_ToolText(mcp_t *mcp, const mcp_request_t *req, const char *text)
{
	json_w_t w;
	MCP_StartResult(&w, req);
	JSON_WPutc(&w, '{');
	MCP_WriteTextContent(&w, text, strlen(text));
	JSON_WPutc(&w, '}');
	MCP_FinishAndSend(mcp, &w);
}

// A tool failure is still a successful JSON-RPC result, flagged with isError. Protocol-level
// failures go through MCP_SendError instead.
void MCP_ToolError(mcp_t *mcp, const mcp_request_t *req, const char *text)
{
	json_w_t w;
	MCP_StartResult(&w, req);
	JSON_WStr(&w, "{\"isError\":true,");
	MCP_WriteTextContent(&w, text, strlen(text));
	JSON_WPutc(&w, '}');
	MCP_FinishAndSend(mcp, &w);
}

// Answers the open connect call with its captured id, then clears it so MCP_TickConnect stops and
// a new connect can be accepted.
void MCP_FireConnectResponse(mcp_t *mcp, const char *text, bool is_error)
{
	json_w_t w;
	MCP_StartResultRawId(&w, &mcp->pending_connect_id);
	JSON_WStr(&w, is_error ? "{\"isError\":true," : "{");
	MCP_WriteTextContent(&w, text, strlen(text));
	JSON_WPutc(&w, '}');
	MCP_FinishAndSend(mcp, &w);
	mcp->pending_connect_active = false;
	JSON_WFree(&mcp->pending_connect_id);
}

// A byte that continues a UTF-8 sequence.
static bool MCP_IsContinuation(unsigned char c)
{
	// Continuation bytes have the bit pattern 10xxxxxx.
	return (c & 0xC0) == 0x80;
}

void MCP_FireSyncResponse(mcp_t *mcp, int64_t now)
{
	const log_buf_t *log = &mcp->log;
	// delta counts the bytes appended since the wait opened. Suppose the wait started at 1000 and
	// the total is now 301000: delta is 300000, which exceeds the 262144 bytes retained, so n =
	// 262144 and truncated is set. A max_bytes of 16384 then cuts n to 16384.
	const uint64_t delta = log->total_appended - mcp->pending_start_appended;
	bool truncated = false;
	size_t n;
	if (delta > log->len) {
		n = log->len;
		truncated = true;
	}
	else {
		n = (size_t)delta;
	}
	if (mcp->pending_max_bytes > 0 && (size_t)mcp->pending_max_bytes < n) {
		n = (size_t)mcp->pending_max_bytes;
		truncated = true;
	}
	// The reply text is the last n bytes of the log buffer.
	const char *text = log->data + (log->len - n);
	// A cut tail starts at the next whole character rather than with the
	// remains of one, which would only come out as a replacement character.
	if (truncated) {
		size_t skip = 0;
		// At most three bytes are skipped, the most continuation bytes a UTF-8 character can have
		// after its lead byte.
		while (skip < 3 && skip < n && MCP_IsContinuation((unsigned char)text[skip]))
			skip++;
		text += skip;
		n -= skip;
	}

	json_w_t w;
	MCP_StartResultRawId(&w, &mcp->pending_id);
	JSON_WPutc(&w, '{');
	MCP_WriteTextContent(&w, text, n);
	JSON_WStr(&w, ",\"_meta\":{\"bytes\":");
	JSON_WInt64(&w, (int64_t)n);
	JSON_WStr(&w, ",\"timed_out\":");
	// timed_out is true whenever the reply is built at or after the hard deadline, even if the
	// quiet condition also held then.
	JSON_WBool(&w, now >= mcp->pending_deadline_ms);
	JSON_WStr(&w, ",\"truncated\":");
	JSON_WBool(&w, truncated);
	JSON_WStr(&w, "}}");
	MCP_FinishAndSend(mcp, &w);
	// Clearing the flag lets the next exec_sync, apropos or wait open.
	mcp->pending_active = false;
	JSON_WFree(&mcp->pending_id);
}

// ---------------------------------------------------------------------------
// tools/call

struct mcp_call_t {
	// The context of one tools/call. now is the pass time that every deadline is measured from.
	mcp_t *mcp;
	const mcp_request_t *req;
	int args; // token of "arguments", -1 when absent
	int64_t now;
};

// A numeric argument clamped into [lo, hi]; the default when it is missing, not a
// number or not a whole one.
static int MCP_OptInt(const mcp_call_t *c, const char *key, int def, int lo, int hi)
{
	// For example, with bounds 1 to 30000, a wait_ms of 50000 becomes 30000, a 0 becomes 1, and a
	// string such as "abc" yields the default.
	const int tok = JSON_ObjFind(&c->req->doc, c->args, key);
	int64_t v;
	if (tok < 0 || !JSON_TokenAsInt64(&c->req->doc, tok, &v))
		return def;
	if (v < lo)
		return lo;
	if (v > hi)
		return hi;
	return (int)v;
}

struct mcp_wait_args_t {
	int wait_ms;
	int quiet_ms;
	int min_ms;
	int max_bytes;
};

// When quiet_is_wait is set (qrcon_wait), quiet_ms defaults to wait_ms. Since the quiet timer
// starts no earlier than the call, it can then fire no sooner than the deadline. max_bytes is
// capped at the log size.
static mcp_wait_args_t MCP_WaitArgs(const mcp_call_t *c, int wait_def, bool quiet_is_wait)
{
	mcp_wait_args_t a;
	a.wait_ms = MCP_OptInt(c, "wait_ms", wait_def, 1, 30000);
	a.quiet_ms = MCP_OptInt(c, "quiet_ms", quiet_is_wait ? a.wait_ms : 300, 0, 30000);
	a.min_ms = MCP_OptInt(c, "min_ms", 0, 0, 30000);
	a.max_bytes = MCP_OptInt(c, "max_bytes", 16384, 1, MCP_LOG_SIZE);
	return a;
}

static void MCP_OpenWait(const mcp_call_t *c, const mcp_wait_args_t *a)
{
	mcp_t *mcp = c->mcp;
	// The hard deadline is the larger of wait_ms and min_ms. With wait_ms 2000 and min_ms 5000,
	// for example, the call can run for 5000 ms.
	const int w = a->wait_ms > a->min_ms ? a->wait_ms : a->min_ms;
	// Output read earlier in this pass counts: the request may have been written
	// before that output arrived, and both were only read now.
	mcp->pending_start_appended = mcp->pass_start_appended;
	mcp->pending_deadline_ms = c->now + w;
	mcp->pending_min_deadline_ms = c->now + a->min_ms;
	// The quiet timer starts at the call, so output that never changes after the call still needs
	// quiet_ms of silence.
	mcp->pending_last_change_ms = c->now;
	mcp->pending_quiet_ms = a->quiet_ms;
	mcp->pending_max_bytes = a->max_bytes;
	MCP_CaptureId(&mcp->pending_id, &c->req->doc, c->req->id);
	mcp->pending_active = true;
}

static void MCP_ToolConnect(const mcp_call_t *c)
{
	mcp_t *mcp = c->mcp;
	net_t *net = mcp->net;
	// Only one connect can be open, and only from the offline state.
	if (mcp->pending_connect_active) {
		MCP_ToolError(mcp, c->req, "another connect is in progress");
		return;
	}
	if (net->state != NET_OFFLINE) {
		MCP_ToolError(mcp, c->req, "already connected; call qrcon_disconnect first");
		return;
	}
	char host[MCP_HOST_ARG];
	Q_strncpy(host, "127.0.0.1", sizeof(host));
	const int host_tok = JSON_ObjFind(&c->req->doc, c->args, "host");
	// A host argument that JSON_StringDup rejects fails the call instead of falling back to the
	// default.
	if (host_tok >= 0 && JSON_StringDup(&c->req->doc, host_tok, host, sizeof(host)) < 0) {
		MCP_ToolError(mcp, c->req, "invalid host string");
		return;
	}
	const int port = MCP_OptInt(c, "port", 27000, 1, 65535);
	const int wait_ms = MCP_OptInt(c, "wait_ms", 3000, 1, 30000);

	// The timeout is set before Net_Connect so the connection uses this call's wait_ms.
	net->connect_timeout_ms = wait_ms;
	// An immediate failure is answered now with the connection's last error. On success the reply
	// is deferred to MCP_TickConnect.
	if (!Net_Connect(net, host, port, false, c->now)) {
		MCP_ToolError(mcp, c->req, net->last_error);
		return;
	}
	mcp->pending_connect_active = true;
	MCP_CaptureId(&mcp->pending_connect_id, &c->req->doc, c->req->id);
	mcp->pending_connect_deadline_ms = c->now + wait_ms;
}

static void MCP_ToolDisconnect(const mcp_call_t *c)
{
	mcp_t *mcp = c->mcp;
	// Disconnecting is refused while a connect call is open. In any other state except offline,
	// connecting included, it closes the link.
	if (mcp->pending_connect_active) {
		MCP_ToolError(mcp, c->req, "connect in progress; wait for it to finish");
		return;
	}
	if (mcp->net->state == NET_OFFLINE) {
		MCP_ToolText(mcp, c->req, "already disconnected");
		return;
	}
	MCP_Disconnect(mcp, "disconnected: tool");
	MCP_ToolText(mcp, c->req, "disconnected");
}

// Decodes a required string argument into dst; answers the error itself and gives
// -1 when it is missing or cannot be decoded.
static int MCP_StringArg(const mcp_call_t *c, const char *key, char *dst, size_t size, const char *missing,
	const char *invalid)
{
	// The return value is the decoded length, or -1 after an error reply has already been sent.
	const int tok = JSON_ObjFind(&c->req->doc, c->args, key);
	if (tok < 0) {
		MCP_ToolError(c->mcp, c->req, missing);
		return -1;
	}
	const int n = JSON_StringDup(&c->req->doc, tok, dst, size);
	if (n < 0)
		MCP_ToolError(c->mcp, c->req, invalid);
	return n;
}

// The checks every sending tool shares: the link is up and the command fits a frame.
static bool MCP_CanSend(const mcp_call_t *c, size_t n)
{
	if (!Net_IsUp(c->mcp->net)) {
		MCP_ToolError(c->mcp, c->req, "not connected to QRCON server; command dropped");
		return false;
	}
	// n is the decoded length, so the limit applies to the bytes actually sent.
	if (n > MCP_MAX_COMMAND) {
		MCP_ToolError(c->mcp, c->req, "command too long");
		return false;
	}
	return true;
}

static void MCP_ToolExec(const mcp_call_t *c)
{
	char command[MCP_STRING_ARG];
	const int n = MCP_StringArg(c, "command", command, sizeof(command), "missing arguments.command",
		"invalid command string");
	if (n < 0 || !MCP_CanSend(c, (size_t)n))
		return;
	// The reply confirms only that the command was queued; its output shows up in the log.
	if (!Net_Send(c->mcp->net, command, (size_t)n)) {
		MCP_ToolError(c->mcp, c->req, "send failed");
		return;
	}
	char text[96];
	Q_snprintf(text, sizeof(text), "queued %d bytes; watch resource qrcon://log for output", n);
	MCP_ToolText(c->mcp, c->req, text);
}

// exec_sync and apropos from the link check on: send and open the waiting call.
static void MCP_SendAndWait(const mcp_call_t *c, const char *command, size_t n)
{
	mcp_t *mcp = c->mcp;
	// All checks run before anything is sent, so a refused call never reaches the engine. The wait
	// opens only after a successful send.
	if (!MCP_CanSend(c, n))
		return;
	if (mcp->pending_active) {
		MCP_ToolError(mcp, c->req, "another synchronous call is already in flight");
		return;
	}
	const mcp_wait_args_t a = MCP_WaitArgs(c, 2000, false);
	if (!Net_Send(mcp->net, command, n)) {
		MCP_ToolError(mcp, c->req, "send failed");
		return;
	}
	MCP_OpenWait(c, &a);
}

static void MCP_ToolExecSync(const mcp_call_t *c)
{
	char command[MCP_STRING_ARG];
	const int n = MCP_StringArg(c, "command", command, sizeof(command), "missing arguments.command",
		"invalid command string");
	if (n >= 0)
		MCP_SendAndWait(c, command, (size_t)n);
}

static void MCP_ToolApropos(const mcp_call_t *c)
{
	char pattern[MCP_STRING_ARG];
	const int n = MCP_StringArg(c, "pattern", pattern, sizeof(pattern), "missing arguments.pattern",
		"invalid pattern string");
	if (n < 0)
		return;
	// The pattern goes inside a console command: a separator or a line break would
	// start a second command.
	for (int i = 0; i < n; i++) {
		if (pattern[i] == ';' || pattern[i] == '\n' || pattern[i] == '\r') {
			MCP_ToolError(c->mcp, c->req, "pattern contains forbidden character");
			return;
		}
	}
	char command[MCP_STRING_ARG];
	// The result is, for example, "apropos gamemode".
	const int len = Q_snprintf(command, sizeof(command), "apropos %s", pattern);
	if (len < 0) {
		MCP_ToolError(c->mcp, c->req, "apropos pattern too long");
		return;
	}
	MCP_SendAndWait(c, command, (size_t)len);
}

static void MCP_ToolWait(const mcp_call_t *c)
{
	mcp_t *mcp = c->mcp;
	// Same link and single-wait checks as the sending tools, but nothing is sent; the call only
	// watches the log.
	if (!Net_IsUp(mcp->net)) {
		MCP_ToolError(mcp, c->req, "not connected to QRCON server; command dropped");
		return;
	}
	if (mcp->pending_active) {
		MCP_ToolError(mcp, c->req, "another synchronous call is already in flight");
		return;
	}
	const mcp_wait_args_t a = MCP_WaitArgs(c, 5000, true);
	MCP_OpenWait(c, &a);
}

void MCP_DoToolsCall(mcp_t *mcp, const mcp_request_t *req, int64_t now)
{
	if (req->params < 0) {
		MCP_SendError(mcp, req, MCP_ERR_INVALID_PARAMS, "missing params");
		return;
	}
	const int name = JSON_ObjFind(&req->doc, req->params, "name");
	const mcp_tool_t *tool = nullptr;
	// The name must match a kTools entry exactly. The names are unique, so at most one matches.
	for (const mcp_tool_t &t : kTools)
		if (JSON_StringEq(&req->doc, name, t.name))
			tool = &t;
	if (!tool) {
		MCP_SendError(mcp, req, MCP_ERR_INVALID_PARAMS, "unknown tool");
		return;
	}
	const mcp_call_t c = {mcp, req, JSON_ObjFind(&req->doc, req->params, "arguments"), now};
	switch (tool->kind) {
	case MCP_KIND_CONNECT:
		MCP_ToolConnect(&c);
		break;
	case MCP_KIND_DISCONNECT:
		MCP_ToolDisconnect(&c);
		break;
	case MCP_KIND_EXEC:
		MCP_ToolExec(&c);
		break;
	case MCP_KIND_SYNC:
		MCP_ToolExecSync(&c);
		break;
	case MCP_KIND_APROPOS:
		MCP_ToolApropos(&c);
		break;
	case MCP_KIND_WAIT:
		MCP_ToolWait(&c);
		break;
	}
}

// ---------------------------------------------------------------------------
// Deferred replies

static void MCP_TickConnect(mcp_t *mcp, int64_t now)
{
	const net_t *net = mcp->net;
	char text[512];
	// Four outcomes close the call: online reports success; offline reports the last error; a
	// passed deadline while only connected reports success with a note and keeps the link; a
	// passed deadline while still connecting disconnects and reports a timeout. In any other case
	// the call stays open.
	if (net->state == NET_ONLINE) {
		Q_snprintf(text, sizeof(text), "connected to %s:%d", net->host, net->port);
		MCP_FireConnectResponse(mcp, text, false);
	}
	else if (net->state == NET_OFFLINE) {
		MCP_FireConnectResponse(mcp, net->last_error, true);
	}
	else if (now >= mcp->pending_connect_deadline_ms && net->state == NET_CONNECTED) {
		Q_snprintf(text, sizeof(text),
			"connected to %s:%d, but the engine hasn't accepted the connection yet: it serves one "
			"QRCON client at a time and another one is probably attached. Commands are queued until "
			"it accepts, qrcon_disconnect gives up.",
			net->host, net->port);
		MCP_FireConnectResponse(mcp, text, false);
	}
	else if (now >= mcp->pending_connect_deadline_ms && net->state == NET_CONNECTING) {
		MCP_Disconnect(mcp, "disconnected: connect timeout");
		MCP_FireConnectResponse(mcp, "connect timeout", true);
	}
}

void MCP_TickPending(mcp_t *mcp, int64_t now)
{
	// The connect call and the waiting call are ticked independently; both can be open at once.
	if (mcp->pending_connect_active)
		MCP_TickConnect(mcp, now);
	if (!mcp->pending_active)
		return;
	// Any log change in this pass restarts the quiet timer. The flag is cleared later in the pass
	// by MCP_FlushPendingNotifications.
	if (mcp->log_dirty)
		mcp->pending_last_change_ms = now;
	// Quiet counts only after some output has arrived, so a silent engine runs to the hard
	// deadline. For example, with quiet_ms 300, a last change at t=1000 and a min deadline at
	// t=500, the reply fires at t=1300.
	const bool output = mcp->log.total_appended > mcp->pending_start_appended;
	const bool quiet = output && now - mcp->pending_last_change_ms >= mcp->pending_quiet_ms &&
		now >= mcp->pending_min_deadline_ms;
	if (quiet || now >= mcp->pending_deadline_ms)
		MCP_FireSyncResponse(mcp, now);
}

static int MCP_Until(int64_t deadline, int64_t now, int timeout_ms)
{
	// Gives the milliseconds left until the deadline, zero once it has passed, never more than
	// timeout_ms.
	const int64_t left = deadline > now ? deadline - now : 0;
	return left < timeout_ms ? (int)left : timeout_ms;
}

int MCP_PendingPollTimeout(const mcp_t *mcp, int64_t now, int timeout_ms)
{
	if (mcp->pending_connect_active)
		timeout_ms = MCP_Until(mcp->pending_connect_deadline_ms, now, timeout_ms);
	if (mcp->pending_active) {
		timeout_ms = MCP_Until(mcp->pending_deadline_ms, now, timeout_ms);
		if (mcp->log.total_appended > mcp->pending_start_appended) {
			// The quiet end mirrors the test in MCP_TickPending: the later of the last change plus
			// quiet_ms and the min deadline, applied only once output exists. With a last change
			// at 1000, quiet 300 and a min deadline at 2000, the loop wakes at 2000.
			int64_t quiet_end = mcp->pending_last_change_ms + mcp->pending_quiet_ms;
			if (mcp->pending_min_deadline_ms > quiet_end)
				quiet_end = mcp->pending_min_deadline_ms;
			timeout_ms = MCP_Until(quiet_end, now, timeout_ms);
		}
	}
	return timeout_ms < 0 ? 0 : timeout_ms;
}
