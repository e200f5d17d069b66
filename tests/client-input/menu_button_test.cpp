// The button records the menu asks the engine for: with the client loaded they are the
// client's own, found through its find-key entry, and "+mlook" is the client's command.
#include "host/menu/menu_engine.h"
#include "tests/client-input/input_fixture.h"

namespace {

using MenuButtons = InputTest;

TEST_F(MenuButtons, TheClientsRecordsAnswerAndTheClientOwnsMlook) {
  ui_kbutton_s *record = host::MenuButtonState("in_mlook");
  ASSERT_EQ(static_cast<void *>(record), static_cast<void *>(&in_mlook));
  EXPECT_FALSE(ConsoleHas("already defined"));
  Cmd("+mlook");
  EXPECT_EQ(record->state & 1, 1);
  EXPECT_FALSE(ConsoleHas("cmd: +mlook")) << "the stand-in's own command gave way";
  Cmd("-mlook");
  EXPECT_EQ(record->state & 1, 0);
  EXPECT_EQ(host::MenuButtonState("in_nobody"), nullptr);
}

}  // namespace
