/*
 * Answers the extended table's game queries. Index 0 is the running game kept in MenuHost, and
 * indices from 1 are the records AddInstalledGame appended to a static deque, so the count is one
 * more than the number added.
 */
#include "host/menu/installed_games.h"

#include <deque>

#include "host/core/engine.h"
#include "host/menu/menu_engine.h"
#include "host/menu/menu_slots.h"

namespace host {

namespace {

// A deque keeps each record where it is as games are added.
std::deque<ui_gameinfo2_s> &Added() {
  static std::deque<ui_gameinfo2_s> games;
  return games;
}

// Only record version 2 is served. For example, with two games added, index 2 gives Added()[1] and
// index 3 gives null.
ui_gameinfo2_s *GetModInfo(int version, int index) {
  if (version != 2 || index < 0) return nullptr;
  if (index == 0) return &MenuHost().game;
  const size_t added = static_cast<size_t>(index) - 1;
  return added < Added().size() ? &Added()[added] : nullptr;
}

int GetModInfoCount() { return static_cast<int>(InstalledGameCount()); }

void GameCommand() { Engine().commands.EchoParsed(); }

// Registers the "game" command, which only echoes what it was given.
const StandInCommandRegistrar kGame("game", GameCommand);

}  // namespace

ui_gameinfo2_s &AddInstalledGame() {
  // emplace_back with no arguments value-initialises the record, zeroing it before the version is
  // set.
  ui_gameinfo2_s &game = Added().emplace_back();
  game.record_version = 2;
  return game;
}

size_t InstalledGameCount() { return 1 + Added().size(); }

void ServeInstalledGames(ui_extendedfuncs_s &ext) {
  Serve<&ui_extendedfuncs_s::pfnGetModInfo, GetModInfo>(ext);
  Serve<&ui_extendedfuncs_s::pfnGetModInfoCount, GetModInfoCount>(ext);
}

}  // namespace host
