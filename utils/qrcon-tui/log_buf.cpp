#include "utils/qrcon-tui/log_buf.h"

#include <cstdlib>
#include <cstring>

bool LogBuf_Init(log_buf_t *lb, size_t cap)
{
	memset(lb, 0, sizeof(*lb));
	lb->data = cap ? (char *)malloc(cap) : nullptr;
	if (!lb->data)
		return false;
	lb->cap = cap;
	return true;
}

void LogBuf_Append(log_buf_t *lb, const char *bytes, size_t n)
{
	if (n == 0 || !lb->data)
		return;

	if (n >= lb->cap) {
		// Only the tail of an oversized text fits; everything held goes.
		lb->total_evicted += lb->len;
		lb->len = 0;
		bytes += n - (lb->cap - 1);
		n = lb->cap - 1;
	}
	else if (lb->len + n > lb->cap) {
		// Drop whole lines from the front where a line end allows it.
		size_t d = lb->len + n - lb->cap;
		const char *lf = (const char *)memchr(lb->data + d - 1, '\n', lb->len - (d - 1));
		if (lf)
			d = (size_t)(lf - lb->data) + 1;
		memmove(lb->data, lb->data + d, lb->len - d);
		lb->len -= d;
		lb->total_evicted += d;
	}
	memcpy(lb->data + lb->len, bytes, n);
	lb->len += n;
	lb->total_appended += n;
}

void LogBuf_AppendStr(log_buf_t *lb, const char *text)
{
	LogBuf_Append(lb, text, strlen(text));
}

void LogBuf_Free(log_buf_t *lb)
{
	free(lb->data);
	memset(lb, 0, sizeof(*lb));
}
