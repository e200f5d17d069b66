// The hand grenades: the pin pull, the throw once the pin-pull time has passed after the
// release, the radio call, the count, the redraw, the last grenade and the flashbang.
#include "dlls/wpn_shared/grenades.h"
#include "tests/weapons/prediction_fixture.h"

namespace {

// Fixture for the hand grenades. The reserve goes through the same two vuser4 entries as the
// charge, with ammunition type 12.
class Grenades : public Prediction {
 protected:
  // Holding a grenade of ammunition type 12 with `count` in reserve.
  static void HoldGrenade(int id, int count) {
    Hold(id);
    From().client.vuser4[0] = 12;
    From().client.vuser4[1] = static_cast<float>(count);
  }
  // The radio call recorded on each throw, in the client engine's sound format.
  const std::string kRadio = "!MRAD_FIREINHOLE 1 pitch 100";
};

// The pull plays "1 0" and sets a 0.5 s idle, which reads 0.49 after the command. fuser2 marks
// that the pin is out. fuser3 stays 0 until a release is seen.
TEST_F(Grenades, PinPullThenThrowAfterTheReleaseThenRedraw) {
  HoldGrenade(WEAPON_HEGRENADE, 2);
  Run(1, BUTTON_ATTACK);
  EXPECT_EQ(Anims(), std::vector<std::string>{"1 0"});
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).m_flTimeWeaponIdle, 0.49f);
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).fuser2, 1.0f) << "the pin was pulled at the clock's time";
  EXPECT_EQ(Record(WEAPON_HEGRENADE).fuser3, 0.0f);

  Run(100, BUTTON_ATTACK);
  EXPECT_TRUE(Anims().empty()) << "holding it does nothing more";
  EXPECT_TRUE(Sounds().empty());

  // Released: the throw waits for the pin pull's idle time, already run out here.
  Run(1, 0);
  // Releasing throws at once, because 100 held commands have long passed the pull's idle time. The
  // reserve drops from 2 to 1. The attack waits 0.49, the idle 0.74, and fuser2 is cleared.
  EXPECT_EQ(Anims(), std::vector<std::string>{"2 0"});
  EXPECT_EQ(Sounds(), std::vector<std::string>{kRadio});
  EXPECT_EQ(To().client.vuser4[0], 12.0f);
  EXPECT_EQ(To().client.vuser4[1], 1.0f);
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).m_flNextPrimaryAttack, 0.49f);
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).m_flTimeWeaponIdle, 0.74f);
  EXPECT_EQ(Record(WEAPON_HEGRENADE).fuser2, 0.0f);

  // The redraw sets the idle time to a random draw from 10 to 15. The scripted 12.5 gives 12.49
  // after the command. fuser3 then reads -1.
  host::Engine().random.Script(12.5);
  EXPECT_EQ(RunUntilPlayed(0), std::vector<std::string>{"3 0"});
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).m_flTimeWeaponIdle, 12.49f);
  EXPECT_EQ(host::Engine().random.Draws().back(), "float 10 15 = 12.5");
  EXPECT_EQ(Record(WEAPON_HEGRENADE).fuser3, -1.0f) << "ready again";
}

// The pull happens at clock 1.0 and the release is seen at 1.01. The 47 silent commands reach
// about 1.49. The throw comes only once the clock reaches 1.5, the pull time plus 0.5.
TEST_F(Grenades, AReleaseRightAfterThePullWaitsForThePullTime) {
  HoldGrenade(WEAPON_HEGRENADE, 2);
  Run(1, BUTTON_ATTACK);
  Run(1, 0);
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).fuser3, 1.01f) << "the release is seen at the first idle";
  Run(47, 0);
  EXPECT_TRUE(Anims().empty());
  EXPECT_EQ(RunUntilPlayed(0), std::vector<std::string>{"2 0"});
  EXPECT_GE(host::Engine().clock.Now(), 1.5);
}

// Throwing the last grenade sets all three timers to 0.49. With none left, 300 idle commands play
// nothing.
TEST_F(Grenades, TheLastGrenadeSetsAllThreeTimersAndNeverRedraws) {
  HoldGrenade(WEAPON_HEGRENADE, 1);
  Run(1, BUTTON_ATTACK);
  EXPECT_EQ(RunUntilPlayed(0), std::vector<std::string>{"2 0"});
  EXPECT_EQ(To().client.vuser4[1], 0.0f);
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).m_flNextPrimaryAttack, 0.49f);
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).m_flNextSecondaryAttack, 0.49f);
  EXPECT_FLOAT_EQ(Record(WEAPON_HEGRENADE).m_flTimeWeaponIdle, 0.49f);
  Run(300, 0);
  EXPECT_TRUE(Anims().empty());
}

// With two flashbangs, the first throw is never followed by a redraw, even after 2000 commands,
// and the release time in fuser3 stays set.
TEST_F(Grenades, AFlashbangWithTwoNeverRedrawsAfterItsFirstThrow) {
  HoldGrenade(WEAPON_FLASHBANG, 2);
  Run(1, BUTTON_ATTACK);
  EXPECT_EQ(RunUntilPlayed(0), std::vector<std::string>{"2 0"});
  EXPECT_EQ(To().client.vuser4[1], 1.0f);
  Run(2000, 0);
  EXPECT_TRUE(Anims().empty());
  EXPECT_GT(Record(WEAPON_FLASHBANG).fuser3, 0.0f) << "the release time stays";
}

TEST_F(Grenades, TheSmokeGrenadeRedrawsLikeTheExplosiveOne) {
  HoldGrenade(WEAPON_SMOKEGRENADE, 2);
  Run(1, BUTTON_ATTACK);
  EXPECT_EQ(RunUntilPlayed(0), std::vector<std::string>{"2 0"});
  EXPECT_EQ(Sounds(), std::vector<std::string>{kRadio});
  EXPECT_EQ(RunUntilPlayed(0), std::vector<std::string>{"3 0"});
}

// Neither an empty reserve nor a raised shield lets the trigger pull the pin, so fuser2 stays 0.
TEST_F(Grenades, WithNoneLeftOrTheShieldRaisedThePinStays) {
  HoldGrenade(WEAPON_HEGRENADE, 0);
  Run(5, BUTTON_ATTACK);
  EXPECT_TRUE(Anims().empty());
  EXPECT_EQ(Record(WEAPON_HEGRENADE).fuser2, 0.0f);
  HoldGrenade(WEAPON_HEGRENADE, 2);
  From().weapondata[WEAPON_HEGRENADE].m_iWeaponState = WPNSTATE_SHIELD_DRAWN;
  Run(5, BUTTON_ATTACK);
  EXPECT_EQ(Record(WEAPON_HEGRENADE).fuser2, 0.0f);
}

// Repeats the releasing command from the same saved state, once without runfuncs and once with it,
// in both orders. Both runs throw, only the runfuncs run animates, and across the pair the radio
// sounds exactly once.
TEST_F(Grenades, AThrowPredictedAgainCallsOnce) {
  HoldGrenade(WEAPON_HEGRENADE, 2);
  Run(1, BUTTON_ATTACK);
  Run(60, BUTTON_ATTACK);
  // The state just before the release that throws, run as the engine does: again without runfuncs,
  // then as the final run; and the other way round.
  const local_state_t before = From();
  for (int order = 0; order < 2; ++order) {
    int calls = 0;
    for (int runfuncs : {order, 1 - order}) {
      // Restoring the saved state before each run makes the two runs start identically.
      From() = before;
      Run(1, 0, 10, runfuncs);
      ASSERT_EQ(Anims().size(), runfuncs ? 1u : 0u);
      EXPECT_EQ(To().weapondata[WEAPON_HEGRENADE].fuser2, 0.0f) << "thrown in both runs";
      for (const std::string &sound : Sounds()) calls += sound == kRadio;
    }
    EXPECT_EQ(calls, 1) << "Fire in the hole once";
  }
}

}  // namespace
