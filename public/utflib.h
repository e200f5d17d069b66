// The UTF-8/UTF-16 codec of the HUD text and the remote console, and the two
// 8-bit code pages that the engine's HUD font can show.
//
// The decoders are incremental: the caller owns a utfstate_t, zeroes it once and
// feeds one byte (or one UTF-16 unit) at a time. They are deliberately lenient:
// overlong forms, surrogates and values above U+10FFFF pass through, and a
// broken sequence is dropped rather than reported.
#pragma once

#include <cstdint>

struct utfstate_t
{
	uint32_t uc;  // code point accumulated so far
	uint8_t len;  // continuation bytes (or units) the open sequence needs; 0 = none open
	uint8_t k;    // continuation bytes (or units) received so far
};

// Feeds one byte. Returns the completed code point, or 0 while a sequence is
// incomplete or when the byte was discarded.
unsigned Q_DecodeUTF8(utfstate_t *s, unsigned in);

// Writes the UTF-8 form of ch (1 to 4 bytes, no terminator) and returns its
// length. dst must have room for 4 bytes. The value is not validated.
unsigned Q_EncodeUTF8(char *dst, unsigned ch);

// Feeds one UTF-16 unit. Returns the completed code point, or 0 while a
// surrogate pair is incomplete or when the unit was discarded.
unsigned Q_DecodeUTF16(utfstate_t *s, unsigned in);

// The number of code points Q_DecodeUTF8 completes over the text; 0 for null.
unsigned Q_UTF8Length(const char *s);

// Converts UTF-16 text (up to a zero unit or srcsize units) into dst of dstsize
// bytes and terminates it. Stops before the first character that does not fit
// whole. Returns the bytes written, without the terminator; 0 and nothing
// written when a pointer is null or a size is 0.
unsigned Q_UTF16ToUTF8(char *dst, unsigned dstsize, const unsigned short *src, unsigned srcsize);

// The Windows-1251 (Cyrillic) byte for a code point, or '?'.
unsigned Q_UnicodeToCP1251(unsigned uc);

// The Latin code-page byte for a code point: the value itself up to 254, else '?'.
unsigned Q_UnicodeToCP1252(unsigned uc);
