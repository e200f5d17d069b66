/*
 * Bounded string copying, formatting that reports truncation, and encoding of one code point as
 * UTF-8.
 */
#include "utils/qrcon-tui/qstr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void Q_strncpy(char *dst, const char *src, size_t size)
{
	// With null pointers or a zero size nothing is written; otherwise the copy is cut to size - 1
	// bytes and always terminated.
	if (!dst || !src || size == 0)
		return;
	size_t n = strlen(src);
	if (n >= size)
		n = size - 1;
	memcpy(dst, src, n);
	dst[n] = '\0';
}

int Q_snprintf(char *buffer, size_t size, const char *format, ...)
{
	if (size == 0)
		return -1;
	va_list args;
	va_start(args, format);
	const int r = vsnprintf(buffer, size, format, args);
	va_end(args);
	// With size 4 and text "hello", r is 5, the buffer holds "hel" and -1 is returned.
	if (r < 0 || (size_t)r >= size) {
		buffer[size - 1] = '\0';
		return -1;
	}
	return r;
}

// Returns the byte count; for example 0xE9 becomes 0xC3 0xA9, and every value from 0x10000 up
// takes four bytes.
int Q_EncodeUTF8(char *dst, uint32_t c)
{
	if (c < 0x80) {
		dst[0] = (char)c;
		return 1;
	}
	if (c < 0x800) {
		dst[0] = (char)(0xC0 | (c >> 6));
		dst[1] = (char)(0x80 | (c & 0x3F));
		return 2;
	}
	if (c < 0x10000) {
		dst[0] = (char)(0xE0 | (c >> 12));
		dst[1] = (char)(0x80 | ((c >> 6) & 0x3F));
		dst[2] = (char)(0x80 | (c & 0x3F));
		return 3;
	}
	dst[0] = (char)(0xF0 | (c >> 18));
	dst[1] = (char)(0x80 | ((c >> 12) & 0x3F));
	dst[2] = (char)(0x80 | ((c >> 6) & 0x3F));
	dst[3] = (char)(0x80 | (c & 0x3F));
	return 4;
}
