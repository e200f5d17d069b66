// Scenario verbs of the movement record: handing it to the client again, writing its
// fields, running commands through the client's movement code (raw, or built by
// CL_CreateMove), and reading it back.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/client/client.h"
#include "host/client_input/input_engine.h"
#include "host/core/console.h"
#include "host/pmove/pmove_engine.h"
#include "host/pmove/pmove_fields.h"
#include "host/scenario/field_verbs.h"
#include "host/scenario/loaded_client.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Throws BadInput listing the player-move names whenever the lookup comes back empty, which
// includes a movevars name while the record has no movevars pointer.
PmoveField Field(const std::string &name) {
  const PmoveField found = FindPmoveField(PlayerMoveRecord(), name);
  if (found.field == nullptr) {
    throw BadInput{"no movement record field " + name + " (" + PlayerMoveFields().Names() + "; movevars.NAME)"};
  }
  return found;
}

// Reads a bracketed list at argument i; any count other than three is rejected, and each double is
// narrowed to float.
Vec3 Vector(const Args &args, size_t i) {
  const std::vector<double> values = args.Floats(i);
  if (values.size() != 3) throw BadInput{"a vector is written [x y z]"};
  return {static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2])};
}

// Takes no arguments and hands the loaded client's function table to InitClientMovement.
void PmoveInit(Run &run, const Args &args) {
  args.ExpectCount(0);
  InitClientMovement(LoadedClient().funcs);
}
const VerbRegistrar kPmoveInit("pmove init", "pmove init", PmoveInit);

void PmoveSet(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string name = args.Word(0);
  PlayerMoveState &state = PlayerMove();
  // The engine writes these before every command, from settings of its own.
  if (name == "basevelocity") {
    // Kept in PlayerMoveState rather than written into the record, since a direct write to the
    // record field would be replaced by the engine's per-command value.
    state.conveyor = Vector(args, 1);
    return;
  }
  if (name == "runfuncs") {
    state.runfuncs = static_cast<int>(args.Integer(1));
    return;
  }
  // These names are refused with a pointer to the verb that owns the value; the generic lookup
  // below would otherwise accept them as ordinary record fields.
  if (name == "clientmaxspeed") throw BadInput{"clientmaxspeed is the engine's maxspeed setting: maxspeed SPEED"};
  if (name == "maxspeed") throw BadInput{"maxspeed comes from the movement variables: pmove set movevars.maxspeed"};
  if (name == "multiplayer") throw BadInput{"multiplayer comes from the client slots: maxclients COUNT"};
  if (name == "numphysent" || name == "nummoveent" || name == "numvisent") {
    throw BadInput{name + " follows the world: world box|ramp|ladder|clear"};
  }

  // Every other name, movevars.NAME included, is resolved and written from argument 1 through the
  // shared field writer.
  const PmoveField found = Field(name);
  WriteField(*found.field, found.record, args, 1);
}
const VerbRegistrar kPmoveSet("pmove set", "pmove set FIELD VALUE (vectors as [x y z]; movevars.NAME)", PmoveSet);

// Reports the number of commands run together with origin, velocity and onground as they stand
// after the run.
void Summarise(Run &run, long long count) {
  const playermove_t &record = PlayerMoveRecord();
  run.Say(std::to_string(count) + " commands: origin " + FormatVector(record.origin) + " velocity " +
          FormatVector(record.velocity) + " onground " + std::to_string(record.onground));
}

long long CommandCount(const Args &args, size_t i) {
  const long long count = args.Integer(i);
  // Zero is allowed: the loop then runs nothing, but Summarise still reports the current state.
  if (count < 0 || count > 1000000) throw BadInput{"a run is 0 to 1000000 commands"};
  return count;
}

double Milliseconds(const Args &args, size_t i) {
  const long long ms = args.Integer(i);
  // The 0 to 255 range matches usercmd_t's uint8_t msec, so the later cast cannot wrap.
  if (ms < 0 || ms > 255) throw BadInput{"a command lasts 0 to 255 milliseconds"};
  return static_cast<double>(ms);
}

// Arguments in order: count, forward, side, up, buttons, msec. One command is built and reused for
// every iteration.
void PmoveRun(Run &run, const Args &args) {
  args.ExpectCount(6);
  const long long count = CommandCount(args, 0);
  const long long buttons = args.Integer(4);
  // Bounded to 16 bits so the cast to the uint16_t buttons field keeps the value exactly.
  if (buttons < 0 || buttons > 0xFFFF) throw BadInput{"buttons are 16 bits"};
  usercmd_t cmd{};
  cmd.forwardmove = static_cast<float>(args.Float(1));
  cmd.sidemove = static_cast<float>(args.Float(2));
  cmd.upmove = static_cast<float>(args.Float(3));
  cmd.buttons = static_cast<uint16_t>(buttons);
  cmd.msec = static_cast<uint8_t>(Milliseconds(args, 5));
  const cldll_func_t &client = LoadedClient().funcs;
  // Checked once before the loop, so a missing slot fails before any command changes the record.
  if (client.pClientMove == nullptr) throw Failure{"the client left slot pClientMove empty"};
  for (long long i = 0; i < count; ++i) {
    // The view angles are copied on each iteration rather than once, so every command carries the
    // input's angles as they are at that moment.
    std::memcpy(cmd.viewangles, ClientInput().view_angles, sizeof(vec3_t));
    RunMoveCommand(client, cmd);
  }
  Summarise(run, count);
}
const VerbRegistrar kPmoveRun("pmove run", "pmove run N FORWARD SIDE UP BUTTONS MSEC", PmoveRun);

// Each command is built by the client's CL_CreateMove through CreateUserCommand with the given
// duration, then run; both slots are checked before the first command.
void PmovePredict(Run &run, const Args &args) {
  args.ExpectCount(2);
  const long long count = CommandCount(args, 0);
  const double ms = Milliseconds(args, 1);
  const cldll_func_t &client = LoadedClient().funcs;
  if (client.pCL_CreateMove == nullptr) throw Failure{"the client left slot pCL_CreateMove empty"};
  if (client.pClientMove == nullptr) throw Failure{"the client left slot pClientMove empty"};
  for (long long i = 0; i < count; ++i) RunMoveCommand(client, CreateUserCommand(client, ms));
  Summarise(run, count);
}
const VerbRegistrar kPmovePredict("pmove predict", "pmove predict N MSEC", PmovePredict);

void PrintPmove(Run &run, const Args &args) {
  args.ExpectCount(0);
  // Refreshed first so the entity counts and lists in the record match the current world before
  // they are printed.
  RefreshEntityLists();
  playermove_t &record = PlayerMoveRecord();
  for (const scenario::RecordField &field : PlayerMoveFields().All()) {
    run.Say("pmove: " + field.name + " " + field.Format(&record));
  }
  for (const scenario::RecordField &field : MovevarsFields().All()) {
    run.Say("pmove: " + field.name + " " + field.Format(record.movevars));
  }
}
const VerbRegistrar kPrintPmove("print pmove", "print pmove", PrintPmove);

void ExpectPmove(Run &run, const Args &args) {
  // Field name, expected value and an optional tolerance; the entity lists are refreshed so count
  // fields compare against the current world.
  args.ExpectBetween(2, 3);
  RefreshEntityLists();
  const PmoveField found = Field(args.Word(0));
  ExpectField("pmove " + found.field->name, *found.field, found.record, args, 1);
}
const VerbRegistrar kExpectPmove("expect pmove", "expect pmove FIELD VALUE [TOLERANCE] (vectors as [x y z])",
                                 ExpectPmove);

// Exposes the particle lines collected in PlayerMoveState to the scenario under the registered
// names.
const std::vector<std::string> &Particles() { return PlayerMove().particles; }
const RecordRegistrar kParticles("particles", "particle", Particles);
// Same for the stuck-touch lines collected during movement.
const std::vector<std::string> &StuckTouches() { return PlayerMove().stuck_touches; }
const RecordRegistrar kStuckTouches("stucktouches", "stucktouch", StuckTouches);

}  // namespace

}  // namespace host::scenario
