// The weapon step of a command: what goes back into the engine's output state, the
// weapon switch, the final-run rule, the field of view, the campaign game folder and
// the health edge.
#include <climits>
#include <cmath>
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/prediction_globals.h"
#include "dlls/wpn_shared/knife.h"
#include "host/client/client.h"
#include "tests/weapons/prediction_fixture.h"

namespace {

// A 100 ms command takes 0.1 from each timer and each timer then stops at its own floor. For
// example, 0.05 becomes -0.05 for the AK's primary timer, its aim bonus and the XM1014 pump, but
// the player's next-attack timer stops at -0.001.
TEST_F(Prediction, TimersAdvanceByTheCommandAndStopAtTheirFloors) {
  Hold(WEAPON_KNIFE);
  From().client.viewmodel = 0;  // no weapon frame: only the write-back
  weapon_data_t &ak = From().weapondata[WEAPON_AK47];
  ak.m_iId = WEAPON_AK47;
  ak.m_flNextPrimaryAttack = 0.05f;
  ak.m_flNextSecondaryAttack = 0.5f;
  ak.m_flTimeWeaponIdle = 0.5f;
  ak.m_fNextAimBonus = 0.05f;
  From().weapondata[WEAPON_M3].m_flPumpTime = -9999.0f;
  From().weapondata[WEAPON_XM1014].m_flPumpTime = 0.05f;
  From().client.m_flNextAttack = 0.05f;

  Run(1, 0, 100);
  EXPECT_FLOAT_EQ(Record(WEAPON_AK47).m_flNextPrimaryAttack, -0.05f);
  EXPECT_FLOAT_EQ(Record(WEAPON_AK47).m_fNextAimBonus, -0.05f);
  EXPECT_FLOAT_EQ(Record(WEAPON_XM1014).m_flPumpTime, -0.05f);
  EXPECT_FLOAT_EQ(To().client.m_flNextAttack, -0.001f);

  // After 1.1 s in all, the primary timer, the aim bonus and the XM1014 pump stop at -1. The
  // secondary, idle and reload timers stop at -0.001, where 0.5 - 1.1 would have given -0.6. The
  // M3's -9999 comes back unchanged.
  Run(10, 0, 100);
  EXPECT_EQ(Record(WEAPON_AK47).m_flNextPrimaryAttack, -1.0f) << "no lower";
  EXPECT_EQ(Record(WEAPON_AK47).m_flNextSecondaryAttack, -0.001f);
  EXPECT_EQ(Record(WEAPON_AK47).m_flTimeWeaponIdle, -0.001f);
  EXPECT_EQ(Record(WEAPON_AK47).m_flNextReload, -0.001f);
  EXPECT_EQ(Record(WEAPON_AK47).m_fNextAimBonus, -1.0f);
  EXPECT_EQ(Record(WEAPON_M3).m_flPumpTime, -9999.0f) << "kept exactly";
  EXPECT_EQ(Record(WEAPON_XM1014).m_flPumpTime, -1.0f);

  // A command of 0 ms moves no timer, and the floors still apply.
  From().weapondata[WEAPON_AK47].m_flNextPrimaryAttack = -3.0f;
  From().weapondata[WEAPON_AK47].m_flTimeWeaponIdle = 0.25f;
  Run(1, 0, 0);
  // The floor of -1 raises -3 even though no time passed.
  EXPECT_EQ(Record(WEAPON_AK47).m_flNextPrimaryAttack, -1.0f);
  EXPECT_EQ(Record(WEAPON_AK47).m_flTimeWeaponIdle, 0.25f);
}

// Records 0, 2 and 31 are filled with 0x5A bytes, but no weapon of theirs is prepared. Each one
// must still come back as all zero bytes.
TEST_F(Prediction, RecordsWithoutAWeaponLeaveAllZero) {
  Hold(WEAPON_KNIFE);
  for (int id : {0, 2, 31}) std::memset(&From().weapondata[id], 0x5A, sizeof(weapon_data_t));
  Run(1, 0);
  const weapon_data_t zero{};
  for (int id : {0, 2, 31}) EXPECT_EQ(std::memcmp(&Record(id), &zero, sizeof(zero)), 0) << id;
}

// The knife's record carries the knife's identifier, so selecting it from the C4 switches the
// state to the knife. The state gets the knife's draw animation and view model, and 0.74 s on the
// next-attack timer once the 10 ms command has run. Exactly one animation is played.
TEST_F(Prediction, SelectingTheKnifeFromTheChargeDeploysIt) {
  Hold(WEAPON_C4);
  From().client.viewmodel = 0;
  From().weapondata[WEAPON_KNIFE].m_iId = WEAPON_KNIFE;
  Select(WEAPON_KNIFE);
  Run(1, 0, 10);
  EXPECT_EQ(To().client.m_iId, WEAPON_KNIFE);
  EXPECT_EQ(To().client.weaponanim, KNIFE_DRAW);
  EXPECT_EQ(To().client.viewmodel, Model("models/v_knife.mdl"));
  EXPECT_FLOAT_EQ(To().client.m_flNextAttack, 0.74f);
  EXPECT_EQ(Anims(), std::vector<std::string>{"3 0"});
}

// The same switch with runfuncs 0 gives an identical state. Only the played animation depends on
// the final run.
TEST_F(Prediction, ASwitchOnARunThatIsNotFinalChangesTheStateButPlaysNothing) {
  Hold(WEAPON_C4);
  From().client.viewmodel = 0;
  From().weapondata[WEAPON_KNIFE].m_iId = WEAPON_KNIFE;
  Select(WEAPON_KNIFE);
  Run(1, 0, 10, 0);
  EXPECT_EQ(To().client.m_iId, WEAPON_KNIFE);
  EXPECT_EQ(To().client.weaponanim, KNIFE_DRAW);
  EXPECT_EQ(To().client.viewmodel, Model("models/v_knife.mdl"));
  EXPECT_FLOAT_EQ(To().client.m_flNextAttack, 0.74f);
  EXPECT_TRUE(Anims().empty());
}

// Three cases: the selection is the weapon already held, the knife's record carries the AK47's
// identifier, or the selection is 40, which is past the 32 records and so writes no record. Each
// case leaves the C4 held with no view model. The next-attack timer falls from 0 to its floor of
// -0.001.
TEST_F(Prediction, SelectingTheWeaponHeldOrOneTheStateDoesNotListChangesNothing) {
  struct Case {
    int select;
    int record_id;  // what the selected weapon's record carries
  };
  const Case cases[] = {{WEAPON_C4, WEAPON_C4}, {WEAPON_KNIFE, WEAPON_AK47}, {40, 40}};
  for (const Case &c : cases) {
    Hold(WEAPON_C4);
    From().client.viewmodel = 0;
    From().client.m_flNextAttack = 0;
    if (c.select < 32) From().weapondata[c.select].m_iId = c.record_id;
    Select(c.select);
    Run(1, 0, 10);
    EXPECT_EQ(To().client.m_iId, WEAPON_C4) << c.select;
    EXPECT_EQ(To().client.viewmodel, 0) << c.select;
    EXPECT_EQ(To().client.m_flNextAttack, -0.001f) << c.select;
    // The record is reset so the next case starts from an empty slot.
    if (c.select < 32) From().weapondata[c.select].m_iId = 0;
  }
}

// The 8 bit in iuser3 marks the shield. Going from the grenade to the knife with it set gives the
// shield view model and the shield draw animation.
TEST_F(Prediction, FromTheGrenadeWithAShieldTheKnifeComesWithTheShieldModel) {
  Hold(WEAPON_HEGRENADE, 1 | 8);
  From().weapondata[WEAPON_KNIFE].m_iId = WEAPON_KNIFE;
  Select(WEAPON_KNIFE);
  Run(1, 0);
  EXPECT_EQ(To().client.viewmodel, Model("models/shield/v_shield_knife.mdl"));
  EXPECT_EQ(To().client.weaponanim, KNIFE_SHIELD_DRAW);
  EXPECT_TRUE(g_bHoldingShield);
}

// With the 8 bit set, g_bHoldingShield becomes true for the knife and the USP only; the AK47 and
// the C4 leave it false. Without the bit it is false for every weapon.
TEST_F(Prediction, TheShieldFlagCountsOnlyWithAShieldCapableWeapon) {
  const std::pair<int, bool> cases[] = {
      {WEAPON_KNIFE, true}, {WEAPON_USP, true}, {WEAPON_AK47, false}, {WEAPON_C4, false}};
  for (const auto &[id, shield] : cases) {
    Hold(id, 1 | 8);
    Run(1, 0);
    EXPECT_EQ(g_bHoldingShield, shield) << id;
    Hold(id, 1);
    Run(1, 0);
    EXPECT_FALSE(g_bHoldingShield) << id;
  }
}

TEST_F(Prediction, TheFieldOfViewLeavesAsTheServerLastSetIt) {
  // The server's SetFOV message of 90 is delivered first. It replaces whatever field of view the
  // state carries.
  ASSERT_EQ(host::DeliverUserMessage("SetFOV", {90}), 1);
  Hold(WEAPON_KNIFE);
  From().client.fov = 40;
  Run(1, 0);
  EXPECT_EQ(To().client.fov, 90.0f);
  // Also when no weapon is held.
  From().client.m_iId = 0;
  From().client.fov = 10;
  Run(1, 0);
  EXPECT_EQ(To().client.fov, 90.0f);
}

TEST_F(Prediction, TheFinalStateIsSetOnlyWhileAStepRuns) {
  // An identifier of 0 ends the step early, and g_finalstate is null afterwards in that case as
  // well.
  Hold(0);
  Run(1, 0);
  EXPECT_EQ(g_finalstate, nullptr) << "the early exit clears it too";
  Hold(WEAPON_KNIFE);
  Run(1, 0);
  EXPECT_EQ(g_finalstate, nullptr);
}

TEST_F(Prediction, HeldIdentifiersWithoutAPreparedWeaponEndTheStep) {
  // The cases are unprepared, negative and very large identifiers with the attack button held. The
  // identifier, the animation and the ammunition count all pass through unchanged, and the knife's
  // record keeps iuser1 at 0.
  for (int id : {0, 2, 31, 99, -5, INT_MAX}) {
    Hold(WEAPON_KNIFE);
    From().client.m_iId = id;
    From().client.weaponanim = 77;
    From().client.vuser4[0] = 12;
    From().client.vuser4[1] = 5;
    Run(1, BUTTON_ATTACK);
    EXPECT_EQ(To().client.m_iId, id);
    EXPECT_EQ(To().client.weaponanim, 77) << id;
    EXPECT_EQ(To().client.vuser4[1], 5.0f) << id;
    EXPECT_EQ(Record(WEAPON_KNIFE).iuser1, 0) << id;
  }
}

// Binds with the game folder "bmcamp" instead of the default "bmark".
class CampaignPrediction : public Prediction {
 protected:
  void SetUp() override { Bind("bmcamp"); }
};

// The attack, the 100 ms command and the selection of the C4 all change nothing. The field of view
// is 0 because no SetFOV was delivered. A precache returning 1 and an empty g_pWpns show that no
// weapon was set up.
TEST_F(CampaignPrediction, NothingIsPreparedOrPrecachedAndTheStateStaysTheEnginesButTheFieldOfView) {
  EXPECT_EQ(gHUD.m_iGameType, GAME_BMCAMP);
  Hold(WEAPON_KNIFE);
  From().client.fov = 40;
  From().client.weaponanim = 5;
  From().weapondata[WEAPON_KNIFE].m_flNextPrimaryAttack = 0.5f;
  Select(WEAPON_C4);
  From().weapondata[WEAPON_C4].m_iId = WEAPON_C4;
  Run(1, BUTTON_ATTACK, 100);
  EXPECT_EQ(To().client.weaponanim, 5);
  EXPECT_EQ(To().client.m_iId, WEAPON_KNIFE);
  EXPECT_EQ(To().weapondata[WEAPON_KNIFE].m_flNextPrimaryAttack, 0.5f) << "no timer moves";
  EXPECT_EQ(To().client.fov, 0.0f) << "the server's field of view, 0 until it sends one";
  EXPECT_EQ(host::Engine().events.Precache("events/knife.sc"), 1) << "nothing was precached before";
  for (int id = 0; id < MAX_WEAPONS; ++id) EXPECT_EQ(g_pWpns[id], nullptr) << id;
}

}  // namespace
