// The stand-in engine's game servers: an Internet list and a LAN list, each server an
// address, the info text it answers with and how long its answer takes. The commands
// "internetservers", "localservers" and "ui_queryserver ADDRESS PROTOCOL" tell the menu
// that a query starts (its reset-ping entry) and schedule the answers; each answer reaches
// the menu's add-server-to-list entry at the first menu frame whose engine time has passed
// the query time plus the server's delay, between the menu's entries, never inside one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/menu_records.h"

namespace host {

struct GameServer {
  netadr_s address{};
  std::string info;
  double delay = 0.0;  // seconds from the query to the answer
};

struct ServerLists {
  std::vector<GameServer> internet;
  std::vector<GameServer> lan;

  // An answer on its way: due at an engine time.
  struct Answer {
    netadr_s address{};
    std::string info;
    double due = 0.0;
    uint64_t order = 0;  // answers due at the same time arrive in the order they were sent
  };
  std::vector<Answer> answers;
  uint64_t sent = 0;

  // The answer of one server, due its delay after now.
  void Send(const GameServer &server, double now);
};

ServerLists &Servers();

// The answers due by the engine's time now, each through the menu's add-server-to-list
// entry; the menu's frame runs this before it draws.
void DeliverServerAnswers();

// The engine's network variables at their defaults (cl_nat, public, hostname, ...).
void ServerVariableDefaults();

}  // namespace host
