// Director messages: camera, targets, texts, sounds and the server's console text.
#include <cstring>
#include <string>

#include "spectator_fixture.h"

namespace {

using spectator_test::Msg;
using spectator_test::SpectatorTest;

// Adds to the spectator fixture a builder for the director's text command.
class DirectorMessage : public SpectatorTest {
 protected:
  // Command 6: a byte 0, the colour as a long, six zero longs and then the text; 0x7F102030 is
  // expected to give r 0x10, g 0x20, b 0x30 with alpha 255.
  static Msg Text(int colour, const std::string &text) {
    Msg m;
    m.Byte(6).Byte(0).Long(colour);
    for (int i = 0; i < 6; ++i) m.Long(0);
    return m.Str(text);
  }
};

// Command 4 moves the camera only while the auto-director cvar is non-zero; with it off the jump
// flag stays 0.
TEST_F(DirectorMessage, TheCameraMovesOnlyWithTheAutoDirectorOn) {
  for (float director : {0.0f, 1.0f}) {
    SCOPED_TRACE(director);
    gHUD.m_Spectator.m_autoDirector->value = director;
    iJumpSpectator = 0;
    vJumpOrigin[0] = 0;
    // Each short is a value times 8: 800 / 8 = 100, 1600 / 8 = 200, -80 / 8 = -10 for the origin,
    // and 720 / 8 = 90, 1440 / 8 = 180 for the view angles.
    Director(Msg().Byte(4).Short(800).Short(1600).Short(-80).Short(720).Short(1440).Short(0));
    EXPECT_EQ(iJumpSpectator, director != 0.0f ? 1 : 0);
    if (director == 0.0f) continue;
    EXPECT_FLOAT_EQ(vJumpOrigin[0], 100.0f);
    EXPECT_FLOAT_EQ(vJumpOrigin[1], 200.0f);
    EXPECT_FLOAT_EQ(vJumpOrigin[2], -10.0f);
    const float *view = host::ClientInput().view_angles;
    EXPECT_FLOAT_EQ(view[0], 90.0f);
    EXPECT_FLOAT_EQ(view[1], 180.0f);
    EXPECT_FLOAT_EQ(view[2], 0.0f);
  }
}

TEST_F(DirectorMessage, TextsTakeTheColourAndTheirSlotsInTurn) {
  Director(Text(0x7F102030, "first"));
  const client_textmessage_t &first = gHUD.m_Spectator.m_HUDMessages[0];
  EXPECT_EQ(first.r1, 0x10);
  EXPECT_EQ(first.g1, 0x20);
  EXPECT_EQ(first.b1, 0x30);
  EXPECT_EQ(first.a1, 255);
  EXPECT_STREQ(first.pName, "HUD_MESSAGE");
  // Seven more texts after the first fill the remaining slots, and the next-slot index is expected
  // back at 0 after eight.
  for (int i = 1; i < 8; ++i) Director(Text(0, "msg" + std::to_string(i)));
  EXPECT_EQ(gHUD.m_Spectator.m_lastHudMessage, 0);
  // The ninth text reuses slot 0 and is cut from 200 characters to 127, with the slot's message
  // pointing into its own buffer.
  Director(Text(0, std::string(200, 'x')));
  EXPECT_EQ(std::strlen(gHUD.m_Spectator.m_HUDMessageText[0]), 127u) << "the ninth reuses slot 0, 127 kept";
  EXPECT_EQ(gHUD.m_Spectator.m_HUDMessages[0].pMessage, gHUD.m_Spectator.m_HUDMessageText[0]);
}

// Commands 5 and 9 are read and print nothing; 0, 10 and 11 print the unknown-command line, and an
// empty message with no data is reported as command 255.
TEST_F(DirectorMessage, UnknownCommandsArePrintedAndIgnoredOnesAreSilent) {
  const size_t before = Console().size();
  Director(Msg().Byte(5).Long(7));
  Director(Msg().Byte(9).Str("banner"));
  EXPECT_EQ(Console().size(), before);
  for (int cmd : {0, 10, 11}) Director(Msg().Byte(cmd));
  Director(Msg());
  for (int cmd : {0, 10, 11, 255}) {
    EXPECT_TRUE(ConsoleHas("CHudSpectator::DirectorMessage: unknown command " + std::to_string(cmd) + ".")) << cmd;
  }
}

// Command 12 text goes to the filtered command entry as sent and is not passed to the plain client
// command as well.
TEST_F(DirectorMessage, ConsoleTextGoesOnlyThroughTheFilteredEntry) {
  Director(Msg().Byte(12).Str("echo hi; quit"));
  ASSERT_FALSE(Commands().empty());
  EXPECT_EQ(Commands().back(), "filtered: echo hi; quit");
  for (const std::string &c : Commands()) EXPECT_NE(c, "client: echo hi; quit");
}

// Command 7 carries a sample name and the volume as a float's bits in a long; the name is played
// unchanged at the view on channel 4, attenuation 0.8, pitch 100, entity 0.
TEST_F(DirectorMessage, TheSampleIsPlayedAsSentAtTheView) {
  Msg m;
  m.Byte(7).Str("../../x.wav");
  const float volume = 0.5f;
  uint32_t bits;
  // Copies the float's four bytes so the message holds its exact bit pattern.
  std::memcpy(&bits, &volume, 4);
  m.Long(static_cast<int>(bits));
  Director(m);
  ASSERT_FALSE(Sounds().empty());
  EXPECT_EQ(Sounds().back().rfind("../../x.wav 0.5 channel 4 attenuation 0.8 flags 0 pitch 100 entity 0 at", 0), 0u)
      << Sounds().back();
}

// Command 2 holds a primary short, a secondary short and a flags long; with the director on, 3 and
// 4 become the targets and the flags are stored.
TEST_F(DirectorMessage, EventsFollowTheDirectorWithinThePlayerTable) {
  gHUD.m_Spectator.m_autoDirector->value = 1.0f;
  Director(Msg().Byte(2).Short(3).Short(4).Long(0x20));
  EXPECT_EQ(g_iUser2, 3);
  EXPECT_EQ(g_iUser3, 4);
  EXPECT_EQ(gHUD.m_Spectator.m_iObserverFlags, 0x20);

  // A primary of 300 is beyond the player table, so the target and the last primary object go to
  // 0, while the flags 0x10 are still kept.
  Director(Msg().Byte(2).Short(300).Short(0).Long(0x10));
  EXPECT_EQ(g_iUser2, 0) << "300 is no player";
  EXPECT_EQ(gHUD.m_Spectator.m_lastPrimaryObject, 0);
  EXPECT_EQ(gHUD.m_Spectator.m_iObserverFlags, 0x10) << "the flags are still stored";

  // The truncated message reads -1 for what is missing, giving no target and flags of -1.
  Director(Msg().Byte(2).Short(3).Cut(2));
  EXPECT_EQ(g_iUser2, 0) << "a cut event reads -1: no target";
  EXPECT_EQ(gHUD.m_Spectator.m_iObserverFlags, -1);
}

// Command 8 carries two longs, and the second, 17, becomes the spectator count.
TEST_F(DirectorMessage, StatusCountsTheSpectators) {
  Director(Msg().Byte(8).Long(1).Long(17));
  EXPECT_EQ(gHUD.m_Spectator.m_iSpectatorNumber, 17);
}

}  // namespace
