#include "cl_dll/stubs/localize.h"

void Localize_Init() {}

void Localize_Free() {}

const char *Localize(const char *str)
{
	return str;
}

size_t Localize_Format(char *dst, size_t dstsize, const char *fmt, const char **argv, int argc)
{
	if (dst != nullptr && dstsize > 0)
		dst[0] = '\0';
	return 0;
}
