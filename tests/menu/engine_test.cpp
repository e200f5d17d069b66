// The engine-table wrapper: missing slots, texts for the engine, colour codes,
// command quoting and the wrappers with behaviour of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "menu/engine/color.h"
#include "menu/engine/cstr.h"
#include "menu/engine/escape.h"
#include "menu/engine/utf8.h"
#include "menu/engine/ui_engine.h"
#include "menu/engine/view_pass.h"
#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "tests/menu/host_binding.h"

using menu::UiEngine;
using menu_test::HostBinding;

// The slot is nulled after binding, so the call stops and names both the table and the slot.
TEST(UiEngineDeathTest, NullClientCmdStopsWithTheSlotName) {
  EXPECT_DEATH(
      {
        HostBinding engine;
        UiEngine::get().funcs.pfnClientCmd = nullptr;
        UiEngine::get().client_cmd(false, "quit");
      },
      "ui_enginefuncs_s\\.pfnClientCmd is null");
}

// Binding without the extended-API step leaves that table unset, so its first use stops; a nulled
// net slot is named the same way.
TEST(UiEngineDeathTest, MissingExtendedAndNetTablesNameTheirSlot) {
  EXPECT_DEATH(
      {
        HostBinding engine;
        UiEngine::get().bind(host::MenuEngineFuncs(), &host::MenuHost().globals);  // no GetExtAPI afterwards
        UiEngine::get().system_time_f64();
      },
      "ui_extendedfuncs_s\\.pfnDoubleTime is null");
  EXPECT_DEATH(
      {
        HostBinding engine;
        UiEngine::get().net->AdrToString = nullptr;
        UiEngine::get().addr_to_string(netadr_s{});
      },
      "net_api\\.AdrToString is null");
}

// Binding with a null slot succeeds, and unrelated calls still reach the engine; only a use of
// that slot would stop.
TEST(UiEngine, MissingSlotStopsOnlyWhenFirstNeeded) {
  HostBinding engine;
  ui_enginefuncs_s funcs = host::MenuEngineFuncs();
  funcs.pfnHostEndGame = nullptr;
  UiEngine::get().bind(funcs, &host::MenuHost().globals);  // binding itself checks nothing
  UiEngine::get().client_cmd(true, "echo");
  EXPECT_EQ(engine.count("pfnClientCmd"), 1u);
}

// An older protocol is joined by queueing a connect command with the address text and the protocol
// number, not by calling pfnClientJoin. The borrowed address text is released afterwards. The
// current protocol uses pfnClientJoin, and the command count stays at one.
TEST(UiEngine, ClientJoinWithAnOlderProtocolQueuesAConnectCommand) {
  HostBinding engine;
  netadr_s address{};
  char text[] = "192.168.0.5:27015";
  ASSERT_EQ(UiEngine::get().net->StringToAdr(text, &address), 1);
  UiEngine::get().client_join(address, menu::Protocol::P48);
  EXPECT_EQ(engine.count("pfnClientCmd"), 1u);
  EXPECT_EQ(host::MenuHost().commands, std::vector<std::string>{"queued connect 192.168.0.5:27015 48"})
      << "queued, not run at once";
  EXPECT_FALSE(UiEngine::get().net_text_borrowed) << "the address text is given back";

  UiEngine::get().client_join(address, menu::Protocol::Current);
  EXPECT_EQ(engine.count("pfnClientJoin"), 1u);
  EXPECT_EQ(engine.count("pfnClientCmd"), 1u);
}

// While the first Ref still holds the engine's address text, a second borrow stops the program.
TEST(UiEngineDeathTest, SecondBorrowOfTheAddressTextStops) {
  EXPECT_DEATH(
      {
        HostBinding engine;
        const menu::Ref first = UiEngine::get().addr_to_string_ref(netadr_s{});
        const menu::Ref second = UiEngine::get().addr_to_string_ref(netadr_s{});
      },
      "already borrowed");
}

TEST(UiEngineDeathTest, NullAddressTextStops) {
  EXPECT_DEATH(
      {
        HostBinding engine;
        UiEngine::get().net->AdrToString = [](netadr_s *) -> const char * { return nullptr; };
        UiEngine::get().addr_to_string(netadr_s{});
      },
      "pointer is null");
}

// A negative index returns nullptr without calling the engine, while index 0 reaches it.
TEST(UiEngine, ModInfoWithANegativeIndexAsksNothing) {
  HostBinding engine;
  EXPECT_EQ(UiEngine::get().mod_info(-1), nullptr);
  EXPECT_EQ(engine.count("pfnGetModInfo"), 0u);
  EXPECT_NE(UiEngine::get().mod_info(0), nullptr);
}

// "ENTER" is five bytes and needs a sixth for the terminator, so a five-byte buffer is refused.
TEST(UiEngine, KeyNameMustFitWithItsTerminator) {
  HostBinding engine;  // key 13 is "ENTER"
  char exact[5];
  EXPECT_FALSE(UiEngine::get().keynum_to_str_buffer(13, exact, sizeof exact));
  char roomy[6];
  ASSERT_TRUE(UiEngine::get().keynum_to_str_buffer(13, roomy, sizeof roomy));
  EXPECT_STREQ(roomy, "ENTER");
}

// Builds the smallest valid BMP: file size at offset 2, pixel offset 54 at 10, header size 40 at
// 14, width 4 at 18, height 2 at 22, one plane at 26 and 32 bits at 28. A path without a leading
// '#' fails before the engine is called. Three bytes of data reach the engine and come back as
// LoadError.
TEST(UiEngine, PictureFromMemoryNeedsAHashName) {
  HostBinding engine;
  // A 4 x 2 picture, 32 bits a pixel, all transparent.
  std::vector<uint8_t> bmp(54 + 4 * 2 * 4, 0);
  const uint32_t fields[][2] = {{2, static_cast<uint32_t>(bmp.size())}, {10, 54}, {14, 40}, {18, 4}, {22, 2}};
  for (const auto &[at, value] : fields) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  bmp[0] = 'B', bmp[1] = 'M', bmp[26] = 1, bmp[28] = 32;
  const auto bad = UiEngine::get().pic_load("gfx/x.bmp", bmp.data(), bmp.size());
  EXPECT_EQ(bad.error, menu::PictureError::InvalidPathError);
  EXPECT_EQ(engine.count("pfnPIC_Load"), 0u);
  const auto good = UiEngine::get().pic_load("#x.bmp", bmp.data(), bmp.size());
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.picture.size(), std::make_pair(4, 2));
  const auto refused = UiEngine::get().pic_load("#broken.bmp", bmp.data(), 3);
  EXPECT_EQ(refused.error, menu::PictureError::LoadError);
  EXPECT_STREQ(menu::picture_error_name(refused.error), "LoadError");
}

// 2047 bytes plus the terminator fit inline, and one byte more moves to the heap; format follows
// the same rule for texts of any length.
TEST(CStrTemp, Keeps2047BytesInlineAndMoves2048ToTheHeap) {
  const std::string fits(2047, 'a');
  const std::string over(2048, 'b');
  EXPECT_TRUE(menu::CStrTemp::from(fits).is_inline());
  EXPECT_FALSE(menu::CStrTemp::from(over).is_inline());
  EXPECT_EQ(menu::CStrTemp::from(over).c_str(), over);

  const auto formatted_fit = menu::CStrTemp::format("%s", fits.c_str());
  EXPECT_TRUE(formatted_fit.is_inline());
  const auto formatted_over = menu::CStrTemp::format("%s", over.c_str());
  EXPECT_FALSE(formatted_over.is_inline());
  EXPECT_EQ(formatted_over.c_str(), over);
  const std::string huge(10000, 'c');
  EXPECT_EQ(menu::CStrTemp::format("%s!", huge.c_str()).c_str(), huge + "!");
}

// An embedded NUL cannot pass as a C string, so conversion stops and reports its offset.
TEST(CStrTempDeathTest, InteriorNulStopsWithItsPosition) {
  using namespace std::string_view_literals;
  EXPECT_DEATH(menu::CStrTemp::from("ab\0cd"sv), "NUL byte at position 2");
}

// With 8 bytes, a write must leave room for the terminator. "abc" makes 3, and "defgh" would make
// 8, so it is refused and the buffer is left unchanged. After "de" makes 5, the two-byte é reaches
// 7. Then "x" would reach 8 and is refused. Text with a NUL is refused too.
TEST(Cursor, RefusesTextThatLeavesNoRoomOrHoldsANul) {
  char buffer[8];
  menu::Cursor cursor(buffer, sizeof buffer);
  EXPECT_TRUE(cursor.write("abc"));
  EXPECT_FALSE(cursor.write("defgh")) << "3 + 5 reaches the capacity";
  EXPECT_STREQ(buffer, "abc");
  using namespace std::string_view_literals;
  EXPECT_FALSE(cursor.write("d\0"sv));
  EXPECT_TRUE(cursor.write("de"));
  EXPECT_TRUE(cursor.write_char(U'é')) << "5 + 2 leaves room for the terminator";
  EXPECT_STREQ(buffer, "abcde\xC3\xA9");
  EXPECT_FALSE(cursor.write("x"));
}

// The stray 0xFF and the cut-off two-byte tail each become a single U+FFFD in display, and to_str
// gives nothing for invalid text.
TEST(CStrThin, DisplayReplacesInvalidUtf8) {
  const menu::CStrThin text(
      "ok\xFF"
      "fine\xE2\x82");
  EXPECT_EQ(text.display(),
            "ok\xEF\xBF\xBD"
            "fine\xEF\xBF\xBD");
  EXPECT_FALSE(text.to_str().has_value());
  EXPECT_TRUE(menu::CStrThin("Quit").eq_ignore_ascii_case("qUIT"));
}

struct TrimCase {
  const char *input;
  const char *expected;
};

// Any caret followed by a digit is removed, 8 and 9 included. In "a^^1b" only "^1" is a code, so
// the first caret stays. A caret followed by a non-digit, or at the end, is kept.
TEST(ColorCode, TrimColorRemovesEveryColourCode) {
  const TrimCase cases[] = {TrimCase{"^1Red ^2green^3 server", "Red green server"},
                            TrimCase{"a^^1b", "a^b"},
                            TrimCase{"plain text", "plain text"},
                            TrimCase{"^5", ""},
                            TrimCase{"^9", ""},
                            TrimCase{"^x^", "^x^"},
                            TrimCase{"^1^2^3name", "name"},
                            TrimCase{"end^", "end^"}};
  for (const TrimCase &c : cases) EXPECT_EQ(menu::color::trim_color(c.input), c.expected) << c.input;
}

// Unlike trim_color, try_from accepts only a caret and one digit from 0 to 7, with nothing after
// it.
TEST(ColorCode, TryFromAcceptsCaretAndDigitZeroToSeven) {
  EXPECT_EQ(menu::color::try_from("^7"), 7);
  EXPECT_EQ(menu::color::try_from("^0"), 0);
  EXPECT_FALSE(menu::color::try_from("^8"));
  EXPECT_FALSE(menu::color::try_from("^9"));
  EXPECT_FALSE(menu::color::try_from("^71"));
  EXPECT_FALSE(menu::color::try_from("x7"));
}

// Each segment carries the code before it, and a trailing code yields an empty segment.
// trim_start_color skips a run of codes and returns the last one with the rest of the text.
TEST(ColorCode, IterYieldsEachSegmentWithItsCode) {
  menu::color::ColorIter iter("^1red^2green plain^3");
  std::optional<char> code;
  std::string_view segment;
  std::vector<std::pair<char, std::string>> seen;
  while (iter.next(code, segment)) seen.emplace_back(code.value_or('-'), std::string(segment));
  EXPECT_THAT(seen, testing::ElementsAre(std::make_pair('1', std::string("red")),
                                         std::make_pair('2', std::string("green plain")),
                                         std::make_pair('3', std::string(""))));
  const auto [last, rest] = menu::color::trim_start_color("^1^9name");
  EXPECT_EQ(last, '9');
  EXPECT_EQ(rest, "name");
}

// Double quotes are always escaped. A dollar is doubled only when cmd_scripting is on at the
// moment of wrapping; changing it afterwards has no effect.
TEST(EscapeCommand, QuotesAlwaysAndDollarsOnlyWithScripting) {
  HostBinding engine;
  host::Engine().cvars.Set("cmd_scripting", "0");
  EXPECT_EQ(menu::escape_command("say \"hi\" $5").to_string(), "say \\\"hi\\\" $5");
  host::Engine().cvars.Set("cmd_scripting", "1");
  const menu::EscapeCommand wrapped = menu::escape_command("a$b\"");
  host::Engine().cvars.Set("cmd_scripting", "0");  // read once, when wrapping
  EXPECT_EQ(wrapped.to_string(), "a$$b\\\"");
}

namespace {
std::vector<std::string> g_said;
// Records the first argument of say_back as the engine parsed it.
void Say() { g_said.emplace_back(host::Engine().commands.Argv(1)); }
}  // namespace

// A text that ends in a backslash used to escape its own closing quote, so that the rest
// of the line became part of it; the backslash is escaped too, and the engine's parser
// gives back the very text.
TEST(EscapeCommand, BackslashesAreEscapedSoTheTextComesBackWhole) {
  // Each text is run through the engine's own parser. The second command after the semicolon shows
  // that the quoted text closed where it should, and not inside a backslash or an embedded ";
  // quit".
  HostBinding engine;
  ASSERT_TRUE(host::Engine().commands.Add("say_back", Say, ""));
  for (const char *text : {"C:\\", "a\\\"b", "\\\\", "quote\"; quit"}) {
    SCOPED_TRACE(text);
    g_said.clear();
    const auto quoted = menu::escape_command(text).quoted();
    ASSERT_TRUE(quoted);
    host::Engine().commands.Execute("say_back " + *quoted + ";say_back next");
    EXPECT_EQ(g_said, (std::vector<std::string>{text, "next"}));
  }
  EXPECT_EQ(menu::escape_command("a\\b").to_string(), "a\\\\b");
}

// Newline, tab, NUL, DEL and other control bytes make the command invalid, and no quoted form is
// given; UTF-8 and printable symbols pass.
TEST(EscapeCommand, ControlCharactersNeverGoIntoACommand) {
  HostBinding engine;
  for (const std::string &text : {std::string("a\nquit"), std::string("tab\there"), std::string("nul\0x", 5),
                                  std::string("del\x7f"), std::string("\x1f")}) {
    EXPECT_FALSE(menu::escape_command(text).valid());
    EXPECT_EQ(menu::escape_command(text).quoted(), std::nullopt);
  }
  EXPECT_TRUE(menu::escape_command("plain \xC3\xA9 $ ~").valid());
}

// A 200 by 100 viewport at 90 degrees horizontal gives 2 * atan(tan(45°) * 100 / 200) = 2 *
// atan(0.5), about 53.13 degrees vertical.
TEST(ViewPassBuilder, DerivesTheVerticalFieldOfView) {
  const ref_viewpass_s pass = menu::ViewPassBuilder(10, 20, 90.0f).build(200, 100);
  EXPECT_EQ(pass.viewport[0], 10);
  EXPECT_EQ(pass.viewport[3], 100);
  EXPECT_NEAR(pass.fov_y, 53.130f, 0.01f);
  EXPECT_EQ(pass.flags, 0);
}

// Each maximal invalid subpart becomes one U+FFFD: a lead byte whose next byte cannot
// continue it stands alone, and so does every stray continuation byte.
TEST(Utf8, InvalidSequencesBecomeOneReplacementEach) {
  struct Case {
    const char *input;
    const char *expected;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong lead bytes
      {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong three-byte form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
      {"a\xE2\x82", "a\xEF\xBF\xBD"},                                            // cut short at the end
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  // Each case compares the lossy result byte for byte; valid two- and four-byte sequences pass
  // through unchanged.
  for (const Case &c : cases) EXPECT_EQ(menu::utf8_lossy(c.input), c.expected) << c.input;
  EXPECT_TRUE(menu::utf8_valid("\xEF\xBF\xBD"));
  EXPECT_FALSE(menu::utf8_valid("\xFF"));
}
