// Weapon selection: the slot keys with and without fast switching, the HUD menu taking
// the number keys, walking the weapons, closing, and the buy shortcuts.
#include "weapon_fixture.h"

namespace {

using weapon_test::kSuit;
using weapon_test::Msg;
using weapon_test::WeaponHud;
using weapon_test::WeaponList;

// Drives the client's weapon selection through console commands and user messages, then checks the
// cursor gpActiveSel, the sounds played and the commands sent. The WeaponSelect fixture extends
// WeaponHud. GiveGuns registers three weapons by WeaponList message, hands out ammo by AmmoX, sets
// the carried bits together with the suit bit, and runs a frame. Weapon maps an identifier to its
// gWR entry, so tests can compare the cursor by pointer. Each test then sends slot, inventory,
// cancel or buy commands and reads the recorded state.
class WeaponSelect : public WeaponHud {
 protected:
  // The rifle and pistol in buckets 0 and 1, two pistols in bucket 1 for cycling.
  void GiveGuns() {
    // Each message handler must answer 1. The AK-47 sits at bucket 0, position 1. The Deagle and
    // USP share bucket 1 at positions 1 and 3, which gives the slot2 cycle its order.
    ASSERT_EQ(Send("WeaponList", WeaponList("weapon_ak47", 2, 90, -1, 255, 0, 1, WEAPON_AK47)), 1);
    ASSERT_EQ(Send("WeaponList", WeaponList("weapon_deagle", 8, 35, -1, 255, 1, 1, WEAPON_DEAGLE)), 1);
    ASSERT_EQ(Send("WeaponList", WeaponList("weapon_usp", 6, 100, -1, 255, 1, 3, WEAPON_USP)), 1);
    // The first byte of each AmmoX is the second WeaponList argument of the Deagle (8) and of the
    // USP (6).
    ASSERT_EQ(Send("AmmoX", Msg().Byte(8).Byte(7)), 1);
    ASSERT_EQ(Send("AmmoX", Msg().Byte(6).Byte(12)), 1);
    // kSuit is carried alongside the weapon bits; NothingWithoutTheSuitOrWhileHidden shows that
    // nothing opens without it.
    Carry(kSuit | 1u << WEAPON_AK47 | 1u << WEAPON_DEAGLE | 1u << WEAPON_USP);
    Frame(1.1);
  }
  WEAPON *Weapon(int id) { return &gWR.rgWeapons[id]; }
};

// With no menu up, a number key opens nothing and plays nothing. Once the HUD menu is displayed,
// the same keys become menuselect commands, and the weapon cursor stays untouched.
TEST_F(WeaponSelect, TheMenuTakesTheNumberKeys) {
  GiveKnife();
  Cmd("slot7");
  EXPECT_EQ(gpActiveSel, nullptr);
  EXPECT_TRUE(Sounds().empty()) << "slot7 does nothing without a menu";
  const size_t sent = Commands().size();

  gHUD.m_Menu.m_fMenuDisplayed = 1;
  // -1 sets every bit of the valid-slot mask, so any key counts as valid, including 10.
  gHUD.m_Menu.m_bitsValidSlots = -1;
  Cmd("slot3");
  ASSERT_EQ(Commands().size(), sent + 1);
  EXPECT_EQ(Commands().back(), "client: menuselect 3\n");
  EXPECT_EQ(gpActiveSel, nullptr);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(g_weaponselect, 0);
  // Set again before the next key, so slot10 also reaches the menu, whatever the first selection
  // did to the flag.
  gHUD.m_Menu.m_fMenuDisplayed = 1;
  Cmd("slot10");
  EXPECT_EQ(Commands().back(), "client: menuselect 10\n");
}

// Three separate gates are checked. First, a knife with no suit bit. Second, the suit with no
// weapon. Third, suit and knife while HIDEHUD_WEAPONS hides the weapons. In none of them does slot
// or invnext open the cursor or play a sound.
TEST_F(WeaponSelect, NothingWithoutTheSuitOrWhileHidden) {
  GiveKnife();
  Carry(1u << WEAPON_KNIFE);
  Frame(1.1);
  Cmd("slot3");
  EXPECT_EQ(gpActiveSel, nullptr);
  Carry(kSuit);
  Frame(1.2);
  Cmd("slot3");
  EXPECT_EQ(gpActiveSel, nullptr);
  Carry(kSuit | 1u << WEAPON_KNIFE);
  Frame(1.3);
  gHUD.m_iHideHUDDisplay = HIDEHUD_WEAPONS;
  Cmd("slot3");
  Cmd("invnext");
  EXPECT_EQ(gpActiveSel, nullptr);
  EXPECT_TRUE(Sounds().empty());
}

// Repeating slot2 walks the bucket by position: Deagle (1), then USP (3), then back to the Deagle.
// The first press plays the open sound, and each later move plays the move sound.
TEST_F(WeaponSelect, TheSameKeyCyclesThroughABucketThenBack) {
  GiveGuns();
  Cmd("slot2");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_DEAGLE));
  Cmd("slot2");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_USP));
  Cmd("slot2");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_DEAGLE)) << "falls back to the first of the bucket";
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"common/wpn_hudon.wav 1", "common/wpn_moveselect.wav 1",
                                                "common/wpn_moveselect.wav 1"}));
}

// With fast switching on, slot2 lands straight on the bucket's first weapon, and an empty bucket
// closes the cursor. With it off, the same empty slot4 leaves the selection open with no weapon
// chosen.
TEST_F(WeaponSelect, FastSwitchOpensABucketOfTwoAndClosesOnAnEmptyOne) {
  GiveGuns();
  Cmd("hud_fastswitch 1");
  Cmd("slot2");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_DEAGLE));
  Cmd("slot4");
  EXPECT_EQ(gpActiveSel, nullptr);
  Cmd("hud_fastswitch 0");
  Cmd("slot4");
  EXPECT_EQ(gpActiveSel, kSelectionOpen);
  Frame(1.2);
  // The selection starts 10 pixels right of the radar, 128 wide.
  EXPECT_FALSE(DrawsStartingWith("SPR_DrawAdditive 0 138 10").empty()) << "the open selection draws its buckets";
}

// Pressing attack while a weapon is chosen does four things: it sends the weapon's name to the
// server, records it in g_weaponselect, starts a three-frame counter, and clears bit 0 of the key
// bits. The counter drops by one per frame, as the 1.3 frame shows.
TEST_F(WeaponSelect, ConfirmingUsesUpTheAttack) {
  GiveGuns();
  Cmd("slot1");
  ASSERT_EQ(gpActiveSel, Weapon(WEAPON_AK47));
  Cmd("+attack");
  Frame(1.2);
  EXPECT_EQ(Commands().back(), "server: weapon_ak47");
  EXPECT_EQ(g_weaponselect, WEAPON_AK47);
  EXPECT_EQ(g_weaponselect_frames, 3);
  EXPECT_EQ(gpActiveSel, nullptr);
  EXPECT_EQ(gHUD.m_iKeyBits & 1, 0);
  Frame(1.3);
  EXPECT_EQ(g_weaponselect_frames, 2);
  // Releases the button pressed above.
  Cmd("-attack");
}

// The walk goes by bucket and then by position: AK-47 (bucket 0), Deagle (1,1), USP (1,3). It
// wraps in both directions.
TEST_F(WeaponSelect, WalkingTheWeapons) {
  EXPECT_EQ(gpActiveSel, nullptr);
  Cmd("invnext");
  EXPECT_EQ(gpActiveSel, nullptr) << "no weapons: the cursor stays closed";
  GiveGuns();
  Cmd("invnext");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_AK47));
  Cmd("invnext");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_DEAGLE));
  Cmd("invnext");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_USP));
  Cmd("invnext");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_AK47)) << "round again from the first bucket";
  Cmd("invprev");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_USP)) << "round again from the last bucket";
  Cmd("invprev");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_DEAGLE));
}

TEST_F(WeaponSelect, AWeaponInTheSixthBucketIsReachedBySlot6Only) {
  // The C4 is at bucket 5, position 0. The AK-47 is registered at position 22 of bucket 0, with
  // one more argument.
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_c4", 14, 1, -1, 255, 5, 0, WEAPON_C4)), 1);
  ASSERT_EQ(Send("WeaponList", WeaponList("weapon_ak47", 2, 90, -1, 255, 0, 22, WEAPON_AK47, 1)), 1);
  ASSERT_EQ(Send("AmmoX", Msg().Byte(14).Byte(1)), 1);
  Carry(kSuit | 1u << WEAPON_C4 | 1u << WEAPON_AK47);
  Frame(1.1);
  Cmd("slot6");
  EXPECT_EQ(gpActiveSel, Weapon(WEAPON_C4));
  Frame(1.2);
  // The frame after slot6 draws no SPR_Set with the C4's active sprite handle.
  EXPECT_TRUE(DrawsStartingWith("SPR_Set " + std::to_string(Weapon(WEAPON_C4)->hActive)).empty());
  // From bucket 5 the walk takes the second pass from the start's own position + 1.
  Cmd("invnext");
  EXPECT_EQ(gpActiveSel, nullptr) << "position 22 is never walked to";
  Cmd("slot1");
  // Since bucket 0's only weapon is never found, slot1 leaves the selection open with no weapon
  // chosen instead of landing on the AK-47.
  EXPECT_EQ(gpActiveSel, kSelectionOpen) << "GetFirstPos does not see position 22";
}

// With nothing selected, cancelselect passes on as an escape. With a selection open, it closes the
// cursor and plays the close sound.
TEST_F(WeaponSelect, CancelClosesOrEscapes) {
  GiveKnife();
  Cmd("cancelselect");
  EXPECT_EQ(Commands().back(), "client: escape");
  Cmd("slot3");
  Cmd("cancelselect");
  EXPECT_EQ(gpActiveSel, nullptr);
  EXPECT_EQ(Sounds().back(), "common/wpn_hudoff.wav 1");
}

// Per the table, an empty rebuy.txt gives only the opening quote. Autobuy drops the comment line
// and the quotes around its list.
TEST_F(WeaponSelect, BuyShortcutsReplayTheirFiles) {
  struct Case {
    const char *command, *file, *content, *sent;
  };
  const Case cases[] = {
      {"rebuy", "rebuy.txt", "", "server: cl_setrebuy \""},
      {"rebuy", "rebuy.txt", "m4a1 deagle", "server: cl_setrebuy \"m4a1 deagle\""},
      {"autobuy", "autobuy.txt", "m4a1 deagle", "server: cl_setautobuy m4a1 deagle"},
      {"autobuy", "autobuy.txt", "// comment\n\"vest helm\"", "server: cl_setautobuy vest helm"},
  };
  for (const Case &c : cases) {
    host::Engine().files.Put(c.file, c.content);
    Cmd(c.command);
    EXPECT_EQ(Commands().back(), c.sent) << c.command << " " << c.content;
    // After each command, every file buffer the command loaded has been released.
    EXPECT_EQ(host::Engine().file_buffers.Open(), 0u) << "the file is freed";
  }
}

TEST_F(WeaponSelect, BuyShortcutsCutLongListsAndSayWhenAFileIsMissing) {
  Cmd("autobuy");
  EXPECT_TRUE(host::Engine().console.Contains("Can't open autobuy.txt file."));
  Cmd("rebuy");
  EXPECT_TRUE(host::Engine().console.Contains("Can't open rebuy.txt file."));
  // A missing file prints a console line and sends no cl_set command. Commands() may even be empty
  // here.
  EXPECT_TRUE(Commands().empty() || Commands().back().find("cl_set") == std::string::npos);

  // A list longer than the command: cut at 1023 characters, and rebuy's closing quote is
  // only put on a command that was not cut. Tokens as long as the tokenizer hands out.
  std::string list;
  // 40 tokens of 60 letters plus a space make 2440 characters, well over the 1023 the command
  // keeps.
  for (int i = 0; i < 40; ++i) list += std::string(60, static_cast<char>('a' + i % 26)) + " ";
  host::Engine().files.Put("autobuy.txt", list);
  host::Engine().files.Put("rebuy.txt", list);
  Cmd("autobuy");
  // The "server: " prefix is 8 characters, so the recorded line is 8 + 1023 = 1031 long.
  EXPECT_EQ(Commands().back().size(), std::string("server: ").size() + 1023);
  Cmd("rebuy");
  const std::string rebuy = Commands().back();
  EXPECT_EQ(rebuy.size(), std::string("server: ").size() + 1023);
  EXPECT_NE(rebuy.back(), '"');
  EXPECT_EQ(host::Engine().file_buffers.Open(), 0u);
}

// Without "bucket1" the bucket headers are empty, not the first sprites of the list
// (the five headers are found as "bucket1" and the four after it).
TEST_F(WeaponSelect, MissingBucketSpritesDrawNoHeaders) {
  // Only number_0 to number_9 are listed, so no "bucket1" exists, and m_HUD_bucket0 stays -1.
  std::vector<client_sprite_t> list;
  for (int d = 0; d < 10; ++d)
    list.push_back(Sprite(("number_" + std::to_string(d)).c_str(), "640hud1", 640, {d * 20, d * 20 + 20, 0, 24}));
  Start(list);
  GiveGuns();
  EXPECT_EQ(gHUD.m_Ammo.m_HUD_bucket0, -1);
  Cmd("slot1");
  Frame(1.2);
  // The five headers, in the HUD colour, with no sprite.
  EXPECT_EQ(DrawsStartingWith("SPR_Set 0 255 160 0").size(), 5u);
  // GetSprite(0) is the list's first sprite, number_0. It must not stand in for the missing
  // headers.
  EXPECT_TRUE(DrawsStartingWith("SPR_Set " + std::to_string(gHUD.GetSprite(0)) + " 255 160 0").empty());
}

}  // namespace
