// The string and Unicode routines of the shared utility library that this
// program uses: bounded copies and formatting, UTF-8 encoding.
#pragma once

#include <cstddef>
#include <cstdint>

// Whole text when it is shorter than size, else its first size - 1 bytes; always
// terminated; nothing happens when either pointer is null.
void Q_strncpy(char *dst, const char *src, size_t size);
// snprintf that returns -1 (with the buffer cut and terminated) when the text does not fit.
int Q_snprintf(char *buffer, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
// UTF-8 form of a code point (1 to 4 bytes, no validation); dst has room for 4.
int Q_EncodeUTF8(char *dst, uint32_t code_point);
