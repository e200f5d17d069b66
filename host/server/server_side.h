// A small game server for the stand-in engine: the server entries of an enginefuncs_t
// that a server-side game module calls. Message numbers by name (from 1, with their
// sizes), every message sent (destination, number, receiver's client number, the longs
// written), whom each client listens to (clients 1 to 32), variables in the engine's
// registry, alerts to the console, edicts (0 the world, client slots 1 to 32, other
// entities up to 63), the arguments of the client command being handled, the engine's
// random numbers and a line trace through the box world (server_trace.h). Tests playing
// the game module hand its table to the module's g_engfuncs.
#pragma once

#include <string>
#include <vector>

#include "engine/server_engine.h"

namespace host {

struct SentMessage {
  int dest = 0;
  int type = 0;
  int receiver = 0;  // the receiver's client number, 0 for none
  std::vector<int> longs;
};

class ServerSide {
 public:
  static constexpr int kMaxClients = 32;
  static constexpr int kMaxEdicts = 64;

  ServerSide();

  // Registers a message; its number (from 1), or the number it already has.
  int RegisterMessage(const std::string &name, int size);
  int MessageNumber(const std::string &name) const;  // 0 when not registered
  int MessageSize(const std::string &name) const;    // -2 when not registered
  const std::vector<SentMessage> &Sent() const { return sent_; }
  // Messages of that name sent to that client.
  std::vector<SentMessage> SentTo(const std::string &name, int client) const;
  void ClearSent() { sent_.clear(); }

  void BeginMessage(int dest, int type, const edict_t *receiver);
  void WriteLong(int value);
  void EndMessage();

  // Clients 1 to 32.
  bool SetListening(int receiver, int sender, bool listen);
  bool Listening(int receiver, int sender) const;
  int ListeningCalls() const { return listening_calls_; }

  // 0 the world, 1 to 32 client slots, then other entities; null outside.
  edict_t *Edict(int index);
  int IndexOf(const edict_t *edict) const;  // 0 for an edict not ours

  // The client command being handled, split into words as the engine's tokenizer does.
  void SetCommand(const std::string &text);
  const std::vector<std::string> &Args() const { return args_; }
  std::string ArgsText() const;  // every word after the command

  std::vector<std::string> precached;

 private:
  struct Registered {
    std::string name;
    int size;
  };
  std::vector<Registered> registered_;
  std::vector<SentMessage> sent_;
  SentMessage pending_;
  bool in_message_ = false;
  bool listening_[kMaxClients + 1][kMaxClients + 1] = {};
  int listening_calls_ = 0;
  edict_t edicts_[kMaxEdicts];
  std::vector<std::string> args_;
};

ServerSide &Server();
// Starts the server side afresh (no messages, no one listening, no command).
void ResetServer();

// The server entries of the engine table, each reaching Server() and the engine's
// console and variables; the entries the server side does not play stay null.
enginefuncs_t MakeServerEngineTable();

}  // namespace host
