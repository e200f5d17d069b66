// Bounded console log of the MCP server: stores the engine's text unchanged and
// drops whole old lines when full. total_appended - total_evicted == len always.
#pragma once

#include <cstddef>
#include <cstdint>

struct log_buf_t {
	char *data; // cap bytes, not terminated
	size_t cap;
	size_t len;
	uint64_t total_appended;
	uint64_t total_evicted;
};

bool LogBuf_Init(log_buf_t *lb, size_t cap);
void LogBuf_Append(log_buf_t *lb, const char *bytes, size_t n);
void LogBuf_AppendStr(log_buf_t *lb, const char *text);
void LogBuf_Free(log_buf_t *lb);
