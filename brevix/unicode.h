// Conversions between UTF-8, UTF-16 and a 32-bit form, with validation, repair
// and clean-up of text that players see. The 32-bit form is not plain UTF-32:
// a code point from U+10000 up is stored as a surrogate pair in two units.
//
// These are C++ functions. The HUD's own destination-first Q_UTF16ToUTF8
// (public/utflib.h) is a different function with different arguments; the two
// are overloads and never one symbol.
#pragma once

#include <cstdint>
#include <cwchar>

typedef uint32_t uchar32;
typedef uint16_t uchar16;

enum EStringConvertErrorPolicy
{
	STRINGCONVERT_REPLACE = 0,  // write "?" in place of what does not decode
	STRINGCONVERT_SKIP = 1,     // leave it out
	STRINGCONVERT_FAIL = 2,     // give up: empty output, result 0
	STRINGCONVERT_ASSERT_REPLACE = 4,
	STRINGCONVERT_ASSERT_SKIP = 5,
	STRINGCONVERT_ASSERT_FAIL = 6,
};

bool Q_IsValidUChar32(uchar32 uVal);

// Single characters. Each decoder returns the units it consumed (at least one),
// stores the code point ('?' on an error) and sets the error flag.
int Q_UTF8ToUChar32(const char *pUTF8, uchar32 &uValueOut, bool &bErrorOut);
int Q_UTF16ToUChar32(const uchar16 *pUTF16, uchar32 &uValueOut, bool &bErrorOut);
int Q_UTF32ToUChar32(const uchar32 *pUTF32, uchar32 &uVal, bool &bErr);
// Decodes one character; true on an error.
bool V_UTF8ToUChar32(const char *pUTF8, uchar32 &uValueOut);

int Q_UChar32ToUTF8Len(uchar32 uVal);
int Q_UChar32ToUTF8(uchar32 uVal, char *pUTF8Out);
int Q_UChar32ToUTF16Len(uchar32 uVal);
int Q_UChar32ToUTF16(uchar32 uVal, uchar16 *pUTF16Out);
int Q_UChar32ToUTF32Len(uchar32 uVal);
int Q_UChar32ToUTF32(uchar32 uVal, uchar32 *pUTF32);

// Strings: convert a NUL-terminated text into an output of cubDestSizeInBytes
// bytes, stopping before a character that does not fit whole. The result is
// the bytes written including the terminator, 0 for an output with no room
// for a character (a one-unit output still gets its terminator) or on an error
// under the fail policy. A null output only measures.
int Q_UTF8ToUTF16(const char *pUTF8, uchar16 *pUTF16, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy);
int Q_UTF8ToUTF32(const char *pUTF8, uchar32 *pUTF32, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy);
int Q_UTF16ToUTF8(const uchar16 *pUTF16, char *pUTF8, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy);
int Q_UTF16ToUTF32(const uchar16 *pUTF16, uchar32 *pUTF32, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy);
int Q_UTF32ToUTF8(const uchar32 *pUTF32, char *pUTF8, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy);
int Q_UTF32ToUTF16(const uchar32 *pUTF32, uchar16 *pUTF16, int cubDestSizeInBytes, EStringConvertErrorPolicy ePolicy);

// True when every character decodes and none uses the six-byte surrogate form.
bool Q_UnicodeValidate(const char *pUTF8);
int Q_UnicodeLength(const char *pUTF8);
char *Q_UnicodeAdvance(char *pUTF8, int nChars);
// Re-encodes in place, dropping what does not decode; returns the size with the NUL.
int Q_UnicodeRepair(char *pUTF8);

bool Q_IsMeanSpaceW(uchar16 wch);
bool Q_IsDeprecatedW(uchar16 wch);
// Removes control and deprecated formatting characters and trims the ends in
// place; true when the text changed.
bool Q_StripUnprintableAndSpace(char *pch);

const wchar_t *Q_AdvanceSpace(const wchar_t *start);
// Reads one token, quoted or up to white space, into at most tokenBufferSize - 1
// characters and a terminator; a size of 0 stores nothing. Returns the position after it.
const wchar_t *Q_ReadUToken(const wchar_t *start, wchar_t *token, int tokenBufferSize, bool &quoted);
