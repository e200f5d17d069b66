/*
 * Decodes UTF-8 one character at a time, replacing anything invalid with U+FFFD. Measuring,
 * fitting and sanitising text build on that decoder, counting one column per printable character.
 * strbuf_t is a growable byte string, NUL-terminated once allocated. The Buf_ functions append
 * through Buf_Reserve and silently drop the data when growing fails.
 */
#include "utils/qrcon-tui/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "utils/qrcon-tui/qstr.h"

static const uint32_t REPLACEMENT = 0xFFFD;

int Q_UTF8SequenceLength(unsigned char lead)
{
	// 0x80 to 0xBF only continue a sequence, and 0xC0, 0xC1 and 0xF5 upwards never start one in
	// valid UTF-8, so all of them give 0.
	if (lead < 0x80)
		return 1;
	if (lead >= 0xC2 && lead <= 0xDF)
		return 2;
	if (lead >= 0xE0 && lead <= 0xEF)
		return 3;
	if (lead >= 0xF0 && lead <= 0xF4)
		return 4;
	return 0;
}

size_t Q_DecodeUTF8Char(const char *bytes, size_t n, uint32_t *code_point)
{
	if (n == 0) {
		*code_point = REPLACEMENT;
		return 0;
	}
	const unsigned char *s = (const unsigned char *)bytes;
	const int need = Q_UTF8SequenceLength(s[0]);
	if (need == 1) {
		*code_point = s[0];
		return 1;
	}
	if (need == 0) {
		*code_point = REPLACEMENT;
		return 1;
	}

	// 0x7F >> need keeps the lead's payload bits: 5, 4 or 3 for lengths 2, 3 and 4. E2 82 AC gives
	// 2, then 130, then 8364, which is U+20AC.
	uint32_t c = s[0] & (0x7F >> need);
	for (int i = 1; i < need; i++) {
		// A missing or wrong continuation byte stops here and reports only the bytes before it, so
		// the offending byte is decoded afresh.
		if ((size_t)i >= n || (s[i] & 0xC0) != 0x80) {
			*code_point = REPLACEMENT;
			return (size_t)i;
		}
		c = (c << 6) | (s[i] & 0x3F);
	}
	// Overlong forms, surrogates and values past U+10FFFF become U+FFFD but still consume the
	// whole sequence.
	if ((need == 3 && c < 0x800) || (need == 4 && c < 0x10000) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
		c = REPLACEMENT;
	*code_point = c;
	return (size_t)need;
}

size_t Q_UTF8PrevChar(const char *text, size_t pos)
{
	if (pos == 0)
		return 0;
	pos--;
	// Steps back over continuation bytes to the byte before them, stopping at offset 0 at the
	// latest.
	while (pos > 0 && ((unsigned char)text[pos] & 0xC0) == 0x80)
		pos--;
	return pos;
}

size_t Q_UTF8NextChar(const char *text, size_t len, size_t pos)
{
	if (pos >= len)
		return len;
	uint32_t c;
	return pos + Q_DecodeUTF8Char(text + pos, len - pos, &c);
}

bool Text_IsPrintable(uint32_t c)
{
	return c >= 32 && !(c >= 127 && c <= 159) && !(c >= 0xD800 && c <= 0xDFFF);
}

int Text_CharWidth(uint32_t c)
{
	// Every printable character takes one column; wide characters are not told apart.
	return Text_IsPrintable(c) ? 1 : 0;
}

size_t Text_Width(const char *bytes, size_t n)
{
	size_t width = 0;
	for (size_t i = 0; i < n;) {
		uint32_t c;
		i += Q_DecodeUTF8Char(bytes + i, n - i, &c);
		width += (size_t)Text_CharWidth(c);
	}
	return width;
}

size_t Text_FitWidth(const char *bytes, size_t n, size_t width)
{
	size_t used = 0, i = 0;
	while (i < n) {
		uint32_t c;
		const size_t step = Q_DecodeUTF8Char(bytes + i, n - i, &c);
		const size_t w = (size_t)Text_CharWidth(c);
		// Stops before the character that would pass the limit: 'abc' with width 2 gives 2.
		// Zero-width characters right after the limit are still included.
		if (used + w > width)
			break;
		used += w;
		i += step;
	}
	return i;
}

size_t Text_Sanitize(char *dst, size_t size, const char *src, size_t n)
{
	if (size == 0)
		return 0;
	size_t out = 0, column = 0;
	for (size_t i = 0; i < n;) {
		uint32_t c;
		i += Q_DecodeUTF8Char(src + i, n - i, &c);
		if (c == '\t') {
			// Tabs run to the next multiple of 8 in characters written: at column 3 a tab adds 5
			// spaces.
			const size_t spaces = 8 - column % 8;
			// Stops before anything that would leave no room for the terminator, so a character is
			// never split.
			if (out + spaces >= size)
				break;
			memset(dst + out, ' ', spaces);
			out += spaces;
			column += spaces;
			continue;
		}
		// Dropped characters do not advance the column.
		if (!Text_IsPrintable(c))
			continue;
		char utf8[4];
		const int len = (int)Q_EncodeUTF8(utf8, c);
		if (out + (size_t)len >= size)
			break;
		memcpy(dst + out, utf8, (size_t)len);
		out += (size_t)len;
		column++;
	}
	dst[out] = '\0';
	return out;
}

bool Buf_Reserve(strbuf_t *b, size_t n)
{
	// Keeps cap strictly above len + n, leaving room for the terminator. Growth starts at 256 and
	// doubles: len 300 and n 100 with cap 256 grow it to 512.
	if (b->len + n < b->cap)
		return true;
	size_t cap = b->cap ? b->cap : 256;
	while (b->len + n >= cap) {
		if (cap > ((size_t)-1) / 2)
			return false;
		cap *= 2;
	}
	char *data = (char *)realloc(b->data, cap);
	if (!data)
		return false;
	// A fresh buffer starts as an empty string, so data is terminated from the start.
	if (!b->data)
		data[0] = '\0';
	b->data = data;
	b->cap = cap;
	return true;
}

void Buf_Append(strbuf_t *b, const char *bytes, size_t n)
{
	if (!Buf_Reserve(b, n))
		return;
	memcpy(b->data + b->len, bytes, n);
	b->len += n;
	b->data[b->len] = '\0';
}

void Buf_AppendStr(strbuf_t *b, const char *text)
{
	Buf_Append(b, text, strlen(text));
}

void Buf_AppendChar(strbuf_t *b, uint32_t code_point)
{
	char utf8[4];
	const int n = (int)Q_EncodeUTF8(utf8, code_point);
	Buf_Append(b, utf8, (size_t)n);
}

void Buf_Repeat(strbuf_t *b, char byte, size_t n)
{
	if (!Buf_Reserve(b, n))
		return;
	memset(b->data + b->len, byte, n);
	b->len += n;
	b->data[b->len] = '\0';
}

void Buf_Printf(strbuf_t *b, const char *format, ...)
{
	char scratch[1024];
	va_list args;
	va_start(args, format);
	const int r = vsnprintf(scratch, sizeof(scratch), format, args);
	va_end(args);
	if (r < 0)
		return;
	// Output longer than the 1023 bytes the scratch buffer holds is cut to what fit.
	Buf_Append(b, scratch, (size_t)r < sizeof(scratch) ? (size_t)r : sizeof(scratch) - 1);
}

void Buf_Reset(strbuf_t *b)
{
	// Keeps the allocation for reuse by the next frame or row.
	b->len = 0;
	if (b->data)
		b->data[0] = '\0';
}

void Buf_Free(strbuf_t *b)
{
	free(b->data);
	b->data = nullptr;
	b->len = b->cap = 0;
}
