/*
 * Grows a byte buffer by doubling from 256 bytes and appends to it. Every size sum is checked
 * against SIZE_MAX before it is formed, so a failure leaves the buffer as it was.
 */
#include "utils/qorv-clang-format/buf.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

bool BufGrow(qcf_buf_t *buf, size_t need)
{
	if (need <= buf->cap)
		return true;

	size_t cap = buf->cap ? buf->cap : 256;
	while (cap < need) {
		// Checked before doubling, since cap * 2 would wrap past SIZE_MAX.
		if (cap > SIZE_MAX / 2)
			return false;
		cap *= 2;
	}

	char *data = static_cast<char *>(realloc(buf->data, cap));
	if (!data)
		return false;
	buf->data = data;
	buf->cap = cap;
	return true;
}

bool BufPutChar(qcf_buf_t *buf, char c)
{
	// len == SIZE_MAX is tested first, because len + 1 would wrap to 0 and pass BufGrow.
	if (buf->len == SIZE_MAX || !BufGrow(buf, buf->len + 1))
		return false;
	buf->data[buf->len++] = c;
	return true;
}

bool BufPutMem(qcf_buf_t *buf, const void *mem, size_t size)
{
	if (size == 0)
		return true;
	if (size > SIZE_MAX - buf->len || !BufGrow(buf, buf->len + size))
		return false;
	memcpy(buf->data + buf->len, mem, size);
	buf->len += size;
	return true;
}

void BufFree(qcf_buf_t *buf)
{
	free(buf->data);
	buf->data = nullptr;
	buf->len = 0;
	buf->cap = 0;
}
