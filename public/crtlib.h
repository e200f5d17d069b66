// Bounded string helpers shared by the renderers, the client and the tools.
//
// Every routine here terminates what it writes whenever it writes anything, so a
// caller never has to terminate a fixed-size field by hand.
#pragma once

#include <cstdarg>
#include <cstddef>

#if defined(__GNUC__)
#define Q_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define Q_PRINTF_FORMAT(fmt, args)
#endif

// Formats into buffer of size bytes. Returns the length written when the whole
// text fits (its length is below size); otherwise the buffer keeps the first
// size - 1 bytes and a terminator and the result is -1. A size of 0 (or a null
// buffer) writes nothing and returns -1.
int Q_vsnprintf(char *buffer, size_t size, const char *format, va_list args) Q_PRINTF_FORMAT(3, 0);
int Q_snprintf(char *buffer, size_t size, const char *format, ...) Q_PRINTF_FORMAT(3, 4);

// The same for 256- and 1024-byte buffers, taking the size from the array.
int Q_sprintf(char (&buffer)[256], const char *format, ...) Q_PRINTF_FORMAT(2, 3);
int Q_sprintf(char (&buffer)[1024], const char *format, ...) Q_PRINTF_FORMAT(2, 3);

// Copies src into dst of size bytes: the whole text when it is shorter than size,
// otherwise its first size - 1 bytes; always terminated. Does nothing when either
// pointer is null or size is 0. Returns the number of bytes copied, without the
// terminator.
size_t Q_strncpy(char *dst, const char *src, size_t size);

// The integer at the start of text: leading spaces skipped, one optional "-",
// then "0x"/"0X" and hexadecimal digits, an apostrophe and one character (its
// code), or decimal digits, read up to the first character that does not belong.
// Anything else (or a null text) gives 0. Wraps around in 32 bits, unchecked.
int Q_atoi(const char *text);

// A byte count for people: "1.18 Mb", "4.88 Kb", "1,000 bytes". Whole numbers
// print without decimals, others with the given number of decimals. The result
// lives in one of 8 rotating buffers, so up to 8 results may be alive at once.
const char *Q_pretifymem(float value, int digits);

// The file name of path without its folders and extension ("maps/de_dust.bsp"
// gives "de_dust"), cut to size - 1 characters. Folders end at '/' or '\\'.
void COM_FileBase(const char *path, char *out, size_t size);
