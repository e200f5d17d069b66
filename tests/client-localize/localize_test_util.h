// Helpers of the localisation tests: resource texts and their encodings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace localize_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A resource text in the file grammar, with every key and value quoted.
inline std::string ResourceText(const Pairs &pairs, const char *language = "English")
{
	std::string text = "lang\n{\n\tLanguage \"" + std::string(language) + "\"\n\tTokens\n\t{\n";
	for (const auto &pair : pairs)
		text += "\t\t\"" + pair.first + "\"\t\"" + pair.second + "\"\n";
	return text + "\t}\n}\n";
}

// UTF-8 text as UTF-16 little-endian with its byte-order mark.
inline std::string Utf16LE(const std::string &utf8)
{
	std::string out = "\xFF\xFE";
	const auto unit = [&out](uint32_t u) {
		out += static_cast<char>(u & 0xFF);
		out += static_cast<char>(u >> 8);
	};
	for (size_t i = 0; i < utf8.size();)
	{
		const unsigned char b = static_cast<unsigned char>(utf8[i]);
		int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2
			: b >= 0xC0                       ? 1
											  : 0;
		uint32_t cp = extra == 3 ? b & 7 : extra == 2 ? b & 0x0F
			: extra == 1                              ? b & 0x1F
													  : b;
		++i;
		for (; extra > 0; --extra, ++i)
			cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
		if (cp >= 0x10000)
		{
			cp -= 0x10000;
			unit(0xD800 | cp >> 10);
			unit(0xDC00 | (cp & 0x3FF));
		}
		else
		{
			unit(cp);
		}
	}
	return out;
}

inline std::string Utf8Bom(const std::string &utf8)
{
	return "\xEF\xBB\xBF" + utf8;
}

}  // namespace localize_test
