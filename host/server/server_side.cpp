/*
 * Plays the server side of the engine table. MakeServerEngineTable fills enginefuncs_t entries
 * with free functions that forward to the one ServerSide from Server(), or to the engine's
 * console, variables and random source. Server() builds that object on first use, and ResetServer
 * replaces it with an empty one. A message is gathered between BeginMessage and EndMessage:
 * WriteLong adds only while one is open, and EndMessage files it among the sent ones. Message
 * numbers count from 1 in order of registration, and edict numbers are positions in the fixed
 * edict array.
 */
#include "host/server/server_side.h"

#include <cstdarg>
#include <memory>

#include "host/core/commands.h"
#include "host/core/console.h"
#include "host/core/engine.h"
#include "host/server/server_trace.h"

namespace host {

namespace {

std::unique_ptr<ServerSide> g_server;

// Answers the count after adding, so the first path is 1. The same path given twice gets two
// numbers, and a null path is kept as "".
int PrecacheModel(const char *path) {
  Server().precached.emplace_back(path != nullptr ? path : "");
  return static_cast<int>(Server().precached.size());
}
// A null name registers nothing and answers 0.
int RegUserMsg(const char *name, int size) { return name != nullptr ? Server().RegisterMessage(name, size) : 0; }
void MessageBegin(int dest, int type, const float *, edict_t *receiver) { Server().BeginMessage(dest, type, receiver); }
void MessageEnd() { Server().EndMessage(); }
void WriteLong(int value) { Server().WriteLong(value); }

// The engine keeps its own record of a server variable; the module reads it through
// pfnCVarGetPointer.
void CVarRegister(cvar_t *variable) {
  // A variable without a name is not recorded, and a null string is passed as "".
  if (variable != nullptr && variable->name != nullptr)
    Engine().cvars.Get(variable->name, variable->string != nullptr ? variable->string : "", variable->flags, "");
}
cvar_t *CVarGetPointer(const char *name) { return name != nullptr ? Engine().cvars.Find(name) : nullptr; }

void AlertMessage(ALERT_TYPE type, const char *format, ...) {
  va_list args;
  va_start(args, format);
  Engine().console.Print(VFormat(format != nullptr ? format : "", args));
  va_end(args);
}

// CmdArgs hands out a pointer into this string, which stays valid until the next call rebuilds it.
std::string g_args_text;
const char *CmdArgs() {
  g_args_text = Server().ArgsText();
  return g_args_text.c_str();
}
const char *CmdArgv(int index) {
  const auto &args = Server().Args();
  // An index out of range answers an empty string, not null.
  return index >= 0 && static_cast<size_t>(index) < args.size() ? args[static_cast<size_t>(index)].c_str() : "";
}
int CmdArgc() { return static_cast<int>(Server().Args().size()); }

int IndexOfEdict(const edict_t *edict) { return Server().IndexOf(edict); }
edict_t *PEntityOfEntIndex(int index) { return Server().Edict(index); }
qboolean SetClientListening(int receiver, int sender, qboolean listen) {
  return Server().SetListening(receiver, sender, listen != 0) ? 1 : 0;
}

int32_t RandomLong(int32_t low, int32_t high) { return Engine().random.Long(low, high); }
float RandomFloat(float low, float high) { return Engine().random.Float(low, high); }

}  // namespace

// Each edict's pContainingEntity points back at itself, so entity variables lead to their edict.
ServerSide::ServerSide() : edicts_() {
  for (edict_t &edict : edicts_) edict.v.pContainingEntity = &edict;
}

int ServerSide::RegisterMessage(const std::string &name, int size) {
  // A name already registered keeps its number and first size; the size given now is ignored.
  if (const int number = MessageNumber(name)) return number;
  registered_.push_back({name, size});
  return static_cast<int>(registered_.size());
}

int ServerSide::MessageNumber(const std::string &name) const {
  for (size_t i = 0; i < registered_.size(); ++i) {
    if (registered_[i].name == name) return static_cast<int>(i + 1);
  }
  return 0;
}

int ServerSide::MessageSize(const std::string &name) const {
  const int number = MessageNumber(name);
  // Number n is stored at registered_[n-1].
  return number > 0 ? registered_[static_cast<size_t>(number - 1)].size : -2;
}

std::vector<SentMessage> ServerSide::SentTo(const std::string &name, int client) const {
  std::vector<SentMessage> out;
  const int number = MessageNumber(name);
  for (const SentMessage &message : sent_) {
    // An unknown name (number 0) matches nothing, so even messages of type 0 are not returned for
    // it.
    if (number != 0 && message.type == number && message.receiver == client) out.push_back(message);
  }
  return out;
}

void ServerSide::BeginMessage(int dest, int type, const edict_t *receiver) {
  // The receiver is kept as its edict index: 0 for null or a foreign edict. A Begin without an End
  // is overwritten by the next Begin.
  pending_ = SentMessage{dest, type, IndexOf(receiver), {}};
  in_message_ = true;
}

void ServerSide::WriteLong(int value) {
  if (in_message_) pending_.longs.push_back(value);
}

void ServerSide::EndMessage() {
  if (!in_message_) return;
  // pending_ is reset after the move, so the next message starts with no longs.
  sent_.push_back(std::move(pending_));
  pending_ = SentMessage{};
  in_message_ = false;
}

bool ServerSide::SetListening(int receiver, int sender, bool listen) {
  // Every call is counted, including ones rejected below.
  ++listening_calls_;
  // Row and column 0 of listening_ are never used, so clients index it directly from 1 to 32.
  if (receiver < 1 || receiver > kMaxClients || sender < 1 || sender > kMaxClients) return false;
  listening_[receiver][sender] = listen;
  return true;
}

bool ServerSide::Listening(int receiver, int sender) const {
  if (receiver < 1 || receiver > kMaxClients || sender < 1 || sender > kMaxClients) return false;
  return listening_[receiver][sender];
}

edict_t *ServerSide::Edict(int index) { return index >= 0 && index < kMaxEdicts ? &edicts_[index] : nullptr; }

int ServerSide::IndexOf(const edict_t *edict) const {
  // A pointer outside the array answers 0, the same as the world.
  if (edict < edicts_ || edict >= edicts_ + kMaxEdicts) return 0;
  return static_cast<int>(edict - edicts_);
}

void ServerSide::SetCommand(const std::string &text) { args_ = Commands::Tokenize(text, nullptr); }

std::string ServerSide::ArgsText() const {
  std::string text;
  // Joins the words after the command with single spaces, e.g. args ["say", "hi", "there"] give
  // "hi there".
  for (size_t i = 1; i < args_.size(); ++i) text += (i > 1 ? " " : "") + args_[i];
  return text;
}

ServerSide &Server() {
  if (!g_server) g_server = std::make_unique<ServerSide>();
  return *g_server;
}

void ResetServer() { g_server = std::make_unique<ServerSide>(); }

enginefuncs_t MakeServerEngineTable() {
  // Value-initialized, so every entry not set below stays null.
  enginefuncs_t table{};
  table.pfnAlertMessage = AlertMessage;
  table.pfnPrecacheModel = PrecacheModel;
  table.pfnRegUserMsg = RegUserMsg;
  table.pfnMessageBegin = MessageBegin;
  table.pfnMessageEnd = MessageEnd;
  table.pfnWriteLong = WriteLong;
  table.pfnCVarRegister = CVarRegister;
  table.pfnCVarGetPointer = CVarGetPointer;
  table.pfnCmd_Args = CmdArgs;
  table.pfnCmd_Argv = CmdArgv;
  table.pfnCmd_Argc = CmdArgc;
  table.pfnIndexOfEdict = IndexOfEdict;
  table.pfnPEntityOfEntIndex = PEntityOfEntIndex;
  table.pfnVoice_SetClientListening = SetClientListening;
  table.pfnRandomLong = RandomLong;
  table.pfnRandomFloat = RandomFloat;
  table.pfnTraceLine = ServerTraceLine;
  return table;
}

}  // namespace host
