// The engine's records carry the server's data: numbers that are no number, infinite or
// out of range index nothing and overflow nothing.
#include <climits>
#include <cmath>

#include "tests/weapons/prediction_fixture.h"

namespace {

// The types are NaN, 32, -0.5, -1, both infinities and 1e10. Each one reads as type 0, whose count
// is 0. The attack then pulls no grenade, so fuser2 stays 0.
TEST_F(Prediction, AnAmmunitionTypeOutsideTheTableSelectsTypeZeroAndWritesNoCount) {
  const float types[] = {NAN, 32.0f, -0.5f, -1.0f, INFINITY, -INFINITY, 1e10f};
  for (float type : types) {
    SCOPED_TRACE(type);
    Hold(WEAPON_HEGRENADE);
    From().client.vuser4[0] = type;
    From().client.vuser4[1] = 7;
    Run(1, BUTTON_ATTACK);
    EXPECT_EQ(To().client.vuser4[0], 0.0f);
    EXPECT_EQ(To().client.vuser4[1], 0.0f) << "type 0 holds none";
    EXPECT_EQ(Record(WEAPON_HEGRENADE).fuser2, 0.0f) << "no grenade to pull";
  }
  // 31.9 truncates to 31, which is inside the table, so the count of 2 is kept.
  Hold(WEAPON_HEGRENADE);
  From().client.vuser4[0] = 31.9f;
  From().client.vuser4[1] = 2;
  Run(1, 0);
  EXPECT_EQ(To().client.vuser4[0], 31.0f);
  EXPECT_EQ(To().client.vuser4[1], 2.0f);
}

// INT_MAX converted back to float rounds to 2147483648, because a float cannot hold 2147483647.
// That is why a saturated count reads 2^31. -7.9 truncates toward zero to -7.
TEST_F(Prediction, CountsFromFloatsSaturateAndNanReadsZero) {
  const std::pair<float, float> cases[] = {
      {INFINITY, 2147483648.0f}, {-INFINITY, -2147483648.0f}, {NAN, 0.0f}, {1e12f, 2147483648.0f}, {-7.9f, -7.0f}};
  for (const auto &[value, written] : cases) {
    SCOPED_TRACE(value);
    Hold(WEAPON_KNIFE);
    From().client.vuser4[0] = 12;
    for (int i = 0; i < 3; ++i) {
      From().client.vuser2[i] = value;
      From().client.vuser3[i] = value;
    }
    From().client.vuser4[1] = value;
    Run(1, 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(To().client.vuser2[i], written) << i;
      EXPECT_EQ(To().client.vuser3[i], written) << i;
    }
    EXPECT_EQ(To().client.vuser4[1], written);
  }
}

// The attack pulls the pin and holds it for 60 more commands. The count is then set to -infinity,
// which reads as INT_MIN. Releasing throws the grenade, and the count stays at INT_MIN instead of
// wrapping.
TEST_F(Prediction, AGrenadeThrownWithTheLowestCountTakesNoneBelowIt) {
  Hold(WEAPON_HEGRENADE);
  From().client.vuser4[0] = 12;
  From().client.vuser4[1] = 2;
  Run(1, BUTTON_ATTACK);
  Run(60, BUTTON_ATTACK);
  From().client.vuser4[1] = -INFINITY;  // the server's count changed under the pulled pin
  Run(1, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"2 0"});
  EXPECT_EQ(To().client.vuser4[1], -2147483648.0f);
}

TEST_F(Prediction, ABurstWithAnInfinitePunchSendsSaturatedParameters) {
  // An idle time of 50 keeps the idle animation from playing. The first run creates the weapon
  // object in g_pWpns, and the shoot time set on it then starts a burst. The infinite pitch
  // saturates to INT_MAX and the NaN yaw reads 0.
  Hold(WEAPON_GLOCK18, 1, 5);
  From().weapondata[WEAPON_GLOCK18].m_flTimeWeaponIdle = 50;
  Run(1, 0);
  g_pWpns[WEAPON_GLOCK18]->m_flGlock18Shoot = 1.0f;
  From().client.punchangle[0] = INFINITY;
  From().client.punchangle[1] = NAN;
  Run(1, 0);
  ASSERT_EQ(host::Engine().events.Queue().size(), 1u);
  EXPECT_EQ(host::Engine().events.Queue()[0].iparam1, INT_MAX);
  EXPECT_EQ(host::Engine().events.Queue()[0].iparam2, 0);
}

}  // namespace
