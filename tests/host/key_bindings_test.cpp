// The engine's key-binding table and its console commands: bind takes the key names the
// engine gives (letter case ignored) and the quoted texts of the command-text contract;
// unbindall empties the table; the client asks it with the command word.
#include "host/core/key_bindings.h"

#include <gtest/gtest.h>

#include "host/core/engine.h"

namespace {

using host::Engine;
using host::Keys;

// Each case runs one bind line through the engine's command executor and checks the table entry
// and the console echo. In the first case, the C++ text "\\\\" puts two backslashes in the line,
// which unescape to one, key 92; in the second, \" in the line becomes the quote key, 34.
TEST(KeyBindings, BindTakesQuotedKeyNamesAndCommands) {
  struct Case {
    const char *line;
    int key;
    const char *command;
    const char *echo;
  };
  const Case cases[] = {
      {"bind \"\\\\\" \"+use\"", 92, "+use", "cmd: bind [\\] [+use]"},
      {"bind \"\\\"\" \"say \\\"hi\\\"; quit\"", 34, "say \"hi\"; quit", "cmd: bind [\"] [say \"hi\"; quit]"},
      {"bind mouse1 +attack", 241, "+attack", "cmd: bind [mouse1] [+attack]"},
      {"bind SPACE +jump", 32, "+jump", "cmd: bind [SPACE] [+jump]"},
      {"bind w +forward", 119, "+forward", "cmd: bind [w] [+forward]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    Engine().commands.Execute(c.line);
    ASSERT_NE(Keys().Get(c.key), nullptr);
    EXPECT_STREQ(Keys().Get(c.key), c.command);
    EXPECT_TRUE(Engine().console.Contains(c.echo));
  }
  EXPECT_FALSE(Engine().console.Contains("Unknown command"));
}

// Neither refused bind may add an entry, and "bind e" without a command only prints the current
// binding. The loop then checks that 'e' is the only key bound.
TEST(KeyBindings, UnknownKeysAndMissingCommandsAreSaidNotBound) {
  Engine().commands.Execute("bind nokey +jump");
  EXPECT_TRUE(Engine().console.Contains("\"nokey\" isn't a valid key"));
  Engine().commands.Execute("bind \"<UNKNOWN KEYNUM>\" +jump");
  EXPECT_TRUE(Engine().console.Contains("\"<UNKNOWN KEYNUM>\" isn't a valid key"));
  Keys().Set('e', "+use");
  Engine().commands.Execute("bind e");
  EXPECT_TRUE(Engine().console.Contains("\"e\" = \"+use\""));
  for (int key = 0; key < 256; ++key) {
    if (key != 'e') {
      EXPECT_EQ(Keys().Get(key), nullptr) << key;
    }
  }
}

// unbindall is echoed like any other command and clears keys set directly through Keys() as well.
TEST(KeyBindings, UnbindAllEmptiesTheTable) {
  Keys().Set(32, "+jump");
  Keys().Set(241, "+attack");
  Engine().commands.Execute("unbindall");
  EXPECT_TRUE(Engine().console.Contains("cmd: unbindall"));
  for (int key = 0; key < 256; ++key) EXPECT_EQ(Keys().Get(key), nullptr) << key;
}

// The lookup ignores a leading + and letter case: "attack" finds "+attack", and "+RELOAD" finds
// "+reload". A key set to an empty command counts as unbound. Names come back as the table spells
// them: MOUSE1 and SPACE in capitals, a letter key as the plain letter.
TEST(KeyBindings, LookupFindsTheFirstKeyByCommandWord) {
  Keys().Set(241, "+attack");
  Keys().Set('r', "+reload");
  Keys().Set(32, "say hi");
  EXPECT_STREQ(Keys().LookupBinding("attack"), "MOUSE1");
  EXPECT_STREQ(Keys().LookupBinding("+RELOAD"), "r");
  EXPECT_STREQ(Keys().LookupBinding("say hi"), "SPACE");
  EXPECT_EQ(Keys().LookupBinding("duck"), nullptr);
  Keys().Set(241, "");
  EXPECT_EQ(Keys().LookupBinding("attack"), nullptr);
}

// An exact match is tried first, so "A" gives 'A' (65) rather than 'a'. The case-blind match then
// takes "escape" to 27. An empty name gives -1, and a number with no name gets the placeholder.
TEST(KeyBindings, NamesMatchExactlyThenCaseBlindAndUnknownNumbersHaveAName) {
  EXPECT_EQ(host::KeyNumber("ESCAPE"), 27);
  EXPECT_EQ(host::KeyNumber("escape"), 27);
  EXPECT_EQ(host::KeyNumber("A"), 'A');  // an exact name wins over a case-blind one
  EXPECT_EQ(host::KeyNumber("\\"), 92);
  EXPECT_EQ(host::KeyNumber(""), -1);
  EXPECT_STREQ(host::KeyName(0), "<UNKNOWN KEYNUM>");
}

}  // namespace
