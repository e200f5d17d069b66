// The kill feed: lines, their time, their console lines, the kill sound, their layout.
#include <string>

#include "cl_dll/player_info.h"
#include "hud_fixture.h"

namespace {

using hud_test::HudTest;
using hud_test::Msg;

// Players 1 to 3 are named A, B and C, and player 1 is the local player. Passing true to Name also
// makes an entity for slot 1 and sets it as the local player, which the kill-sound cases rely on.
class DeathNotice : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    Name(1, "A", true);
    Name(2, "B");
    Name(3, "C");
  }
  // A DeathMsg is a killer byte, a victim byte, a headshot byte and the weapon string. Every test
  // expects Send to return 1 for it.
  static int Death(int killer, int victim, int headshot, const std::string &weapon) {
    return Send("DeathMsg", Msg().Byte(killer).Byte(victim).Byte(headshot).Str(weapon));
  }
  // Reads the element's list directly. An iId of 0 marks a free entry.
  static const DeathNoticeItem &Line(int i) { return gHUD.m_DeathNotice.rgDeathNoticeList[i]; }
};

TEST_F(DeathNotice, EachKindOfDeathPrintsItsConsoleLine) {
  struct Case {
    int killer, victim, headshot;
    const char *weapon;
    const char *line;
  };
  // Killer 0 is the world, and a killer equal to the victim is a suicide. The weapon "teammate"
  // makes a team kill, and victim 255 a hostage. Victim 70 has no name in the table, so its line
  // starts with a space.
  const Case cases[] = {
      {1, 2, 1, "ak47", "*** A killed B with a headshot from ak47 ***"},
      {1, 2, 0, "ak47", "A killed B with ak47"},
      {2, 2, 0, "grenade", "B killed self with grenade"},
      {0, 2, 0, "world", "B died"},
      {0, 2, 1, "world", "B died ***"},
      {1, 2, 0, "teammate", "A killed his teammate B"},
      {1, 255, 0, "hostage", "A killed a hostage"},
      {0, 70, 0, "world", " died"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(Death(c.killer, c.victim, c.headshot, c.weapon), 1);
    // Only the newest console line is checked, so earlier cases leave nothing that matters here.
    EXPECT_EQ(Console().back(), c.line);
  }
}

TEST_F(DeathNotice, AFifthDeathDropsTheOldest) {
  // The list keeps four deaths. The fifth pushes out the ak47, so entries 0 to 3 hold deagle to
  // m4a1.
  for (const char *weapon : {"ak47", "deagle", "knife", "awp", "m4a1"}) ASSERT_EQ(Death(1, 2, 0, weapon), 1);
  EXPECT_EQ(Line(0).iId, gHUD.GetSpriteIndex("d_deagle"));
  EXPECT_EQ(Line(3).iId, gHUD.GetSpriteIndex("d_m4a1"));
  EXPECT_EQ(Line(4).iId, 0) << "the fifth entry stays free";
}

TEST_F(DeathNotice, LinesLastAtMostSixSeconds) {
  struct Case {
    const char *time;
    double kept, gone;
  };
  // The life is the smaller of the cvar and six seconds. A setting of 10 keeps the line at 5.9 and
  // drops it at 6.1, while 2 keeps it at 1.9 and drops it at 2.1.
  for (const Case &c : {Case{"10", 5.9, 6.1}, Case{"2", 1.9, 2.1}}) {
    SCOPED_TRACE(c.time);
    Cmd(std::string("hud_deathnotice_time ") + c.time);
    // The clock stands at 10 when the death arrives, so the kept and gone times are measured from
    // 10.
    Frame(10.0);
    ASSERT_EQ(Death(1, 2, 0, "ak47"), 1);
    Frame(10.0);
    Frame(10.0 + c.kept);
    EXPECT_NE(Line(0).iId, 0);
    Frame(10.0 + c.gone);
    EXPECT_EQ(Line(0).iId, 0);
    // Once the last line has expired, the element stops being active.
    EXPECT_FALSE(gHUD.m_DeathNotice.m_iFlags & HUD_ACTIVE);
  }
}

TEST_F(DeathNotice, TheKillSoundIsForTheLocalOrWatchedPlayersKills) {
  struct Case {
    const char *what;
    int killer, victim;
    const char *weapon;
    bool sound;
  };
  const Case cases[] = {
      {"the local player's kill", 1, 2, "ak47", true},
      {"someone else's kill", 2, 3, "ak47", false},
      {"the local player's suicide", 1, 1, "grenade", false},
      {"a world kill", 0, 2, "world", false},
      {"a non-player", 1, 255, "hostage", false},
  };
  // The value is the volume and shows up in the recorded sound line, as in "buttons/bell1.wav
  // 0.5".
  Cmd("cl_killsound 0.5");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    host::ClientEngine().sounds.clear();
    ASSERT_EQ(Death(c.killer, c.victim, 0, c.weapon), 1);
    EXPECT_EQ(Sounds().size(), c.sound ? 1u : 0u);
  }
  // The last case, the hostage, left no sound behind.
  EXPECT_EQ(Sounds(), std::vector<std::string>{});
  // Makes player 3 the watched player, so a kill by player 3 rings the bell.
  g_iUser2 = 3;
  ASSERT_EQ(Death(3, 2, 0, "ak47"), 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"buttons/bell1.wav 0.5"}) << "the watched player's kill";
  host::ClientEngine().sounds.clear();
  // At 0 the sound stays off, even for the local player's kill.
  Cmd("cl_killsound 0");
  ASSERT_EQ(Death(1, 2, 0, "ak47"), 1);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(DeathNotice, LayoutFromTheRightEdge) {
  ASSERT_EQ(Death(1, 2, 1, "ak47"), 1);
  // There is no d_nothing sprite. The console reports this and the line falls back to the skull.
  ASSERT_EQ(Death(0, 3, 0, "nothing"), 1);
  EXPECT_TRUE(ConsoleHas("GetSpriteIndex: d_nothing sprite not found"));
  Frame(1.0);
  // Line 0 at y 34: "B" (8 pixels) at the edge, the headshot (16) and the rifle (64) before
  // it, "A" 5 pixels left of the icons. Names in grey: no team yet.
  EXPECT_TRUE(Drew("DrawSetTextColor 0.8 0.8 0.8"));
  EXPECT_TRUE(Drew("DrawConsoleString 539 34 \"A\""));
  // Working leftward from the edge: B at 640 - 8 = 632, the headshot at 632 - 16 = 616, the rifle
  // at 616 - 64 = 552, and A at 552 - 5 - 8 = 539. The rifle is drawn in orange.
  EXPECT_EQ(ColourOf(Additive(552, 34, Rect("d_ak47"))), "255 80 0");
  EXPECT_TRUE(Drew(Additive(616, 34, Rect("d_headshot"))));
  EXPECT_TRUE(Drew("DrawConsoleString 632 34 \"B\""));
  // Line 1 at y 54: a suicide without a killer, the skull for the unknown weapon.
  EXPECT_TRUE(Drew(Additive(584, 54, Rect("d_skull"))));
  EXPECT_TRUE(Drew("DrawConsoleString 632 54 \"C\""));

  g_iUser1 = 3;
  Frame(1.0);
  EXPECT_TRUE(Drew(Additive(584, 98 + 20, Rect("d_skull")))) << "observing: from a fifth of the height";
}

TEST_F(DeathNotice, TeamKillsInGreen) {
  ASSERT_EQ(Death(1, 2, 0, "teammate"), 1);
  Frame(1.0);
  // The skull of a team kill is drawn in green instead of the weapon colour.
  EXPECT_EQ(ColourOf(Additive(584, 34, Rect("d_skull"))), "10 240 10");
}

TEST_F(DeathNotice, NamesAreCutAndNeverFormats) {
  Name(1, std::string(100, 'x') + "%s%n");
  ASSERT_EQ(Death(1, 2, 0, "%s%n%x"), 1);
  // The killer name holds at most 63 characters, so the "%s%n" after the hundredth character never
  // gets stored.
  EXPECT_EQ(std::string(Line(0).szKiller), std::string(63, 'x'));
  // The weapon text is printed as written, with its percent signs kept.
  EXPECT_EQ(Console().back(), std::string(63, 'x') + " killed B with %s%n%x");
}

}  // namespace
