// A server's answer read into a ServerInfo, the ping's text, and the lower case and white
// space the sort key and the name use.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "menu/engine/text_case.h"
#include "menu/servers/server_entry.h"
#include "menu/servers/server_info.h"
#include "menu/ui/logger.h"
#include "tests/menu-screens/menu_fixture.h"

namespace menu_test {
namespace {

using menu::Duration;
using menu::Protocol;
using menu::ServerInfo;

// Parsing and text helpers checked directly, with the fixture's engine supplying the console and
// the clock.
class ServerInfoTest : public MenuFixture {};

TEST_F(ServerInfoTest, InfoStringsAreReadByTheirKeys) {
  struct Case {
    const char *info;
    std::string host, host_key, map;
    uint32_t numcl, maxcl;
    Protocol protocol;
    bool password;
  };
  // The host keeps its colour codes but is trimmed, while host_key and map drop the codes and
  // host_key is lower case. Numbers take a leading '+' but not '-' or trailing letters, must fit
  // 32 bits and fall back to 0 otherwise; "^14" reads 4 once its code is dropped. Between p and td
  // the later key wins. password is true only for "1", and the last one counts.
  const Case cases[] = {
      {"\\host\\My Server\\map\\town\\numcl\\5\\maxcl\\16\\p\\49", "My Server", "my server", "town", 5, 16,
       Protocol::P49, false},
      {"\\host\\^1Red ^7Server", "^1Red ^7Server", "red server", "", 0, 0, Protocol::Current, false},
      {"\\host\\ \t Padded \u3000", "Padded", "padded", "", 0, 0, Protocol::Current, false},
      {"\\host\\\xC4\xB0STANBUL \xCE\xA3", "\xC4\xB0STANBUL \xCE\xA3", "i\xCC\x87stanbul \xCF\x83", "", 0, 0,
       Protocol::Current, false},
      {"\\map\\^2to^3wn", "", "", "town", 0, 0, Protocol::Current, false},
      {"\\numcl\\-3", "", "", "", 0, 0, Protocol::Current, false},
      {"\\numcl\\12a", "", "", "", 0, 0, Protocol::Current, false},
      {"\\numcl\\+7", "", "", "", 7, 0, Protocol::Current, false},
      {"\\numcl\\^14", "", "", "", 4, 0, Protocol::Current, false},
      {"\\maxcl\\4294967295", "", "", "", 0, 4294967295u, Protocol::Current, false},
      {"\\maxcl\\4294967296", "", "", "", 0, 0, Protocol::Current, false},
      {"\\maxcl\\", "", "", "", 0, 0, Protocol::Current, false},
      {"\\p\\48", "", "", "", 0, 0, Protocol::Current, false},
      {"\\td\\1\\p\\49", "", "", "", 0, 0, Protocol::P49, false},
      {"\\p\\49\\td\\1", "", "", "", 0, 0, Protocol::Td, false},
      {"\\td\\0", "", "", "", 0, 0, Protocol::Current, false},
      {"\\password\\1", "", "", "", 0, 0, Protocol::Current, true},
      {"\\password\\yes", "", "", "", 0, 0, Protocol::Current, false},
      {"\\password\\1\\password\\0", "", "", "", 0, 0, Protocol::Current, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.info);
    const std::optional<ServerInfo> info = ServerInfo::parse(netadr_s{}, c.info);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->host, c.host);
    EXPECT_EQ(info->host_key, c.host_key);
    EXPECT_EQ(info->map, c.map);
    EXPECT_EQ(info->numcl, c.numcl);
    EXPECT_EQ(info->maxcl, c.maxcl);
    EXPECT_EQ(info->protocol, c.protocol);
    EXPECT_EQ(info->password, c.password);
  }
}

// Empty text, no leading backslash, a key without a value, a trailing backslash or an odd count of
// parts each give nothing, even with Trace logging on.
TEST_F(ServerInfoTest, TextsThatAreNotInfoStringsGiveNothingAndLogNothing) {
  menu::log::set_max_level(menu::log::Level::Trace);
  host::Engine().console.Clear();
  for (const char *text : {"", "host\\x", "\\", "\\host", "\\host\\x\\", "\\foo\\bar\\baz"}) {
    EXPECT_FALSE(ServerInfo::parse(netadr_s{}, text).has_value()) << text;
  }
  EXPECT_TRUE(host::Engine().console.Lines().empty());
}

TEST_F(ServerInfoTest, UnknownKeyIsAValidRecordWithOneDebugLine) {
  // An unknown key still gives a record with default fields, and it logs exactly one debug line.
  menu::log::set_max_level(menu::log::Level::Debug);
  host::Engine().console.Clear();
  const std::optional<ServerInfo> info = ServerInfo::parse(netadr_s{}, "\\foo\\bar");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->host, "");
  EXPECT_EQ(info->protocol, Protocol::Current);
  EXPECT_EQ(host::Engine().console.Lines(),
            std::vector<std::string>{"[^4DEBUG ^7menu::server_info] unimplemented server info foo=bar"});
}

// A server's key or value cannot end the log line it is written into.
TEST_F(ServerInfoTest, ControlCharactersOfAnUnknownKeyAreEscapedInItsLine) {
  menu::log::set_max_level(menu::log::Level::Debug);
  host::Engine().console.Clear();
  ASSERT_TRUE(ServerInfo::parse(netadr_s{}, "\\x\nERROR forged\\\x1b[2J").has_value());
  EXPECT_EQ(
      host::Engine().console.Lines(),
      std::vector<std::string>{"[^4DEBUG ^7menu::server_info] unimplemented server info x\\nERROR forged=\\u{1b}[2J"});
}

TEST(Duration, PingTextIsInItsLargestWholeUnitRoundedHalfUp) {
  struct Case {
    double seconds;
    const char *text;
  };
  // The unit is the largest one whose whole count is at least 1: 0.0455 s is 45.5 ms, which rounds
  // up to 46ms; 1.5 s rounds to 2s; 0.4999 s is below a second, so it shows as 500ms; 0 and
  // negative times show as 0ns.
  const Case cases[] = {
      {0.0455, "46ms"},  {0.0454, "45ms"},    {999.0, "999s"},      {1.5, "2s"},  {1.4999, "1s"},
      {0.4999, "500ms"}, {0.0000125, "13µs"}, {0.000000007, "7ns"}, {0.0, "0ns"}, {-3.0, "0ns"},
  };
  for (const Case &c : cases) EXPECT_EQ(menu::duration_text(Duration::from_secs(c.seconds)), c.text) << c.seconds;
  // from_secs keeps the fraction and does not round 998.9 up to 999.
  EXPECT_LT(Duration::from_secs(998.9), (Duration{999, 0}));
}

TEST_F(ServerInfoTest, PingIsMeasuredFromTheRowsTimeAndNeverNegative) {
  menu::ServerEntry row;
  row.time = 10.0;
  // now - row.time = 10.0455 - 10.0 = 0.0455 s, so 46ms.
  at(10.0455);
  row.update_ping();
  EXPECT_EQ(menu::duration_text(row.ping), "46ms");
  at(9.0);  // a clock that ran backwards
  row.update_ping();
  // The negative difference is clamped to an empty duration.
  EXPECT_EQ(row.ping, Duration{});
}

TEST(TextCase, LowerCaseAndWhiteSpaceFollowUnicode) {
  // Capitals are lowered and ß is kept; one capital lowers to a longer byte sequence.
  EXPECT_EQ(menu::to_lower("ÀÉÎ ÕÜ Straße ΣΑΣ"), "àéî õü straße σασ");
  EXPECT_EQ(menu::to_lower("\xC4\xB0"), "i\xCC\x87");  // longer than the capital
  // An invalid byte is replaced, not dropped, when lowering.
  EXPECT_EQ(menu::to_lower("a\xFF"
                           "B"),
            "a\xEF\xBF\xBD"
            "b");
  // Only the ends are trimmed, using Unicode white space, and the double space inside stays;
  // trimming keeps an invalid byte as it is, and an all-blank text gives "".
  EXPECT_EQ(menu::trim_white_space("\u2003 \u00A0name with  blanks\u205F\n"), "name with  blanks");
  EXPECT_EQ(menu::trim_white_space(" \xFF "), "\xFF");
  EXPECT_EQ(menu::trim_white_space(" \t "), "");
}

}  // namespace
}  // namespace menu_test
