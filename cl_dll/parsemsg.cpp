/*
 * Reads fixed-size little-endian fields from a user-message payload. Every read goes through Take,
 * which checks the request against the bytes left and latches m_bBad on the first shortfall. Each
 * typed reader turns a failed take into its fixed failure value, so a handler may read all its
 * fields and check Bad() afterwards.
 */
#include "cl_dll/parsemsg.h"

#include <cstdint>
#include <cstring>

BufferReader::BufferReader(const char *pszName, void *pbuf, int iSize)
	: m_szMsgName(pszName), m_pBuf(static_cast<const unsigned char *>(pbuf)), m_iSize(iSize)
{
	m_strBuf[0] = '\0';
	// A payload without bytes, or a negative size, has nothing to read.
	if (m_pBuf == nullptr || m_iSize < 0)
		m_iSize = 0;
}

const unsigned char *BufferReader::Take(int n)
{
	// m_iRead never exceeds m_iSize, so the subtraction cannot overflow: with size 3 and 2 bytes
	// read, Take(2) fails because 2 > 1.
	if (m_bBad || n > m_iSize - m_iRead)
	{
		m_bBad = true;
		return nullptr;
	}
	const unsigned char *p = m_pBuf + m_iRead;
	m_iRead += n;
	return p;
}

int BufferReader::ReadChar()
{
	const unsigned char *p = Take(1);
	// A 0xFF byte also reads as -1, the failure value, which is why ReadString stops at a 255
	// byte.
	return p ? static_cast<signed char>(p[0]) : -1;
}

int BufferReader::ReadByte()
{
	const unsigned char *p = Take(1);
	return p ? p[0] : 255;
}

int BufferReader::ReadShort()
{
	const unsigned char *p = Take(2);
	// Low byte first, then sign-extended: 34 12 gives 0x1234, and FF FF gives -1.
	return p ? static_cast<int16_t>(p[0] | (p[1] << 8)) : -1;
}

int BufferReader::ReadWord()
{
	return ReadShort();
}

int BufferReader::ReadLong()
{
	const unsigned char *p = Take(4);
	if (!p)
		return -1;
	const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
		(static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
	return static_cast<int32_t>(u);
}

float BufferReader::ReadFloat()
{
	const unsigned char *p = Take(4);
	if (!p)
		return -1.0f;
	const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
		(static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
	float f;
	// Copying the bits avoids reading the integer through a float pointer.
	memcpy(&f, &u, sizeof(f));
	return f;
}

float BufferReader::ReadCoord()
{
	// A raw 8 gives 1.0.
	return ReadShort() * 0.125f;
}

float BufferReader::ReadAngle()
{
	// A full turn is 256 steps, so a raw 64 gives 90 degrees.
	return ReadChar() * (360.0f / 256.0f);
}

void BufferReader::ReadCoordVector(float *v)
{
	v[0] = ReadCoord();
	v[1] = ReadCoord();
	v[2] = ReadCoord();
}

char *BufferReader::ReadString()
{
	size_t l = 0;
	// Beyond 2047 characters the rest of the string stays unread, so the next field is read from
	// inside it.
	while (l < sizeof(m_strBuf) - 1)
	{
		const int c = ReadChar();
		if (c == -1 || c == 0)
			break;
		m_strBuf[l++] = static_cast<char>(c);
	}
	m_strBuf[l] = '\0';
	return m_strBuf;
}
