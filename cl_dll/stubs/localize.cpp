// Temporary stand-in for the localisation dictionary while it is being written. Weak, so
// that the dictionary's own functions take over as soon as they are linked in.
#include "cl_dll/stubs/localize.h"

__attribute__((weak)) void Localize_Init() {}

__attribute__((weak)) void Localize_Free() {}

__attribute__((weak)) const char *Localize(const char *str)
{
	return str;
}

__attribute__((weak)) size_t Localize_Format(char *dst, size_t dstsize, const char *fmt, const char **argv, int argc)
{
	if (dst != nullptr && dstsize > 0)
		dst[0] = '\0';
	return 0;
}
