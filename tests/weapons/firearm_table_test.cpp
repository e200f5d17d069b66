// Every firearm against its table: the speed (not zoomed and zoomed), the time between
// shots and the idle time after one, standing still, and the reload's animation and time.
#include "tests/weapons/firearm_fixture.h"

namespace {

struct FirearmRow {
  int id;
  float speed, zoomed_speed;
  float cycle, idle;
  const char *reload_anim;
  float reload_time;
};

// clang-format off
const FirearmRow kFirearms[] = {
    {WEAPON_AK47, 221, 221, 0.0955f, 1.9f, "1 0", 2.45f},
    {WEAPON_AUG, 240, 240, 0.0825f, 1.9f, "1 0", 3.3f},
    {WEAPON_FAMAS, 240, 240, 0.0825f, 1.1f, "1 0", 3.3f},
    {WEAPON_GALIL, 240, 240, 0.0875f, 1.28f, "1 0", 2.45f},
    {WEAPON_M4A1, 230, 230, 0.0875f, 1.5f, "11 0", 3.05f},
    {WEAPON_SG552, 235, 200, 0.0825f, 2.0f, "1 0", 3.0f},
    {WEAPON_M249, 220, 220, 0.1f, 1.6f, "3 0", 4.7f},
    {WEAPON_MAC10, 250, 250, 0.07f, 2.0f, "1 0", 3.15f},
    {WEAPON_TMP, 250, 250, 0.07f, 2.0f, "1 0", 2.12f},
    {WEAPON_MP5N, 250, 250, 0.075f, 2.0f, "1 0", 2.63f},
    {WEAPON_P90, 245, 245, 0.066f, 2.0f, "1 0", 3.4f},
    {WEAPON_UMP45, 250, 250, 0.1f, 2.0f, "1 0", 3.5f},
    // The pistols' cycle is shortened by each shot.
    {WEAPON_DEAGLE, 250, 250, 0.225f, 1.8f, "4 0", 2.2f},
    {WEAPON_ELITE, 250, 250, 0.075f, 2.0f, "14 0", 4.5f},
    {WEAPON_FIVESEVEN, 250, 250, 0.15f, 2.0f, "4 0", 2.7f},
    {WEAPON_GLOCK18, 250, 250, 0.15f, 2.5f, "7 0", 2.2f},
    {WEAPON_P228, 250, 250, 0.15f, 2.0f, "5 0", 2.7f},
    {WEAPON_USP, 250, 250, 0.15f, 2.0f, "13 0", 2.7f},
    {WEAPON_AWP, 210, 150, 1.45f, 2.0f, "4 0", 2.5f},
    {WEAPON_SCOUT, 260, 220, 1.25f, 1.8f, "3 0", 2.0f},
    {WEAPON_G3SG1, 210, 150, 0.25f, 1.8f, "3 0", 3.5f},
    {WEAPON_SG550, 210, 150, 0.25f, 1.8f, "3 0", 3.35f},
    // The shotguns' reload starts: the first stage's animation and time.
    {WEAPON_M3, 230, 230, 0.875f, 2.5f, "5 0", 0.55f},
    {WEAPON_XM1014, 240, 240, 0.25f, 2.25f, "5 0", 0.55f},
};
// clang-format on

using FirearmTable = Firearm;

TEST_F(FirearmTable, EveryFirearmsSpeedCycleIdleAndReload) {
  EXPECT_EQ(std::size(kFirearms), 24u);
  for (const FirearmRow &row : kFirearms) {
    SCOPED_TRACE(row.id);
    CBasePlayerWeapon &weapon = Ready(row.id, 4);
    weapon.Deploy();
    Player().m_iFOV = 90;
    EXPECT_EQ(weapon.GetMaxSpeed(), row.speed);
    Player().m_iFOV = 40;
    EXPECT_EQ(weapon.GetMaxSpeed(), row.zoomed_speed);
    Player().m_iFOV = 90;

    Fire();
    EXPECT_EQ(Record(row.id).m_iClip, 3);
    EXPECT_FLOAT_EQ(Record(row.id).m_flNextPrimaryAttack, row.cycle);
    EXPECT_FLOAT_EQ(Record(row.id).m_flTimeWeaponIdle, row.idle);

    Reserve(50);
    From().weapondata[row.id].m_flNextPrimaryAttack = -1;
    if (row.id == WEAPON_GLOCK18) host::Engine().random.Script(1);  // its reload animation
    Run(1, BUTTON_RELOAD, 0);
    EXPECT_EQ(Anims(), std::vector<std::string>{row.reload_anim});
    EXPECT_FLOAT_EQ(To().client.m_flNextAttack, row.reload_time);
  }
}

}  // namespace
