// Temporary stand-in declarations of the localisation dictionary while it is being written.
#pragma once

#include <cstddef>

void Localize_Init();
void Localize_Free();
const char *Localize(const char *str);
size_t Localize_Format(char *dst, size_t dstsize, const char *fmt, const char **argv, int argc);
