#include "public/utflib.h"

#include <cstddef>

unsigned Q_DecodeUTF8(utfstate_t *s, unsigned in)
{
	if (s->len == 0)
	{
		s->uc = 0;

		if (in < 0x80)
			return in;

		if (in > 0xF7)
			return 0;

		if (in >= 0xF0)
		{
			s->len = 3;
			s->uc = in & 0x07;
		}
		else if (in >= 0xE0)
		{
			s->len = 2;
			s->uc = in & 0x0F;
		}
		else if (in >= 0xC0)
		{
			s->len = 1;
			s->uc = in & 0x1F;
		}
		else
		{
			return 0;  // a stray continuation byte
		}
		s->k = 0;
		return 0;
	}

	// A lead byte inside a sequence breaks it; both are lost. Anything else,
	// even plain ASCII, is taken as the next continuation byte.
	if (in > 0xBF)
	{
		s->len = 0;
		s->k = 0;
		s->uc = 0;
		return 0;
	}

	s->uc = (s->uc << 6) | (in & 0x3F);
	s->k++;
	if (s->k < s->len)
		return 0;

	s->len = 0;
	s->k = 0;
	return s->uc;
}

unsigned Q_EncodeUTF8(char *dst, unsigned ch)
{
	unsigned char *const out = reinterpret_cast<unsigned char *>(dst);

	if (ch < 0x80)
	{
		out[0] = static_cast<unsigned char>(ch);
		return 1;
	}
	if (ch < 0x800)
	{
		out[0] = static_cast<unsigned char>(0xC0 | (ch >> 6));
		out[1] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
		return 2;
	}
	if (ch < 0x10000)
	{
		out[0] = static_cast<unsigned char>(0xE0 | (ch >> 12));
		out[1] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
		out[2] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
		return 3;
	}
	out[0] = static_cast<unsigned char>(0xF0 | ((ch >> 18) & 0x07));
	out[1] = static_cast<unsigned char>(0x80 | ((ch >> 12) & 0x3F));
	out[2] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
	out[3] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
	return 4;
}

unsigned Q_DecodeUTF16(utfstate_t *s, unsigned in)
{
	if (s->len == 0)
	{
		if (in < 0xD800 || in > 0xDFFF)
		{
			s->uc = 0;
			return in;
		}
		s->len = 1;
		s->k = 0;
		s->uc = (in - 0xD800) * 1024 + 0x10000;
		return 0;
	}

	// Only a low surrogate completes an open pair; any other unit breaks it
	// and is lost with it.
	if (in < 0xDC00 || in > 0xDFFF)
	{
		s->len = 0;
		s->k = 0;
		s->uc = 0;
		return 0;
	}

	s->uc |= in - 0xDC00;
	s->k++;
	if (s->k < s->len)
		return 0;

	s->len = 0;
	s->k = 0;
	return s->uc;
}

unsigned Q_UTF8Length(const char *s)
{
	if (!s)
		return 0;

	utfstate_t state = {};
	unsigned count = 0;
	for (; *s != '\0'; s++)
	{
		if (Q_DecodeUTF8(&state, static_cast<unsigned char>(*s)))
			count++;
	}
	return count;
}

unsigned Q_UTF16ToUTF8(char *dst, unsigned dstsize, const unsigned short *src, unsigned srcsize)
{
	if (!dst || !src || dstsize == 0 || srcsize == 0)
		return 0;

	utfstate_t state = {};
	unsigned written = 0;
	for (unsigned i = 0; i < srcsize && src[i] != 0; i++)
	{
		const unsigned ch = Q_DecodeUTF16(&state, src[i]);
		if (!ch)
			continue;

		// Encode into a scratch first: a character is written whole or not at all,
		// and the terminator always keeps its byte.
		char encoded[4];
		const unsigned length = Q_EncodeUTF8(encoded, ch);
		if (written + length + 1 > dstsize)
			break;
		for (unsigned j = 0; j < length; j++)
			dst[written + j] = encoded[j];
		written += length;
	}
	dst[written] = '\0';
	return written;
}

// Windows-1251 bytes 0x80 to 0xBF. 0x98 is undefined there; it holds 0x7F, which
// the ASCII test answers first, so no code point ever maps to it.
static const unsigned short cp1251_high[64] = {
	0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
	0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
	0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
	0x007F, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
	0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
	0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
	0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
	0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

unsigned Q_UnicodeToCP1251(unsigned uc)
{
	if (uc < 0x80)
		return uc;

	// The basic Cyrillic capitals and small letters are one run in both sets.
	if (uc >= 0x0410 && uc <= 0x044F)
		return uc - 848;

	for (size_t i = 0; i < sizeof(cp1251_high) / sizeof(cp1251_high[0]); i++)
	{
		if (cp1251_high[i] == uc)
			return 0x80 + static_cast<unsigned>(i);
	}
	return '?';
}

unsigned Q_UnicodeToCP1252(unsigned uc)
{
	// Up to 254 the Latin page is the code point itself; 255 and above have no byte.
	if (uc <= 254)
		return uc;
	return '?';
}
