// The pistols: one shot per trigger pull, the accuracy recovering with the time between
// shots, the GLOCK18's bursts, the USP's silencer, the dual pistols' alternating guns,
// the shield, and last-shot times that are not numbers.
#include <cmath>
#include <limits>

#include "dlls/wpn_shared/pistols.h"
#include "tests/weapons/firearm_fixture.h"

namespace {

class Pistols : public Firearm {
 protected:
  // The time of the engine clock, as the weapons see it.
  static float Now() { return static_cast<float>(host::Engine().clock.Now()); }
};

TEST_F(Pistols, TheDeagleRecoversItsAccuracyWithTheTimeBetweenShots) {
  struct Case {
    float since;  // seconds since the previous shot; 0: none
    float accuracy;
  };
  // The Deagle's accuracy drops by 0.35 times what is left of 0.4 s since the last shot, held
  // between 0.55 and 0.9. At 0.3 s, 0.9 - 0.1 * 0.35 = 0.865. At 0.05 s, 0.9 - 0.35 * 0.35 =
  // 0.7775. At 1.0 s it would rise to 1.11 and is held at 0.9. A time of 0 means no previous shot,
  // so the accuracy stays.
  const Case cases[] = {{0.3f, 0.865f}, {1.0f, 0.9f}, {0.0f, 0.9f}, {0.05f, 0.7775f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.since);
    CBasePlayerWeapon &deagle = Ready(WEAPON_DEAGLE, 7);
    deagle.m_flAccuracy = 0.9f;
    // m_fAimedDamage holds the time of the last shot here, not damage; each shot writes the clock
    // into it.
    From().weapondata[WEAPON_DEAGLE].m_fAimedDamage = c.since == 0 ? 0.0f : Now() - c.since;
    Fire();
    EXPECT_NEAR(deagle.m_flAccuracy, c.accuracy, 1e-6);
    EXPECT_EQ(Record(WEAPON_DEAGLE).m_fAimedDamage, Now());
  }
  CBasePlayerWeapon &deagle = Ready(WEAPON_DEAGLE, 7);
  // 0.56 - 0.39 * 0.35 is about 0.42, below the floor, so the accuracy comes out at 0.55.
  deagle.m_flAccuracy = 0.56f;
  From().weapondata[WEAPON_DEAGLE].m_fAimedDamage = Now() - 0.01f;
  Fire();
  EXPECT_FLOAT_EQ(deagle.m_flAccuracy, 0.55f) << "held at the minimum";
}

TEST_F(Pistols, AfterASpawnTheFirstShotKeepsTheAccuracy) {
  Ready(WEAPON_DEAGLE, 7);
  Fire();
  // A fresh weapon's last-shot time is 0, so the first shot counts as having no previous shot and
  // the 0.9 stays.
  EXPECT_FLOAT_EQ(g_pWpns[WEAPON_DEAGLE]->m_flAccuracy, 0.9f);
}

TEST_F(Pistols, ALastShotTimeThatIsNotANumberCountsAsNoPreviousShot) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // For each of these four weapons, NaN and both infinities go down the no-previous-shot path. The
  // G3SG1 still ends at 0.98 where the others keep the 0.5 set below. Its event's two float
  // parameters must stay finite.
  for (int id : {WEAPON_DEAGLE, WEAPON_ELITE, WEAPON_G3SG1, WEAPON_SG550}) {
    for (float last : {nan, inf, -inf}) {
      SCOPED_TRACE(std::to_string(id) + " " + std::to_string(last));
      CBasePlayerWeapon &weapon = Ready(id, 7);
      weapon.m_flAccuracy = 0.5f;
      From().weapondata[id].m_fAimedDamage = last;
      Fire(7);
      const float expected = id == WEAPON_G3SG1 ? 0.98f : 0.5f;
      EXPECT_FLOAT_EQ(weapon.m_flAccuracy, expected);
      EXPECT_EQ(Record(id).m_fAimedDamage, Now());
      ASSERT_EQ(Events().size(), 1u);
      EXPECT_TRUE(std::isfinite(Events()[0].fparam1));
      EXPECT_TRUE(std::isfinite(Events()[0].fparam2));
    }
  }
}

TEST_F(Pistols, HoldingTheTriggerFiresOnceAndOnlyAReleaseLetsTheNextShotGo) {
  Ready(WEAPON_DEAGLE, 7);
  From().client.punchangle[0] = -1.0f;
  // A hundred commands with the trigger held fire only once. The punch goes from -1 to -3. The
  // event carries the punch as it was before the kick, in hundredths: -1 * 100.
  Run(100, BUTTON_ATTACK, 10);
  EXPECT_EQ(Record(WEAPON_DEAGLE).m_iClip, 6);
  EXPECT_EQ(Scripts(), std::vector<std::string>{"events/deagle.sc"});
  EXPECT_FLOAT_EQ(To().client.punchangle[0], -3.0f);
  EXPECT_EQ(Events()[0].iparam1, -100) << "the punch before the kick";
  // bparam1 stays 0 while rounds are left in the clip; the P228 test shows it set on the last
  // round.
  EXPECT_EQ(Events()[0].bparam1, 0);
  Release();
  Run(1, BUTTON_ATTACK, 10);
  EXPECT_EQ(Record(WEAPON_DEAGLE).m_iClip, 5);
  // Run with the button released first, the trigger counts as pulled again and the second shot
  // goes.
  EXPECT_FLOAT_EQ(Record(WEAPON_DEAGLE).m_flNextPrimaryAttack, 0.215f) << "0.3 less 0.075, less the command";
  EXPECT_FLOAT_EQ(Record(WEAPON_DEAGLE).m_flTimeWeaponIdle, 1.79f);
}

TEST_F(Pistols, TheLastRoundsEventSaysTheClipIsEmpty) {
  Ready(WEAPON_P228, 1);
  Fire();
  ASSERT_EQ(Scripts(), std::vector<std::string>{"events/p228.sc"});
  EXPECT_EQ(Events()[0].bparam1, 1);
  EXPECT_EQ(Record(WEAPON_P228).m_iClip, 0);
}

TEST_F(Pistols, TheSpreadFollowsTheMovementTimesTheInaccuracy) {
  struct Case {
    int id, flags;
    float speed, spread;
  };
  const Case cases[] = {
      {WEAPON_DEAGLE, 0, 0, 1.5f},
      {WEAPON_DEAGLE, FL_ONGROUND, 1, 0.25f},
      {WEAPON_DEAGLE, FL_ONGROUND | FL_DUCKING, 0, 0.115f},
      {WEAPON_DEAGLE, FL_ONGROUND, 0, 0.13f},
      {WEAPON_USP, FL_ONGROUND, 0, 0.1f},
      {WEAPON_FIVESEVEN, FL_ONGROUND | FL_DUCKING, 0, 0.075f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " flags " + std::to_string(c.flags));
    Ready(c.id, 7).m_flAccuracy = 0.5f;
    From().client.flags = c.flags;
    Speed(c.speed);
    Fire(7);
    // The event's spread is the state's spread times the accuracy of 0.5, checked to a relative
    // 1e-5. In the air it is 1.5. At speed 1 on the ground it is 0.25. Ducking still it is 0.115,
    // and standing still 0.13.
    EXPECT_NEAR(EventSpread(7), c.spread * 0.5f, c.spread * 1e-5f);
  }
}

TEST_F(Pistols, AGlockBurstFiresThreeShotsAndLeavesThePunchAlone) {
  // The clip of 20 loses one round to the shot that starts the burst and two to each of the two
  // that follow: 20 - 1 - 2 - 2 = 15. The reserve loses one, 40 to 38.
  Ready(WEAPON_GLOCK18, 20);
  From().weapondata[WEAPON_GLOCK18].m_iWeaponState = WPNSTATE_GLOCK18_BURST_MODE;
  From().client.punchangle[0] = -1.0f;
  From().client.ammo_nails = 40;
  Fire();
  EXPECT_FLOAT_EQ(Record(WEAPON_GLOCK18).m_flNextPrimaryAttack, 0.5f) << "no cycle reduction in a burst";
  std::vector<std::string> scripts = Scripts();
  // The burst's later shots come on their own in the commands after the pull, so five plain
  // commands gather their scripts.
  for (int i = 0; i < 5; ++i) {
    Run(1, 0, 10);
    for (const std::string &script : Scripts()) scripts.push_back(script);
  }
  EXPECT_EQ(scripts, std::vector<std::string>(3, "events/glock18.sc"));
  EXPECT_EQ(Record(WEAPON_GLOCK18).m_iClip, 15) << "each remaining shot takes two rounds";
  EXPECT_EQ(To().client.ammo_nails, 38) << "and one of the reserve";
  EXPECT_EQ(To().client.punchangle[0], -1.0f);
  // The burst leaves the punch at -1 and clears m_flGlock18Shoot once its shots are spent.
  EXPECT_EQ(g_pWpns[WEAPON_GLOCK18]->m_flGlock18Shoot, 0.0f);
}

TEST_F(Pistols, InBurstModeTheGlockIgnoresTheOneShotPerPullCounter) {
  Ready(WEAPON_GLOCK18, 20);
  From().weapondata[WEAPON_GLOCK18].m_iWeaponState = WPNSTATE_GLOCK18_BURST_MODE;
  // m_fInZoom holds 5 here. In burst mode the shot still goes, and the value is neither checked
  // nor changed.
  From().weapondata[WEAPON_GLOCK18].m_fInZoom = 5;
  Fire();
  EXPECT_EQ(Record(WEAPON_GLOCK18).m_iClip, 19);
  EXPECT_EQ(Record(WEAPON_GLOCK18).m_fInZoom, 5);
}

TEST_F(Pistols, TheGlocksAttack2TogglesItsBurstModeUnlessAShieldIsHeld) {
  Ready(WEAPON_GLOCK18, 20);
  // Attack2 without a shield switches the burst mode on. It plays no animation and waits 0.3 s
  // before the next toggle.
  Run(1, BUTTON_ATTACK2, 0);
  EXPECT_EQ(Record(WEAPON_GLOCK18).m_iWeaponState, WPNSTATE_GLOCK18_BURST_MODE);
  EXPECT_FLOAT_EQ(Record(WEAPON_GLOCK18).m_flNextSecondaryAttack, 0.3f);
  EXPECT_TRUE(Anims().empty());

  // With 8 in iuser3 the shield is held. Attack2 raises it, and the state becomes the shield bit
  // alone, with no burst mode.
  Ready(WEAPON_GLOCK18, 20, 1 | 8);
  Run(1, BUTTON_ATTACK2, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"7 0"}) << "the shield goes up";
  EXPECT_EQ(Record(WEAPON_GLOCK18).m_iWeaponState, WPNSTATE_SHIELD_DRAWN);
}

TEST_F(Pistols, AShotWithAShieldSetsThePlayersAnimationExceptTheGlocksWhichOnlyResetsIt) {
  struct Case {
    int id, state;
    const char *extension;
  };
  // A Deagle shot with a shield sets "shieldgun" whether or not the shield is drawn. The Glock
  // sets it only with the shield drawn, and otherwise leaves "before" as it was.
  const Case cases[] = {{WEAPON_DEAGLE, 0, "shieldgun"},
                        {WEAPON_DEAGLE, WPNSTATE_SHIELD_DRAWN, "shieldgun"},
                        {WEAPON_GLOCK18, 0, "before"},
                        {WEAPON_GLOCK18, WPNSTATE_SHIELD_DRAWN, "shieldgun"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " state " + std::to_string(c.state));
    Ready(c.id, 5, 1 | 8);
    From().weapondata[c.id].m_iWeaponState = c.state;
    Player().SetAnimExtension("before");
    Fire();
    EXPECT_EQ(Record(c.id).m_iClip, 4);
    EXPECT_STREQ(Player().m_szAnimExtention, c.extension);
  }
}

TEST_F(Pistols, TheUSPsSilencerComesOnAndOff) {
  Ready(WEAPON_USP, 12);
  // The silencer goes on with animation "7 0". The player's extension becomes "onehanded", and all
  // three timers are set to 3 s.
  Run(1, BUTTON_ATTACK2, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"7 0"});
  EXPECT_EQ(Record(WEAPON_USP).m_iWeaponState, WPNSTATE_USP_SILENCED);
  EXPECT_STREQ(Player().m_szAnimExtention, "onehanded");
  for (float timer : {Record(WEAPON_USP).m_flNextPrimaryAttack, Record(WEAPON_USP).m_flNextSecondaryAttack,
                      Record(WEAPON_USP).m_flTimeWeaponIdle}) {
    EXPECT_FLOAT_EQ(timer, 3.0f);
  }
  // The secondary timer is cleared so the next Attack2 can take the silencer off at once, with "15
  // 0".
  From().weapondata[WEAPON_USP].m_flNextSecondaryAttack = 0;
  Run(1, BUTTON_ATTACK2, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"15 0"});
  EXPECT_EQ(Record(WEAPON_USP).m_iWeaponState, 0);
}

TEST_F(Pistols, ASilencedUSPShotSaysSoInItsEvent) {
  for (int state : {static_cast<int>(WPNSTATE_USP_SILENCED), 0}) {
    Ready(WEAPON_USP, 12);
    From().weapondata[WEAPON_USP].m_iWeaponState = state;
    From().client.punchangle[0] = -0.5f;
    From().client.punchangle[1] = 0.75f;
    Player().pev->effects = 0;
    Fire();
    ASSERT_EQ(Scripts(), std::vector<std::string>{"events/usp.sc"});
    // iparam1 is the pitch punch in hundredths (-0.5 gives -50). The yaw punch of 0.75 is not
    // sent.
    EXPECT_EQ(Events()[0].iparam1, -50);
    EXPECT_EQ(Events()[0].iparam2, 0) << "the USP's event carries no yaw";
    // Silenced, the event's bparam2 is set and the muzzle flash bit stays off. Unsilenced, the
    // flash is on.
    EXPECT_EQ(Events()[0].bparam2, state ? 1 : 0);
    EXPECT_EQ(Player().pev->effects & EF_MUZZLEFLASH, state ? 0 : EF_MUZZLEFLASH);
    EXPECT_FLOAT_EQ(Record(WEAPON_USP).m_flNextPrimaryAttack, 0.15f);
  }
}

TEST_F(Pistols, TheDualPistolsFireLeftThenRightAfterADeployWithAnEvenClip) {
  // The dual pistols are reached by a deploy from the knife, so their side is chosen by the
  // deploy. A clip of 30 is even, which starts them on the left.
  Ready(WEAPON_KNIFE, -1);
  From().weapondata[WEAPON_ELITE].m_iId = WEAPON_ELITE;
  From().weapondata[WEAPON_ELITE].m_iClip = 30;
  Select(WEAPON_ELITE);
  Run(1, 0, 0);
  // The deploy's wait on m_flNextAttack is cleared so the next fire command shoots at once.
  From().client.m_flNextAttack = 0;
  EXPECT_EQ(Record(WEAPON_ELITE).m_iWeaponState, WPNSTATE_ELITE_LEFT);

  const float first = Now();
  Fire();
  ASSERT_EQ(Scripts(), std::vector<std::string>{"events/elite_left.sc"});
  EXPECT_EQ(Events()[0].iparam2, 29);
  // With no previous shot, fparam1 carries the clock time itself; iparam2 carries the clip left
  // after the shot, 30 to 29.
  EXPECT_FLOAT_EQ(Events()[0].fparam1, first) << "no previous shot: the time itself";
  EXPECT_FLOAT_EQ(Record(WEAPON_ELITE).m_flNextPrimaryAttack, 0.075f);
  // The 25 quiet commands and the firing one are 10 each. The second shot's fparam1 is the gap
  // since the first, 0.25 s, and it comes from the right gun.
  Run(25, 0, 10);
  Run(1, BUTTON_ATTACK, 10);
  ASSERT_EQ(Scripts(), std::vector<std::string>{"events/elite_right.sc"});
  EXPECT_EQ(Events()[0].iparam2, 28);
  EXPECT_NEAR(Events()[0].fparam1, 0.25f, 1e-4) << "the time since the previous shot";
  EXPECT_EQ(Events()[0].bparam1, 0);
}

TEST_F(Pistols, TheDualPistolsEventCarriesTheSpreadsYInHundredths) {
  Ready(WEAPON_ELITE, 11).m_flAccuracy = 0.5f;
  From().client.flags = 0;
  Fire(7);
  ASSERT_EQ(Events().size(), 1u);
  const Offsets unit = UnitSpread(7);
  // In the air the dual pistols' spread is 1.3 times the accuracy of 0.5. fparam2 carries its x
  // part. iparam1 carries its y part in hundredths, cut toward zero by the cast.
  const float spread = 1.3f * 0.5f;
  EXPECT_FLOAT_EQ(Events()[0].fparam2, unit.x * spread);
  EXPECT_EQ(Events()[0].iparam1, static_cast<int>(unit.y * spread * 100.0f));
  // With the odd clip of 11, fired straight away, the first shot comes from the right gun.
  EXPECT_EQ(Scripts(), std::vector<std::string>{"events/elite_right.sc"}) << "an odd clip starts right";
}

TEST_F(Pistols, IdlesDifferByPistol) {
  struct Case {
    int id, clip, iuser3, state;
    const char *anim;  // null: none
    float idle;
  };
  // A Deagle idles only with its shield drawn. The dual pistols pick the animation by the clip. A
  // Five-seveN with a shield that is not drawn plays nothing. A USP picks its animation by the
  // silencer. An empty clip plays nothing.
  const Case cases[] = {
      {WEAPON_DEAGLE, 7, 1, 0, nullptr, 20.0f},
      {WEAPON_DEAGLE, 7, 1 | 8, WPNSTATE_SHIELD_DRAWN, "6 0", 20.0f},
      {WEAPON_ELITE, 1, 1, 0, "1 0", 60.0f},
      {WEAPON_ELITE, 4, 1, 0, "0 0", 60.0f},
      {WEAPON_ELITE, 0, 1, 0, nullptr, -0.001f},  // as it was, at its floor
      {WEAPON_FIVESEVEN, 5, 1, 0, "0 0", 3.0625f},
      {WEAPON_FIVESEVEN, 5, 1 | 8, 0, nullptr, 20.0f},
      {WEAPON_P228, 5, 1 | 8, WPNSTATE_SHIELD_DRAWN, "6 0", 20.0f},
      {WEAPON_USP, 5, 1, 0, "8 0", 60.0f},
      {WEAPON_USP, 5, 1, WPNSTATE_USP_SILENCED, "0 0", 60.0f},
      {WEAPON_USP, 0, 1, 0, nullptr, -0.001f},  // as it was, at its floor
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " clip " + std::to_string(c.clip));
    Ready(c.id, c.clip, c.iuser3);
    From().weapondata[c.id].m_iWeaponState = c.state;
    From().weapondata[c.id].m_flTimeWeaponIdle = -0.5f;
    Run(1, 0, 0);
    EXPECT_EQ(Anims(), c.anim ? std::vector<std::string>{c.anim} : std::vector<std::string>{});
    EXPECT_FLOAT_EQ(Record(c.id).m_flTimeWeaponIdle, c.idle);
  }
}

TEST_F(Pistols, TheGlockIdlesWithOneOfThreeAnimationsByTheEnginesRandomNumber) {
  struct Case {
    float random;
    const char *anim;
    float idle;
  };
  // The engine's scripted random number chooses the Glock's idle and its next idle time. 0.6 still
  // falls in the band that plays "0 0"; 0.61 is past it.
  const Case cases[] = {{0.3f, "2 0", 3.0625f}, {0.6f, "0 0", 3.75f}, {0.61f, "1 0", 2.5f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.random);
    Ready(WEAPON_GLOCK18, 5);
    From().weapondata[WEAPON_GLOCK18].m_flTimeWeaponIdle = -0.5f;
    host::Engine().random.Script(c.random);
    Run(1, 0, 0);
    EXPECT_EQ(Anims(), std::vector<std::string>{c.anim});
    EXPECT_FLOAT_EQ(Record(WEAPON_GLOCK18).m_flTimeWeaponIdle, c.idle);
  }
}

TEST_F(Pistols, DeployingWithAShieldTakesOffTheSilencerAndTheBurstMode) {
  // For each of the two pistols, a deploy with the shield bit (8) in iuser3 clears the silencer or
  // burst mode; without it, the mode stays. Either way the accuracy is reset: 0.92 for the USP,
  // 0.9 for the Glock.
  for (int id : {WEAPON_USP, WEAPON_GLOCK18}) {
    SCOPED_TRACE(id);
    const int mode = id == WEAPON_USP ? WPNSTATE_USP_SILENCED : WPNSTATE_GLOCK18_BURST_MODE;
    for (int iuser3 : {1, 1 | 8}) {
      Ready(WEAPON_KNIFE, -1, iuser3);
      From().weapondata[id].m_iId = id;
      From().weapondata[id].m_iWeaponState = mode;
      Select(id);
      Run(1, 0, 0);
      EXPECT_EQ(Record(id).m_iWeaponState, iuser3 & 8 ? 0 : mode);
      EXPECT_FLOAT_EQ(g_pWpns[id]->m_flAccuracy, id == WEAPON_USP ? 0.92f : 0.9f);
    }
  }
}

TEST_F(Pistols, ReloadsResetTheAccuracy) {
  struct Case {
    int id, iuser3;
    const char *anim;
    float time, accuracy;
  };
  // Each reload plays its own animation for the shield or no shield. It sets m_flNextAttack to the
  // reload's length and puts the accuracy of 0.6 back to the pistol's own start value.
  const Case cases[] = {
      {WEAPON_DEAGLE, 1, "4 0", 2.2f, 0.9f},     {WEAPON_ELITE, 1, "14 0", 4.5f, 0.88f},
      {WEAPON_FIVESEVEN, 1, "4 0", 2.7f, 0.92f}, {WEAPON_P228, 1, "5 0", 2.7f, 0.9f},
      {WEAPON_P228, 1 | 8, "4 0", 2.7f, 0.9f},   {WEAPON_USP, 1, "13 0", 2.7f, 0.92f},
      {WEAPON_USP, 1 | 8, "4 0", 2.7f, 0.92f},   {WEAPON_GLOCK18, 1 | 8, "4 0", 2.2f, 0.9f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.anim);
    Ready(c.id, 1, c.iuser3).m_flAccuracy = 0.6f;
    Reserve(40);
    From().weapondata[c.id].m_flNextPrimaryAttack = -1;
    Run(1, BUTTON_RELOAD, 0);
    EXPECT_EQ(Anims(), std::vector<std::string>{c.anim});
    EXPECT_FLOAT_EQ(To().client.m_flNextAttack, c.time);
    EXPECT_FLOAT_EQ(g_pWpns[c.id]->m_flAccuracy, c.accuracy);
  }
  Ready(WEAPON_DEAGLE, 1).m_flAccuracy = 0.6f;
  Reserve(40);
  // Zeroing vuser2[2] after Reserve(40) empties the reserve the Deagle reloads from, so no reload
  // starts.
  From().client.vuser2[2] = 0;
  From().weapondata[WEAPON_DEAGLE].m_flNextPrimaryAttack = -1;
  Run(1, BUTTON_RELOAD, 0);
  EXPECT_TRUE(Anims().empty()) << "no .50 in the reserve";
}

}  // namespace
