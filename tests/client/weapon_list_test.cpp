// The weapon store: "WeaponList" records with their checks, the ammunition messages,
// the weapons' sprite lists and the sort into buckets.
#include <cstring>

#include "weapon_fixture.h"

namespace {

using weapon_test::Msg;
using weapon_test::WeaponHud;
using weapon_test::WeaponList;

class WeaponStore : public WeaponHud {
 protected:
  // Byte comparison over the whole weapon table, so any changed field in any record counts. sizeof
  // is the full array because it is passed by reference.
  bool StoreUnchanged(const WEAPON (&before)[MAX_WEAPONS]) {
    return std::memcmp(before, gWR.rgWeapons, sizeof(before)) == 0;
  }
};

// A valid record is stored first and snapshotted, so a refused record must neither overwrite nor
// clear it. Cut(18) keeps the 12 bytes of "weapon_ak47" with its NUL plus six one-byte fields,
// which drops the identifier and the flags. "we" has no terminating NUL. The accepted ranges
// implied here are buckets 0–5, positions up to 22 and identifiers 0–31. Ammunition types run
// 0–31, with -1 meaning unused.
TEST_F(WeaponStore, ARefusedRecordAnswersZeroAndChangesNothing) {
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_ak47", 2, 90, -1, 255, 0, 1, WEAPON_AK47)), 1);
  WEAPON before[MAX_WEAPONS];
  std::memcpy(before, gWR.rgWeapons, sizeof(before));

  struct Case {
    const char *what;
    Msg msg;
  };
  const Case cases[] = {
      {"bucket 6", WeaponList("weapon_ak47", 3, 90, -1, 255, 6, 1, WEAPON_AK47)},
      {"position 23", WeaponList("weapon_ak47", 3, 90, -1, 255, 0, 23, WEAPON_AK47)},
      {"identifier 32", WeaponList("weapon_ak47", 3, 90, -1, 255, 0, 1, 32)},
      {"negative identifier", WeaponList("weapon_ak47", 3, 90, -1, 255, 0, 1, -3)},
      {"maximum 0 for a used type", WeaponList("weapon_ak47", 3, 0, -1, 255, 0, 1, WEAPON_AK47)},
      {"maximum 0 for a used second type", WeaponList("weapon_ak47", 3, 90, 4, 0, 0, 1, WEAPON_AK47)},
      {"ammunition type 32", WeaponList("weapon_ak47", 32, 90, -1, 255, 0, 1, WEAPON_AK47)},
      {"ammunition type -2", WeaponList("weapon_ak47", -2, 90, -1, 255, 0, 1, WEAPON_AK47)},
      {"cut before the identifier", WeaponList("weapon_ak47", 3, 90, -1, 255, 0, 1, WEAPON_AK47).Cut(18)},
      {"cut inside the name", Msg().Byte('w').Byte('e')},
      {"empty", Msg()},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Send("WeaponList", c.msg), 0) << c.what;
    EXPECT_TRUE(StoreUnchanged(before)) << c.what;
  }
}

TEST_F(WeaponStore, ARecordWithoutFlagsCanBeChosenWithoutAmmunition) {
  // Cut(19) drops only the flags byte, which then reads as 255.
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_ak47", 2, 90, -1, 255, 0, 1, WEAPON_AK47).Cut(19)), 1);
  const WEAPON &ak = gWR.rgWeapons[WEAPON_AK47];
  EXPECT_EQ(ak.iFlags, 255);
  EXPECT_EQ(gWR.CountAmmo(2), 0);
  // With flags read as 255, the weapon counts as usable even though type 2 holds no ammunition.
  EXPECT_TRUE(gWR.HasAmmo(&ak));
  // The record replaced the earlier one whole, its sprites loaded from its list.
  EXPECT_STREQ(ak.szName, "weapon_ak47");
  // A second maximum sent as the byte 255 is stored as -1.
  EXPECT_EQ(ak.iMax2, -1);
  EXPECT_NE(ak.hActive, 0);
  // A width of 170 comes from the generated sprite list for "weapon_ak47".
  EXPECT_EQ(ak.rcActive.right - ak.rcActive.left, 170);
}

TEST_F(WeaponStore, NamesThatLeaveTheSpriteFolderLoadNoList) {
  // Each name leaves the sprite folder: by a parent step, a backslash, a drive colon or a leading
  // slash. The record is stored anyway, but pfnSPR_GetList is never called and no active sprite is
  // set.
  for (const char *name : {"../weapon_ak47", "weapon\\ak47", "c:weapon_ak47", "/weapon_ak47", "a/../../b"}) {
    const size_t lists = host::Engine().calls.Count("pfnSPR_GetList");
    ASSERT_EQ(Send("WeaponList", WeaponList(name, 2, 90, -1, 255, 0, 1, WEAPON_AK47)), 1) << name;
    EXPECT_EQ(host::Engine().calls.Count("pfnSPR_GetList"), lists) << name;
    EXPECT_EQ(gWR.rgWeapons[WEAPON_AK47].iId, WEAPON_AK47) << "the record still counts: " << name;
    EXPECT_EQ(gWR.rgWeapons[WEAPON_AK47].hActive, 0) << name;
  }
  // A name of 127 characters is kept whole; a longer one is cut to it.
  const std::string longest(200, 'x');
  ASSERT_EQ(Send("WeaponList", WeaponList(longest, 2, 90, -1, 255, 0, 1, WEAPON_AK47)), 1);
  EXPECT_EQ(std::strlen(gWR.rgWeapons[WEAPON_AK47].szName), 127u);
}

TEST_F(WeaponStore, AmmunitionCountsStayInsideTheirTable) {
  // Type 31 is the last valid slot. Types 32 and 255 and an empty payload are ignored yet still
  // answer 1, and the loop checks that no other count changed.
  EXPECT_EQ(Send("AmmoX", Msg().Byte(31).Byte(7)), 1);
  EXPECT_EQ(gWR.CountAmmo(31), 7);
  EXPECT_EQ(Send("AmmoX", Msg().Byte(32).Byte(9)), 1);
  EXPECT_EQ(Send("AmmoX", Msg().Byte(255).Byte(9)), 1);
  EXPECT_EQ(Send("AmmoX", Msg()), 1);
  for (int type = 0; type < MAX_AMMO_TYPES; ++type) EXPECT_EQ(gWR.CountAmmo(type), type == 31 ? 7 : 0) << type;
  EXPECT_EQ(gWR.CountAmmo(-1), 0);
  EXPECT_EQ(Send("AmmoX", Msg().Byte(3)), 1);
  EXPECT_EQ(gWR.CountAmmo(3), 255) << "a missing count reads as 255";
}

// Registering a weapon does not place it in the grid. Each frame re-sorts from the carried bits,
// so dropping a bit clears its slot at the next frame.
TEST_F(WeaponStore, WeaponsAreSortedByTheCarriedBits) {
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_ak47", 2, 90, -1, 255, 0, 1, WEAPON_AK47)), 1);
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_deagle", 8, 35, -1, 255, 1, 1, WEAPON_DEAGLE)), 1);
  Carry(weapon_test::kSuit | 1u << WEAPON_AK47);
  Frame(1.1);
  EXPECT_EQ(gWR.rgSlots[0][1], &gWR.rgWeapons[WEAPON_AK47]);
  EXPECT_EQ(gWR.rgSlots[1][1], nullptr);
  Carry(weapon_test::kSuit | 1u << WEAPON_DEAGLE);
  Frame(1.2);
  EXPECT_EQ(gWR.rgSlots[0][1], nullptr);
  EXPECT_EQ(gWR.rgSlots[1][1], &gWR.rgWeapons[WEAPON_DEAGLE]);
  // Free records clear bucket 0, position 0 while bit 0 is clear.
  gWR.rgSlots[0][0] = &gWR.rgWeapons[WEAPON_DEAGLE];
  Carry(weapon_test::kSuit);
  Frame(1.3);
  EXPECT_EQ(gWR.rgSlots[0][0], nullptr);
}

TEST_F(WeaponStore, CurWeaponStoresTheClipAndRefusesBadIdentifiers) {
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_ak47", 2, 90, -1, 255, 0, 1, WEAPON_AK47)), 1);
  // A clip of -5 is stored as 5, while -1 stays -1.
  EXPECT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_AK47).Char(-5)), 1);
  EXPECT_EQ(gWR.rgWeapons[WEAPON_AK47].iClip, 5);
  EXPECT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_AK47).Char(-1)), 1);
  EXPECT_EQ(gWR.rgWeapons[WEAPON_AK47].iClip, -1);
  EXPECT_EQ(Send("CurWeapon", Msg().Byte(1).Char(WEAPON_AK47)), 1);
  EXPECT_EQ(gWR.rgWeapons[WEAPON_AK47].iClip, -1) << "a missing clip reads as -1";
  EXPECT_EQ(gHUD.m_Ammo.m_pWeapon, &gWR.rgWeapons[WEAPON_AK47]);

  // State 0 only updates the clip.
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_deagle", 8, 35, -1, 255, 1, 1, WEAPON_DEAGLE)), 1);
  EXPECT_EQ(Send("CurWeapon", Msg().Byte(0).Char(WEAPON_DEAGLE).Char(7)), 1);
  EXPECT_EQ(gWR.rgWeapons[WEAPON_DEAGLE].iClip, 7);
  EXPECT_EQ(gHUD.m_Ammo.m_pWeapon, &gWR.rgWeapons[WEAPON_AK47]);

  // Refused identifiers: a missing one, 0, a negative one, 32 and 127. Each answers 0 and leaves
  // the current weapon alone.
  for (const Msg &refused : {Msg().Byte(1), Msg().Byte(1).Char(0), Msg().Byte(1).Char(-4), Msg().Byte(1).Char(32),
                             Msg().Byte(1).Char(127)}) {
    EXPECT_EQ(Send("CurWeapon", refused), 0);
  }
  EXPECT_EQ(gHUD.m_Ammo.m_pWeapon, &gWR.rgWeapons[WEAPON_AK47]);
}

// In GAME_BMCAMP a pickup places the weapon at once, here at bucket 5, position 22, the highest
// accepted cell. Identifiers from 32 up are still answered with 1.
TEST_F(WeaponStore, CampaignPickupsArePlacedAtOnceInsideTheGrid) {
  gHUD.m_iGameType = GAME_BMCAMP;
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_deagle", 8, 35, -1, 255, 5, 22, WEAPON_DEAGLE)), 1);
  EXPECT_EQ(Send("WeapPickup", Msg().Byte(WEAPON_DEAGLE)), 1);
  EXPECT_EQ(gWR.rgSlots[5][22], &gWR.rgWeapons[WEAPON_DEAGLE]);
  for (int id : {32, 200, 255}) EXPECT_EQ(Send("WeapPickup", Msg().Byte(id)), 1) << id;
}

// "slot3" opens the selection on bucket 2, where the knife sits. Byte 8 keeps it open, while 64
// closes it and clears the static sprite.
TEST_F(WeaponStore, HideWeaponClosesTheSelectionUnlessSpectatingOnly) {
  GiveKnife();
  Cmd("slot3");
  ASSERT_NE(gpActiveSel, nullptr);
  EXPECT_EQ(Send("HideWeapon", Msg().Byte(8)), 1);
  EXPECT_EQ(gHUD.m_iHideHUDDisplay, 8);
  EXPECT_NE(gpActiveSel, nullptr) << "bit 8 hides health and armour only";
  EXPECT_EQ(Send("HideWeapon", Msg().Byte(64)), 1);
  EXPECT_EQ(gpActiveSel, nullptr);
  EXPECT_EQ(gHUD.m_Ammo.m_hStaticSpr, 0);
}

TEST_F(WeaponStore, BrassAndCrosshairMessages) {
  ASSERT_NE(gHUD.m_Spectator.m_pip, nullptr);
  Msg brass;
  brass.Byte(0);
  // Payload layout: one byte, nine shorts, a char, a short and three bytes. Both this full message
  // and the empty one create a temporary model, hence a count of 2.
  for (int i = 0; i < 9; ++i) brass.Short(8 * i);
  brass.Char(64).Short(3).Byte(1).Byte(2).Byte(1);
  EXPECT_EQ(Send("Brass", brass), 1);
  EXPECT_EQ(Send("Brass", Msg()), 1) << "an empty message reads the failure values";
  EXPECT_EQ(host::Engine().calls.Count("R_TempModel"), 2u);
  // Crosshair answers 0 either way. Byte 0 turns the crosshair off, and an empty payload reads the
  // failure byte 255, which turns it back on.
  EXPECT_EQ(Send("Crosshair", Msg().Byte(0)), 0);
  EXPECT_FALSE(gHUD.m_Ammo.m_bDrawCrosshair);
  EXPECT_EQ(Send("Crosshair", Msg()), 0);
  EXPECT_TRUE(gHUD.m_Ammo.m_bDrawCrosshair);
}

}  // namespace
