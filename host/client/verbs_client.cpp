// Scenario verbs of the client library: loading it ("load client"), its table's slots,
// user messages, sprite lists and title messages, and what it drew, sent and played.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/client_records.h"
#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/client/message_fields.h"
#include "host/core/little_endian.h"
#include "host/scenario/loaded_client.h"
#include "host/scenario/slot_call.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void LoadClient(Run &run, const std::string &library) {
  if (CurrentClient() != nullptr) throw BadInput{"the client library is already loaded"};
  SayBound(run, library, OpenAndBind(library, [](Library opened) { return BindClient(std::move(opened)); }));
}

// "call SLOT ARGS...": a slot of the client table F filled, by its member name. Slots
// whose parameters a scenario line cannot spell (callbacks) are refused.
bool CallClient(Run &run, const std::string &name, const Args &args) {
  const int slot = ClientFuncSlots::Find(name);
  if (slot < 0) return false;
  ClientLibrary &client = LoadedClient();
  ClientFuncSlots::VisitFunction(client.funcs, static_cast<size_t>(slot), [&](auto function, const char *member) {
    if constexpr (std::is_same_v<decltype(function), decltype(cldll_func_t::pTempEntUpdate)>) {
      throw BadInput{std::string(member) + " takes engine callbacks and cannot be called from a scenario"};
    } else {
      if (function == nullptr) throw Failure{std::string("the client left slot ") + member + " empty"};
      CallSlot(function, member, run, args, 1);
    }
  });
  return true;
}

// A scaled coord or angle as the server's conversion writes it. An x86 conversion turns
// nan and the infinities into 0x80000000, whose low bytes are all the field keeps.
uint64_t ScaledField(double value) {
  if (!std::isfinite(value)) return static_cast<uint64_t>(static_cast<int64_t>(INT32_MIN));
  return static_cast<uint64_t>(static_cast<int64_t>(std::lround(value)));
}

}  // namespace

std::vector<uint8_t> MessagePayload(const Args &args, size_t first) {
  std::vector<uint8_t> payload;
  size_t i = first;
  for (; i < args.Size(); i += 2) {
    const std::string type = args.Word(i);
    if (i + 1 >= args.Size()) args.BadUsage();
    if (type == "byte" || type == "char") {
      PutLittleEndian(payload, static_cast<uint64_t>(args.Integer(i + 1)), 1);
    } else if (type == "short") {
      PutLittleEndian(payload, static_cast<uint64_t>(args.Integer(i + 1)), 2);
    } else if (type == "long") {
      PutLittleEndian(payload, static_cast<uint64_t>(args.Integer(i + 1)), 4);
    } else if (type == "coord") {
      PutLittleEndian(payload, ScaledField(args.Float(i + 1) * 8.0), 2);
    } else if (type == "angle") {
      PutLittleEndian(payload, ScaledField(args.Float(i + 1) * 256.0 / 360.0), 1);
    } else if (type == "float") {
      const float f = static_cast<float>(args.Float(i + 1));
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof(bits));
      PutLittleEndian(payload, bits, 4);
    } else if (type == "string") {
      const std::string text = args.Text(i + 1);
      payload.insert(payload.end(), text.begin(), text.end());
      payload.push_back(0);
    } else if (type == "cut") {
      // The payload as sent so far, cut to this many bytes: a message that ends early.
      const long long keep = args.Integer(i + 1);
      if (keep < 0) throw BadInput{"cut takes a byte count of 0 or more"};
      if (static_cast<size_t>(keep) < payload.size()) payload.resize(static_cast<size_t>(keep));
      if (i + 2 != args.Size()) throw BadInput{"cut must come last"};
    } else {
      throw BadInput{"unknown field type \"" + type + "\" (byte, char, short, long, coord, angle, float, string, cut)"};
    }
  }
  return payload;
}

namespace {

void Message(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  const std::string name = args.Word(0);
  const std::vector<uint8_t> payload = MessagePayload(args, 1);
  const int answer = DeliverUserMessage(name, payload);
  if (answer < 0) {
    run.Say("no handler for " + name);
  } else {
    run.Say(name + " (" + std::to_string(payload.size()) + " bytes) answered " + std::to_string(answer));
  }
}

void ExpectAnswer(Run &run, const Args &args) {
  args.ExpectCount(1);
  const long long expected = args.Integer(0);
  const ClientEngineState &state = ClientEngine();
  if (!state.has_answer) throw Failure{"no message handler has answered yet"};
  if (state.last_answer != expected) {
    throw Failure{"expected the last message handler to answer " + std::to_string(expected) + ", it answered " +
                  std::to_string(state.last_answer)};
  }
}
const VerbRegistrar kExpectAnswer("expect answer", "expect answer N", ExpectAnswer);

// The client data the engine hands to HUD_UpdateClientData in every later frame.
void ClientData(Run &run, const Args &args) {
  args.ExpectAtLeast(2);
  const std::string field = args.Word(0);
  client_data_t &data = ClientEngine().client_data;
  if (field == "iWeaponBits") {
    args.ExpectCount(2);
    // Bit 31 is the suit: the mask is written as the unsigned 32 bits it is.
    const long long bits = args.Integer(1);
    if (bits < INT32_MIN || bits > UINT32_MAX) throw BadInput{"iWeaponBits is a 32-bit mask"};
    data.iWeaponBits = static_cast<int>(static_cast<uint32_t>(bits));
  } else if (field == "origin") {
    args.ExpectCount(4);
    for (int i = 0; i < 3; ++i) data.origin[i] = static_cast<float>(args.Float(1 + i));
  } else {
    throw BadInput{"no client data field " + field + " (iWeaponBits, origin)"};
  }
}
const VerbRegistrar kClientData("clientdata", "clientdata iWeaponBits MASK | clientdata origin X Y Z", ClientData);

// The game folder the engine reports (pfnGetGameDirectory); the HUD reads it in HUD_Init.
void GameDir(Run &run, const Args &args) {
  args.ExpectCount(1);
  ClientEngine().game_directory = args.Text(0);
}
const VerbRegistrar kGameDir("gamedir", "gamedir NAME", GameDir);

const std::vector<std::string> &Draws() { return ClientEngine().draws; }
const std::vector<std::string> &Commands() { return ClientEngine().commands; }
const std::vector<std::string> &Sounds() { return ClientEngine().sounds; }

void ExpectTitlesIntact(Run &run, const Args &args) {
  args.ExpectCount(0);
  if (!ClientEngine().TitlesIntact()) throw Failure{"a title message of the engine's table was written to"};
}
const VerbRegistrar kExpectTitlesIntact("expect titles-intact", "expect titles-intact", ExpectTitlesIntact);

void Title(Run &run, const Args &args) {
  args.ExpectCount(3);
  ClientEngine().AddTitle(args.Text(0), static_cast<int>(args.Integer(1)), args.Text(2));
}
const VerbRegistrar kTitle("title", "title NAME EFFECT TEXT", Title);

const LoaderRegistrar kLoadClient("client", LoadClient);
const CallTableRegistrar kClientTable("client", CallClient);
const VerbRegistrar kMessage("msg", "msg NAME [byte|char|short|long|coord|angle|float|string VALUE]... [cut BYTES]",
                             Message);
const RecordRegistrar kDraws("draws", "draw", Draws);
const RecordRegistrar kCommands("commands", "command", Commands);
const RecordRegistrar kSounds("sounds", "sound", Sounds);

}  // namespace

}  // namespace host::scenario
