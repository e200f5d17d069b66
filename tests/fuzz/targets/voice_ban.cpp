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
  std::ofstream file(folder + "/voice_ban.dt", std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  file.close();
  if (!file) fuzz::Fail("the mute list could not be written into the game folder");
  CVoiceBanMgr bans;
  bans.Init(folder.c_str());
  // The file is there, so a list that did not fail to load was opened and read: one
  // whose path does not fit the reader's buffer (a long TMPDIR) is never opened.
  if (!bans.LoadFailed()) fuzz::Reached();
  bans.ForEachBannedPlayer([](const char *) {});
  // A muted player is looked up and changed as the scoreboard does.
  char id[CVoiceBanMgr::PLAYERID_SIZE] = {};
  if (size >= 4 + sizeof(id)) std::memcpy(id, data + 4, sizeof(id));
  bans.SetPlayerBan(id, !bans.GetPlayerBan(id));
  bans.SaveState(folder.c_str());
  bans.Term();
  return 0;
}
