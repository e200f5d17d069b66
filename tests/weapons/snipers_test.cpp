// The sniper rifles: the zoom steps, a bolt-action shot leaving the zoom and the frame
// restoring it, the spread by movement and zoom, the deploy timers, the self-loading
// rifles' accuracy and their shared-random view kick, and reloads leaving the zoom.
#include "dlls/shared_random.h"
#include "dlls/wpn_shared/snipers.h"
#include "tests/weapons/firearm_fixture.h"

namespace {

class Snipers : public Firearm {
 protected:
  // The engine clock as a float, for comparing with float timers.
  static float Now() { return static_cast<float>(host::Engine().clock.Now()); }
  // Holding the rifle, zoomed by the server to `fov` (90: not zoomed) and by the player
  // to `player_fov`.
  static CBasePlayerWeapon &Zoomed(int id, int clip, int fov, int player_fov) {
    CBasePlayerWeapon &rifle = Ready(id, clip);
    ServerFOV(fov);
    Player().m_iFOV = player_fov;
    return rifle;
  }
};

// From 90, the AWP steps 40, 10, 90 and the others step 40, 15, 90. From 55, which is not a step,
// the SCOUT and SG550 stay at 55, while the AWP and G3SG1 return to 90. The secondary timer is
// cleared before each 0 ms command so that every press counts, and each press sets it to 0.3.
TEST_F(Snipers, Attack2StepsThroughTheZoomLevels) {
  struct Case {
    int id;
    std::vector<int> steps;  // the player's field of view after each attack2, from the first value
  };
  const Case cases[] = {{WEAPON_AWP, {90, 40, 10, 90}},   {WEAPON_G3SG1, {90, 40, 15, 90}},
                        {WEAPON_SCOUT, {90, 40, 15, 90}}, {WEAPON_SG550, {90, 40, 15, 90}},
                        {WEAPON_SCOUT, {55, 55}},         {WEAPON_SG550, {55, 55}},
                        {WEAPON_AWP, {55, 90}},           {WEAPON_G3SG1, {55, 90}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " from " + std::to_string(c.steps[0]));
    Zoomed(c.id, 10, 90, c.steps[0]);
    for (size_t i = 1; i < c.steps.size(); ++i) {
      From().weapondata[c.id].m_flNextSecondaryAttack = 0;
      Run(1, BUTTON_ATTACK2, 0);
      EXPECT_EQ(Player().m_iFOV, c.steps[i]);
      // A step sets both; a value that stays leaves the entity's as the server gave it.
      EXPECT_EQ(Player().pev->fov, c.steps[i] == c.steps[i - 1] ? 90.0f : static_cast<float>(c.steps[i]));
      EXPECT_FLOAT_EQ(Record(c.id).m_flNextSecondaryAttack, 0.3f);
    }
  }
}

// The shot drops the zoom to 90 and remembers 40 for later. It sets 1.45 s on the primary timer
// and 2 s on the idle timer, and adds -2 to the pitch kick, taking -0.5 to -2.5.
TEST_F(Snipers, AZoomedBoltActionShotLeavesTheZoomUntilTheNextShotIsAllowed) {
  Zoomed(WEAPON_AWP, 10, 40, 40);
  From().client.punchangle[0] = -0.5f;
  Fire(7);
  EXPECT_EQ(Player().m_iFOV, 90);
  EXPECT_EQ(Player().pev->fov, 90.0f);
  EXPECT_TRUE(Player().m_bResumeZoom);
  EXPECT_EQ(Player().m_iLastZoom, 40);
  EXPECT_EQ(Record(WEAPON_AWP).m_iClip, 9);
  EXPECT_FLOAT_EQ(Record(WEAPON_AWP).m_flNextPrimaryAttack, 1.45f);
  EXPECT_FLOAT_EQ(Record(WEAPON_AWP).m_flTimeWeaponIdle, 2.0f);
  EXPECT_FLOAT_EQ(To().client.punchangle[0], -2.5f);
  ASSERT_EQ(Scripts(), std::vector<std::string>{"events/awp.sc"});
  EXPECT_EQ(Events()[0].iparam1, -50);
  EXPECT_EQ(Events()[0].iparam2, -50) << "both carry the pitch";
  EXPECT_FLOAT_EQ(Player().m_flEjectBrass, Now() + 0.55f);

  // 145 commands of 10 ms bring the 1.45 s timer to about 0, which is not yet enough. The next two
  // commands carry it below 0, and the zoom of 40 comes back.
  Run(145, 0, 10);
  EXPECT_TRUE(Player().m_bResumeZoom) << "not before the next shot is allowed";
  Run(2, 0, 10);
  EXPECT_FALSE(Player().m_bResumeZoom);
  EXPECT_EQ(Player().m_iFOV, 40);
}

// The zoom remembered is the player's 10, not the server's 40.
TEST_F(Snipers, AZoomedTriggerPullOnAnEmptyClipLeavesTheZoomAndFiresNothing) {
  Zoomed(WEAPON_AWP, 0, 40, 10);
  Fire();
  EXPECT_EQ(Player().m_iFOV, 90);
  EXPECT_TRUE(Player().m_bResumeZoom);
  EXPECT_EQ(Player().m_iLastZoom, 10);
  EXPECT_TRUE(Events().empty());
}

// On the ground and zoomed, the spread moves from 0.001 to 0.1 between speeds 10 and 10.5.
// Unzoomed it is 0.18, at speed 140.5 it is 0.25, and in the air it is 0.85. Ducking gives 0
// zoomed and 0.08 unzoomed.
TEST_F(Snipers, TheAWPsSpreadByMovementAndZoom) {
  struct Case {
    int fov, flags;
    float speed, spread;
  };
  const Case cases[] = {
      {40, FL_ONGROUND, 10.0f, 0.001f},
      {40, FL_ONGROUND, 10.5f, 0.1f},
      {90, FL_ONGROUND, 10.5f, 0.18f},
      {40, FL_ONGROUND, 140.5f, 0.25f},
      {40, 0, 0.0f, 0.85f},
      {40, FL_ONGROUND | FL_DUCKING, 0.0f, 0.0f},
      {90, FL_ONGROUND | FL_DUCKING, 0.0f, 0.08f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.fov) + " at " + std::to_string(c.speed));
    Zoomed(WEAPON_AWP, 10, c.fov, c.fov);
    From().client.flags = c.flags;
    Speed(c.speed);
    Fire(7);
    // A spread of 0 is checked on the raw parameter, since the event's spread cannot be compared
    // relative to 0.
    if (c.spread == 0) {
      EXPECT_EQ(Events()[0].fparam1, 0.0f);
    } else {
      EXPECT_NEAR(EventSpread(7), c.spread, c.spread * 1e-5f);
    }
  }
}

// Unzoomed, the SCOUT's spread is 0.007 + 0.025. The event's first parameter is the unit spread's
// x times that spread times 1000.
TEST_F(Snipers, TheScoutsEventCarriesItsSpreadInThousandths) {
  Zoomed(WEAPON_SCOUT, 10, 90, 90);
  Fire(7);
  ASSERT_EQ(Scripts(), std::vector<std::string>{"events/scout.sc"});
  const float spread = static_cast<float>(0.007 + 0.025);
  EXPECT_NEAR(Events()[0].fparam1, UnitSpread(7).x * spread * 1000.0f, 1e-3);
  EXPECT_EQ(Player().pev->effects & EF_MUZZLEFLASH, 0) << "the SCOUT shows no flash";
  EXPECT_FLOAT_EQ(Record(WEAPON_SCOUT).m_flTimeWeaponIdle, 1.8f);
}

// Selecting from the knife with a 0 ms command puts 1.45 s on the AWP's next-attack and primary
// timers, or 1.25 s on the SCOUT's. Both rifles get 1 s on the secondary timer and 1.5 s on the
// idle timer.
TEST_F(Snipers, BoltActionDeploysHoldEveryWeaponForTheBolt) {
  struct Case {
    int id;
    float attack;
  };
  for (const Case &c : {Case{WEAPON_AWP, 1.45f}, Case{WEAPON_SCOUT, 1.25f}}) {
    Ready(WEAPON_KNIFE, -1);
    From().weapondata[c.id].m_iId = c.id;
    Select(c.id);
    Run(1, 0, 0);
    EXPECT_FLOAT_EQ(To().client.m_flNextAttack, c.attack);
    EXPECT_FLOAT_EQ(Record(c.id).m_flNextPrimaryAttack, c.attack);
    EXPECT_FLOAT_EQ(Record(c.id).m_flNextSecondaryAttack, 1.0f);
    EXPECT_FLOAT_EQ(Record(c.id).m_flTimeWeaponIdle, 1.5f);
  }
}

// A first shot gives an accuracy of 0.98, so the spread is 0.055 × (1 - 0.98) = 0.0011. A second
// shot 0.25 s later drops the accuracy to 0.625. After 3 s it is back at 0.98.
TEST_F(Snipers, TheG3SG1sAccuracyComesFromTheTimeBetweenShots) {
  CBasePlayerWeapon &g3 = Zoomed(WEAPON_G3SG1, 20, 40, 40);
  Fire(7);
  EXPECT_FLOAT_EQ(g3.m_flAccuracy, 0.98f) << "a first shot";
  EXPECT_NEAR(EventSpread(7), 0.055 * 0.02, 1e-8);
  Run(25, 0, 10);
  Fire(7);
  EXPECT_NEAR(g3.m_flAccuracy, 0.625f, 1e-5) << "0.25 s later";
  Run(300, 0, 10);
  Fire(7);
  EXPECT_FLOAT_EQ(g3.m_flAccuracy, 0.98f) << "after a pause";
}

// The spread is 0.05 × (1 - accuracy), using the accuracy from before the shot. The first two
// shots see 0 and take 0.05. The second shot sets the accuracy to 0.7375, so the third shot's
// spread is 0.05 × 0.2625 = 0.013125.
TEST_F(Snipers, TheSG550sFirstTwoShotsTakeTheFullSpread) {
  CBasePlayerWeapon &sg = Zoomed(WEAPON_SG550, 30, 40, 40);
  EXPECT_EQ(sg.m_flAccuracy, 0.0f);
  Fire(7);
  EXPECT_NEAR(EventSpread(7), 0.05, 1e-8);
  EXPECT_EQ(sg.m_flAccuracy, 0.0f) << "a first shot keeps it";
  Run(25, 0, 10);
  Fire(7);
  EXPECT_NEAR(EventSpread(7), 0.05, 1e-8);
  EXPECT_NEAR(sg.m_flAccuracy, 0.7375f, 1e-5);
  Run(25, 0, 10);
  Fire(7);
  EXPECT_NEAR(EventSpread(7), 0.05 * (1 - 0.7375), 1e-6);
}

// The SG550's yaw kick comes from seed + 5 over -0.75 to 0.75. The span of 1.5 truncates to 1,
// keeping the kick in [-0.75, 0.25). The G3SG1's pitch kick comes from seed + 4 with a span of 1.
// It then moves a pitch of -2 by a further -(kick - 0.5).
TEST_F(Snipers, TheSelfLoadingRiflesKickTheViewWithTheSharedRandomNumbers) {
  for (unsigned int seed : {0u, 1u, 77u, 4000000000u}) {
    SCOPED_TRACE(seed);
    Zoomed(WEAPON_SG550, 30, 40, 40);
    Fire(seed);
    EXPECT_EQ(To().client.punchangle[0], -0.75f) << "the span 0.5 truncates to 0";
    EXPECT_GE(To().client.punchangle[1], -0.75f);
    EXPECT_LT(To().client.punchangle[1], 0.25f);
    EXPECT_EQ(To().client.punchangle[1], UTIL_SharedRandomFloat(seed + 5, -0.75f, 0.75f));

    Zoomed(WEAPON_G3SG1, 20, 40, 40);
    From().client.punchangle[0] = -2.0f;
    Fire(seed);
    const float kick = UTIL_SharedRandomFloat(seed + 4, 0.75f, 1.75f);
    EXPECT_GE(kick, 0.75f);
    EXPECT_LT(kick, 1.75f);
    EXPECT_FLOAT_EQ(To().client.punchangle[0], -2.0f - (kick - 0.5f));
  }
}

// A reload from a zoom of 40 plays each rifle's reload animation and sets its next-attack time. It
// returns both fields of view to 90 and puts 0.3 s on the secondary timer. Only the G3SG1 resets
// its accuracy, to 0.2; the others keep 0.5.
TEST_F(Snipers, AReloadFromAZoomEndsAt90) {
  struct Case {
    int id;
    const char *anim;
    float time;
  };
  const Case cases[] = {{WEAPON_AWP, "4 0", 2.5f},
                        {WEAPON_SCOUT, "3 0", 2.0f},
                        {WEAPON_G3SG1, "3 0", 3.5f},
                        {WEAPON_SG550, "3 0", 3.35f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    CBasePlayerWeapon &rifle = Zoomed(c.id, 2, 40, 40);
    rifle.m_flAccuracy = 0.5f;
    Reserve(20);
    From().weapondata[c.id].m_flNextPrimaryAttack = -1;
    Run(1, BUTTON_RELOAD, 0);
    EXPECT_EQ(Anims(), std::vector<std::string>{c.anim});
    EXPECT_FLOAT_EQ(To().client.m_flNextAttack, c.time);
    EXPECT_EQ(Player().m_iFOV, 90);
    EXPECT_EQ(Player().pev->fov, 90.0f);
    EXPECT_FLOAT_EQ(Record(c.id).m_flNextSecondaryAttack, 0.3f);
    EXPECT_FLOAT_EQ(rifle.m_flAccuracy, c.id == WEAPON_G3SG1 ? 0.2f : 0.5f);
  }
}

// With 3 rounds the idle animation plays and the idle timer becomes 60. With an empty clip nothing
// plays and the timer stays at 0.
TEST_F(Snipers, IdleOnlyWithALoadedClip) {
  for (int clip : {3, 0}) {
    Ready(WEAPON_AWP, clip);
    From().weapondata[WEAPON_AWP].m_flTimeWeaponIdle = 0;
    Run(1, 0, 0);
    EXPECT_EQ(Anims(), clip ? std::vector<std::string>{"0 0"} : std::vector<std::string>{});
    EXPECT_FLOAT_EQ(Record(WEAPON_AWP).m_flTimeWeaponIdle, clip ? 60.0f : 0.0f);
  }
}

}  // namespace
