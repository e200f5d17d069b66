// The weapon vocabulary: the numbers that travel in messages, user commands and events,
// and the prediction globals nothing has written yet.
#include <gtest/gtest.h>

#include "cl_dll/prediction_globals.h"
#include "dlls/wpn_shared/weapon_types.h"

namespace {

static_assert(WEAPON_P228 == 1 && WEAPON_GLOCK == 2 && WEAPON_KNIFE == 29 && WEAPON_P90 == 30,
              "identifiers are the server's");
static_assert(WEAPON_SHIELDGUN == 99 && WEAPON_SHIELDGUN >= MAX_WEAPONS, "the shield indexes no weapon table");
static_assert(WPNSTATE_SHIELD_DRAWN == 32 && BULLET_PLAYER_BLOWTORCH == 16 && SMOKE_BLACK == 3, "wire values");
static_assert(sizeof(WeaponIdType) == 4 && sizeof(WeaponState) == 4 && sizeof(Bullet) == 4, "32-bit enumerations");

TEST(PredictionGlobals, StartAtZeroSoTheHudReadsInTheAir) {
  EXPECT_EQ(g_iPlayerFlags & 512, 0);
  EXPECT_EQ(g_iWeaponFlags, 0);
  EXPECT_EQ(g_flPlayerSpeed, 0.0f);
  EXPECT_EQ(g_iShotsFired, 0);
  EXPECT_EQ(g_iFreezeTimeOver, 0);
  EXPECT_FALSE(g_bHoldingShield || g_bHoldingKnife || g_bInBombZone);
}

}  // namespace
