// "voice_ban.dt": the mute list read from the game folder when voice starts, then
// written back.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "game_shared/voice_banmgr.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string &folder = fuzz::GameFolder();
  std::ofstream(folder + "/voice_ban.dt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  CVoiceBanMgr bans;
  fuzz::Reached();
  bans.Init(folder.c_str());
  bans.ForEachBannedPlayer([](const char *) {});
  // A muted player is looked up and changed as the scoreboard does.
  char id[CVoiceBanMgr::PLAYERID_SIZE] = {};
  if (size >= 4 + sizeof(id)) std::memcpy(id, data + 4, sizeof(id));
  bans.SetPlayerBan(id, !bans.GetPlayerBan(id));
  bans.SaveState(folder.c_str());
  bans.Term();
  return 0;
}
