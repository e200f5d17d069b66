// The reader every user-message handler puts over its payload: little-endian
// fields, read front to back. A read past the end marks the reader bad and gives
// the field's failure value; once bad, every later read fails too.
#pragma once

class BufferReader
{
public:
	BufferReader(const char *pszName, void *pbuf, int iSize);

	int ReadChar();     // -1 on failure
	int ReadByte();     // 255 on failure
	int ReadShort();    // -1 on failure
	int ReadWord();     // as ReadShort
	int ReadLong();     // -1 on failure
	float ReadFloat();  // -1.0 on failure
	float ReadCoord();  // eighths of a unit; -0.125 on failure
	float ReadAngle();  // degrees; -1.40625 on failure
	void ReadCoordVector(float *v);
	// Up to a zero or 255 byte, at most 2047 characters; valid until the next call.
	char *ReadString();

	bool Bad() const { return m_bBad; }
	bool Valid() const { return !m_bBad; }
	bool Eof() const { return m_iSize > 0 && m_iRead >= m_iSize - 1; }
	int Position() const { return m_iRead; }

private:
	// The next n bytes, or null (and the reader bad) when they are not all there.
	const unsigned char *Take(int n);

	const char *m_szMsgName;
	const unsigned char *m_pBuf;
	int m_iSize;
	int m_iRead = 0;
	bool m_bBad = false;
	char m_strBuf[2048];
};
