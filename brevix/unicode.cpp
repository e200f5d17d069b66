/*
 * Decodes UTF-8, UTF-16 and the pair-using 32-bit form into code points and encodes them back.
 * Whole strings go through one template, Q_UnicodeConvertT, driven by codec structs that each pair
 * a decoder, a length and an encoder. Each decoder returns the units it consumed, and on bad input
 * stores '?' and sets the error flag, so callers keep advancing. Validation, counting, advancing
 * and in-place repair walk UTF-8 with the same decoder. Q_StripUnprintableAndSpace filters and
 * trims in UTF-16 and writes back only when something changed.
 */
#include "brevix/unicode.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>

namespace {
// Stored by a decoder for a character it cannot decode.
const uchar32 k_uReplacement = '?';

inline bool IsContinuation(unsigned char c)
{
	// Continuation bytes have the form 10xxxxxx, which a NUL never has.
	return (c & 0xC0) == 0x80;
}

inline bool IsHighSurrogate(uchar32 u)
{
	return u >= 0xD800 && u <= 0xDBFF;
}

inline bool IsLowSurrogate(uchar32 u)
{
	return u >= 0xDC00 && u <= 0xDFFF;
}

inline uchar32 JoinSurrogates(uchar32 hi, uchar32 lo)
{
	// Example: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
	return 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
}

int DecodeError(uchar32 &uValueOut, bool &bErrorOut, int nConsumed)
{
	uValueOut = k_uReplacement;
	bErrorOut = true;
	return nConsumed;
}

int DecodeDone(uchar32 uVal, uchar32 &uValueOut, bool &bErrorOut, int nConsumed)
{
	// Well-formed units can still name a disallowed value; it becomes '?', but its units are
	// consumed all the same.
	if (!Q_IsValidUChar32(uVal))
		return DecodeError(uValueOut, bErrorOut, nConsumed);
	uValueOut = uVal;
	bErrorOut = false;
	return nConsumed;
}

// Surrogate pairs in 16- or 32-bit units.
template <typename Unit>
int DecodeUnits(const Unit *p, uchar32 &uValueOut, bool &bErrorOut)
{
	const uchar32 u = p[0];
	if (IsHighSurrogate(u))
	{
		// In a terminated string p[1] is at worst the terminator, which is not a low surrogate.
		const uchar32 lo = p[1];
		if (IsLowSurrogate(lo))
			return DecodeDone(JoinSurrogates(u, lo), uValueOut, bErrorOut, 2);
		// An unpaired high surrogate consumes one unit, so the next unit is decoded on its own.
		return DecodeError(uValueOut, bErrorOut, 1);
	}
	// A lone low surrogate lands here and Q_IsValidUChar32 rejects it.
	return DecodeDone(u, uValueOut, bErrorOut, 1);
}

struct UTF8Codec
{
	typedef char Unit;
	static int Decode(const char *p, uchar32 &u, bool &err) { return Q_UTF8ToUChar32(p, u, err); }
	static int Len(uchar32 u) { return Q_UChar32ToUTF8Len(u); }
	static int Encode(uchar32 u, char *p) { return Q_UChar32ToUTF8(u, p); }
};

struct UTF16Codec
{
	typedef uchar16 Unit;
	static int Decode(const uchar16 *p, uchar32 &u, bool &err) { return Q_UTF16ToUChar32(p, u, err); }
	static int Len(uchar32 u) { return Q_UChar32ToUTF16Len(u); }
	static int Encode(uchar32 u, uchar16 *p) { return Q_UChar32ToUTF16(u, p); }
};

struct UTF32Codec
{
	typedef uchar32 Unit;
	static int Decode(const uchar32 *p, uchar32 &u, bool &err) { return Q_UTF32ToUChar32(p, u, err); }
	static int Len(uchar32 u) { return Q_UChar32ToUTF32Len(u); }
	static int Encode(uchar32 u, uchar32 *p) { return Q_UChar32ToUTF32(u, p); }
};

// The one procedure behind the six string converters.
template <class In, class Out>
int Q_UnicodeConvertT(const typename In::Unit *pIn, typename Out::Unit *pOut, int cubDestSizeInBytes,
	EStringConvertErrorPolicy ePolicy)
{
	typedef typename Out::Unit OutUnit;
	// The policy is read by bits, so the ASSERT_ values act like the plain ones: 4 replaces, 5
	// skips and 6 fails.
	const bool bSkip = (ePolicy & 1) != 0;
	const bool bFail = !bSkip && (ePolicy & 2) != 0;

	if (!pOut)
	{
		// Measure only.
		if (!pIn)
			return 0;
		int nOut = 0;
		while (*pIn)
		{
			uchar32 u;
			bool bErr;
			pIn += In::Decode(pIn, u, bErr);
			// Measuring follows the same policy as writing: a failing text measures 0, a skipped
			// character adds nothing, and a replaced one counts as the length of '?'.
			if (bErr && bFail)
				return 0;
			if (!(bErr && bSkip))
				nOut += Out::Len(u);
		}
		// Adds one unit for the terminator and converts to bytes: "hé" to UTF-16 measures (2 + 1)
		// * 2 = 6.
		return (nOut + 1) * static_cast<int>(sizeof(OutUnit));
	}

	// Odd byte counts round down to whole units, and one unit is held back for the terminator: 7
	// bytes of UTF-16 gives 3 units and a capacity of 2.
	const int nUnits = cubDestSizeInBytes > 0 ? cubDestSizeInBytes / static_cast<int>(sizeof(OutUnit)) : 0;
	const int nCapacity = nUnits - 1;
	if (nCapacity < 1)
	{
		// No room for a character; a one-unit output still ends up terminated.
		if (nUnits == 1)
			pOut[0] = 0;
		return 0;
	}
	if (!pIn)
	{
		pOut[0] = 0;
		return static_cast<int>(sizeof(OutUnit));
	}

	int nOut = 0;
	while (*pIn)
	{
		uchar32 u;
		bool bErr;
		const int nIn = In::Decode(pIn, u, bErr);
		const int nLen = Out::Len(u);
		// The check comes before any write, so a character that would not fit whole is dropped
		// along with everything after it.
		if (nOut + nLen > nCapacity)
			break;  // no character is split
		// Written before the error check; under skip nOut does not move, so the next character or
		// the terminator overwrites the '?'.
		Out::Encode(u, pOut + nOut);
		if (bErr)
		{
			if (bFail)
			{
				// Fail leaves an empty string rather than a partial text.
				pOut[0] = 0;
				return 0;
			}
			if (!bSkip)
				nOut += nLen;
		}
		else
		{
			nOut += nLen;
		}
		pIn += nIn;
	}
	// nOut never exceeds nCapacity = nUnits - 1, so the terminator always fits.
	pOut[nOut] = 0;
	return (nOut + 1) * static_cast<int>(sizeof(OutUnit));
}
}  // namespace

bool Q_IsValidUChar32(uchar32 uVal)
{
	// Rejects values above U+10FFFF, the surrogate range, the last two code points of each plane
	// and the noncharacters U+FDD0 to U+FDEF.
	return uVal <= 0x10FFFF && !(uVal >= 0xD800 && uVal <= 0xDFFF) && (uVal & 0xFFFE) != 0xFFFE &&
		!(uVal >= 0xFDD0 && uVal <= 0xFDEF);
}

int Q_UTF8ToUChar32(const char *pUTF8, uchar32 &uValueOut, bool &bErrorOut)
{
	const unsigned char *p = reinterpret_cast<const unsigned char *>(pUTF8);
	const unsigned char b0 = p[0];
	if (b0 < 0x80)
	{
		uValueOut = b0;
		bErrorOut = false;
		return 1;
	}
	// Every following byte is tested before the next one is read, so a NUL
	// (never a continuation byte) stops the walk inside the text.
	if (b0 < 0xC0 || b0 > 0xF7 || !IsContinuation(p[1]))
		return DecodeError(uValueOut, bErrorOut, 1);

	// Overlong forms are rejected: C0 80 decodes to 0, which is below 0x80.
	if (b0 < 0xE0)
	{
		const uchar32 u = (static_cast<uchar32>(b0 & 0x1F) << 6) | (p[1] & 0x3F);
		if (u < 0x80)
			return DecodeError(uValueOut, bErrorOut, 2);
		return DecodeDone(u, uValueOut, bErrorOut, 2);
	}

	// The third byte is read only when the lead byte calls for one, so a two-byte character never
	// reads past its end.
	if (!IsContinuation(p[2]))
		return DecodeError(uValueOut, bErrorOut, 2);

	if (b0 < 0xF0)
	{
		const uchar32 u = (static_cast<uchar32>(b0 & 0x0F) << 12) | (static_cast<uchar32>(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
		// Anything below 0x800 fits in two bytes, so three is overlong.
		if (u < 0x800)
			return DecodeError(uValueOut, bErrorOut, 3);
		// A low surrogate standing alone falls through, and DecodeDone rejects it.
		if (IsHighSurrogate(u))
		{
			// The six-byte form: each half of a surrogate pair encoded on its own.
			if (p[3] == 0xED && p[4] >= 0xB0 && p[4] <= 0xBF && IsContinuation(p[5]))
			{
				// Lead byte ED with B0 to BF marks a low surrogate; OR-ing 0xD000 restores the top
				// bits that ED carries in its low nibble.
				const uchar32 lo = 0xD000 | (static_cast<uchar32>(p[4] & 0x3F) << 6) | (p[5] & 0x3F);
				return DecodeDone(JoinSurrogates(u, lo), uValueOut, bErrorOut, 6);
			}
			return DecodeError(uValueOut, bErrorOut, 3);
		}
		return DecodeDone(u, uValueOut, bErrorOut, 3);
	}

	if (!IsContinuation(p[3]))
		return DecodeError(uValueOut, bErrorOut, 3);
	const uchar32 u = (static_cast<uchar32>(b0 & 0x07) << 18) | (static_cast<uchar32>(p[1] & 0x3F) << 12) |
		(static_cast<uchar32>(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
	// Anything below 0x10000 fits in three bytes; values that are too large are caught by
	// Q_IsValidUChar32 in DecodeDone.
	if (u < 0x10000)
		return DecodeError(uValueOut, bErrorOut, 4);
	return DecodeDone(u, uValueOut, bErrorOut, 4);
}

int Q_UTF16ToUChar32(const uchar16 *pUTF16, uchar32 &uValueOut, bool &bErrorOut)
{
	return DecodeUnits(pUTF16, uValueOut, bErrorOut);
}

int Q_UTF32ToUChar32(const uchar32 *pUTF32, uchar32 &uVal, bool &bErr)
{
	return DecodeUnits(pUTF32, uVal, bErr);
}

bool V_UTF8ToUChar32(const char *pUTF8, uchar32 &uValueOut)
{
	// Returns the error flag, so true means failure, and the value is then '?'.
	bool bError = false;
	Q_UTF8ToUChar32(pUTF8, uValueOut, bError);
	return bError;
}

int Q_UChar32ToUTF8Len(uchar32 uVal)
{
	if (uVal < 0x80)
		return 1;
	if (uVal < 0x800)
		return 2;
	if (uVal < 0x10000)
		return 3;
	return 4;
}

int Q_UChar32ToUTF8(uchar32 uVal, char *pUTF8Out)
{
	unsigned char *p = reinterpret_cast<unsigned char *>(pUTF8Out);
	if (uVal < 0x80)
	{
		p[0] = static_cast<unsigned char>(uVal);
		return 1;
	}
	if (uVal < 0x800)
	{
		// Example: U+00E9 gives C3 A9.
		p[0] = static_cast<unsigned char>(0xC0 | (uVal >> 6));
		p[1] = static_cast<unsigned char>(0x80 | (uVal & 0x3F));
		return 2;
	}
	if (uVal < 0x10000)
	{
		p[0] = static_cast<unsigned char>(0xE0 | (uVal >> 12));
		p[1] = static_cast<unsigned char>(0x80 | ((uVal >> 6) & 0x3F));
		p[2] = static_cast<unsigned char>(0x80 | (uVal & 0x3F));
		return 3;
	}
	// The & 0x07 keeps the lead byte within F0 to F7 for any input.
	p[0] = static_cast<unsigned char>(0xF0 | ((uVal >> 18) & 0x07));
	p[1] = static_cast<unsigned char>(0x80 | ((uVal >> 12) & 0x3F));
	p[2] = static_cast<unsigned char>(0x80 | ((uVal >> 6) & 0x3F));
	p[3] = static_cast<unsigned char>(0x80 | (uVal & 0x3F));
	return 4;
}

int Q_UChar32ToUTF16Len(uchar32 uVal)
{
	return uVal < 0x10000 ? 1 : 2;
}

int Q_UChar32ToUTF16(uchar32 uVal, uchar16 *pUTF16Out)
{
	if (uVal < 0x10000)
	{
		pUTF16Out[0] = static_cast<uchar16>(uVal);
		return 1;
	}
	// Example: U+1F600 gives D83D DE00.
	pUTF16Out[0] = static_cast<uchar16>(0xD800 + ((uVal - 0x10000) >> 10));
	pUTF16Out[1] = static_cast<uchar16>(0xDC00 + ((uVal - 0x10000) & 0x3FF));
	return 2;
}

int Q_UChar32ToUTF32Len(uchar32 uVal)
{
	// Two units from U+10000 up, because this 32-bit form stores such characters as surrogate
	// pairs too.
	return uVal < 0x10000 ? 1 : 2;
}

int Q_UChar32ToUTF32(uchar32 uVal, uchar32 *pUTF32)
{
	if (uVal < 0x10000)
	{
		pUTF32[0] = uVal;
		return 1;
	}
	pUTF32[0] = 0xD800 + ((uVal - 0x10000) >> 10);
	pUTF32[1] = 0xDC00 + ((uVal - 0x10000) & 0x3FF);
	return 2;
}

int Q_UTF8ToUTF16(const char *pUTF8, uchar16 *pUTF16, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy)
{
	return Q_UnicodeConvertT<UTF8Codec, UTF16Codec>(pUTF8, pUTF16, cubDestSizeInBytes, ePolicy);
}

int Q_UTF8ToUTF32(const char *pUTF8, uchar32 *pUTF32, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy)
{
	return Q_UnicodeConvertT<UTF8Codec, UTF32Codec>(pUTF8, pUTF32, cubDestSizeInBytes, ePolicy);
}

int Q_UTF16ToUTF8(const uchar16 *pUTF16, char *pUTF8, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy)
{
	return Q_UnicodeConvertT<UTF16Codec, UTF8Codec>(pUTF16, pUTF8, cubDestSizeInBytes, ePolicy);
}

int Q_UTF16ToUTF32(const uchar16 *pUTF16, uchar32 *pUTF32, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy)
{
	return Q_UnicodeConvertT<UTF16Codec, UTF32Codec>(pUTF16, pUTF32, cubDestSizeInBytes, ePolicy);
}

int Q_UTF32ToUTF8(const uchar32 *pUTF32, char *pUTF8, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy)
{
	return Q_UnicodeConvertT<UTF32Codec, UTF8Codec>(pUTF32, pUTF8, cubDestSizeInBytes, ePolicy);
}

int Q_UTF32ToUTF16(const uchar32 *pUTF32, uchar16 *pUTF16, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy)
{
	return Q_UnicodeConvertT<UTF32Codec, UTF16Codec>(pUTF32, pUTF16, cubDestSizeInBytes, ePolicy);
}

bool Q_UnicodeValidate(const char *pUTF8)
{
	if (!pUTF8)
		return false;
	while (*pUTF8)
	{
		uchar32 u;
		bool bErr;
		const int n = Q_UTF8ToUChar32(pUTF8, u, bErr);
		// A result of 6 comes only from the paired-surrogate form, which decodes but is refused
		// here.
		if (bErr || n == 6)
			return false;
		pUTF8 += n;
	}
	return true;
}

int Q_UnicodeLength(const char *pUTF8)
{
	int nChars = 0;
	while (pUTF8 && *pUTF8)
	{
		uchar32 u;
		bool bErr;
		// Each malformed byte counts as one character, as the decoder consumes it: "a\xFFb" counts
		// 3.
		pUTF8 += Q_UTF8ToUChar32(pUTF8, u, bErr);
		++nChars;
	}
	return nChars;
}

char *Q_UnicodeAdvance(char *pUTF8, int nChars)
{
	// Stops at the NUL, so advancing too far returns the terminator's address.
	while (pUTF8 && *pUTF8 && nChars-- > 0)
	{
		uchar32 u;
		bool bErr;
		pUTF8 += Q_UTF8ToUChar32(pUTF8, u, bErr);
	}
	return pUTF8;
}

int Q_UnicodeRepair(char *pUTF8)
{
	if (!pUTF8)
		return 0;
	// Re-encoding never makes a character longer than it was read, so the
	// output can be written over the input.
	const char *pIn = pUTF8;
	int nOut = 0;
	while (*pIn)
	{
		uchar32 u;
		bool bErr;
		const int nIn = Q_UTF8ToUChar32(pIn, u, bErr);
		pIn += nIn;
		// Bytes that do not decode are dropped, not replaced; a six-byte pair is rewritten as four
		// bytes.
		if (bErr)
			continue;
		const int nLen = Q_UChar32ToUTF8Len(u);
		// Stops at this cap, so only whole characters are kept.
		if (nOut + nLen > 65534)
			break;
		char encoded[4];
		Q_UChar32ToUTF8(u, encoded);
		memcpy(pUTF8 + nOut, encoded, static_cast<size_t>(nLen));
		nOut += nLen;
	}
	pUTF8[nOut] = '\0';
	// The result counts the terminator: "abc" returns 4.
	return nOut + 1;
}

bool Q_IsMeanSpaceW(uchar16 wch)
{
	switch (wch)
	{
	case 0x0082:
	case 0x0083:
	case 0x00A0:
	case 0x034F:
	case 0x2028:
	case 0x2029:
	case 0x202F:
	case 0x2060:
	case 0xFEFF:
	case 0xFFFC:
		return true;
	default:
		return wch >= 0x2000 && wch <= 0x200D;
	}
}

bool Q_IsDeprecatedW(uchar16 wch)
{
	return (wch >= 0x202A && wch <= 0x202E) || (wch >= 0x206A && wch <= 0x206F);
}

bool Q_StripUnprintableAndSpace(char *pch)
{
	if (!pch || !*pch)
		return false;
	const size_t cubSource = strlen(pch);
	// Longer sources are refused before their lengths reach the int-sized converter arguments.
	if (cubSource > 0x7FFFFFF0u)
		return false;

	// With a null output the call only measures; the byte size it returns, terminator included, is
	// used as the allocation size.
	const int cubWide = Q_UTF8ToUTF16(pch, nullptr, 0, STRINGCONVERT_REPLACE);
	uchar16 *pWide = static_cast<uchar16 *>(malloc(static_cast<size_t>(cubWide)));
	if (!pWide)
		return false;
	// Under replace nothing fails, and writing uses the same policy as measuring, so the text fits
	// exactly.
	Q_UTF8ToUTF16(pch, pWide, cubWide, STRINGCONVERT_REPLACE);

	bool bChanged = false;
	size_t nKept = 0;
	for (size_t i = 0; pWide[i]; ++i)
	{
		const uchar16 w = pWide[i];
		// Control characters below 0x20, deprecated formatting marks and the one other listed unit
		// are removed anywhere in the text.
		if (w < 0x20 || Q_IsDeprecatedW(w) || w == 0x2026)
		{
			bChanged = true;
			continue;
		}
		pWide[nKept++] = w;
	}
	// The trailing trim also drops the characters Q_IsMeanSpaceW lists; the leading trim below
	// uses iswspace alone.
	while (nKept > 0 && (iswspace(pWide[nKept - 1]) || Q_IsMeanSpaceW(pWide[nKept - 1])))
	{
		--nKept;
		bChanged = true;
	}
	pWide[nKept] = 0;
	size_t nStart = 0;
	while (nStart < nKept && iswspace(pWide[nStart]))
	{
		++nStart;
		bChanged = true;
	}

	if (bChanged)
		Q_UTF16ToUTF8(pWide + nStart, pch, static_cast<int>(cubSource), STRINGCONVERT_REPLACE);
	free(pWide);
	return bChanged;
}

const wchar_t *Q_AdvanceSpace(const wchar_t *start)
{
	// Null or empty input comes back unchanged.
	while (start && *start && iswspace(static_cast<wint_t>(*start)))
		++start;
	return start;
}

const wchar_t *Q_ReadUToken(const wchar_t *start, wchar_t *token, int tokenBufferSize, bool &quoted)
{
	quoted = false;
	// Characters are consumed even when nothing is stored, so the returned position is right
	// either way.
	const bool bStore = token && tokenBufferSize > 0;
	if (bStore)
		token[0] = 0;
	if (!start)
		return start;

	start = Q_AdvanceSpace(start);
	if (!*start)
		return start;

	int n = 0;
	auto store = [&](wchar_t c) {
		// Characters beyond tokenBufferSize - 1 are read and dropped, so an overlong token is cut
		// short yet skipped whole.
		if (bStore && n < tokenBufferSize - 1)
			token[n++] = c;
	};

	if (*start == L'"')
	{
		quoted = true;
		++start;
		while (*start && *start != L'"')
		{
			// Only \n and \" are escapes; any other backslash is kept as it is.
			if (*start == L'\\' && start[1] == L'n')
			{
				store(L'\n');
				start += 2;
			}
			else if (*start == L'\\' && start[1] == L'"')
			{
				store(L'"');
				start += 2;
			}
			else
			{
				store(*start++);
			}
		}
		// An unclosed quote runs to the end of the string without error.
		if (*start == L'"')
			++start;
	}
	else
	{
		while (*start && !iswspace(static_cast<wint_t>(*start)))
			store(*start++);
	}
	if (bStore)
		token[n] = 0;
	return start;
}
