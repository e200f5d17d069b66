// The knife as the player uses it: slashes alternating two animations, the stab, the
// timers each leaves, and a new deploy starting the slashes over.
#include <climits>

#include "dlls/wpn_shared/knife.h"
#include "tests/weapons/prediction_fixture.h"

namespace {

// Each test starts from Prediction's setup with the knife in hand. It reads the knife's record,
// whose iuser1 counts the slashes the way m_iSwing does on the server.
class Knife : public Prediction {
 protected:
  // Holding the knife, drawn long enough ago for any attack.
  void SetUp() override {
    Prediction::SetUp();
    Hold(WEAPON_KNIFE);
  }
};

TEST_F(Knife, HoldingAttackSlashesWithAlternatingAnimations) {
  const int expected_anims[] = {KNIFE_MIDATTACK1HIT, KNIFE_MIDATTACK2HIT, KNIFE_MIDATTACK1HIT};
  // Each slash raises the count by one, and the animation follows the count before the raise. A
  // count of 0 plays the first hit, 1 the second, and 2 the first again.
  for (int slash = 0; slash < 3; ++slash) {
    EXPECT_EQ(RunUntilPlayed(BUTTON_ATTACK), std::vector<std::string>{std::to_string(expected_anims[slash]) + " 0"})
        << slash;
    EXPECT_EQ(Record(WEAPON_KNIFE).iuser1, slash + 1);
    EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flNextPrimaryAttack, 0.34f);
    // These timers are read after the command that struck, a hundredth below the 0.5 s and 2.0 s
    // the server's hit leaves.
    EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flNextSecondaryAttack, 0.49f);
    EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flTimeWeaponIdle, 1.99f);
    EXPECT_EQ(To().client.weaponanim, expected_anims[slash]);
  }
}

TEST_F(Knife, TheNextSlashWaitsItsTime) {
  Run(1, BUTTON_ATTACK);
  // One command of 0.01 s slashes. 33 more commands still find the next slash not ready; four more
  // bring it.
  Run(33, BUTTON_ATTACK);
  EXPECT_EQ(Record(WEAPON_KNIFE).iuser1, 1) << "0.33 s later the next slash is not ready";
  Run(4, BUTTON_ATTACK);
  EXPECT_EQ(Record(WEAPON_KNIFE).iuser1, 2) << "0.37 s later it came";
}

TEST_F(Knife, Attack2Stabs) {
  EXPECT_EQ(RunUntilPlayed(BUTTON_ATTACK2), std::vector<std::string>{"5 0"});
  EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flNextPrimaryAttack, 0.99f);
  EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flNextSecondaryAttack, 0.99f);
  EXPECT_EQ(Record(WEAPON_KNIFE).iuser1, 0) << "a stab is no slash";
  // The stab leaves the knife's next think 0.35 s ahead, the time the server's secondary attack
  // gives its Smack.
  EXPECT_FLOAT_EQ(g_pWpns[WEAPON_KNIFE]->pev->nextthink, 0.35f);
}

TEST_F(Knife, AfterANewDeployTheSlashesStartAgain) {
  RunUntilPlayed(BUTTON_ATTACK);
  RunUntilPlayed(BUTTON_ATTACK);
  EXPECT_EQ(Record(WEAPON_KNIFE).iuser1, 2);
  // Away to the charge and back.
  From().weapondata[WEAPON_C4].m_iId = WEAPON_C4;
  Select(WEAPON_C4);
  Run(1, 0);
  Select(WEAPON_KNIFE);
  Run(1, 0);
  // The new deploy plays "3 0" and clears the count. The next slash then plays "6 0", the
  // animation of a count of 0.
  EXPECT_EQ(Anims(), std::vector<std::string>{"3 0"});
  EXPECT_EQ(Record(WEAPON_KNIFE).iuser1, 0);
  EXPECT_EQ(RunUntilPlayed(BUTTON_ATTACK), std::vector<std::string>{"6 0"});
}

TEST_F(Knife, IdlesOnceItsIdleTimeRunsOut) {
  From().weapondata[WEAPON_KNIFE].m_flTimeWeaponIdle = 0.025f;
  // Three commands of 0.01 s leave the timer of 0.025 not yet run out. The fourth plays the idle
  // and sets 20 s, read here less that command.
  Run(3, 0);
  EXPECT_TRUE(Anims().empty());
  Run(1, 0);
  EXPECT_EQ(Anims(), std::vector<std::string>{"0 0"});
  EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flTimeWeaponIdle, 19.99f);
}

TEST_F(Knife, WithAShieldAttack2RaisesTheShieldInsteadOfStabbing) {
  // Bit 8 in iuser3 gives the player a shield, so Attack2 raises it instead of stabbing. Speed
  // drops to 180.
  Hold(WEAPON_KNIFE, 1 | 8);
  EXPECT_EQ(RunUntilPlayed(BUTTON_ATTACK2), std::vector<std::string>{"5 0"});  // KNIFE_SHIELD_UP
  EXPECT_EQ(Record(WEAPON_KNIFE).m_iWeaponState & WPNSTATE_SHIELD_DRAWN, WPNSTATE_SHIELD_DRAWN);
  EXPECT_EQ(g_pWpns[WEAPON_KNIFE]->m_fMaxSpeed, 180);
  EXPECT_TRUE(UTIL_PlayerByIndex(1)->m_bShieldDrawn);
  EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flNextPrimaryAttack, 0.39f);
  EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flTimeWeaponIdle, 0.59f);
  // Raised, the idle plays nothing.
  Run(100, 0);
  EXPECT_TRUE(Anims().empty());
  // The primary attack with a shield: the shield slash, 1.0 and 1.2.
  EXPECT_EQ(RunUntilPlayed(BUTTON_ATTACK), std::vector<std::string>{"2 0"});
  EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flNextPrimaryAttack, 0.99f);
  EXPECT_FLOAT_EQ(Record(WEAPON_KNIFE).m_flNextSecondaryAttack, 1.19f);
}

TEST_F(Knife, WithItsClientStateAndForwardHeldTheWeaponTimerClearsAndNoFrameRuns) {
  Run(1, 0);  // prepares the weapons
  g_pWpns[WEAPON_KNIFE]->m_iClientWeaponState = 1;
  From().client.m_flNextAttack = 0.5f;
  Run(1, BUTTON_ATTACK | BUTTON_FORWARD, 0);
  EXPECT_EQ(To().client.m_flNextAttack, 0.0f);
  EXPECT_TRUE(Anims().empty()) << "no slash";
}

TEST_F(Knife, ASlashCounterAtTheTopOfTheRangeWrapsAndKeepsAlternating) {
  // A count of INT_MAX is odd, so it plays the second animation. The raise wraps it to INT_MIN,
  // which is even, and the next slash plays the first again.
  From().weapondata[WEAPON_KNIFE].iuser1 = INT_MAX;
  Run(1, BUTTON_ATTACK);
  EXPECT_EQ(Anims(), std::vector<std::string>{"7 0"}) << "INT_MAX is odd";
  EXPECT_EQ(Record(WEAPON_KNIFE).iuser1, INT_MIN);
  EXPECT_EQ(RunUntilPlayed(BUTTON_ATTACK), std::vector<std::string>{"6 0"});
}

}  // namespace
