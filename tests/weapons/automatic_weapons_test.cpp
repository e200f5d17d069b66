// The automatic rifles, submachine guns and machine gun: the inaccuracy of a spray, the
// spread by movement, the shot and its event, the modes (the Famas's burst, the M4A1's
// silencer, the AUG's zoom), the reloads, and shot counters from outside the real range.
#include <climits>
#include <cmath>
#include <cstring>

#include "dlls/wpn_shared/rifles.h"
#include "tests/weapons/firearm_fixture.h"

namespace {

using Automatic = Firearm;

TEST_F(Automatic, TheInaccuracyOfASprayGrowsWithTheCubeOfTheShots) {
  CBasePlayerWeapon &ak = Ready(WEAPON_AK47, 30);
  for (int shot = 1; shot <= 6; ++shot) {
    // m_fInZoom serves as the shot counter here, and each shot raises it by one.
    Fire();
    EXPECT_EQ(Record(WEAPON_AK47).m_fInZoom, shot);
    // 1/200 to 125/200 truncate to 0; 216/200 is 1, and 1.35 is capped.
    EXPECT_FLOAT_EQ(ak.m_flAccuracy, shot <= 5 ? 0.35f : 1.25f) << shot;
    // Each Fire sets the next attack time, so it is cleared to let the next shot go at once.
    From().weapondata[WEAPON_AK47].m_flNextPrimaryAttack = 0;
  }
}

TEST_F(Automatic, TheMP5NDividesTheSquareAsARealNumber) {
  CBasePlayerWeapon &mp5 = Ready(WEAPON_MP5N, 30);
  From().weapondata[WEAPON_MP5N].m_fInZoom = 9;
  Fire();
  // The counter is raised before the square is taken. So 9 becomes 10, whose square is 100, and 3
  // becomes 4, whose square is 16. The division is a real one, with no truncation.
  EXPECT_FLOAT_EQ(mp5.m_flAccuracy, 0.75f) << "100 / 220.1 + 0.45 is 0.904, capped";
  From().weapondata[WEAPON_MP5N].m_fInZoom = 3;
  From().weapondata[WEAPON_MP5N].m_flNextPrimaryAttack = 0;
  Fire();
  EXPECT_FLOAT_EQ(mp5.m_flAccuracy, static_cast<float>(16 / 220.1 + 0.45));
}

TEST_F(Automatic, TheSpreadOfTheFirstShotAfterADeployFollowsTheMovement) {
  struct Case {
    int id;
    bool on_ground;
    float speed, spread;
  };
  const Case cases[] = {
      {WEAPON_AK47, false, 0, 0.12f},   {WEAPON_AK47, true, 141, 0.054f},   {WEAPON_AK47, true, 140, 0.0055f},
      {WEAPON_P90, true, 150, 0.009f},  {WEAPON_P90, true, 171, 0.023f},    {WEAPON_P90, false, 0, 0.06f},
      {WEAPON_M249, true, 200, 0.064f}, {WEAPON_MAC10, true, 250, 0.0045f}, {WEAPON_MAC10, false, 0, 0.05625f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.speed));
    // Deploy sets its own starting accuracy, so the 1.0 set here does not survive into the shot.
    Ready(c.id, 30).m_flAccuracy = 1.0f;
    g_pWpns[c.id]->Deploy();
    From().client.flags = c.on_ground ? FL_ONGROUND : 0;
    // Components of 0.6 and 0.8 of the speed make a horizontal speed of exactly c.speed, as in
    // 3-4-5. The upward 500 shows that only horizontal speed counts: for the AK47, 141 spreads
    // more than 140.
    Speed(c.speed * 0.6f, c.speed * 0.8f);  // horizontal: a speed of c.speed
    From().client.velocity[2] = 500.0f;
    Fire(7);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_NEAR(EventSpread(7), c.spread, c.spread * 1e-5f);
    // The same argument 7 goes to Fire, EventSpread and UnitSpread, so the event's fparam2 can be
    // predicted from the spread.
    EXPECT_FLOAT_EQ(Events()[0].fparam2, c.spread * UnitSpread(7).y);
  }
}

TEST_F(Automatic, TheFirstMP5NShotAfterADeployGoesStraight) {
  Ready(WEAPON_MP5N, 30);
  g_pWpns[WEAPON_MP5N]->Deploy();
  // The attack delay left by Deploy is cleared so that this first shot fires at all.
  From().client.m_flNextAttack = 0;
  Fire(7);
  ASSERT_EQ(Scripts(), std::vector<std::string>{"events/mp5n.sc"});
  EXPECT_EQ(Events()[0].fparam1, 0.0f);
  EXPECT_EQ(Events()[0].fparam2, 0.0f);
}

TEST_F(Automatic, AShotTakesARoundAndPlaysItsEventWithThePunch) {
  Ready(WEAPON_AK47, 30);
  From().client.punchangle[0] = -1.5f;
  From().client.punchangle[1] = 0.5f;
  Fire();
  // One round leaves 29 in the clip. The primary and secondary attacks both wait 0.0955 and idle
  // waits 1.9.
  EXPECT_EQ(Record(WEAPON_AK47).m_iClip, 29);
  EXPECT_FLOAT_EQ(Record(WEAPON_AK47).m_flNextPrimaryAttack, 0.0955f);
  EXPECT_FLOAT_EQ(Record(WEAPON_AK47).m_flNextSecondaryAttack, 0.0955f);
  EXPECT_FLOAT_EQ(Record(WEAPON_AK47).m_flTimeWeaponIdle, 1.9f);
  ASSERT_EQ(Scripts(), std::vector<std::string>{"events/ak47.sc"});
  const host::PlayedEvent &event = Events()[0];
  EXPECT_EQ(event.flags, 1);
  // The punch goes to the event times 100, so -1.5 gives -150 and 0.5 gives 50. The client's punch
  // itself stays unchanged.
  EXPECT_EQ(event.iparam1, -150);
  EXPECT_EQ(event.iparam2, 50);
  EXPECT_EQ(event.bparam1, 0);
  EXPECT_EQ(event.bparam2, 0);
  EXPECT_EQ(To().client.punchangle[0], -1.5f) << "the recoil is the server's";
  EXPECT_EQ(Player().pev->effects & EF_MUZZLEFLASH, EF_MUZZLEFLASH);
  EXPECT_EQ(Player().m_iWeaponVolume, 600);
  EXPECT_EQ(Player().m_iWeaponFlash, 512);
}

TEST_F(Automatic, TheFamasAndGalilCarryThePunchInTenMillionths) {
  for (int id : {WEAPON_FAMAS, WEAPON_GALIL}) {
    Ready(id, 20);
    From().client.punchangle[0] = -0.25f;
    From().client.punchangle[1] = 0.125f;
    Fire();
    ASSERT_EQ(Events().size(), 1u) << id;
    // These two send the punch times 10,000,000: -0.25 gives -2,500,000 and 0.125 gives 1,250,000.
    EXPECT_EQ(Events()[0].iparam1, -2500000) << id;
    EXPECT_EQ(Events()[0].iparam2, 1250000) << id;
  }
}

TEST_F(Automatic, TheTMPFiresWithoutAFlash) {
  Ready(WEAPON_TMP, 30);
  Player().m_iWeaponFlash = 77;
  Player().pev->effects = 0;
  Fire();
  EXPECT_EQ(Record(WEAPON_TMP).m_iClip, 29);
  EXPECT_EQ(Player().pev->effects & EF_MUZZLEFLASH, 0);
  // The TMP does not touch m_iWeaponFlash, so the preset 77 stays. It sets no muzzle flash either.
  EXPECT_EQ(Player().m_iWeaponFlash, 77);
  EXPECT_EQ(Events()[0].bparam1, 5);
}

TEST_F(Automatic, AnEmptyClipStillCountsTheShot) {
  CBasePlayerWeapon &ak = Ready(WEAPON_AK47, 0);
  From().weapondata[WEAPON_AK47].m_fInZoom = 5;
  Fire();
  // The counter goes up before the empty clip is checked: 5 becomes 6, and 216 / 200 truncates to
  // 1, which is capped to 1.25. No event plays.
  EXPECT_EQ(Record(WEAPON_AK47).m_fInZoom, 6);
  EXPECT_FLOAT_EQ(ak.m_flAccuracy, 1.25f);
  EXPECT_TRUE(Events().empty());
  EXPECT_FLOAT_EQ(Record(WEAPON_AK47).m_flNextPrimaryAttack, 0.2f) << "the trigger was pulled on empty";
}

TEST_F(Automatic, ShotCountersFromOutsideTheRealRangeNeitherOverflowNorGoNegative) {
  struct Case {
    int id, counter, after;
    float accuracy;
  };
  const Case cases[] = {
      {WEAPON_AK47, INT_MAX, INT_MAX, 1.25f}, {WEAPON_AK47, 2000000, 2000001, 1.25f},
      {WEAPON_AK47, -50, -49, 0.35f},         {WEAPON_AK47, INT_MIN, INT_MIN + 1, 0.35f},
      {WEAPON_P90, INT_MAX, INT_MAX, 1.0f},   {WEAPON_P90, -100000, -99999, 0.45f},
      {WEAPON_MP5N, 999999, 1000000, 0.75f},  {WEAPON_UMP45, 65536, 65537, 1.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " from " + std::to_string(c.counter));
    CBasePlayerWeapon &weapon = Ready(c.id, 20);
    From().weapondata[c.id].m_fInZoom = c.counter;
    Fire();
    EXPECT_EQ(Record(c.id).m_fInZoom, c.after);
    EXPECT_FLOAT_EQ(weapon.m_flAccuracy, c.accuracy);
  }
}

TEST_F(Automatic, ARunWithoutRunfuncsLeavesTheSameStateAndPlaysNothing) {
  Ready(WEAPON_AK47, 30);
  From().client.punchangle[0] = -1.5f;
  const local_state_t start = From();
  // The last argument is the only difference between the two runs. Without it no event plays, and
  // with it 10 events play. Yet both runs end in the same state, byte for byte, with the clip at
  // 30 - 10 = 20.
  Run(10, BUTTON_ATTACK, 100, 0);
  const local_state_t quiet = To();
  EXPECT_TRUE(Events().empty());
  From() = start;
  Run(10, BUTTON_ATTACK, 100, 1);
  EXPECT_EQ(Events().size(), 10u);
  EXPECT_EQ(std::memcmp(&quiet, &To(), sizeof(local_state_t)), 0);
  EXPECT_EQ(To().weapondata[WEAPON_AK47].m_iClip, 20);
}

TEST_F(Automatic, AReloadStartsOnlyWithAReserveOfTheWeaponsKind) {
  Ready(WEAPON_AK47, 10);
  From().weapondata[WEAPON_AK47].m_flNextPrimaryAttack = -1;
  From().client.vuser4[0] = 2;
  From().client.vuser4[1] = 50;
  // Ammo set only in vuser4 does not allow the AK47 to reload. The reserve it needs is vuser2's
  // first component.
  Run(1, BUTTON_RELOAD, 0);
  EXPECT_TRUE(Anims().empty()) << "no 7.62 in vuser2.x";
  From().client.vuser2[0] = 50;
  CBasePlayerWeapon &ak = *g_pWpns[WEAPON_AK47];
  ak.m_flAccuracy = 0.9f;
  ak.m_bDelayFire = true;
  From().weapondata[WEAPON_AK47].m_fInZoom = 8;
  Run(1, BUTTON_RELOAD, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"1 0"});
  // The reload makes the player wait 2.45 and the weapon idle 0.5 longer, at 2.95. It also resets
  // the accuracy to 0.2, the shot counter to 0, and the delay flag.
  EXPECT_FLOAT_EQ(To().client.m_flNextAttack, 2.45f);
  EXPECT_FLOAT_EQ(Record(WEAPON_AK47).m_flTimeWeaponIdle, 2.95f);
  EXPECT_FLOAT_EQ(ak.m_flAccuracy, 0.2f);
  EXPECT_EQ(Record(WEAPON_AK47).m_fInZoom, 0);
  EXPECT_FALSE(ak.m_bDelayFire);
}

TEST_F(Automatic, TheM249AndTMPReloadWithoutLookingAtTheirKindsCounter) {
  for (int id : {WEAPON_M249, WEAPON_TMP}) {
    Ready(id, 10);
    From().weapondata[id].m_flNextPrimaryAttack = -1;
    From().client.vuser4[0] = 2;
    From().client.vuser4[1] = 50;
    // The same vuser4-only reserve that stopped the AK47 is enough for these two weapons to
    // reload.
    Run(1, BUTTON_RELOAD, 0);
    EXPECT_EQ(Anims().size(), 1u) << id;
  }
}

TEST_F(Automatic, AZoomedAUGStandingWaitsLonger) {
  struct Case {
    bool on_ground;
    float speed, cycle;
  };
  // Zoomed on the ground at a speed of 140 or less, the AUG cycles at 0.135. At 141, or in the
  // air, it cycles at 0.0825.
  const Case cases[] = {{true, 140, 0.135f}, {true, 0, 0.135f}, {true, 141, 0.0825f}, {false, 0, 0.0825f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.speed);
    Ready(WEAPON_AUG, 30);
    ServerFOV(55);
    From().client.flags = c.on_ground ? FL_ONGROUND : 0;
    Speed(c.speed);
    Fire();
    EXPECT_FLOAT_EQ(Record(WEAPON_AUG).m_flNextPrimaryAttack, c.cycle);
  }
  ServerFOV(90);
  From().client.flags = FL_ONGROUND;
  Speed(0);
  // Ready is not called again here, so the attack time left over from the loop is cleared by hand.
  From().weapondata[WEAPON_AUG].m_flNextPrimaryAttack = 0;
  Fire();
  EXPECT_FLOAT_EQ(Record(WEAPON_AUG).m_flNextPrimaryAttack, 0.0825f) << "unzoomed";
}

TEST_F(Automatic, TheAUGsAttack2TogglesTheZoomAndAReloadTakesItOff) {
  Ready(WEAPON_AUG, 10);
  Player().m_iFOV = 90;
  Run(1, BUTTON_ATTACK2, 0);
  // The zoom sets both the player's FOV and pev->fov to 55, and the secondary attack then waits
  // 0.3.
  EXPECT_EQ(Player().m_iFOV, 55);
  EXPECT_EQ(Player().pev->fov, 55.0f);
  EXPECT_FLOAT_EQ(Record(WEAPON_AUG).m_flNextSecondaryAttack, 0.3f);
  EXPECT_EQ(g_pWpns[WEAPON_AUG]->GetMaxSpeed(), 240.0f) << "the zoom does not slow the AUG";

  Reserve(60);
  From().weapondata[WEAPON_AUG].m_flNextPrimaryAttack = -1;
  From().weapondata[WEAPON_AUG].m_flNextSecondaryAttack = 0;
  g_pWpns[WEAPON_AUG]->m_flAccuracy = 0.5f;
  // The reload returns the FOV to 90, sets the secondary wait back to 0.3 from the 0 set above,
  // and zeroes the accuracy.
  Run(1, BUTTON_RELOAD, 0);
  EXPECT_EQ(Player().m_iFOV, 90);
  EXPECT_FLOAT_EQ(Record(WEAPON_AUG).m_flNextSecondaryAttack, 0.3f);
  EXPECT_EQ(g_pWpns[WEAPON_AUG]->m_flAccuracy, 0.0f);
}

TEST_F(Automatic, TheFamasAttack2TogglesItsBurstMode) {
  Ready(WEAPON_FAMAS, 25);
  Run(1, BUTTON_ATTACK2, 0);
  EXPECT_EQ(Record(WEAPON_FAMAS).m_iWeaponState, WPNSTATE_FAMAS_BURST_MODE);
  EXPECT_FLOAT_EQ(Record(WEAPON_FAMAS).m_flNextSecondaryAttack, 0.3f);
  // While the button is held, the 0.3 wait runs out, and the mode ends back at 0.
  Run(35, BUTTON_ATTACK2, 10);
  EXPECT_EQ(Record(WEAPON_FAMAS).m_iWeaponState, 0);
}

TEST_F(Automatic, AFamasBurstFiresThreeShotsFromOneRoundsWorthOfTrigger) {
  CBasePlayerWeapon &famas = Ready(WEAPON_FAMAS, 25);
  famas.Deploy();
  From().weapondata[WEAPON_FAMAS].m_iWeaponState = WPNSTATE_FAMAS_BURST_MODE;
  From().client.ammo_cells = 50;
  Fire();
  // The burst shot makes the next trigger wait 0.55 and idle 1.1. Only the first of the three
  // shots has been counted so far.
  EXPECT_FLOAT_EQ(Record(WEAPON_FAMAS).m_flNextPrimaryAttack, 0.55f);
  EXPECT_FLOAT_EQ(Record(WEAPON_FAMAS).m_flTimeWeaponIdle, 1.1f);
  EXPECT_EQ(famas.m_iFamasShotsFired, 1);
  EXPECT_FLOAT_EQ(famas.m_fBurstSpread, static_cast<float>(0.02 * 0.2)) << "no extra spread in a burst";
  std::vector<std::string> scripts = Scripts();
  for (int i = 0; i < 30; ++i) {
    Run(1, 0, 10);
    for (const std::string &script : Scripts()) scripts.push_back(script);
  }
  EXPECT_EQ(scripts, std::vector<std::string>(3, "events/famas.sc"));
  // The clip goes from 25 to 20: 1 round for the first shot and 2 each for the other two. The
  // reserve goes from 50 to 48.
  EXPECT_EQ(Record(WEAPON_FAMAS).m_iClip, 20) << "each remaining shot takes two rounds";
  EXPECT_EQ(To().client.ammo_cells, 48) << "and one of the reserve";
  EXPECT_EQ(famas.m_flFamasShoot, 0.0f);
}

TEST_F(Automatic, AFamasShotOutsideABurstSpreadsABitMore) {
  Ready(WEAPON_FAMAS, 25).Deploy();
  Fire(7);
  // Outside a burst, the Famas adds 0.01 to the base 0.02 times its accuracy of 0.2.
  EXPECT_NEAR(EventSpread(7), 0.02 * 0.2 + 0.01, 1e-7);
  EXPECT_FLOAT_EQ(Record(WEAPON_FAMAS).m_flNextPrimaryAttack, 0.0825f);
}

TEST_F(Automatic, UnderWaterTheFamasAndGalilOnlyClick) {
  for (int id : {WEAPON_FAMAS, WEAPON_GALIL}) {
    Ready(id, 25);
    From().client.waterlevel = 3;
    Fire();
    // At water level 3 these two only click. The next attack waits 0.15, and the clip and counter
    // stay as they were.
    EXPECT_FLOAT_EQ(Record(id).m_flNextPrimaryAttack, 0.15f) << id;
    EXPECT_EQ(Record(id).m_iClip, 25) << id;
    EXPECT_EQ(Record(id).m_fInZoom, 0) << id;
    EXPECT_TRUE(Events().empty()) << id;
  }
  Ready(WEAPON_AK47, 25);
  From().client.waterlevel = 3;
  Fire();
  EXPECT_EQ(Record(WEAPON_AK47).m_iClip, 24) << "the others fire under water";
}

TEST_F(Automatic, AFamasReloadAwayFromTheNormalFieldOfViewTogglesTheBurstMode) {
  for (int fov : {0, 90}) {
    Ready(WEAPON_FAMAS, 10);
    Player().m_iFOV = fov;
    Reserve(60);
    From().weapondata[WEAPON_FAMAS].m_flNextPrimaryAttack = -1;
    Run(1, BUTTON_RELOAD, 0);
    EXPECT_EQ(Anims(), std::vector<std::string>{"1 0"});
    // A FOV of 0 toggles the mode into burst, while 90 leaves it at 0. Ready resets the state
    // between the two values.
    EXPECT_EQ(Record(WEAPON_FAMAS).m_iWeaponState, fov == 90 ? 0 : WPNSTATE_FAMAS_BURST_MODE) << fov;
  }
}

TEST_F(Automatic, TheM4A1sSilencerComesOnAndOff) {
  Ready(WEAPON_M4A1, 30);
  Run(1, BUTTON_ATTACK2, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"6 0"});
  EXPECT_EQ(Record(WEAPON_M4A1).m_iWeaponState, WPNSTATE_M4A1_SILENCED);
  EXPECT_STREQ(Player().m_szAnimExtention, "rifle");
  for (float timer : {Record(WEAPON_M4A1).m_flNextPrimaryAttack, Record(WEAPON_M4A1).m_flNextSecondaryAttack,
                      Record(WEAPON_M4A1).m_flTimeWeaponIdle}) {
    // Fitting the silencer makes the primary attack, secondary attack and idle all wait 2.0.
    EXPECT_FLOAT_EQ(timer, 2.0f);
  }
  Run(205, BUTTON_ATTACK2, 10);
  // Once the waits have passed, the held button plays animation 13 and takes the silencer off.
  EXPECT_EQ(Anims(), std::vector<std::string>{"13 0"});
  EXPECT_EQ(Record(WEAPON_M4A1).m_iWeaponState, 0);
}

TEST_F(Automatic, EveryM4A1ShotTakesFromTheReserveAndASilencedOneHidesItsFlash) {
  Ready(WEAPON_M4A1, 30);
  From().client.ammo_cells = 40;
  Player().pev->effects = 0;
  Fire(7);
  // Each shot takes one from ammo_cells whether or not the silencer is on, so it goes 40, 39, 38.
  // The silenced shot sends bparam1 as 1 and sets no muzzle flash.
  EXPECT_EQ(To().client.ammo_cells, 39);
  EXPECT_EQ(Events()[0].bparam1, 0);
  EXPECT_EQ(Player().pev->effects & EF_MUZZLEFLASH, EF_MUZZLEFLASH);
  EXPECT_NEAR(EventSpread(7), 0.02 * 0.2, 1e-8);

  Player().pev->effects = 0;
  From().weapondata[WEAPON_M4A1].m_iWeaponState = WPNSTATE_M4A1_SILENCED;
  From().weapondata[WEAPON_M4A1].m_flNextPrimaryAttack = 0;
  Fire(7);
  EXPECT_EQ(To().client.ammo_cells, 38);
  EXPECT_EQ(Events()[0].bparam1, 1);
  EXPECT_EQ(Player().pev->effects & EF_MUZZLEFLASH, 0);
  EXPECT_NEAR(EventSpread(7), 0.025 * 0.3, 1e-8) << "the second shot's inaccuracy: 0.3";
}

TEST_F(Automatic, TheSpawnAndDeployValuesDifferByClass) {
  struct Case {
    int id;
    float accuracy;
    bool shots_reset, delay;
  };
  // The delay flag: kept (it was set), set, or cleared.
  const Case cases[] = {{WEAPON_AK47, 0.2f, true, true},     {WEAPON_M4A1, 0.2f, true, true},
                        {WEAPON_MAC10, 0.15f, false, false}, {WEAPON_MP5N, 0.0f, false, false},
                        {WEAPON_UMP45, 0.0f, false, false},  {WEAPON_P90, 0.2f, true, false},
                        {WEAPON_TMP, 0.2f, true, false},     {WEAPON_FAMAS, 0.2f, true, true}};
  // The knife is made the active weapon first. Each rifle then gets 0.7, 4 and true before its
  // Deploy, so any change Deploy makes shows in the checks.
  Ready(WEAPON_KNIFE, -1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    CBasePlayerWeapon &weapon = *g_pWpns[c.id];
    weapon.m_flAccuracy = 0.7f;
    weapon.m_iShotsFired = 4;
    weapon.m_bDelayFire = true;
    weapon.Deploy();
    EXPECT_FLOAT_EQ(weapon.m_flAccuracy, c.accuracy);
    EXPECT_EQ(weapon.m_iShotsFired, c.shots_reset ? 0 : 4);
    EXPECT_EQ(weapon.m_bDelayFire, c.delay);
  }
  EXPECT_EQ(g_pWpns[WEAPON_GALIL]->m_flAccuracy, 0.0f) << "the Galil's Spawn sets nothing of its spray";
}

}  // namespace
