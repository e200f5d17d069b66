// The explosive charge: the client's refusal to plant, its idle, deploying and
// holstering with a shield, the arming the server's signal would start, and a charge
// placed by a map.
#include <cstring>

#include "dlls/wpn_shared/c4.h"
#include "tests/weapons/prediction_fixture.h"

namespace {

// Fixture for the charge tests: a helper that puts the C4 in hand with a given reserve, and direct
// access to the prediction's C4 object so the tests can read its arming fields.
class Charge : public Prediction {
 protected:
  // Fills the first two vuser4 entries with the ammunition type and the reserve count. The other
  // fixtures fill the same two entries the same way.
  static void HoldCharge(int count) {
    Hold(WEAPON_C4);
    From().client.vuser4[0] = 14;
    From().client.vuser4[1] = static_cast<float>(count);
    // An idle time 5 s away keeps idle animations out of the short runs. The idle test resets it
    // to 0 to get them.
    From().weapondata[WEAPON_C4].m_flTimeWeaponIdle = 5.0f;
  }
  // Downcasts the shared weapon slot. It points at a live CC4 only after a Run has prepared the
  // weapons.
  static CC4 &C4() { return *static_cast<CC4 *>(g_pWpns[WEAPON_C4]); }
};

// Without the planting signal, the trigger only restarts a one-second delay. It reads 0.99 after
// the first 0.01 s command.
TEST_F(Charge, EachTriggerPullOnlyDelaysTheNextAttempt) {
  HoldCharge(1);
  Run(1, BUTTON_ATTACK);
  EXPECT_TRUE(Anims().empty());
  EXPECT_FLOAT_EQ(Record(WEAPON_C4).m_flNextPrimaryAttack, 0.99f);
  // After 98 more commands, 0.98 s have passed, so the timer stands at 0.01. The held trigger has
  // not fired again.
  Run(98, BUTTON_ATTACK);
  EXPECT_GT(Record(WEAPON_C4).m_flNextPrimaryAttack, 0.0f);
  // Pulled again once ready: the delay starts over, and still nothing is animated.
  for (int i = 0; i < 5 && Record(WEAPON_C4).m_flNextPrimaryAttack < 0.5f; ++i) {
    Run(1, BUTTON_ATTACK);
    EXPECT_TRUE(Anims().empty());
  }
  EXPECT_FLOAT_EQ(Record(WEAPON_C4).m_flNextPrimaryAttack, 0.99f);
  // The reserve is still one, so none of these pulls planted anything.
  EXPECT_EQ(To().client.vuser4[1], 1.0f);
}

TEST_F(Charge, WithNoneInReserveTheTriggerChangesNothing) {
  HoldCharge(0);
  Run(1, BUTTON_ATTACK);
  // -0.01 is the timer counted down by one command from zero, so the attack path never set it.
  EXPECT_EQ(Record(WEAPON_C4).m_flNextPrimaryAttack, -0.01f);
  EXPECT_TRUE(Anims().empty());
}

// With its idle time run out, each single command plays both animations. The idle time is
// therefore still run out after every pass.
TEST_F(Charge, OnceItsIdleTimeHasRunOutEveryIdlePlaysTheDrawThenTheIdle) {
  HoldCharge(1);
  From().weapondata[WEAPON_C4].m_flTimeWeaponIdle = 0.0f;
  for (int i = 0; i < 3; ++i) {
    Run(1, 0);
    EXPECT_EQ(Anims(), (std::vector<std::string>{"1 0", "0 0"})) << i;
  }
}

TEST_F(Charge, HoldingAttack2ThatItLacksDoesNotBlockItsIdle) {
  HoldCharge(1);
  From().weapondata[WEAPON_C4].m_flTimeWeaponIdle = 0.0f;
  Run(1, BUTTON_ATTACK2);
  EXPECT_EQ(Anims(), (std::vector<std::string>{"1 0", "0 0"}));
}

// The shield bit 8 in iuser3 makes the C4 deploy set gamestate 1. Switching back to the knife
// returns it to 0. Each target slot gets its m_iId before Select.
TEST_F(Charge, DeployedWithAShieldSetsTheGameStateAndHolsteringRestoresIt) {
  Hold(WEAPON_KNIFE, 1 | 8);
  From().weapondata[WEAPON_KNIFE].m_flTimeWeaponIdle = 5.0f;
  From().weapondata[WEAPON_C4].m_iId = WEAPON_C4;
  Select(WEAPON_C4);
  Run(1, 0);
  EXPECT_EQ(To().client.viewmodel, Model("models/v_c4.mdl"));
  EXPECT_EQ(Anims(), std::vector<std::string>{"1 0"});
  EXPECT_EQ(UTIL_PlayerByIndex(1)->pev->gamestate, 1);
  From().weapondata[WEAPON_KNIFE].m_iId = WEAPON_KNIFE;
  Select(WEAPON_KNIFE);
  Run(1, 0);
  EXPECT_EQ(UTIL_PlayerByIndex(1)->pev->gamestate, 0);
}

// The first command prepares the weapons, so player 1 exists before its signal state is set.
// Planting also needs the player on the ground.
TEST_F(Charge, WithThePlantingSignalOnTheGroundItArmsAndPlants) {
  HoldCharge(1);
  Run(1, 0);
  UTIL_PlayerByIndex(1)->m_signals.m_flState = SIGNAL_PLANTING;
  From().client.flags = FL_ONGROUND;
  host::Engine().random.Script(12);
  Run(1, BUTTON_ATTACK);
  EXPECT_EQ(Anims(), std::vector<std::string>{"3 0"});
  EXPECT_TRUE(C4().m_bStartedArming);
  // The armed time is the command's start, which is the clock less 0.01, plus 3 s.
  EXPECT_FLOAT_EQ(C4().m_fArmedTime, host::Engine().clock.Now() - 0.01 + 3.0);
  // The drop 0.75 s before the end, then the plant with its radio call.
  EXPECT_EQ(RunUntilPlayed(BUTTON_ATTACK), std::vector<std::string>{"2 0"});
  // A hundred more commands finish the plant. Arming is cleared, the reserve drops from 1 to 0,
  // and exactly one radio sound plays.
  Run(100, BUTTON_ATTACK);
  EXPECT_FALSE(C4().m_bStartedArming);
  EXPECT_EQ(To().client.vuser4[1], 0.0f);
  EXPECT_EQ(host::ClientEngine().sounds.size(), 1u);
  EXPECT_EQ(host::ClientEngine().sounds[0], "BOMBPL 1 pitch 100");
}

// Arming is started on the ground, then the ground flag is cleared. The next animation is the
// idle, arming stops, and the next attempt waits 1.49.
TEST_F(Charge, LeavingTheGroundWhileArmingStopsIt) {
  HoldCharge(1);
  Run(1, 0);
  UTIL_PlayerByIndex(1)->m_signals.m_flState = SIGNAL_PLANTING;
  From().client.flags = FL_ONGROUND;
  Run(1, BUTTON_ATTACK);
  From().client.flags = 0;
  EXPECT_EQ(RunUntilPlayed(BUTTON_ATTACK), std::vector<std::string>{"0 0"});
  EXPECT_FALSE(C4().m_bStartedArming);
  EXPECT_FLOAT_EQ(Record(WEAPON_C4).m_flNextPrimaryAttack, 1.49f);
}

// Spawns CC4 objects by hand with zeroed entity variables, because a map-placed charge has no
// player or prediction record behind it.
TEST_F(Charge, AChargeAMapNamesSpawnsWithoutTheEngineEntriesTheClientLeavesEmpty) {
  Run(1, 0);  // prepares the weapons and fills the client's engine table
  // Both entries must really be null, or the test would not show that Spawn and KeyValue get by
  // without them.
  ASSERT_EQ(g_engfuncs.pfnDropToFloor, nullptr);
  ASSERT_EQ(g_engfuncs.pfnAllocString, nullptr);
  CC4 placed;
  entvars_t vars;
  std::memset(&vars, 0, sizeof(vars));
  vars.targetname = MAKE_STRING("bomb_target");
  placed.pev = &vars;
  placed.Spawn();
  EXPECT_EQ(vars.effects & EF_NODRAW, EF_NODRAW);
  // With a target name, Spawn hides the charge, gives it body 3 and sets no think.
  EXPECT_EQ(vars.body, 3);
  EXPECT_EQ(placed.m_pfnThink, nullptr);

  const struct {
    const char *key, *value;
    int handled;
  } pairs[] = {{"detonatedelay", "45", 1},
               {"detonatetarget", "boom", 1},
               {"defusetarget", "defused", 1},
               {"angles", "0 90 0", 0}};
  for (const auto &pair : pairs) {
    // fHandled starts at -1, so the check sees whether KeyValue wrote 0 or 1.
    KeyValueData kvd = {"weapon_c4", pair.key, pair.value, -1};
    placed.KeyValue(&kvd);
    EXPECT_EQ(kvd.fHandled, pair.handled) << pair.key;
  }
  // The detonation delay lands in speed as a number. The string keys leave noise1 and target at
  // zero.
  EXPECT_EQ(vars.speed, 45.0f);
  EXPECT_EQ(vars.noise1, 0) << "no engine string without the engine's entry";
  EXPECT_EQ(vars.target, 0);

  // Without a target name it falls to the floor on its own think.
  CC4 dropped;
  entvars_t free_vars;
  std::memset(&free_vars, 0, sizeof(free_vars));
  dropped.pev = &free_vars;
  dropped.Spawn();
  // A charge without a target name gets a think 0.1 s ahead. Think and Use are then called to show
  // that they return on the client.
  EXPECT_NE(dropped.m_pfnThink, nullptr);
  EXPECT_FLOAT_EQ(free_vars.nextthink, 0.1f);
  dropped.Think();  // does nothing on the client
  dropped.Use(nullptr, nullptr, USE_ON, 0);
}

}  // namespace
