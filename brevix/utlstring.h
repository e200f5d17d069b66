// A string that owns one heap block; null stands for the empty string, and
// every accessor hands out "" in that case.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

class CUtlString
{
public:
	enum : size_t
	{
		k_cchMaxString = 0x7FFF0000
	};

	CUtlString() : m_pchString(nullptr) {}
	CUtlString(const char *pString);
	CUtlString(const CUtlString &string);
	CUtlString(CUtlString &&string) noexcept;
	~CUtlString();

	CUtlString &operator=(const CUtlString &src);
	CUtlString &operator=(CUtlString &&src) noexcept;
	CUtlString &operator=(const char *src);
	CUtlString &operator+=(const char *rhs);

	bool operator==(const CUtlString &src) const;
	bool operator==(const char *src) const;
	bool operator!=(const CUtlString &src) const { return !(*this == src); }
	bool operator!=(const char *src) const { return !(*this == src); }

	const char *Get() const { return m_pchString ? m_pchString : ""; }
	const char *String() const { return Get(); }
	operator const char *() const { return Get(); }
	char *Access() { return m_pchString; }  // null when empty
	size_t Length() const;
	bool IsEmpty() const { return !m_pchString || !*m_pchString; }

	void SetValue(const char *pValue);
	void Set(const char *pValue) { SetValue(pValue); }
	void Clear();
	void Purge() { Clear(); }
	void Append(const char *pchAddition);
	void Append(const char *pchAddition, size_t nChars);

	size_t Replace(const char *pstrTarget, const char *pstrReplacement);
	size_t ReplaceCaseless(const char *pstrTarget, const char *pstrReplacement);
	int IndexOf(const char *pstrTarget) const;

	bool BStartsWith(const char *pchString) const;
	bool BStartsWithCaseless(const char *pchString) const;
	bool BEndsWith(const char *pchString) const;
	bool BEndsWithCaseless(const char *pchString) const;

	size_t RemoveWhitespace();
	size_t TrimWhitespace();
	size_t TrimTrailingWhitespace();

	size_t Format(const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
	size_t FormatV(const char *pFormat, va_list args);
	size_t AppendFormat(const char *pFormat, ...) __attribute__((format(printf, 2, 3)));
	size_t VAppendFormat(const char *pFormat, va_list args);

	void AppendHex(const uint8_t *pbInput, size_t cubInput, bool bLowercase = true);

	// Cut the text to whole UTF-8 characters: at most unMaxBytes bytes, or the
	// first unMaxChars characters. False when an invalid sequence cut it short.
	bool TruncateUTF8Bytes(size_t unMaxBytes) { return TruncateUTF8Internal(SIZE_MAX, unMaxBytes); }
	bool TruncateUTF8Chars(size_t unMaxChars) { return TruncateUTF8Internal(unMaxChars, SIZE_MAX); }

	void SecureZero();

	// Called before a block longer than k_cchMaxString is made.
	static void AssertStringTooLong() {}

private:
	bool TruncateUTF8Internal(size_t unMaxChars, size_t unMaxBytes);
	size_t ReplaceInternal(const char *pstrTarget, const char *pstrReplacement, bool bCaseless);
	void TakeBlock(char *pBlock);

	char *m_pchString;
};
