// Growable byte buffer for the formatter's output and the files it rewrites.
#pragma once

#include <cstddef>

struct qcf_buf_t {
	char *data;
	size_t len;
	size_t cap;
};

// Makes room for at least need bytes in total. From an empty buffer the first
// capacity is 256; a capacity doubles until it holds the request. On failure
// (no memory, or a request too large to double up to) the buffer is unchanged.
bool BufGrow(qcf_buf_t *buf, size_t need);
bool BufPutChar(qcf_buf_t *buf, char c);
bool BufPutMem(qcf_buf_t *buf, const void *mem, size_t size);

// Frees the data and zeroes every field, so the buffer can be used again.
void BufFree(qcf_buf_t *buf);
