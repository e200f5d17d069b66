// The HUD's destination-first UTF-16 conversion and the container library's
// policy-driven one live in one program as two functions.
#include <gtest/gtest.h>

#include "brevix/unicode.h"
#include "public/utflib.h"

namespace {
TEST(Utf16ToUtf8Overloads, BothLinkAndKeepTheirOwnCounts)
{
	const unsigned short text[] = {'a', 'b', 0};
	char hud[8] = {};
	char lib[8] = {};

	// Destination first; the count leaves the terminator out.
	EXPECT_EQ(Q_UTF16ToUTF8(hud, sizeof(hud), text, 2), 2u);
	// Source first with a policy; the count takes the terminator in.
	EXPECT_EQ(Q_UTF16ToUTF8(reinterpret_cast<const uchar16 *>(text), lib, sizeof(lib), STRINGCONVERT_REPLACE), 3);

	EXPECT_STREQ(hud, "ab");
	EXPECT_STREQ(lib, "ab");
}
}  // namespace
