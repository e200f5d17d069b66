// Scenario verbs of the client library: loading it ("load client"), user messages, time and frames,
// game files, sprite lists and title messages, and what it drew.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "cl_dll/cl_records.h"
#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/client/client_slots.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/ref/renderer.h"
#include "host/scenario/slot_call.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void LoadClient(Run &run, const std::string &library) {
  if (CurrentClient() != nullptr) throw BadInput{"the client library is already loaded"};
  const ClientBindResult result = BindClient();
  switch (result.status) {
    case ClientBindResult::Status::Bound: break;
    case ClientBindResult::Status::NotFound:
    case ClientBindResult::Status::NoExport: throw BadInput{"cannot load the client library: " + result.error};
    case ClientBindResult::Status::Refused: throw Failure{"the client library refused binding: " + result.error};
  }
  run.Say("Initialize(" + std::to_string(CLDLL_INTERFACE_VERSION) + ") = " + std::to_string(result.initialize));
  run.Say("HUD_GetRenderInterface(" + std::to_string(CL_RENDER_INTERFACE_VERSION) + ") = " + std::to_string(result.render));
  if (result.mobile >= 0) run.Say("HUD_MobilityInterface = " + std::to_string(result.mobile));
  run.Say("HUD_GetStudioModelInterface(" + std::to_string(STUDIO_INTERFACE_VERSION) + ") = " + std::to_string(result.studio));
}

// Slots whose parameters a scenario line cannot spell (callbacks) are refused.
template <typename Fn>
void CallClientSlot(Fn fn, const char *slot, Run &run, const Args &args) {
  if constexpr (std::is_same_v<Fn, decltype(cldll_func_t::pTempEntUpdate)>) {
    throw BadInput{std::string(slot) + " takes engine callbacks and cannot be called from a scenario"};
  } else {
    CallSlot(fn, slot, run, args, 1);
  }
}

// "call SLOT ARGS...": a slot of the client table F filled, by its member name.
bool CallClient(Run &run, const std::string &name, const Args &args) {
  const int slot = ClientSlot(name.c_str());
  if (slot < 0) return false;
  ClientLibrary *client = CurrentClient();
  if (client == nullptr) throw BadInput{"the client library is not loaded; \"load client\" first"};
  const cldll_func_t &funcs = client->funcs;
  switch (slot) {
#define QORV_CASE(member)                                                                  \
  case static_cast<int>(offsetof(cldll_func_t, member) / sizeof(void *)):                  \
    if (funcs.member == nullptr) throw Failure{"the client left slot " #member " empty"}; \
    CallClientSlot(funcs.member, #member, run, args);                                      \
    break;
    QORV_CLIENT_SLOTS(QORV_CASE)
#undef QORV_CASE
    default:
      break;
  }
  return true;
}

void Put(std::vector<uint8_t> &out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A scaled coord or angle as the server's conversion writes it. An x86 conversion turns
// nan and the infinities into 0x80000000, whose low bytes are all the field keeps.
uint64_t ScaledField(double value) {
  if (!std::isfinite(value)) return static_cast<uint64_t>(static_cast<int64_t>(INT32_MIN));
  return static_cast<uint64_t>(static_cast<int64_t>(std::lround(value)));
}

void Message(Run &run, const Args &args) {
  const char *usage = "msg NAME [byte|char|short|long|coord|angle|float|string VALUE]... [cut BYTES]";
  args.ExpectAtLeast(1, usage);
  const std::string name = args.Word(0);
  std::vector<uint8_t> payload;
  size_t i = 1;
  for (; i < args.Size(); i += 2) {
    const std::string type = args.Word(i);
    if (i + 1 >= args.Size()) throw BadInput{std::string("usage: ") + usage};
    if (type == "byte" || type == "char") {
      Put(payload, static_cast<uint64_t>(args.Integer(i + 1)), 1);
    } else if (type == "short") {
      Put(payload, static_cast<uint64_t>(args.Integer(i + 1)), 2);
    } else if (type == "long") {
      Put(payload, static_cast<uint64_t>(args.Integer(i + 1)), 4);
    } else if (type == "coord") {
      Put(payload, ScaledField(args.Float(i + 1) * 8.0), 2);
    } else if (type == "angle") {
      Put(payload, ScaledField(args.Float(i + 1) * 256.0 / 360.0), 1);
    } else if (type == "float") {
      const float f = static_cast<float>(args.Float(i + 1));
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof(bits));
      Put(payload, bits, 4);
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
      throw BadInput{"unknown field type \"" + type + "\"; " + usage};
    }
  }
  const int answer = DeliverUserMessage(name, payload);
  if (answer < 0) {
    run.Say("no handler for " + name);
  } else {
    run.Say(name + " (" + std::to_string(payload.size()) + " bytes) answered " + std::to_string(answer));
  }
}

void Time(Run &run, const Args &args) {
  args.ExpectCount(1, "time SECONDS");
  Engine().clock.Set(args.Float(0));
}

// One engine frame: the renderer's frame around the client's per-frame entries, for
// whichever of the two is loaded.
void Frame(Run &run, const Args &args) {
  args.ExpectCount(0, "frame");
  ref_interface_t *renderer = nullptr;
  if (Renderer *bound = CurrentRenderer()) renderer = &bound->funcs;
  if (gl::GLRenderer *bound = gl::CurrentGLRenderer()) renderer = &bound->funcs;
  if (CurrentClient() == nullptr && renderer == nullptr) throw BadInput{"no library is loaded to run a frame"};
  if (renderer != nullptr && renderer->R_BeginFrame) renderer->R_BeginFrame(1);
  ClientFrame();
  if (renderer != nullptr && renderer->R_EndFrame) renderer->R_EndFrame();
}

void PrintDraws(Run &run, const Args &args) {
  args.ExpectCount(0, "print draws");
  for (const std::string &draw : ClientEngine().draws) run.Say("draw: " + draw);
}

void PrintCommands(Run &run, const Args &args) {
  args.ExpectCount(0, "print commands");
  for (const std::string &command : ClientEngine().commands) run.Say("command " + command);
}

void PrintSounds(Run &run, const Args &args) {
  args.ExpectCount(0, "print sounds");
  for (const std::string &sound : ClientEngine().sounds) run.Say("sound: " + sound);
}

void ExpectDraw(Run &run, const Args &args) {
  args.ExpectCount(1, "expect draw \"CALL ARGS\"");
  const std::string text = args.Text(0);
  for (const std::string &draw : ClientEngine().draws) {
    if (draw == text) return;
  }
  throw Failure{"expected the draw call \"" + text + "\" in the last frame, there was none"};
}

void ExpectCvar(Run &run, const Args &args) {
  args.ExpectCount(2, "expect cvar NAME VALUE");
  const std::string name = args.Word(0);
  const std::string value = args.Text(1);
  const cvar_t *var = Engine().cvars.Find(name);
  if (var == nullptr) throw Failure{"expected the variable " + name + " to be \"" + value + "\", it does not exist"};
  const std::string actual = var->string ? var->string : "";
  if (actual != value) throw Failure{"expected the variable " + name + " to be \"" + value + "\", it is \"" + actual + "\""};
}

void ExpectFilesFreed(Run &run, const Args &args) {
  args.ExpectCount(0, "expect files-freed");
  const ClientEngineState &state = ClientEngine();
  if (state.open_files != 0) throw Failure{"expected every loaded file to be freed, " + std::to_string(state.open_files) + " are not"};
  if (state.bad_frees != 0) throw Failure{"COM_FreeFile was given " + std::to_string(state.bad_frees) + " buffers it never handed out"};
}

void ExpectTitlesIntact(Run &run, const Args &args) {
  args.ExpectCount(0, "expect titles-intact");
  if (!ClientEngine().TitlesIntact()) throw Failure{"a title message of the engine's table was written to"};
}

void File(Run &run, const Args &args) {
  args.ExpectCount(2, "file PATH CONTENT");
  const std::string path = args.Text(0);
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos || path.find('\\') != std::string::npos) {
    throw BadInput{"file paths stay inside the game folder: \"" + path + "\""};
  }
  ClientEngine().files[path] = args.Text(1);
}

void SpriteList(Run &run, const Args &args) {
  const char *usage = "spritelist PATH NAME SPRITE RES LEFT RIGHT TOP BOTTOM";
  args.ExpectCount(8, usage);
  client_sprite_t record{};
  const std::string name = args.Text(1);
  const std::string sprite = args.Text(2);
  if (name.size() >= sizeof(record.szName) || sprite.size() >= sizeof(record.szSprite)) {
    throw BadInput{"sprite names have at most 63 characters"};
  }
  std::memcpy(record.szName, name.c_str(), name.size() + 1);
  std::memcpy(record.szSprite, sprite.c_str(), sprite.size() + 1);
  record.iRes = static_cast<int>(args.Integer(3));
  record.rc = {static_cast<int>(args.Integer(4)), static_cast<int>(args.Integer(5)), static_cast<int>(args.Integer(6)),
               static_cast<int>(args.Integer(7))};
  ClientEngine().sprite_lists[args.Text(0)].push_back(record);
}

void Title(Run &run, const Args &args) {
  args.ExpectCount(3, "title NAME EFFECT TEXT");
  ClientEngine().AddTitle(args.Text(0), static_cast<int>(args.Integer(1)), args.Text(2));
}

const LoaderRegistrar kLoadClient("client", LoadClient);
const CallTableRegistrar kClientTable("client", CallClient);
const VerbRegistrar kMessage("msg", "msg NAME [TYPE VALUE]... [cut BYTES]", Message);
const VerbRegistrar kTime("time", "time SECONDS", Time);
const VerbRegistrar kFrame("frame", "frame", Frame);
const VerbRegistrar kPrintDraws("print draws", "print draws", PrintDraws);
const VerbRegistrar kPrintCommands("print commands", "print commands", PrintCommands);
const VerbRegistrar kPrintSounds("print sounds", "print sounds", PrintSounds);
const VerbRegistrar kExpectDraw("expect draw", "expect draw \"CALL ARGS\"", ExpectDraw);
const VerbRegistrar kExpectCvar("expect cvar", "expect cvar NAME VALUE", ExpectCvar);
const VerbRegistrar kExpectFilesFreed("expect files-freed", "expect files-freed", ExpectFilesFreed);
const VerbRegistrar kExpectTitlesIntact("expect titles-intact", "expect titles-intact", ExpectTitlesIntact);
const VerbRegistrar kFile("file", "file PATH CONTENT", File);
const VerbRegistrar kSpriteList("spritelist", "spritelist PATH NAME SPRITE RES LEFT RIGHT TOP BOTTOM", SpriteList);
const VerbRegistrar kTitle("title", "title NAME EFFECT TEXT", Title);

}  // namespace

}  // namespace host::scenario
