#include "cl_dll/localize/localize_file.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

#include "brevix/unicode.h"
#include "public/crtlib.h"

namespace {

// The client hands the engine's tokenizer buffers this large.
const int LOCALIZE_TOKEN_SIZE = 4096;

bool IsPlainName(const char *s)
{
	return s != nullptr && strchr(s, '/') == nullptr && strchr(s, '\\') == nullptr && strstr(s, "..") == nullptr;
}

// The text of a resource file, decoded to zero-terminated UTF-8, or null with the reason
// printed (or silently for a UTF-16 file too short to hold any text).
std::unique_ptr<char[]> DecodeResource(const LocalizeFileFuncs &funcs, const char *path, const unsigned char *data, int length)
{
	if (length >= 2 && data[0] == 0xFF && data[1] == 0xFE)
	{
		if (length < 4)
			return nullptr;
		if (data[2] == 0 && data[3] == 0)
		{
			funcs.Printf("Localize_AddToDict( %s ): couldn't parse file. UTF-32 little endian isn't supported\n", path);
			return nullptr;
		}

		// The units after the mark, zero-terminated for the converter; a lone last byte is dropped.
		const size_t units = static_cast<size_t>(length - 2) / 2;
		std::unique_ptr<uchar16[]> wide(new (std::nothrow) uchar16[units + 1]);
		if (!wide)
			return nullptr;
		for (size_t i = 0; i < units; ++i)
			wide[i] = static_cast<uchar16>(data[2 + 2 * i] | data[3 + 2 * i] << 8);
		wide[units] = 0;

		// One unit takes up to 3 bytes of UTF-8 (a surrogate pair 4 for its two units).
		const size_t size = units * 3 + 1;
		if (size > INT_MAX)
			return nullptr;
		std::unique_ptr<char[]> text(new (std::nothrow) char[size]);
		if (!text)
			return nullptr;
		text[0] = '\0';
		Q_UTF16ToUTF8(wide.get(), text.get(), static_cast<int>(size), STRINGCONVERT_ASSERT_REPLACE);
		return text;
	}
	if (length >= 2 && data[0] == 0xFE && data[1] == 0xFF)
	{
		funcs.Printf("Localize_AddToDict( %s ): couldn't parse file. UTF-16/UTF-32 big endian isn't supported\n", path);
		return nullptr;
	}

	int skip = 0;
	if (length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
		skip = 3;
	// A copy of our own, so the text is terminated whatever the engine hands out.
	std::unique_ptr<char[]> text(new (std::nothrow) char[length - skip + 1]);
	if (!text)
		return nullptr;
	memcpy(text.get(), data + skip, length - skip);
	text[length - skip] = '\0';
	return text;
}

// The next token into token; false at the end of the text. An engine that answers null
// together with the last token still has that token counted.
bool NextToken(const LocalizeFileFuncs &funcs, char *&data, char *token)
{
	token[0] = '\0';
	if (data == nullptr)
		return false;
	data = funcs.ParseFile(data, token);
	return data != nullptr || token[0] != '\0';
}

// The header up to the "{" that opens the tokens; false (and the reason printed) when
// it is not as it should be.
bool ParseHeader(const LocalizeFileFuncs &funcs, const char *path, char *&data, char *token)
{
	NextToken(funcs, data, token);
	if (strcasecmp(token, "lang") != 0)
	{
		funcs.Printf("Localize_AddToDict( %s ): invalid header, got %s", path, token);
		return false;
	}
	NextToken(funcs, data, token);
	if (strcmp(token, "{") != 0)
	{
		funcs.Printf("Localize_AddToDict( %s ): want {, got %s", path, token);
		return false;
	}
	NextToken(funcs, data, token);
	if (strcasecmp(token, "Language") != 0)
	{
		funcs.Printf("Localize_AddToDict( %s ): want Language, got %s", path, token);
		return false;
	}
	NextToken(funcs, data, token);  // the language's own name
	NextToken(funcs, data, token);
	if (strcasecmp(token, "Tokens") != 0)
	{
		funcs.Printf("Localize_AddToDict( %s ): want Tokens, got %s", path, token);
		return false;
	}
	NextToken(funcs, data, token);
	if (strcmp(token, "{") != 0)
	{
		funcs.Printf("Localize_AddToDict( %s ): want { after Tokens, got %s", path, token);
		return false;
	}
	return true;
}

// Pairs up to a "}" in place of a key or a value, or to the end of the text.
void ParseTokens(CLocalizeDict &dict, const LocalizeFileFuncs &funcs, char *data, char *key, char *value)
{
	for (;;)
	{
		if (!NextToken(funcs, data, key) || strcmp(key, "}") == 0)
			return;
		if (!NextToken(funcs, data, value) || strcmp(value, "}") == 0)
			return;

		const int node = dict.Find(key);
		if (node != CLocalizeDict::INVALID_INDEX)
			dict.SetValue(node, value);
		else
			dict.Insert(key, value);
	}
}

}  // namespace

void Localize_AddFile(CLocalizeDict &dict, const LocalizeFileFuncs &funcs, const char *name, const char *lang)
{
	char path[64];
	const bool formatted = Q_snprintf(path, sizeof(path), "resource/%s_%s.txt", name ? name : "", lang ? lang : "") >= 0;

	int length = 0;
	unsigned char *file = nullptr;
	if (formatted && IsPlainName(name) && IsPlainName(lang))
		file = funcs.LoadFile(path, &length);
	if (file == nullptr)
	{
		funcs.Printf("Localize_AddToDict( %s ): couldn't open file. Some strings will not be localized!.\n", path);
		return;
	}

	std::unique_ptr<char[]> text = DecodeResource(funcs, path, file, length > 0 ? length : 0);
	funcs.FreeFile(file);
	if (!text)
		return;

	// Two token buffers, so that a key outlives the reading of its value.
	std::unique_ptr<char[]> tokens(new (std::nothrow) char[2 * LOCALIZE_TOKEN_SIZE]);
	if (!tokens)
		return;
	char *key = tokens.get();
	char *value = key + LOCALIZE_TOKEN_SIZE;
	key[0] = value[0] = '\0';

	char *data = text.get();
	if (ParseHeader(funcs, path, data, key))
		ParseTokens(dict, funcs, data, key, value);
}
