// The stand-in engine's client services that the client relies on: files with the
// engine's tokenizer, sprite lists, title messages and user-message hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/client/client_engine.h"
#include "host/core/engine.h"

namespace {

// Splits text into tokens by feeding COM_ParseFile the position it returned last time, until it
// returns null at the end of the input. The copy gives the parser a writable buffer. The 4096-byte
// token buffer is larger than the engine's limit of 1023, so the over-long case shows the engine's
// own cut.
std::vector<std::string> Tokens(cl_enginefunc_t &engine, const char *text) {
  std::string copy = text;
  std::vector<std::string> out;
  char token[4096];
  char *p = copy.data();
  while ((p = engine.COM_ParseFile(p, token)) != nullptr) out.emplace_back(token);
  return out;
}

// Quoted text comes back without its quotes, braces are tokens even with no space around them, and
// a // comment runs to the end of its line.
TEST(ClientEngineFiles, TokenizerQuotesBracesAndComments) {
  cl_enginefunc_t engine = host::MakeClientEngineTable();
  EXPECT_EQ(Tokens(engine, "lang\n{\n \"Language\" \"English\" // a comment\n\"Tokens\"{\"K\" \"a b\"}"),
            (std::vector<std::string>{"lang", "{", "Language", "English", "Tokens", "{", "K", "a b", "}"}));
  EXPECT_EQ(Tokens(engine, "   // only a comment"), std::vector<std::string>{});
  // An unclosed quote still yields everything after it, up to the end of the text.
  EXPECT_EQ(Tokens(engine, "\"unterminated"), std::vector<std::string>{"unterminated"});
  EXPECT_EQ(Tokens(engine, "a{b}c"), (std::vector<std::string>{"a", "{", "b", "}", "c"}));
  // An over-long token is cut to the engine's limit, never past the caller's buffer.
  EXPECT_EQ(Tokens(engine, std::string(5000, 'x').c_str())[0].size(), 1023u);
}

TEST(ClientEngineFiles, LoadedFilesAreCountedUntilFreed) {
  cl_enginefunc_t engine = host::MakeClientEngineTable();
  // The contents hold a NUL at index 2, so the length must come from the stored size (4) and not
  // from the string's terminator (2).
  host::Engine().files.Put("resource/a.txt", std::string("ab\0c", 4));
  int length = -1;
  byte *data = engine.COM_LoadFile("resource/a.txt", 5, &length);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(data[3], 'c');
  // The buffer has one byte past the length, and that byte is zero.
  EXPECT_EQ(data[4], 0) << "terminated for text readers";
  // Each buffer from COM_LoadFile counts as open until COM_FreeFile is called on it.
  EXPECT_EQ(host::Engine().file_buffers.Open(), 1u);
  EXPECT_EQ(engine.COM_LoadFile("resource/missing.txt", 5, &length), nullptr);
  // A missing file returns null and sets the length to 0, overwriting the 4 from the earlier load.
  EXPECT_EQ(length, 0);
  engine.COM_FreeFile(data);
  EXPECT_EQ(host::Engine().file_buffers.Open(), 0u);
  EXPECT_TRUE(host::Engine().calls.TakeFaults().empty());
  char other[4];
  engine.COM_FreeFile(other);  // a fault of the caller, left alone
  EXPECT_EQ(host::Engine().calls.TakeFaults().size(), 1u);
}

// pfnTextMessageGet hands out a pointer into the title table itself, so a write through it shows
// up in TitlesIntact.
TEST(ClientEngineTitles, WritesIntoTheTableAreCaught) {
  cl_enginefunc_t engine = host::MakeClientEngineTable();
  host::ClientEngine().AddTitle("Hello", -3, "#Greeting");
  client_textmessage_t *title = engine.pfnTextMessageGet("Hello");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->effect, -3);
  EXPECT_STREQ(title->pMessage, "#Greeting");
  EXPECT_EQ(engine.pfnTextMessageGet("Nobody"), nullptr);
  EXPECT_TRUE(host::ClientEngine().TitlesIntact());
  title->effect = 2;
  EXPECT_FALSE(host::ClientEngine().TitlesIntact());
}

// A missing list returns null and resets the count from -1 to 0. Loading the same name twice gives
// the same handle, and an unknown handle (99) reports width 0.
TEST(ClientEngineSprites, AMissingListIsEmptyAndEachSpriteNameKeepsOneHandle) {
  cl_enginefunc_t engine = host::MakeClientEngineTable();
  int count = -1;
  EXPECT_EQ(engine.pfnSPR_GetList("sprites/none.txt", &count), nullptr);
  EXPECT_EQ(count, 0);
  const HSPRITE a = engine.pfnSPR_Load("sprites/a.spr");
  EXPECT_EQ(engine.pfnSPR_Load("sprites/a.spr"), a);
  EXPECT_NE(engine.pfnSPR_Load("sprites/b.spr"), a);
  EXPECT_EQ(engine.pfnSPR_Width(a, 0), 32);
  EXPECT_EQ(engine.pfnSPR_Width(99, 0), 0);
}

}  // namespace
