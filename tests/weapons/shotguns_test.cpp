// The shotguns: the shell-by-shell reload the trigger, the reload key and the idle drive,
// the shot's event and timers, and its view kick from the shared random numbers.
#include <climits>

#include "dlls/shared_random.h"
#include "dlls/wpn_shared/shotguns.h"
#include "tests/weapons/firearm_fixture.h"

namespace {

using Shotguns = Firearm;

// With an empty tube and a reserve of 10, the trigger starts the reload instead of firing. This
// gives one animation, 1 s on the primary timer, 0.55 s on the next-attack timer and reload state
// 1, with no event.
TEST_F(Shotguns, ATriggerPullOnAnEmptyTubeLoadsItShellByShell) {
  Ready(WEAPON_M3, 0);
  Reserve(10);
  Fire();
  EXPECT_EQ(Anims(), std::vector<std::string>{"5 0"});
  EXPECT_FLOAT_EQ(Record(WEAPON_M3).m_flNextPrimaryAttack, 1.0f);
  EXPECT_FLOAT_EQ(To().client.m_flNextAttack, 0.55f);
  EXPECT_EQ(Record(WEAPON_M3).m_fInSpecialReload, 1);
  EXPECT_TRUE(Events().empty());

  std::vector<std::string> anims;
  std::vector<int> clips, reserves, shells;
  // The loop runs up to 600 commands of 10 ms, stops when the reload state returns to 0, and
  // records the counts each time the clip changes.
  for (int i = 0; i < 600 && Record(WEAPON_M3).m_fInSpecialReload != 0; ++i) {
    const int clip = Record(WEAPON_M3).m_iClip;
    Run(1, 0, 10);
    for (const std::string &anim : Anims()) anims.push_back(anim);
    if (Record(WEAPON_M3).m_iClip != clip) {
      clips.push_back(Record(WEAPON_M3).m_iClip);
      reserves.push_back(static_cast<int>(To().client.vuser4[1]));
      shells.push_back(To().client.ammo_shells);
    }
  }
  // One animation is played per shell for eight shells, then a different animation ends the
  // reload. The reserve and the shell count both fall from 10 to 2.
  std::vector<std::string> expected(8, "3 0");
  expected.push_back("4 0");
  EXPECT_EQ(anims, expected);
  EXPECT_EQ(clips, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(reserves, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2}));
  EXPECT_EQ(shells, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2}));
  EXPECT_FLOAT_EQ(Record(WEAPON_M3).m_flTimeWeaponIdle, 1.49f);
}

// A primary timer of -1 keeps the shot timer from blocking the reload key. A tube of 3 with a
// reserve of 1 takes one shell to reach 4, then ends the reload with the reserve at 0.
TEST_F(Shotguns, TheLastShellOfTheReserveIsLoadedAndThenThePumpEndsTheReload) {
  Ready(WEAPON_XM1014, 3);
  Reserve(1);
  From().weapondata[WEAPON_XM1014].m_flNextPrimaryAttack = -1;
  Run(1, BUTTON_RELOAD, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"5 0"});
  std::vector<std::string> anims;
  for (int i = 0; i < 200 && Record(WEAPON_XM1014).m_fInSpecialReload != 0; ++i) {
    Run(1, 0, 10);
    for (const std::string &anim : Anims()) anims.push_back(anim);
  }
  EXPECT_EQ(anims, (std::vector<std::string>{"3 0", "4 0"}));
  EXPECT_EQ(Record(WEAPON_XM1014).m_iClip, 4);
  EXPECT_EQ(To().client.vuser4[1], 0.0f);
}

// The XM1014 is already in reload state 1 with its idle time run out. The scripted engine draws of
// 1 and 31 are both taken, yet the shell is loaded the same way. The idle and reload timers are
// each set to 0.3.
TEST_F(Shotguns, TheXM1014DrawsTwoEngineRandomNumbersPerShellAndUsesNeither) {
  Ready(WEAPON_XM1014, 5);
  Reserve(10);
  From().weapondata[WEAPON_XM1014].m_flNextPrimaryAttack = -1;
  From().weapondata[WEAPON_XM1014].m_fInSpecialReload = 1;
  From().weapondata[WEAPON_XM1014].m_flTimeWeaponIdle = 0;
  host::Engine().random.Script(1);
  host::Engine().random.Script(31);
  Run(1, BUTTON_RELOAD, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"3 0"}) << "whatever the draws";
  EXPECT_FLOAT_EQ(Record(WEAPON_XM1014).m_flTimeWeaponIdle, 0.3f);
  EXPECT_FLOAT_EQ(Record(WEAPON_XM1014).m_flNextReload, 0.3f);
  const std::vector<std::string> &draws = host::Engine().random.Draws();
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(draws.end() - 2, draws.end()),
            (std::vector<std::string>{"long 0 1 = 1", "long 0 31 = 31"}));
}

// A full tube of 8 ignores the reload key. After a shot, 0.8 s is still inside the M3's 0.875 s
// cycle, so nothing plays. At 0.9 s the reload starts.
TEST_F(Shotguns, TheReloadKeyDoesNothingWithAFullTubeOrRightAfterAShot) {
  Ready(WEAPON_M3, 8);
  Reserve(10);
  From().weapondata[WEAPON_M3].m_flNextPrimaryAttack = -1;
  Run(1, BUTTON_RELOAD, 0);
  EXPECT_TRUE(Anims().empty());
  EXPECT_EQ(Record(WEAPON_M3).m_fInSpecialReload, 0);

  Fire();
  Run(80, BUTTON_RELOAD, 10);
  EXPECT_TRUE(Anims().empty()) << "0.8 s after the shot";
  Run(10, BUTTON_RELOAD, 10);
  EXPECT_EQ(Anims(), std::vector<std::string>{"5 0"});
}

// With no reserve, the trigger only sets the 1 s wait.
TEST_F(Shotguns, WithoutAReserveATriggerPullOnAnEmptyTubeWaitsASecond) {
  Ready(WEAPON_M3, 0);
  Fire();
  EXPECT_TRUE(Anims().empty());
  EXPECT_FLOAT_EQ(Record(WEAPON_M3).m_flNextPrimaryAttack, 1.0f);
  EXPECT_EQ(Record(WEAPON_M3).m_fInSpecialReload, 0);
}

// Reload state 2 is set before each shot to show that the shot clears it. The cycle is 0.875 s for
// the M3 and 0.25 s for the XM1014. On the last shell, the idle time is 0.875 s for the M3 and
// 0.75 s for the XM1014. Only the XM1014 sends iparam1 7, and it sets bparam1 on its last shell.
TEST_F(Shotguns, AShotPlaysItsEventSetsItsTimersAndCancelsAReload) {
  struct Case {
    int id, clip;
    float cycle, idle;
  };
  const Case cases[] = {{WEAPON_M3, 5, 0.875f, 2.5f},
                        {WEAPON_M3, 1, 0.875f, 0.875f},
                        {WEAPON_XM1014, 5, 0.25f, 2.25f},
                        {WEAPON_XM1014, 1, 0.25f, 0.75f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " clip " + std::to_string(c.clip));
    Ready(c.id, c.clip);
    From().weapondata[c.id].m_fInSpecialReload = 2;
    Fire();
    EXPECT_EQ(Record(c.id).m_iClip, c.clip - 1);
    EXPECT_FLOAT_EQ(Record(c.id).m_flNextPrimaryAttack, c.cycle);
    EXPECT_FLOAT_EQ(Record(c.id).m_flNextSecondaryAttack, c.cycle);
    EXPECT_FLOAT_EQ(Record(c.id).m_flTimeWeaponIdle, c.idle);
    EXPECT_EQ(Record(c.id).m_fInSpecialReload, 0);
    ASSERT_EQ(Events().size(), 1u);
    const host::PlayedEvent &event = Events()[0];
    EXPECT_EQ(event.fparam1, 0.0f);
    EXPECT_EQ(event.fparam2, 0.0f);
    EXPECT_EQ(event.iparam1, c.id == WEAPON_XM1014 ? 7 : 0);
    EXPECT_EQ(event.iparam2, 0);
    EXPECT_EQ(event.bparam1, c.id == WEAPON_XM1014 && c.clip == 1 ? 1 : 0);
    EXPECT_EQ(event.bparam2, 0);
    EXPECT_EQ(Player().m_iWeaponVolume, 1000);
  }
  // Each weapon object keeps the pump time set by its last shot in the loop.
  EXPECT_FLOAT_EQ(static_cast<CXM1014 *>(g_pWpns[WEAPON_XM1014])->m_flPumpTime, 0.125f);
  EXPECT_FLOAT_EQ(static_cast<CM3 *>(g_pWpns[WEAPON_M3])->m_flPumpTime, 0.5f);
}

// The kick equals the shared random long for seed + 1: 4 to 6 on the ground and 8 to 11 in the air
// for the M3, and 3 to 5 and 7 to 10 for the XM1014. 64 seeds reach every value in each range.
TEST_F(Shotguns, TheKickComesFromTheSharedRandomNumbers) {
  struct Case {
    int id, flags, low, high;
  };
  const Case cases[] = {{WEAPON_M3, FL_ONGROUND, 4, 6},
                        {WEAPON_M3, 0, 8, 11},
                        {WEAPON_XM1014, FL_ONGROUND, 3, 5},
                        {WEAPON_XM1014, 0, 7, 10}};
  for (const Case &c : cases) {
    std::vector<bool> seen(c.high + 1, false);
    for (unsigned int seed = 0; seed < 64; ++seed) {
      SCOPED_TRACE(std::to_string(c.id) + " seed " + std::to_string(seed));
      Ready(c.id, 5);
      From().client.flags = c.flags;
      Fire(seed);
      const int kick = static_cast<int>(-To().client.punchangle[0]);
      EXPECT_EQ(kick, UTIL_SharedRandomLong(seed + 1, c.low, c.high));
      ASSERT_GE(kick, c.low);
      ASSERT_LE(kick, c.high);
      seen[kick] = true;
    }
    for (int kick = c.low; kick <= c.high; ++kick) EXPECT_TRUE(seen[kick]) << c.id << " never kicked " << kick;
  }
}

// At water level 3 the clip keeps its 5 shells and the next shot waits 0.15 s.
TEST_F(Shotguns, UnderWaterAShotgunOnlyClicks) {
  Ready(WEAPON_M3, 5);
  From().client.waterlevel = 3;
  Fire();
  EXPECT_EQ(Record(WEAPON_M3).m_iClip, 5);
  EXPECT_FLOAT_EQ(Record(WEAPON_M3).m_flNextPrimaryAttack, 0.15f);
}

// Idle time has run out on a full tube, and the idle timer is not pushed past the clock. Each 10
// ms command therefore plays the idle animation again.
TEST_F(Shotguns, AFullTubeIdlesAgainAtEveryCallOnceItsIdleTimeHasRunOut) {
  Ready(WEAPON_M3, 8);
  From().weapondata[WEAPON_M3].m_flTimeWeaponIdle = -0.5f;
  Run(3, 0, 10);
  EXPECT_EQ(Anims(), (std::vector<std::string>{"0 0", "0 0", "0 0"}));
}

// With the clip at INT_MAX the clip does not grow and the shell count stays at INT_MIN, while the
// reserve still falls from 5 to 4.
TEST_F(Shotguns, ATubeAtTheTopOfTheRangeGainsNoShellBeyondIt) {
  Ready(WEAPON_M3, INT_MAX);
  Reserve(5);
  From().client.ammo_shells = INT_MIN;
  From().weapondata[WEAPON_M3].m_fInSpecialReload = 2;
  From().weapondata[WEAPON_M3].m_flNextPrimaryAttack = -1;
  Run(1, BUTTON_RELOAD, 0);
  EXPECT_EQ(Record(WEAPON_M3).m_iClip, INT_MAX);
  EXPECT_EQ(To().client.ammo_shells, INT_MIN);
  EXPECT_EQ(To().client.vuser4[1], 4.0f);
}

}  // namespace
