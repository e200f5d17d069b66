// UTF-8 decoding, sanitising of untrusted text, display widths and the growable
// byte string used to build screen output.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of the sequence that a lead byte starts: 1 to 4, 0 when it cannot lead.
int Q_UTF8SequenceLength(unsigned char lead);
// Decodes one character; invalid input gives U+FFFD. Returns the bytes consumed,
// at least 1 when n >= 1.
size_t Q_DecodeUTF8Char(const char *bytes, size_t n, uint32_t *code_point);
// Previous / next character boundary around byte offset pos of text (len bytes).
size_t Q_UTF8PrevChar(const char *text, size_t pos);
size_t Q_UTF8NextChar(const char *text, size_t len, size_t pos);

bool Text_IsPrintable(uint32_t c);
int Text_CharWidth(uint32_t c);
size_t Text_Width(const char *bytes, size_t n);
// Byte length of the longest prefix of whole characters that fits in width columns.
size_t Text_FitWidth(const char *bytes, size_t n, size_t width);
// Drops control characters, expands tabs to 8 columns, replaces invalid UTF-8 by
// U+FFFD. Returns the bytes written (fewer than size); dst is always terminated.
size_t Text_Sanitize(char *dst, size_t size, const char *src, size_t n);

struct strbuf_t {
	char *data; // terminated once allocated
	size_t len;
	size_t cap;
};

// Room for n more bytes and the terminator; false when growing failed.
bool Buf_Reserve(strbuf_t *b, size_t n);
void Buf_Append(strbuf_t *b, const char *bytes, size_t n);
void Buf_AppendStr(strbuf_t *b, const char *text);
void Buf_AppendChar(strbuf_t *b, uint32_t code_point);
void Buf_Repeat(strbuf_t *b, char byte, size_t n);
void Buf_Printf(strbuf_t *b, const char *format, ...) __attribute__((format(printf, 2, 3)));
void Buf_Reset(strbuf_t *b);
void Buf_Free(strbuf_t *b);
