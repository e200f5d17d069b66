// Key buttons: the press and release steps, sampling, and the button bits.
#include "tests/client-input/input_fixture.h"

#include <cstring>

#include "game_shared/voice_status.h"

namespace {

// The name field names the instantiated test and is what PrintTo shows.
struct KeyCase {
  const char *name;
  std::vector<const char *> commands;  // run before the first sample
  std::vector<float> samples;          // CL_KeyState of in_forward, frame by frame
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class KeyStateTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyStateTest, SamplesThePartOfTheFrameTheButtonWasDown) {
  for (const char *c : GetParam().commands) Cmd(c);
  // Each CL_KeyState call counts as one frame, so the samples are read in order.
  for (size_t i = 0; i < GetParam().samples.size(); ++i)
    EXPECT_FLOAT_EQ(CL_KeyState(&in_forward), GetParam().samples[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyStateTest,
    ::testing::Values(KeyCase{"PressedThenHeld", {"+forward 87"}, {0.5f, 1.0f, 1.0f}},
                      KeyCase{"PressedAndReleasedInOneFrame", {"+forward 87", "-forward 87"}, {0.25f, 0.0f}},
                      KeyCase{"Untouched", {}, {0.0f, 0.0f}},
                      KeyCase{"KeyRepeatIgnored", {"+forward 87", "+forward 87", "-forward 87"}, {0.25f, 0.0f}},
                      KeyCase{
                          "TwoKeysHoldUntilBothRelease", {"+forward 87", "+forward 38", "-forward 87"}, {0.5f, 1.0f}},
                      KeyCase{"ReleaseWithoutPressIgnored", {"+forward 87", "-forward 12"}, {0.5f, 1.0f}},
                      KeyCase{"ConsoleReleaseClearsBoth", {"+forward 87", "+forward 38", "-forward"}, {0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(InputTest, ReleasedAndPressedAgainBetweenSamplesGivesThreeQuarters) {
  Cmd("+forward 87");
  EXPECT_FLOAT_EQ(CL_KeyState(&in_forward), 0.5f);
  Cmd("-forward 87");
  Cmd("+forward 87");
  // A release and a new press between two samples count as three quarters of that frame.
  EXPECT_FLOAT_EQ(CL_KeyState(&in_forward), 0.75f);
}

TEST_F(InputTest, ConsoleKeysStoreMinusOneAndConsoleReleaseLeavesOnlyTheUpImpulse) {
  Cmd("+forward");
  // A keyless press takes -1 as its key number.
  EXPECT_EQ(in_forward.down[0], -1);
  EXPECT_EQ(in_forward.state, KEY_DOWN | KEY_IMPULSE_DOWN);
  Cmd("-forward");
  EXPECT_EQ(in_forward.down[0], 0);
  EXPECT_EQ(in_forward.down[1], 0);
  // The keyless release empties both key slots and leaves only the up impulse, which samples as 0.
  EXPECT_EQ(in_forward.state, KEY_IMPULSE_UP);
  EXPECT_FLOAT_EQ(CL_KeyState(&in_forward), 0.0f);
}

TEST_F(InputTest, AThirdKeyIsRefusedWithAConsoleLineAndChangesNothing) {
  Cvar("developer", "1");
  Cmd("+jump 87");
  Cmd("+jump 65");
  const kbutton_t before = in_jump;
  Cmd("+jump 68");
  // The console line spells the key numbers 87, 65 and 68 as characters, and it appears only with
  // developer at 1.
  EXPECT_TRUE(ConsoleHas("Three keys down for a button 'W' 'A' 'D'!")) << "no refusal line on the console";
  // A refused third key leaves the whole kbutton_t unchanged, byte for byte.
  EXPECT_EQ(0, std::memcmp(&before, &in_jump, sizeof(kbutton_t)));
}

TEST_F(InputTest, EveryButtonCommandSetsItsBit) {
  const struct {
    const char *command;
    int bit;
  } cases[] = {
      {"attack", BUTTON_ATTACK},       {"jump", BUTTON_JUMP},       {"duck", BUTTON_DUCK},
      {"forward", BUTTON_FORWARD},     {"back", BUTTON_BACK},       {"use", BUTTON_USE},
      {"left", BUTTON_LEFT},           {"right", BUTTON_RIGHT},     {"moveleft", BUTTON_MOVELEFT},
      {"moveright", BUTTON_MOVERIGHT}, {"attack2", BUTTON_ATTACK2}, {"reload", BUTTON_RELOAD},
      {"alt1", BUTTON_ALT1},           {"score", BUTTON_SCORE},
  };
  for (const auto &c : cases) {
    Cmd(std::string("+") + c.command + " 50");
    // Each command sets only its own bit.
    EXPECT_EQ(CL_ButtonBits(0), c.bit) << c.command;
    Cmd(std::string("-") + c.command + " 50");
    // The argument 1 clears the impulses of the reset buttons; without this, the release impulse
    // would still count at the next read.
    CL_ButtonBits(1);
    EXPECT_EQ(CL_ButtonBits(0), 0) << c.command << " still counts after its release";
  }
  IN_Cancel();
  // IN_Cancel sets BUTTON_CANCEL, and it stays set until attack is released.
  EXPECT_EQ(CL_ButtonBits(0), BUTTON_CANCEL);
  Cmd("-attack");
  EXPECT_EQ(CL_ButtonBits(0), 0) << "releasing attack ends the cancel";
}

TEST_F(InputTest, ATapBetweenCommandsCountsOnceThenTheResetClearsIt) {
  Cmd("+jump 32");
  Cmd("-jump 32");
  EXPECT_EQ(CL_ButtonBits(0), BUTTON_JUMP) << "a press and release within one frame still counts";
  // Asking for the reset still returns the bits from before it, so the tap shows up twice and then
  // reads 0.
  EXPECT_EQ(CL_ButtonBits(1), BUTTON_JUMP);
  EXPECT_EQ(CL_ButtonBits(1), 0);
  // Buttons outside the reset list keep their impulse.
  Cmd("+speed 16");
  Cmd("-speed 16");
  CL_ButtonBits(1);
  // Speed is not in the reset list, so both of its impulse bits survive the reset.
  EXPECT_EQ(in_speed.state, KEY_IMPULSE_DOWN | KEY_IMPULSE_UP);
}

TEST_F(InputTest, HudCanForceOrSwallowTheAttackButton) {
  CL_ResetButtonBits(BUTTON_ATTACK);
  // CL_ResetButtonBits with BUTTON_ATTACK forces attack on, and with 0 it clears attack's state
  // completely.
  EXPECT_EQ(CL_ButtonBits(0) & BUTTON_ATTACK, BUTTON_ATTACK);
  CL_ResetButtonBits(0);
  EXPECT_EQ(CL_ButtonBits(0) & BUTTON_ATTACK, 0);
  EXPECT_EQ(in_attack.state, 0);
}

TEST_F(InputTest, KeyListFindsNamesWithoutRegardToCase) {
  EXPECT_EQ(KB_Find("in_mlook"), &in_mlook);
  EXPECT_EQ(KB_Find("IN_MLOOK"), &in_mlook);
  EXPECT_EQ(KB_Find("In_JLook"), &in_jlook);
  EXPECT_EQ(KB_Find("in_graph"), &in_graph);
  // in_forward is not listed, and a null name gives null.
  EXPECT_EQ(KB_Find("in_forward"), nullptr);
  EXPECT_EQ(KB_Find(nullptr), nullptr);
  // Adding a name that is already listed does not replace its button.
  KB_Add("in_mlook", &in_forward);
  EXPECT_EQ(KB_Find("in_mlook"), &in_mlook) << "a name already listed keeps its button";
  // Through the client table too, as the engine asks.
  EXPECT_EQ(funcs.pFindKey("IN_GRAPH"), &in_graph);
}

TEST_F(InputTest, KeyEventsGoToTheGameMenuAndOnToTheEngine) {
  ASSERT_NE(g_pMenu, nullptr);
  // HUD_Key_Event returns 1 for both the press and the release of key 27, and forwards each one to
  // the game menu as "KeyEvent key down".
  EXPECT_EQ(HUD_Key_Event(1, 27, "cancelselect"), 1);
  EXPECT_EQ(HUD_Key_Event(0, 27, nullptr), 1);
  const auto &calls = host::ClientEngine().menu.calls;
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "KeyEvent 27 1");
  EXPECT_EQ(calls.back(), "KeyEvent 27 0");
}

// Key names in menu texts.
struct ConvertCase {
  const char *name;
  const char *in;
  const char *out;
};

// Shows the input text in quotes when a case fails.
void PrintTo(const ConvertCase &c, std::ostream *os) { *os << '"' << c.in << '"'; }

class ConvertTest : public InputTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertTest, PutsBoundKeyNamesInPlaceOfCommands) {
  In().Bind("MOUSE1", "+attack");
  In().Bind("r", "+reload");
  std::string in = GetParam().in;
  char *out = nullptr;
  // KB_ConvertString returns 1 and hands back a buffer it allocated, which the caller must free.
  ASSERT_EQ(KB_ConvertString(in.data(), &out), 1);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, GetParam().out);
  free(out);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertTest,
    ::testing::Values(ConvertCase{"Bound", "press +attack", "press [MOUSE1]"},
                      ConvertCase{"BoundInTheMiddle", "1. +reload now", "1. [r] now"},
                      ConvertCase{"Unbound", "press +duck to hide", "press +duck to hide"},
                      ConvertCase{"LonePlus", "2 + 2", "2 + 2"}, ConvertCase{"PlusAtTheEnd", "more+", "more+"},
                      ConvertCase{"WordStopsAtPunctuation", "(+attack)", "([MOUSE1])"}, ConvertCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<ConvertCase> &info) { return std::string(info.param.name); });

TEST_F(InputTest, ConvertStringRefusesANullOutput) {
  char text[] = "+attack";
  // A null output pointer makes KB_ConvertString return 0.
  EXPECT_EQ(KB_ConvertString(text, nullptr), 0);
}

// The result is allocated with its terminator: a text of exactly the buffer's size and
// one of the result's full length read back whole (the sanitizer checks the reads).
TEST_F(InputTest, ConvertStringTruncatesAtTheBufferAndKeepsTheTerminator) {
  In().Bind("MOUSE1", "+attack");
  std::string in(5000, 'a');
  char *out = nullptr;
  ASSERT_EQ(KB_ConvertString(in.data(), &out), 1);
  // 5000 characters come back as 4095 plus the terminator.
  EXPECT_EQ(std::strlen(out), 4095u);
  free(out);

  std::string tail(4090, 'b');
  tail += " +attack";
  ASSERT_EQ(KB_ConvertString(tail.data(), &out), 1);
  // The 4090 b's and the space leave room for only five characters, so "[MOUSE1]" is cut to "
  // [MOU".
  EXPECT_EQ(std::string(out), std::string(4090, 'b') + " [MOU");
  free(out);

  char one[] = "x";
  ASSERT_EQ(KB_ConvertString(one, &out), 1);
  // Even a one-character result carries its terminator at index 1.
  EXPECT_EQ(out[1], '\0');
  free(out);
}

}  // namespace
