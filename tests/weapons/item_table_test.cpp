// The item table of all 29 weapon classes as preparation leaves it, their class names,
// speeds, and the view model and draw animation each deploys with.
#include <cstring>
#include <string>

#include "tests/weapons/prediction_fixture.h"

namespace {

// One expected item-table entry per weapon class, plus the view model and draw sequence its deploy
// should show.
struct ItemRow {
  int id;
  const char *name;  // "" for the classes that set no class name
  int slot, position;
  const char *ammo;  // null for none
  // -1 in max_ammo or max_clip means the class has no reserve or no clip. The knife and the
  // throwables carry -1 clips.
  int max_ammo, max_clip, weight, flags;
  const char *view_model;
  // The draw sequence number. The deploy is expected to play it as "draw 0".
  int draw;
};

// clang-format off
const ItemRow kItems[] = {
    {WEAPON_P228, "weapon_p228", 1, 3, "357SIG", 52, 13, 5, 0, "models/v_p228.mdl", 6},
    {WEAPON_SCOUT, "weapon_scout", 0, 9, "762Nato", 90, 10, 30, 0, "models/v_scout.mdl", 4},
    {WEAPON_HEGRENADE, "", 3, 1, "HEGrenade", 1, -1, 2, 24, "models/v_hegrenade.mdl", 3},
    {WEAPON_XM1014, "", 0, 12, "buckshot", 32, 7, 20, 0, "models/v_xm1014.mdl", 6},
    {WEAPON_C4, "", 4, 3, "C4", 1, -1, 3, 24, "models/v_c4.mdl", 1},
    {WEAPON_MAC10, "weapon_mac10", 0, 13, "45acp", 100, 30, 25, 0, "models/v_mac10.mdl", 2},
    {WEAPON_AUG, "weapon_aug", 0, 14, "556Nato", 90, 30, 25, 0, "models/v_aug.mdl", 2},
    {WEAPON_SMOKEGRENADE, "weapon_smokegrenade", 3, 3, "SmokeGrenade", 1, -1, 1, 24, "models/v_smokegrenade.mdl", 3},
    {WEAPON_ELITE, "weapon_elite", 1, 5, "9mm", 120, 30, 5, 0, "models/v_elite.mdl", 15},
    {WEAPON_FIVESEVEN, "weapon_fiveseven", 1, 6, "57mm", 100, 20, 5, 0, "models/v_fiveseven.mdl", 5},
    {WEAPON_UMP45, "weapon_ump45", 0, 15, "45ACP", 100, 25, 25, 0, "models/v_ump45.mdl", 2},
    {WEAPON_SG550, "weapon_sg550", 0, 16, "556Nato", 90, 30, 20, 0, "models/v_sg550.mdl", 4},
    {WEAPON_GALIL, "weapon_galil", 0, 17, "556Nato", 90, 35, 25, 0, "models/v_galil.mdl", 2},
    {WEAPON_FAMAS, "weapon_famas", 0, 18, "556Nato", 90, 25, 75, 0, "models/v_famas.mdl", 2},
    {WEAPON_USP, "weapon_usp", 1, 4, "45ACP", 100, 12, 5, 0, "models/v_usp.mdl", 14},
    {WEAPON_GLOCK18, "weapon_glock18", 1, 2, "9mm", 120, 20, 5, 0, "models/v_glock18.mdl", 8},
    {WEAPON_AWP, "weapon_awp", 0, 2, "338Magnum", 30, 10, 30, 0, "models/v_awp.mdl", 5},
    {WEAPON_MP5N, "weapon_mp5navy", 0, 7, "9mm", 120, 30, 25, 0, "models/v_mp5.mdl", 2},
    {WEAPON_M249, "weapon_m249", 0, 4, "556NatoBox", 200, 100, 25, 0, "models/v_m249.mdl", 4},
    {WEAPON_M3, "weapon_m3", 0, 5, "buckshot", 32, 8, 20, 0, "models/v_m3.mdl", 6},
    {WEAPON_M4A1, "weapon_m4a1", 0, 6, "556Nato", 90, 30, 25, 0, "models/v_m4a1.mdl", 12},
    {WEAPON_TMP, "weapon_tmp", 0, 11, "9mm", 120, 30, 25, 0, "models/v_tmp.mdl", 2},
    {WEAPON_G3SG1, "weapon_g3sg1", 0, 3, "762Nato", 90, 20, 20, 0, "models/v_g3sg1.mdl", 4},
    {WEAPON_FLASHBANG, "weapon_flashbang", 3, 2, "Flashbang", 2, -1, 1, 24, "models/v_flashbang.mdl", 3},
    {WEAPON_DEAGLE, "weapon_deagle", 1, 1, "50AE", 35, 7, 7, 0, "models/v_deagle.mdl", 5},
    {WEAPON_SG552, "weapon_sg552", 0, 10, "556Nato", 90, 30, 25, 0, "models/v_sg552.mdl", 2},
    {WEAPON_AK47, "weapon_ak47", 0, 1, "762Nato", 90, 30, 25, 0, "models/v_ak47.mdl", 2},
    {WEAPON_KNIFE, "", 2, 1, nullptr, -1, -1, 0, 0, "models/v_knife.mdl", 3},
    {WEAPON_P90, "weapon_p90", 0, 8, "57mm", 100, 50, 26, 0, "models/v_p90.mdl", 2},
};
// clang-format on

class ItemTable : public Prediction {
 protected:
  // Registers every view model and the two shield models before the base setup. Each deploy then
  // finds its model by name and the test can compare indices.
  void SetUp() override {
    for (const ItemRow &row : kItems) host::Engine().models.Add(row.view_model);
    for (const char *shield : {"models/shield/v_shield_deagle.mdl", "models/shield/v_shield_usp.mdl"}) {
      host::Engine().models.Add(shield);
    }
    Prediction::SetUp();
  }

  // From the knife to the weapon; the animations of that command.
  static std::vector<std::string> SelectFromTheKnife(int id, int iuser3 = 1) {
    // Starts from the knife with its idle 5 s away, so the command's animations come only from the
    // new weapon's deploy.
    Hold(WEAPON_KNIFE, iuser3);
    From().weapondata[WEAPON_KNIFE].m_flTimeWeaponIdle = 5.0f;
    // A grenade deploys only with one in reserve: ammunition type 0, one of it.
    From().client.vuser4[0] = 0;
    From().client.vuser4[1] = 1;
    // The target slot's m_iId is filled before Select, as in every selection in these tests.
    From().weapondata[id].m_iId = id;
    Select(id);
    Run(1, 0);
    return Anims();
  }
};

// One idle command prepares the weapons. After that, ItemInfoArray and g_pWpns must match the
// table for every class.
TEST_F(ItemTable, PreparationFillsTheItemInformationOfAll29Classes) {
  Hold(WEAPON_KNIFE);
  Run(1, 0);
  for (const ItemRow &row : kItems) {
    SCOPED_TRACE(row.id);
    const ItemInfo &info = CBasePlayerItem::ItemInfoArray[row.id];
    EXPECT_EQ(info.iId, row.id);
    // Classes that set no class name must still give an empty string, not null, before STREQ can
    // compare them.
    ASSERT_NE(info.pszName, nullptr);
    EXPECT_STREQ(info.pszName, row.name);
    EXPECT_EQ(info.iSlot, row.slot);
    EXPECT_EQ(info.iPosition, row.position);
    if (row.ammo == nullptr) {
      EXPECT_EQ(info.pszAmmo1, nullptr);
    } else {
      EXPECT_STREQ(info.pszAmmo1, row.ammo);
    }
    EXPECT_EQ(info.iMaxAmmo1, row.max_ammo);
    // No class has a second ammunition, so its name is null and its maximum is -1.
    EXPECT_EQ(info.pszAmmo2, nullptr);
    EXPECT_EQ(info.iMaxAmmo2, -1);
    EXPECT_EQ(info.iMaxClip, row.max_clip);
    EXPECT_EQ(info.iWeight, row.weight);
    EXPECT_EQ(info.iFlags, row.flags);
    ASSERT_NE(g_pWpns[row.id], nullptr);
    EXPECT_EQ(g_pWpns[row.id]->m_iId, row.id);
  }
  // Ids 0, 2 and 31 have no class and stay empty.
  for (int id : {0, 2, 31}) EXPECT_EQ(g_pWpns[id], nullptr) << id;
}

// Event ids are handed out from 1 in the order preparation precaches them. The elite takes two
// ids, so the 28 scripts end at id 28, and id 29 reads as an empty script.
TEST_F(ItemTable, EventScriptsArePrecachedInPreparationOrder) {
  Hold(WEAPON_KNIFE);
  Run(1, 0);
  const char *const scripts[] = {
      "events/p228.sc",        "events/scout.sc",     "events/createexplo.sc", "events/xm1014.sc",
      "events/mac10.sc",       "events/aug.sc",       "events/createsmoke.sc", "events/elite_left.sc",
      "events/elite_right.sc", "events/fiveseven.sc", "events/ump45.sc",       "events/sg550.sc",
      "events/galil.sc",       "events/famas.sc",     "events/usp.sc",         "events/glock18.sc",
      "events/awp.sc",         "events/mp5n.sc",      "events/m249.sc",        "events/m4a1.sc",
      "events/m3.sc",          "events/tmp.sc",       "events/g3sg1.sc",       "events/deagle.sc",
      "events/sg552.sc",       "events/ak47.sc",      "events/knife.sc",       "events/p90.sc"};
  for (size_t i = 0; i < std::size(scripts); ++i) {
    EXPECT_EQ(host::Engine().events.Script(static_cast<unsigned short>(i + 1)), scripts[i]);
  }
  EXPECT_EQ(host::Engine().events.Script(static_cast<unsigned short>(std::size(scripts) + 1)), "");
}

// The knife is skipped because every selection starts from it. The glock's draw depends on a
// random draw, so 1 is scripted to get sequence 8.
TEST_F(ItemTable, EachClassDeploysWithItsViewModelAndDrawAnimation) {
  for (const ItemRow &row : kItems) {
    if (row.id == WEAPON_KNIFE) continue;
    SCOPED_TRACE(row.id);
    if (row.id == WEAPON_GLOCK18) host::Engine().random.Script(1);
    EXPECT_EQ(SelectFromTheKnife(row.id), std::vector<std::string>{std::to_string(row.draw) + " 0"});
    EXPECT_EQ(To().client.viewmodel, Model(row.view_model));
    EXPECT_EQ(To().client.m_iId, row.id);
  }
}

// The silencer changes the draw: 5 instead of 12 on the M4A1, 6 instead of 14 on the USP. The
// glock's random draw gives 11 for 0 and 8 for 1. The shield bit 8 switches to the shield model. A
// random of -1 scripts nothing.
TEST_F(ItemTable, DrawAnimationsFollowTheSilencerTheRandomDrawAndTheShield) {
  struct Case {
    int id, state, random, iuser3;
    const char *view_model;
    int draw;
  };
  const Case cases[] = {
      {WEAPON_M4A1, WPNSTATE_M4A1_SILENCED, -1, 1, "models/v_m4a1.mdl", 5},
      {WEAPON_M4A1, 0, -1, 1, "models/v_m4a1.mdl", 12},
      {WEAPON_USP, WPNSTATE_USP_SILENCED, -1, 1, "models/v_usp.mdl", 6},
      {WEAPON_USP, 0, -1, 1, "models/v_usp.mdl", 14},
      {WEAPON_USP, WPNSTATE_USP_SILENCED, -1, 1 | 8, "models/shield/v_shield_usp.mdl", 5},
      {WEAPON_GLOCK18, 0, 0, 1, "models/v_glock18.mdl", 11},
      {WEAPON_GLOCK18, 0, 1, 1, "models/v_glock18.mdl", 8},
      {WEAPON_DEAGLE, WPNSTATE_SHIELD_DRAWN, -1, 1 | 8, "models/shield/v_shield_deagle.mdl", 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " state " + std::to_string(c.state));
    // The weapon state is put in place before the selection, so the deploy sees it.
    From().weapondata[c.id].m_iWeaponState = c.state;
    if (c.random >= 0) host::Engine().random.Script(c.random);
    EXPECT_EQ(SelectFromTheKnife(c.id, c.iuser3), std::vector<std::string>{std::to_string(c.draw) + " 0"});
    EXPECT_EQ(To().client.viewmodel, Model(c.view_model));
    EXPECT_EQ(Record(c.id).m_iWeaponState & WPNSTATE_SHIELD_DRAWN, 0) << "deploying lowers the shield";
  }
}

// FOV 40 counts as zoomed for the sniper rifles and the SG552 and leaves the others at their table
// speed. A weapon's own m_fMaxSpeed overrides the table, as the deagle's 180 shows.
TEST_F(ItemTable, SpeedsComeFromTheTableTheZoomOrTheWeapon) {
  Hold(WEAPON_KNIFE);
  Run(1, 0);
  CBasePlayer *const player = UTIL_PlayerByIndex(1);
  const struct {
    int id;
    float at90, zoomed;
  } cases[] = {{WEAPON_SCOUT, 260, 220}, {WEAPON_AWP, 210, 150},    {WEAPON_G3SG1, 210, 150}, {WEAPON_SG550, 210, 150},
               {WEAPON_SG552, 235, 200}, {WEAPON_AK47, 221, 221},   {WEAPON_P90, 245, 245},   {WEAPON_C4, 250, 250},
               {WEAPON_M3, 230, 230},    {WEAPON_XM1014, 240, 240}, {WEAPON_M249, 220, 220},  {WEAPON_USP, 250, 250}};
  for (const auto &c : cases) {
    player->m_iFOV = 90;
    EXPECT_EQ(g_pWpns[c.id]->GetMaxSpeed(), c.at90) << c.id;
    player->m_iFOV = 40;
    EXPECT_EQ(g_pWpns[c.id]->GetMaxSpeed(), c.zoomed) << c.id;
  }
  g_pWpns[WEAPON_DEAGLE]->m_fMaxSpeed = 180;
  EXPECT_EQ(g_pWpns[WEAPON_DEAGLE]->GetMaxSpeed(), 180.0f);
  // iItemSlot is the table slot plus one: the knife 2 gives 3, the C4 4 gives 5, and the M3 0
  // gives 1.
  EXPECT_EQ(g_pWpns[WEAPON_KNIFE]->iItemSlot(), 3);
  EXPECT_EQ(g_pWpns[WEAPON_C4]->iItemSlot(), 5);
  EXPECT_EQ(g_pWpns[WEAPON_FLASHBANG]->iItemSlot(), 4);
  EXPECT_EQ(g_pWpns[WEAPON_DEAGLE]->iItemSlot(), 2);
  EXPECT_EQ(g_pWpns[WEAPON_M3]->iItemSlot(), 1);
}

}  // namespace
