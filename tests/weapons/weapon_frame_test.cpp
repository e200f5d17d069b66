// The weapon base under the prediction loop: the remaining shots of a burst and their
// events, the shot counter after the trigger is released, reloads, the shield during a
// reload, the health edge, and the wrappers that act only on a command's final run.
#include <climits>
#include <cmath>

#include "cl_dll/weapons/prediction_wrappers.h"
#include "cl_dll/view/view.h"
#include "tests/weapons/prediction_fixture.h"

namespace {

class WeaponFrame : public Prediction {
 protected:
  // Holding a weapon, prepared by one command.
  static CBasePlayerWeapon &HoldPrepared(int id, int clip, int iuser3 = 1) {
    Hold(id, iuser3, clip);
    From().weapondata[id].m_flTimeWeaponIdle = 50.0f;
    Run(1, 0);
    return *g_pWpns[id];
  }
  static std::vector<std::string> Scripts() {
    std::vector<std::string> out;
    for (const host::PlayedEvent &event : host::Engine().events.Queue()) out.push_back(event.script);
    return out;
  }
};

// Seeds a burst with one shot already fired, then runs the same starting state twice. The first
// run is not the final one and must queue no event. The second is the final run and must queue
// exactly one.
TEST_F(WeaponFrame, ABurstFiresItsRemainingShotsAsEventsOnTheFinalRunOnly) {
  CBasePlayerWeapon &glock = HoldPrepared(WEAPON_GLOCK18, 3);
  From().client.punchangle[0] = 1.5f;
  From().client.punchangle[1] = -2.25f;
  From().playerstate.origin[2] = 30.0f;
  glock.m_flGlock18Shoot = 1.0f;
  glock.m_iGlock18ShotsFired = 1;
  // Saved because the first Run moves From() on. Restoring it, and the burst fields on the shared
  // weapon object, makes the second run start from the same point.
  const local_state_t before = From();

  Run(1, 0, 10, 0);
  EXPECT_TRUE(host::Engine().events.Queue().empty()) << "not the final run";
  // The clip goes from 3 to 1 even though the run queued no event.
  EXPECT_EQ(Record(WEAPON_GLOCK18).m_iClip, 1) << "two rounds taken all the same";

  From() = before;
  glock.m_flGlock18Shoot = 1.0f;
  glock.m_iGlock18ShotsFired = 1;
  Run(1, 0);
  ASSERT_EQ(Scripts(), std::vector<std::string>{"events/glock18.sc"});
  const host::PlayedEvent &shot = host::Engine().events.Queue()[0];
  // The punch angles 1.5 and -2.25 arrive as the integers 150 and -225, so they are scaled by 100.
  EXPECT_EQ(shot.flags, 1);
  EXPECT_EQ(shot.iparam1, 150);
  EXPECT_EQ(shot.iparam2, -225);
  EXPECT_EQ(shot.bparam1, 0) << "one round left";
  EXPECT_EQ(shot.origin[2], 30.0f) << "the final predicted origin";
  // fparam1 is only bounded, not pinned: its magnitude stays within 0.05.
  EXPECT_LE(std::fabs(shot.fparam1), 0.05f);
  EXPECT_EQ(glock.m_iGlock18ShotsFired, 2);
  EXPECT_GT(glock.m_flGlock18Shoot, 0.0f);
  EXPECT_EQ(UTIL_PlayerByIndex(1)->pev->effects & EF_MUZZLEFLASH, EF_MUZZLEFLASH);
}

// With a clip of 1 the burst takes the last round and clears its shoot time. The shot counter
// reaches 3 and no event is queued.
TEST_F(WeaponFrame, ABurstShotWithOneRoundLeftEndsTheBurstAndFiresNothing) {
  CBasePlayerWeapon &glock = HoldPrepared(WEAPON_GLOCK18, 1);
  glock.m_flGlock18Shoot = 1.0f;
  glock.m_iGlock18ShotsFired = 1;
  Run(1, 0);
  EXPECT_TRUE(host::Engine().events.Queue().empty());
  EXPECT_EQ(Record(WEAPON_GLOCK18).m_iClip, 0);
  EXPECT_EQ(glock.m_iGlock18ShotsFired, 3);
  EXPECT_EQ(glock.m_flGlock18Shoot, 0.0f);
}

// INT_MIN is the lowest clip an int can hold. The expectation is a clip of 0 afterwards and a
// cleared burst.
TEST_F(WeaponFrame, ABurstWithTheLowestClipTakesNoRoundBelowIt) {
  CBasePlayerWeapon &glock = HoldPrepared(WEAPON_GLOCK18, INT_MIN);
  glock.m_flGlock18Shoot = 1.0f;
  Run(1, 0);
  EXPECT_EQ(Record(WEAPON_GLOCK18).m_iClip, 0);
  EXPECT_EQ(glock.m_flGlock18Shoot, 0.0f);
}

// m_fInZoom serves here as the shot counter. One run with delayed fire drops 20 to 15, and it
// holds at 15 through 38 more runs. After 20 more runs it lies strictly between 5 and 15, and 100
// runs later it is 0.
TEST_F(WeaponFrame, AfterASprayTheShotCounterIsCappedThenDecays) {
  CBasePlayerWeapon &ak = HoldPrepared(WEAPON_AK47, 30);
  From().weapondata[WEAPON_AK47].m_fInZoom = 20;
  ak.m_bDelayFire = true;
  Run(1, 0);
  EXPECT_EQ(Record(WEAPON_AK47).m_fInZoom, 15);
  Run(38, 0);
  EXPECT_EQ(Record(WEAPON_AK47).m_fInZoom, 15) << "for 0.4 s";
  Run(20, 0);
  const int after = Record(WEAPON_AK47).m_fInZoom;
  EXPECT_LT(after, 15);
  EXPECT_GT(after, 5) << "one every 0.0225 s at most";
  Run(100, 0);
  EXPECT_EQ(Record(WEAPON_AK47).m_fInZoom, 0);
}

// Unlike the rifle case, the counter of 5 falls to 0 after a single run.
TEST_F(WeaponFrame, APistolsShotCounterDropsToZeroAtOnce) {
  HoldPrepared(WEAPON_USP, 12);
  From().weapondata[WEAPON_USP].m_fInZoom = 5;
  Run(1, 0);
  EXPECT_EQ(Record(WEAPON_USP).m_fInZoom, 0);
}

// The reserve read back from vuser4[1] starts at 50. Filling a clip of 10 up to 30 moves 20
// rounds, leaving 50 - 20 = 30. A next-attack time of 0.005 holds the reload for the first run but
// not the second.
TEST_F(WeaponFrame, AReloadCompletesOnceThePlayersTimerHasRunOut) {
  HoldPrepared(WEAPON_AK47, 10);
  From().client.vuser4[0] = 2;
  From().client.vuser4[1] = 50;
  From().weapondata[WEAPON_AK47].m_fInReload = 1;
  From().client.m_flNextAttack = 0.005f;
  Run(1, 0);
  EXPECT_EQ(Record(WEAPON_AK47).m_iClip, 10) << "not yet";
  Run(1, 0);
  EXPECT_EQ(Record(WEAPON_AK47).m_iClip, 30);
  EXPECT_EQ(Record(WEAPON_AK47).m_fInReload, 0);
  EXPECT_EQ(To().client.vuser4[1], 30.0f);
}

// The room in the clip is far larger than the reserve, so all 50 rounds move. That leaves a clip
// of INT_MIN + 50 and a reserve of 0.
TEST_F(WeaponFrame, AReloadOfAClipAtTheBottomOfTheRangeMovesWithoutOverflow) {
  HoldPrepared(WEAPON_AK47, INT_MIN);
  From().client.vuser4[0] = 2;
  From().client.vuser4[1] = 50;
  From().weapondata[WEAPON_AK47].m_fInReload = 1;
  Run(1, 0);
  EXPECT_EQ(Record(WEAPON_AK47).m_iClip, INT_MIN + 50);
  EXPECT_EQ(To().client.vuser4[1], 0.0f);
}

// iuser3 is 1 | 8 here rather than the default 1. With the reload pending, a secondary attack
// clears m_fInReload, moves no rounds and turns a next attack of -0.5 into -0.001.
TEST_F(WeaponFrame, RaisingTheShieldDuringAReloadCancelsIt) {
  HoldPrepared(WEAPON_DEAGLE, 3, 1 | 8);
  From().weapondata[WEAPON_DEAGLE].m_fInReload = 1;
  From().client.m_flNextAttack = -0.5f;
  Run(1, BUTTON_ATTACK2);
  EXPECT_EQ(Record(WEAPON_DEAGLE).m_fInReload, 0);
  EXPECT_EQ(Record(WEAPON_DEAGLE).m_iClip, 3) << "no rounds moved";
  EXPECT_EQ(To().client.m_flNextAttack, -0.001f);
}

// DefaultReload refuses with 0 both for a full clip and for an empty reserve, and plays no
// animation. g_runfuncs is set before the call that succeeds, because the animation wrapper drops
// unforced animations when it is 0.
TEST_F(WeaponFrame, DefaultReloadNeedsRoomInTheClipAndAReserve) {
  CBasePlayerWeapon &ak = HoldPrepared(WEAPON_AK47, 30);
  CBasePlayer *const player = UTIL_PlayerByIndex(1);
  player->m_rgAmmo[ak.m_iPrimaryAmmoType] = 50;
  EXPECT_EQ(ak.DefaultReload(30, 1, 2.5f), 0) << "a full clip";
  ak.m_iClip = 10;
  player->m_rgAmmo[ak.m_iPrimaryAmmoType] = 0;
  EXPECT_EQ(ak.DefaultReload(30, 1, 2.5f), 0) << "no reserve";
  EXPECT_TRUE(Anims().empty());
  player->m_rgAmmo[ak.m_iPrimaryAmmoType] = 50;
  g_runfuncs = 1;
  EXPECT_EQ(ak.DefaultReload(30, 1, 2.5f), 1);
  EXPECT_EQ(ak.m_fInReload, 1);
  EXPECT_EQ(ak.m_iClip, 10) << "rounds move when the reload completes";
  // The idle time comes out as 3.0 while the next attack is 2.5, so the two are not the same
  // value.
  EXPECT_FLOAT_EQ(ak.m_flTimeWeaponIdle, 3.0f);
  EXPECT_FLOAT_EQ(player->m_flNextAttack, 2.5f);
  EXPECT_EQ(Anims(), std::vector<std::string>{"1 0"});
}

TEST_F(WeaponFrame, TheHealthEdgeIsTakenOnFinalRunsOnly) {
  // Alive: the respawn deploys the weapon held, then the charge comes with a shield.
  HoldPrepared(WEAPON_KNIFE, -1, 1 | 8);
  From().client.health = 100;
  // m_iId is filled in so that Select has a C4 record to switch to.
  From().weapondata[WEAPON_C4].m_iId = WEAPON_C4;
  Select(WEAPON_C4);
  Run(1, 0);
  // Two animations play in this order: the respawn deploy of the knife, then the C4's.
  EXPECT_EQ(Anims(), (std::vector<std::string>{"3 0", "1 0"}));
  CBasePlayer *const player = UTIL_PlayerByIndex(1);
  EXPECT_EQ(player->pev->gamestate, 1);

  // A death replayed without runfuncs holsters nothing; the final run does.
  From().client.health = 0;
  // Marked by its expectation as not a final run, so gamestate stays 1.
  Run(1, 0, 10, 0);
  EXPECT_EQ(player->pev->gamestate, 1);
  // Health is set to 0 again before the final run, so that run also sees a dead player.
  From().client.health = 0;
  Run(1, 0);
  EXPECT_EQ(player->pev->gamestate, 0) << "the charge was holstered";
}

TEST_F(WeaponFrame, AHealthThatIsNotANumberCountsAsNeitherAliveNorDead) {
  HoldPrepared(WEAPON_KNIFE, -1);
  // A NaN health triggers neither the alive nor the dead branch, so no animation plays. INFINITY
  // counts as alive.
  From().client.health = NAN;
  Run(1, 0);
  EXPECT_TRUE(Anims().empty());
  From().client.health = INFINITY;
  Run(1, 0);
  ASSERT_FALSE(Anims().empty());
  EXPECT_EQ(Anims()[0], "3 0") << "alive after all: the respawn deploys the knife";
}

TEST_F(WeaponFrame, WrappersActOnlyOnAFinalRunWithAFinalState) {
  HoldPrepared(WEAPON_KNIFE, -1);
  // Cleared so that only the wrapper calls below can show up in the queues.
  host::Engine().events.ClearQueue();
  host::ClientEngine().sounds.clear();
  local_state_t final_state{};
  final_state.playerstate.origin[0] = 7.0f;
  v_angles[1] = 90.0f;
  float origin[3] = {1, 2, 3}, angles[3] = {4, 5, 6};

  // With runfuncs off, the event, the sound and the unforced animation are all dropped even though
  // a final state exists.
  g_runfuncs = 0;
  g_finalstate = &final_state;
  HUD_PlaybackEvent(1, nullptr, 1, 0, origin, angles, 0, 0, 0, 0, 0, 0);
  HUD_PlaySound("weapons/knife_hit1.wav", 1.0f);
  HUD_SendWeaponAnim(4, WEAPON_KNIFE, 0, 0);
  EXPECT_TRUE(host::Engine().events.Queue().empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(Anims().empty());
  // A fifth argument of 1 plays the animation anyway, and HUD_GetWeaponAnim and HUD_GetWeapon
  // report it.
  HUD_SendWeaponAnim(6, WEAPON_KNIFE, 2, 1);
  EXPECT_EQ(Anims(), std::vector<std::string>{"6 2"}) << "a forced animation plays";
  EXPECT_EQ(HUD_GetWeaponAnim(), 6);
  EXPECT_EQ(HUD_GetWeapon(), WEAPON_KNIFE);

  // A final run without a final state is still not enough for events or sounds.
  g_runfuncs = 1;
  g_finalstate = nullptr;
  HUD_PlaybackEvent(1, nullptr, 1, 0, origin, angles, 0, 0, 0, 0, 0, 0);
  HUD_PlaySound("weapons/knife_hit1.wav", 1.0f);
  EXPECT_TRUE(host::Engine().events.Queue().empty());
  EXPECT_TRUE(Sounds().empty());

  g_finalstate = &final_state;
  HUD_PlaybackEvent(1, nullptr, 1, 0.5f, origin, angles, 0.25f, 0, 3, 0, 1, 0);
  HUD_PlaySound("weapons/knife_hit1.wav", 0.8f);
  // Reset because final_state is a local that goes out of scope when the test ends.
  g_finalstate = nullptr;
  ASSERT_EQ(host::Engine().events.Queue().size(), 1u);
  // The event takes its origin from the final state and its angles from v_angles, not from the
  // origin and angles passed in. Index 1 names events/p228.sc.
  EXPECT_EQ(host::Engine().events.Queue()[0].Describe(),
            "events/p228.sc flags 1 invoker null delay 0.5 origin [7 0 0] angles [0 90 0] fparam1 0.25 fparam2 0 "
            "iparam1 3 iparam2 0 bparam1 1 bparam2 0");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"weapons/knife_hit1.wav 0.8 at 7 0 0"});
}

}  // namespace
