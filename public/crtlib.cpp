#include "public/crtlib.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int Q_vsnprintf(char *buffer, size_t size, const char *format, va_list args)
{
	if (!buffer || size == 0)
		return -1;

	const int length = vsnprintf(buffer, size, format, args);

	// vsnprintf has already cut and terminated a text that does not fit; it only
	// leaves the buffer undefined on an encoding error, so terminate it then too.
	if (length < 0)
	{
		buffer[0] = '\0';
		return -1;
	}
	if (static_cast<size_t>(length) >= size)
		return -1;
	return length;
}

int Q_snprintf(char *buffer, size_t size, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	const int result = Q_vsnprintf(buffer, size, format, args);
	va_end(args);
	return result;
}

int Q_sprintf(char (&buffer)[256], const char *format, ...)
{
	va_list args;
	va_start(args, format);
	const int result = Q_vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	return result;
}

int Q_sprintf(char (&buffer)[1024], const char *format, ...)
{
	va_list args;
	va_start(args, format);
	const int result = Q_vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	return result;
}

size_t Q_strncpy(char *dst, const char *src, size_t size)
{
	// With no room even for the terminator there is nothing we may write.
	if (!dst || !src || size == 0)
		return 0;

	size_t length = 0;
	while (length < size - 1 && src[length] != '\0')
		length++;

	// The fields we fill may overlap the text they are cut from.
	memmove(dst, src, length);
	dst[length] = '\0';
	return length;
}

static int Q_HexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

int Q_atoi(const char *text)
{
	if (!text)
		return 0;

	while (*text == ' ')
		text++;

	bool negative = false;
	if (*text == '-')
	{
		negative = true;
		text++;
	}

	// Unsigned arithmetic: large numbers wrap around in 32 bits as they always
	// have, without the undefined behaviour of a signed overflow.
	unsigned value = 0;
	if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
	{
		text += 2;
		for (int digit; (digit = Q_HexDigit(*text)) >= 0; text++)
			value = value * 16u + static_cast<unsigned>(digit);
	}
	else if (text[0] == '\'')
	{
		value = static_cast<unsigned char>(text[1]);
	}
	else
	{
		for (; *text >= '0' && *text <= '9'; text++)
			value = value * 10u + static_cast<unsigned>(*text - '0');
	}

	if (negative)
		value = 0u - value;
	return static_cast<int>(value);
}

const char *Q_pretifymem(float value, int digits)
{
	enum
	{
		NumBuffers = 8,
		BufferSize = 32
	};
	static char buffers[NumBuffers][BufferSize];
	static int current;

	char *const out = buffers[current];
	current = (current + 1) % NumBuffers;

	const char *unit = "bytes";
	// The unit changes only above a whole Mb or Kb: 1024 stays "1,024 bytes".
	if (value > 1024.0f * 1024.0f)
	{
		value /= 1024.0f * 1024.0f;
		unit = "Mb";
	}
	else if (value > 1024.0f)
	{
		value /= 1024.0f;
		unit = "Kb";
	}

	// Whole numbers print without decimals. "%.0f" of the rounded value prints
	// what "%i" would, and still copes with values beyond the range of an int.
	char plain[BufferSize];
	const double rounded = std::round(static_cast<double>(value));
	if (std::fabs(static_cast<double>(value) - rounded) < 0.00001)
		Q_snprintf(plain, sizeof(plain), "%.0f %s", rounded == 0.0 ? 0.0 : rounded, unit);  // no "-0"
	else
		Q_snprintf(plain, sizeof(plain), "%.*f %s", digits, static_cast<double>(value), unit);

	// The integer digits end at the decimal point, or at the blank before the unit.
	const char *const point = strpbrk(plain, ". ");
	const size_t integerEnd = point ? static_cast<size_t>(point - plain) : strlen(plain);
	size_t first = 0;
	if (plain[0] == '-')
		first = 1;  // a sign is not a digit to group

	size_t o = 0;
	for (size_t i = 0; plain[i] != '\0' && o < BufferSize - 1; i++)
	{
		if (i > first && i < integerEnd && (integerEnd - i) % 3 == 0)
		{
			out[o++] = ',';
			if (o == BufferSize - 1)
				break;
		}
		out[o++] = plain[i];
	}
	out[o] = '\0';
	return out;
}

void COM_FileBase(const char *path, char *out, size_t size)
{
	if (!out || size == 0)
		return;
	if (!path)
	{
		out[0] = '\0';
		return;
	}

	const char *base = path;
	for (const char *p = path; *p != '\0'; p++)
	{
		if (*p == '/' || *p == '\\')
			base = p + 1;
	}

	const char *const dot = strrchr(base, '.');
	size_t length = dot ? static_cast<size_t>(dot - base) : strlen(base);
	if (length > size - 1)
		length = size - 1;

	// Callers may reduce a name in place.
	memmove(out, base, length);
	out[length] = '\0';
}
