// The MCP server loop, the line framing, the JSON-RPC envelope and the methods
// other than tools/call, the resources and the console log.
#include "utils/qrcon-tui/mcp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "utils/qrcon-tui/build_number.h"
#include "utils/qrcon-tui/main.h"
#include "utils/qrcon-tui/qstr.h"
#include "utils/qrcon-tui/sys.h"

// MCP_ResourceUri returns these very arrays, so callers can tell the two resources apart by
// comparing pointers instead of text.
static const char kLogUri[] = "qrcon://log";
static const char kInfoUri[] = "qrcon://info";

// Every field is reset except the log, which RunMCP fills with LogBuf_Init before this call. Both
// id writers start empty, so a deferred reply with nothing captured echoes null.
void MCP_Init(mcp_t *mcp, net_t *net)
{
	const log_buf_t log = mcp->log; // allocated by the caller
	// The memset also wipes the log descriptor, so the copy taken just above is written back;
	// without it the buffer from LogBuf_Init would be lost.
	memset(mcp, 0, sizeof(*mcp));
	mcp->log = log;
	mcp->net = net;
	JSON_WInit(&mcp->pending_id);
	JSON_WInit(&mcp->pending_connect_id);
	mcp->out_fd = STDOUT_FILENO;
}

// Releases only what MCP_Init and the input path own: the line buffer and the two captured ids.
// The caller frees the log with LogBuf_Free.
void MCP_Free(mcp_t *mcp)
{
	free(mcp->line);
	mcp->line = nullptr;
	mcp->line_len = mcp->line_cap = 0;
	JSON_WFree(&mcp->pending_id);
	JSON_WFree(&mcp->pending_connect_id);
}

// Standard output carries nothing but protocol lines, so every diagnostic goes to standard error,
// flushed at once.
static void MCP_Stderr(const char *text)
{
	fputs(text, stderr);
	fflush(stderr);
}

// ---------------------------------------------------------------------------
// Log and connection messages

void MCP_OnPrint(void *user, const char *text, size_t n)
{
	// Each engine print is stored in the log. A missing final line feed is added, so "abc" is
	// stored as "abc\n" and the next print starts on a line of its own. log_dirty restarts the
	// quiet timer in MCP_TickPending and triggers the notification in
	// MCP_FlushPendingNotifications.
	mcp_t *mcp = (mcp_t *)user;
	// Empty prints are skipped, which also keeps text[n - 1] from reading before the text.
	if (n == 0)
		return;
	LogBuf_Append(&mcp->log, text, n);
	if (text[n - 1] != '\n')
		LogBuf_Append(&mcp->log, "\n", 1);
	mcp->log_dirty = true;
}

void MCP_OnMessage(void *user, int kind, const char *text)
{
	mcp_t *mcp = (mcp_t *)user;
	char line[600];
	Q_snprintf(line, sizeof(line), "[qrcon-mcp] %s\n", text ? text : "");
	MCP_Stderr(line);
	if (kind == NET_MSG_ERROR) {
		LogBuf_AppendStr(&mcp->log, line);
		mcp->log_dirty = true;
	}
}

void MCP_Disconnect(mcp_t *mcp, const char *reason)
{
	// The reason is logged as an error, so it reaches both standard error and the log before the
	// socket is closed.
	MCP_OnMessage(mcp, NET_MSG_ERROR, reason);
	Net_Disconnect(mcp->net);
}

// ---------------------------------------------------------------------------
// Replies

void MCP_SendLine(mcp_t *mcp, json_w_t *w)
{
	// The line feed is the message delimiter, one JSON message per line.
	JSON_WPutc(w, '\n');
	if (!w->oom) {
		const char *p = w->buf;
		size_t left = w->len;
		// write may accept only part of the text, so the loop advances p by each count until the
		// whole line is out.
		while (left > 0) {
			const ssize_t k = write(mcp->out_fd, p, left);
			// A write interrupted by a signal before any byte moved is simply retried.
			if (k < 0 && errno == EINTR)
				continue;
			if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
				// Output shared in non-blocking mode: half a line would corrupt
				// the stream, so wait until the reader makes room.
				pollfd pfd = {mcp->out_fd, POLLOUT, 0};
				// The timeout of -1 blocks until the descriptor becomes writable, however long
				// that takes.
				poll(&pfd, 1, -1);
				continue;
			}
			// A zero count or any other error gives up on the rest of the line.
			if (k <= 0)
				break; // the assistant is gone; standard input will end too
			p += k;
			left -= (size_t)k;
		}
	}
	JSON_WFree(w);
}

// A primitive id is echoed only when it is a JSON value as it stands: the reader
// lets through words such as "nul", and an echo of one would break the line.
void MCP_EmitId(json_w_t *w, const json_doc_t *doc, int id_idx)
{
	// A missing id (-1) or a token index outside the parsed document is echoed as null.
	if (id_idx < 0 || id_idx >= doc->ntoks) {
		JSON_WNull(w);
		return;
	}
	const json_tok_t *t = &doc->toks[id_idx];
	const char *text = doc->json + t->start;
	const size_t n = (size_t)(t->end - t->start);
	if (t->type == JSON_STRING) {
		JSON_WPutc(w, '"');
		JSON_WValidUTF8(w, text, n);
		JSON_WPutc(w, '"');
	}
	else if (t->type == JSON_PRIMITIVE && JSON_PrimitiveIsValid(doc, id_idx)) {
		JSON_WRaw(w, text, n);
	}
	else {
		JSON_WNull(w);
	}
}

// The previous capture is freed first. The id is kept as JSON text so that a deferred reply can
// still echo it after the request line and its tokens are gone.
void MCP_CaptureId(json_w_t *dst, const json_doc_t *doc, int id_idx)
{
	JSON_WFree(dst);
	MCP_EmitId(dst, doc, id_idx);
}

// Every reply is built in a buffer of its own: its size is bounded only by the log
// it may carry (256 KiB, up to six times that escaped), so it is allocated per reply.
static void MCP_StartEnvelope(json_w_t *w)
{
	JSON_WInit(w);
	JSON_WStr(w, "{\"jsonrpc\":\"2.0\",\"id\":");
}

// Writes {"jsonrpc":"2.0","id":<id>,"result": and nothing more. The caller appends the result
// value, and MCP_FinishAndSend adds the closing brace and the line feed.
void MCP_StartResult(json_w_t *w, const mcp_request_t *req)
{
	MCP_StartEnvelope(w);
	MCP_EmitId(w, &req->doc, req->id);
	JSON_WStr(w, ",\"result\":");
}

// Used by deferred replies. The id comes from text captured earlier, and an empty or failed
// capture becomes null.
void MCP_StartResultRawId(json_w_t *w, const json_w_t *id)
{
	MCP_StartEnvelope(w);
	if (id->oom || id->len == 0)
		JSON_WNull(w);
	else
		JSON_WRaw(w, id->buf, id->len);
	JSON_WStr(w, ",\"result\":");
}

void MCP_FinishAndSend(mcp_t *mcp, json_w_t *w)
{
	JSON_WPutc(w, '}');
	MCP_SendLine(mcp, w);
}

// A null req is used when no id could be read, for example after a parse error. Error replies
// build the whole envelope, closing braces included, so they skip MCP_FinishAndSend.
void MCP_SendError(mcp_t *mcp, const mcp_request_t *req, int code, const char *message)
{
	json_w_t w;
	MCP_StartEnvelope(&w);
	if (req)
		MCP_EmitId(&w, &req->doc, req->id);
	else
		JSON_WNull(&w);
	JSON_WStr(&w, ",\"error\":{\"code\":");
	JSON_WInt64(&w, code);
	JSON_WStr(&w, ",\"message\":");
	JSON_WStrEscaped(&w, message);
	JSON_WStr(&w, "}}");
	MCP_SendLine(mcp, &w);
}

// result must already be a complete JSON value; it is written unescaped.
static void MCP_SendResult(mcp_t *mcp, const mcp_request_t *req, const char *result)
{
	json_w_t w;
	MCP_StartResult(&w, req);
	JSON_WStr(&w, result);
	MCP_FinishAndSend(mcp, &w);
}

// At most one notification goes out per loop pass, however many prints arrived.
void MCP_FlushPendingNotifications(mcp_t *mcp)
{
	if (mcp->log_dirty && mcp->log_subscribed) {
		json_w_t w;
		JSON_WInit(&w);
		JSON_WStr(&w, "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/resources/updated\","
					  "\"params\":{\"uri\":\"qrcon://log\"}}");
		MCP_SendLine(mcp, &w);
	}
	// The flag is cleared even without a subscription, so output from before a subscribe never
	// triggers a notification later. MCP_TickPending reads the flag earlier in the same pass.
	mcp->log_dirty = false;
}

// ---------------------------------------------------------------------------
// Methods

static void MCP_DoInitialize(mcp_t *mcp, const mcp_request_t *req)
{
	char version[64];
	// With a build number of 42, for example, this gives "0.1.0+build.42".
	Q_snprintf(version, sizeof(version), "%s+build.%d", "0.1.0", Q_buildnum());
	json_w_t w;
	MCP_StartResult(&w, req);
	JSON_WStr(&w, "{\"protocolVersion\":\"2025-06-18\",\"serverInfo\":{\"name\":\"qorv-qrcon-mcp\",\"version\":");
	JSON_WStrEscaped(&w, version);
	JSON_WStr(&w, "},\"capabilities\":{\"tools\":{\"listChanged\":false},"
				  "\"resources\":{\"subscribe\":true,\"listChanged\":false}}}");
	MCP_FinishAndSend(mcp, &w);
}

static void MCP_DoResourcesList(mcp_t *mcp, const mcp_request_t *req)
{
	json_w_t w;
	MCP_StartResult(&w, req);
	// The URIs in this fixed listing must match kLogUri and kInfoUri, the only ones that read and
	// subscribe accept.
	JSON_WStr(&w, "{\"resources\":[{\"uri\":\"qrcon://log\",\"name\":\"QRCON console log\","
				  "\"description\":\"Live console output from the connected engine. Subscribe to "
				  "receive notifications when new lines arrive.\",\"mimeType\":\"text/plain\"},"
				  "{\"uri\":\"qrcon://info\",\"name\":\"QRCON connection info\","
				  "\"description\":\"JSON snapshot of QRCON connection state and server identity.\","
				  "\"mimeType\":\"application/json\"}]}");
	MCP_FinishAndSend(mcp, &w);
}

// Which resource the request's params name; answers the error itself and gives
// nullptr when there is none.
static const char *MCP_ResourceUri(mcp_t *mcp, const mcp_request_t *req)
{
	if (req->params < 0) {
		MCP_SendError(mcp, req, MCP_ERR_INVALID_PARAMS, "missing params");
		return nullptr;
	}
	const int uri = JSON_ObjFind(&req->doc, req->params, "uri");
	if (uri < 0) {
		MCP_SendError(mcp, req, MCP_ERR_INVALID_PARAMS, "missing params.uri");
		return nullptr;
	}
	// The constant is returned rather than the request's text, so the result outlives the request
	// line and can be compared by pointer.
	if (JSON_StringEq(&req->doc, uri, kLogUri))
		return kLogUri;
	if (JSON_StringEq(&req->doc, uri, kInfoUri))
		return kInfoUri;
	MCP_SendError(mcp, req, MCP_ERR_INVALID_PARAMS, "unknown resource uri");
	return nullptr;
}

// Builds the connection snapshot as a standalone JSON object: the address, the state, the server
// name, the last error and the log's appended and evicted byte totals.
static void MCP_WriteInfo(json_w_t *w, const mcp_t *mcp)
{
	const net_t *n = mcp->net;
	JSON_WStr(w, "{\"host\":");
	JSON_WStrEscaped(w, n->host);
	JSON_WStr(w, ",\"port\":");
	JSON_WInt64(w, n->port);
	JSON_WStr(w, ",\"state\":");
	JSON_WStrEscaped(w, Net_StateString(n->state));
	JSON_WStr(w, ",\"server_name\":");
	JSON_WStrEscaped(w, n->server_name);
	JSON_WStr(w, ",\"log_bytes_appended\":");
	JSON_WInt64(w, (int64_t)mcp->log.total_appended);
	JSON_WStr(w, ",\"log_bytes_evicted\":");
	JSON_WInt64(w, (int64_t)mcp->log.total_evicted);
	JSON_WStr(w, ",\"last_error\":");
	JSON_WStrEscaped(w, n->last_error);
	JSON_WPutc(w, '}');
}

static void MCP_DoResourcesRead(mcp_t *mcp, const mcp_request_t *req)
{
	const char *uri = MCP_ResourceUri(mcp, req);
	if (!uri)
		return;
	json_w_t w;
	MCP_StartResult(&w, req);
	JSON_WStr(&w, "{\"contents\":[{\"uri\":");
	JSON_WStrEscaped(&w, uri);
	if (uri == kLogUri) {
		JSON_WStr(&w, ",\"mimeType\":\"text/plain\",\"text\":");
		// The whole retained log, up to MCP_LOG_SIZE bytes before escaping, goes out in one reply
		// line.
		JSON_WStrEscapedN(&w, mcp->log.data, mcp->log.len);
	}
	else {
		// The snapshot is built in a writer of its own and then embedded as an escaped string,
		// because the text field of a resource holds a string, not an object.
		json_w_t info;
		JSON_WInit(&info);
		MCP_WriteInfo(&info, mcp);
		JSON_WStr(&w, ",\"mimeType\":\"application/json\",\"text\":");
		// If the snapshot ran out of memory, the text becomes "{}" so the reply still carries
		// valid JSON.
		if (info.oom)
			JSON_WStrEscaped(&w, "{}");
		else
			JSON_WStrEscapedN(&w, info.buf, info.len);
		JSON_WFree(&info);
	}
	JSON_WStr(&w, "}]}");
	MCP_FinishAndSend(mcp, &w);
}

static void MCP_DoResourcesSubscribe(mcp_t *mcp, const mcp_request_t *req, bool on)
{
	const char *uri = MCP_ResourceUri(mcp, req);
	if (!uri)
		return;
	if (uri == kLogUri)
		mcp->log_subscribed = on;
	MCP_SendResult(mcp, req, "{}");
}

static void MCP_ParseError(mcp_t *mcp)
{
	MCP_Stderr("[mcp] parse error on input line\n");
	MCP_SendError(mcp, nullptr, MCP_ERR_PARSE, "parse error");
}

void MCP_HandleLine(mcp_t *mcp, char *text, size_t n, int64_t now)
{
	// Trailing carriage returns are stripped, so CRLF-terminated lines parse; a line that is empty
	// after that gets no reply.
	while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n'))
		n--;
	if (n == 0)
		return;

	// The tokens point into the line; nothing here is allocated.
	json_tok_t toks[JSON_MAX_TOKENS];
	const int ntoks = JSON_Parse(text, n, toks, JSON_MAX_TOKENS);
	// A failed parse or a top level that is not an object, such as an array, is answered as a
	// parse error with a null id.
	if (ntoks <= 0 || toks[0].type != JSON_OBJECT) {
		MCP_ParseError(mcp);
		return;
	}
	mcp_request_t req;
	req.doc = json_doc_t{text, n, toks, ntoks};
	// Token 0 is the root object, so all three keys are looked up at the top level only.
	const int method = JSON_ObjFind(&req.doc, 0, "method");
	req.id = JSON_ObjFind(&req.doc, 0, "id");
	req.params = JSON_ObjFind(&req.doc, 0, "params");

	// This check comes before the id check, so a line without a method gets an error reply even
	// when it has no id.
	if (method < 0) {
		MCP_SendError(mcp, &req, MCP_ERR_INVALID_REQUEST, "missing method");
		return;
	}
	// With a method but no id the message is a notification: it is dropped whatever method it
	// names.
	if (req.id < 0)
		return; // a notification: no answer, no action

	const json_doc_t *doc = &req.doc;
	if (JSON_StringEq(doc, method, "initialize"))
		MCP_DoInitialize(mcp, &req);
	else if (JSON_StringEq(doc, method, "ping"))
		MCP_SendResult(mcp, &req, "{}");
	else if (JSON_StringEq(doc, method, "tools/list"))
		MCP_DoToolsList(mcp, &req);
	else if (JSON_StringEq(doc, method, "tools/call"))
		MCP_DoToolsCall(mcp, &req, now);
	else if (JSON_StringEq(doc, method, "resources/list"))
		MCP_DoResourcesList(mcp, &req);
	else if (JSON_StringEq(doc, method, "resources/read"))
		MCP_DoResourcesRead(mcp, &req);
	else if (JSON_StringEq(doc, method, "resources/subscribe"))
		MCP_DoResourcesSubscribe(mcp, &req, true);
	else if (JSON_StringEq(doc, method, "resources/unsubscribe"))
		MCP_DoResourcesSubscribe(mcp, &req, false);
	else
		MCP_SendError(mcp, &req, MCP_ERR_METHOD_NOT_FOUND, "method not found");
}

// ---------------------------------------------------------------------------
// Standard input

static void MCP_LineAppend(mcp_t *mcp, const char *bytes, size_t n)
{
	if (n == 0)
		return;
	// The test is written as a subtraction so that line_len + n cannot overflow. line_len never
	// exceeds MCP_MAX_LINE, so the subtraction cannot go below zero.
	if (n > MCP_MAX_LINE - mcp->line_len) {
		char msg[96];
		Q_snprintf(msg, sizeof(msg), "[qrcon-mcp] stdin line exceeded %d bytes, discarding\n", (int)MCP_MAX_LINE);
		MCP_Stderr(msg);
		mcp->line_overflow = true;
		return;
	}
	if (mcp->line_len + n > mcp->line_cap) {
		// Capacity starts at MCP_LINE_START and doubles until the data fits. Holding 5000 bytes,
		// for example, takes 4096 -> 8192.
		size_t cap = mcp->line_cap ? mcp->line_cap : (size_t)MCP_LINE_START;
		while (cap < mcp->line_len + n)
			cap *= 2;
		char *line = (char *)realloc(mcp->line, cap);
		// When realloc fails the old buffer stays valid and owned. The line is marked as
		// overflowing so the rest of it is dropped.
		if (!line) {
			MCP_Stderr("[qrcon-mcp] out of memory, discarding stdin line\n");
			mcp->line_overflow = true;
			return;
		}
		mcp->line = line;
		mcp->line_cap = cap;
	}
	memcpy(mcp->line + mcp->line_len, bytes, n);
	mcp->line_len += n;
}

void MCP_FeedBytes(mcp_t *mcp, const char *bytes, size_t n, int64_t now)
{
	// Bytes before a line feed join the collected line; bytes after the last line feed stay
	// collected for the next call.
	while (n > 0) {
		const char *lf = (const char *)memchr(bytes, '\n', n);
		const size_t take = lf ? (size_t)(lf - bytes) : n;
		if (!mcp->line_overflow)
			MCP_LineAppend(mcp, bytes, take);
		if (!lf)
			return; // the rest waits for the next chunk
		// An overflowing line and an empty line are both dropped. After handling, the buffer is
		// reused from length zero, since MCP_HandleLine parses it in place.
		if (!mcp->line_overflow && mcp->line_len > 0)
			MCP_HandleLine(mcp, mcp->line, mcp->line_len, now);
		mcp->line_len = 0;
		mcp->line_overflow = false;
		// The step of take + 1 also skips the line feed itself.
		bytes += take + 1;
		n -= take + 1;
	}
}

void MCP_Feed(mcp_t *mcp, int64_t now)
{
	// Only what is there now: an assistant that keeps writing cannot hold the
	// loop here.
	size_t queued = Sys_StdinQueued();
	char chunk[MCP_READ_CHUNK];
	for (;;) {
		size_t n;
		// Each chunk from Sys_ReadStdin is fed in until it returns 0. Sys_FillStdin then gets
		// more, within the amount counted at the start, and the loop ends once it yields nothing
		// or that count is used up.
		while ((n = Sys_ReadStdin(chunk, sizeof(chunk))) > 0)
			MCP_FeedBytes(mcp, chunk, n, now);
		const size_t got = queued > 0 ? Sys_FillStdin(queued) : 0;
		if (got == 0)
			return;
		queued -= got;
	}
}

// ---------------------------------------------------------------------------
// The server loop

void MCP_BeginPass(mcp_t *mcp)
{
	// The snapshot is taken before Net_OnReadable in each pass, so a wait opened later in the pass
	// can count output read in that same pass.
	mcp->pass_start_appended = mcp->log.total_appended;
}

int RunMCP(void)
{
	// The log must be allocated before MCP_Init, which keeps it. Net_Init comes after MCP_Init so
	// its callbacks receive an initialised mcp.
	static mcp_t mcp;
	if (!LogBuf_Init(&mcp.log, MCP_LOG_SIZE)) {
		MCP_Stderr("[qrcon-mcp] failed to allocate log buffer\n");
		return 1;
	}
	MCP_Init(&mcp, &net);
	Net_Init(&net, MCP_OnPrint, MCP_OnMessage, &mcp);
	if (!Sys_InitStdio()) {
		LogBuf_Free(&mcp.log);
		return 1;
	}
	MCP_Stderr("[qrcon-mcp] starting; idle until qrcon_connect tool is called\n");

	for (;;) {
		int64_t now = Sys_Milliseconds();
		// The wait is the smallest of three: MCP_LOOP_WAIT_MS, the open calls' deadlines, and the
		// connection's own timeout when that is not negative.
		int timeout = MCP_PendingPollTimeout(&mcp, now, MCP_LOOP_WAIT_MS);
		const int net_wait = Net_Timeout(&net, now);
		if (net_wait >= 0 && net_wait < timeout)
			timeout = net_wait;

		const int ev = Sys_Wait(net.sock, Net_WantsWrite(&net), timeout);
		// The time is read again after the wait, so deadlines are checked against the moment of
		// waking.
		now = Sys_Milliseconds();
		if (ev & SYS_EV_QUIT)
			break;
		MCP_BeginPass(&mcp);
		if (ev & SYS_EV_WRITABLE)
			Net_OnWritable(&net, now);
		if (ev & SYS_EV_READABLE)
			Net_OnReadable(&net);
		// Standard input after the engine, and all it holds, whether or not the
		// wait saw it: every request written before the output just read is
		// handled in this pass, where a wait it opens counts that output.
		MCP_Feed(&mcp, now);
		// EOF is noted here, but the pass still runs the network, the deferred replies and the
		// notifications before the loop exits.
		const bool ended = term.eof;
		Net_Frame(&net, now);
		MCP_TickPending(&mcp, now);
		MCP_FlushPendingNotifications(&mcp);
		if (ended) {
			MCP_Stderr("[qrcon-mcp] stdin closed; exiting\n");
			break;
		}
	}

	// Open deferred calls are not answered.
	Net_Shutdown(&net);
	Sys_Shutdown();
	MCP_Free(&mcp);
	LogBuf_Free(&mcp.log);
	return 0;
}
