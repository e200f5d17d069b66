// The client's sprite lists: "sprites/hud.txt" read at a video init, and a weapon's list
// ("sprites/weapon_NAME.txt") read when the weapon arrives, each as the engine hands it
// over after reading the file; then one client frame draws the HUD with what was read.
//
// Input: a selector byte (even: the HUD's list, odd: a weapon's), then the file.
#include <cstdint>
#include <string>

#include "cl_dll/ammo/ammo.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "host/client/client.h"
#include "host/sprites/sprite_list.h"
#include "host/sprites/sprites.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  if (size < 1) return 0;
  const bool hud = (data[0] & 1) == 0;
  std::string why;
  auto records = host::ParseSpriteList(std::string(fuzz::Bytes(data + 1, size - 1)), &why);
  if (!records) return 0;  // the engine refuses the file; the client never sees it
  const std::string path = hud ? "sprites/hud.txt" : "sprites/weapon_fuzz.txt";
  host::sprites::PutList(path) = std::move(*records);
  const size_t handed = host::sprites::ListReads(path);
  if (hud) {
    // The HUD keeps its list for the process; a new one is read as at the first video init.
    gHUD.m_pSpriteList = nullptr;
    host::CurrentClient()->funcs.pHudVidInitFunc();
  } else {
    WEAPON *weapon = gWR.GetWeapon(1);
    snprintf(weapon->szName, sizeof(weapon->szName), "weapon_fuzz");
    weapon->iId = 1;
    gWR.LoadWeaponSprites(weapon);
  }
  // The client asked the engine for the list, which handed it the records.
  if (host::sprites::ListReads(path) > handed) fuzz::Reached();
  host::ClientFrame();
  fuzz::ForgetRecords();
  return 0;
}
