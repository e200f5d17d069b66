// Scenario verbs of client input: the engine's view angles, maximum speed, player
// slots, intermission, window centre and key bindings; user commands
// built through CL_CreateMove; mouse buttons, stick and look events, key events; and
// what came out.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/client_input/input_engine.h"
#include "host/core/engine.h"
#include "host/menu/menu_library.h"
#include "host/scenario/loaded_client.h"
#include "host/scenario/verbs.h"
#include "host/world/world_scene.h"

namespace host::scenario {

namespace {

template <typename Fn>
Fn ClientExport(const char *name) {
  // Looks the export up by name in the loaded client library and casts it to the caller's function
  // type. The cast is not checked, so Fn has to match the export's real signature.
  auto fn = reinterpret_cast<Fn>(LoadedClient().library.Symbol(name));
  if (fn == nullptr) throw BadInput{std::string("the client library does not export ") + name};
  return fn;
}

std::string Number(double value) {
  char buf[64];
  // "%g" keeps numbers short: 400 prints as "400" and 0.5 as "0.5".
  std::snprintf(buf, sizeof(buf), "%g", value);
  return buf;
}

std::string DescribeCmd(const usercmd_t &cmd) {
  // Writes one line in fixed field order, with float fields through Number and integer fields
  // through to_string. For example, forwardmove 400 with buttons 1 gives "forwardmove 400 sidemove
  // 0 upmove 0 buttons 1 ...".
  return "forwardmove " + Number(cmd.forwardmove) + " sidemove " + Number(cmd.sidemove) + " upmove " +
         Number(cmd.upmove) + " buttons " + std::to_string(cmd.buttons) + " impulse " + std::to_string(cmd.impulse) +
         " weaponselect " + std::to_string(cmd.weaponselect) + " viewangles " + Number(cmd.viewangles[0]) + " " +
         Number(cmd.viewangles[1]) + " " + Number(cmd.viewangles[2]);
}

void Move(Run &run, const Args &args) {
  args.ExpectCount(1);
  const double ms = args.Float(0);
  // The upper bound matches the byte that holds msec in the command.
  if (ms < 0 || ms > 255) throw BadInput{"a command lasts 0 to 255 milliseconds"};
  ClientLibrary &client = LoadedClient();
  // Checked here so that an empty slot fails the step as a Failure instead of calling through
  // null.
  if (client.funcs.pCL_CreateMove == nullptr) throw Failure{"the client left slot pCL_CreateMove empty"};
  run.Say(DescribeCmd(CreateUserCommand(client.funcs, ms)));
}
const VerbRegistrar kMove("move", "move MS", Move);

// A button mask in decimal, hexadecimal ("0x") or binary ("0b").
int Mask(const Args &args, size_t i) {
  const std::string word = args.Word(i);
  // The binary form needs at least one digit after "0b", so "0b101" gives 5. Every other word is
  // parsed by args.Integer.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'b' || word[1] == 'B')) {
    char *end = nullptr;
    const long value = std::strtol(word.c_str() + 2, &end, 2);
    // strtol stops at the first character that is not a binary digit, so "0b102" leaves end on '2'
    // and is rejected. The largest mask accepted is "0b11111", which is 31.
    if (*end != '\0' || value < 0 || value > 31) throw BadInput{"a mouse button mask is 5 bits, not " + word};
    return static_cast<int>(value);
  }
  const long long value = args.Integer(i);
  if (value < 0 || value > 31) throw BadInput{"a mouse button mask is 5 bits, not " + word};
  return static_cast<int>(value);
}

void MouseButtons(Run &run, const Args &args) {
  args.ExpectCount(1);
  const int mask = Mask(args, 0);
  ClientLibrary &client = LoadedClient();
  if (client.funcs.pIN_MouseEvent == nullptr) throw Failure{"the client left slot pIN_MouseEvent empty"};
  client.funcs.pIN_MouseEvent(mask);
}
const VerbRegistrar kMouseButtons("mousebuttons", "mousebuttons MASK", MouseButtons);

void MoveEvent(Run &run, const Args &args) {
  args.ExpectCount(2);
  using Fn = void (*)(float, float);
  // The export is looked up anew on each call, so a missing IN_ClientMoveEvent fails this step
  // with BadInput.
  ClientExport<Fn>("IN_ClientMoveEvent")(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)));
}
const VerbRegistrar kMoveEvent("moveevent", "moveevent FORWARD SIDE", MoveEvent);

void LookEvent(Run &run, const Args &args) {
  args.ExpectCount(2);
  using Fn = void (*)(float, float);
  ClientExport<Fn>("IN_ClientLookEvent")(static_cast<float>(args.Float(0)), static_cast<float>(args.Float(1)));
}
const VerbRegistrar kLookEvent("lookevent", "lookevent YAW PITCH", LookEvent);

void Key(Run &run, const Args &args) {
  args.ExpectCount(2);
  const long long key = args.Integer(0);
  const std::string how = args.Word(1);
  if (how != "down" && how != "up") throw BadInput{"a key goes down or up, not " + how};
  // The engine hands keys to the menu while it is shown, and to the client otherwise.
  if (CurrentMenu() != nullptr && MenuIsVisible()) {
    if (key < 0 || key > 255) throw BadInput{"a key number is 0 to 255"};
    MenuKey(static_cast<int>(key), how == "down");
    return;
  }
  ClientLibrary &client = LoadedClient();
  if (client.funcs.pKeyEvent == nullptr) throw Failure{"the client left slot pKeyEvent empty"};
  // "down" is passed as 1 and "up" as 0, with null as the third argument. The client's return
  // value is printed for the scenario to read.
  const int answer = client.funcs.pKeyEvent(how == "down" ? 1 : 0, static_cast<int>(key), nullptr);
  run.Say("HUD_Key_Event = " + std::to_string(answer));
}
const VerbRegistrar kKey("key", "key KEYNUM down|up", Key);

void ViewAngles(Run &run, const Args &args) {
  args.ExpectCount(3);
  // Sets the engine-side angles that GetViewAngles serves; the client sees them at its next query.
  for (int i = 0; i < 3; ++i) ClientInput().view_angles[i] = static_cast<float>(args.Float(i));
}
const VerbRegistrar kViewAngles("viewangles", "viewangles PITCH YAW ROLL", ViewAngles);

void MaxSpeed(Run &run, const Args &args) {
  args.ExpectCount(1);
  ClientInput().max_speed = static_cast<float>(args.Float(0));
}
const VerbRegistrar kMaxSpeed("maxspeed", "maxspeed SPEED", MaxSpeed);

void MaxClients(Run &run, const Args &args) {
  args.ExpectCount(1);
  const long long count = args.Integer(0);
  // The client engine and the renderer's scene each keep a count, so both are set together to stay
  // equal.
  if (count < 0 || count > 64) throw BadInput{"a server has 0 to 64 client slots"};
  ClientEngine().max_clients = static_cast<int>(count);
  world::Scene().client.maxclients = static_cast<int>(count);  // the renderer's client block
}
const VerbRegistrar kMaxClients("maxclients", "maxclients COUNT", MaxClients);

// The HUD learns of an intermission from the engine's frame.
void Intermission(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string how = args.Word(0);
  if (how != "on" && how != "off") throw BadInput{"intermission is on or off, not " + how};
  LoadedClient();
  // "on" passes 1 and "off" passes 0 to ClientFrame for one frame.
  ClientFrame(how == "on" ? 1 : 0);
}
const VerbRegistrar kIntermission("intermission", "intermission on|off", Intermission);

void WindowCenter(Run &run, const Args &args) {
  args.ExpectCount(2);
  // No range is checked here; GetWindowCenterX and GetWindowCenterY return exactly these values.
  ClientInput().window_center_x = static_cast<int>(args.Integer(0));
  ClientInput().window_center_y = static_cast<int>(args.Integer(1));
}
const VerbRegistrar kWindowCenter("windowcenter", "windowcenter X Y", WindowCenter);

void Bind(Run &run, const Args &args) {
  args.ExpectCount(2);
  const std::string key = args.Text(0);
  // Bind fails only when the key name has no key number, so the step reports the name it could not
  // find.
  if (!ClientInput().Bind(key, args.Text(1))) throw BadInput{"no key \"" + key + "\""};
}
const VerbRegistrar kBind("bind", "bind KEY COMMAND", Bind);

// Maps a field name to its value as a double; pitch, yaw and roll read viewangles[0], [1] and [2].
// An unknown name throws with the list of valid names.
double UsercmdField(const usercmd_t &cmd, const std::string &field) {
  if (field == "forwardmove") return cmd.forwardmove;
  if (field == "sidemove") return cmd.sidemove;
  if (field == "upmove") return cmd.upmove;
  if (field == "buttons") return cmd.buttons;
  if (field == "impulse") return cmd.impulse;
  if (field == "weaponselect") return cmd.weaponselect;
  if (field == "pitch") return cmd.viewangles[0];
  if (field == "yaw") return cmd.viewangles[1];
  if (field == "roll") return cmd.viewangles[2];
  if (field == "msec") return cmd.msec;
  if (field == "lightlevel") return cmd.lightlevel;
  throw BadInput{
      "no user command field " + field +
      " (forwardmove, sidemove, upmove, buttons, impulse, weaponselect, pitch, yaw, roll, msec, lightlevel)"};
}

void ExpectUsercmd(Run &run, const Args &args) {
  args.ExpectBetween(2, 3);
  const ClientInputState &state = ClientInput();
  const std::string field = args.Word(0);
  const double expected = args.Float(1);
  const double tolerance = args.Tolerance(2);
  // All arguments are parsed before this check, so a malformed value fails as bad input even when
  // no command has been built yet.
  if (!state.has_cmd) throw Failure{"no user command was built yet"};
  // After "move 16.7", "expect usercmd msec 16" passes, because msec was truncated to 16.
  ExpectNear("usercmd " + field, UsercmdField(state.last_cmd, field), expected, tolerance);
}
const VerbRegistrar kExpectUsercmd("expect usercmd", "expect usercmd FIELD VALUE [TOLERANCE]", ExpectUsercmd);

void ExpectViewAngles(Run &run, const Args &args) {
  args.ExpectBetween(3, 4);
  // The optional fourth word is the tolerance, and one tolerance serves all three angles.
  const double tolerance = args.Tolerance(3);
  const char *names[] = {"view pitch", "view yaw", "view roll"};
  for (int i = 0; i < 3; ++i) ExpectNear(names[i], ClientInput().view_angles[i], args.Float(i), tolerance);
}
const VerbRegistrar kExpectViewAngles("expect viewangles", "expect viewangles PITCH YAW ROLL [TOLERANCE]",
                                      ExpectViewAngles);

void ExpectCamera(Run &run, const Args &args) {
  args.ExpectBetween(3, 4);
  ClientLibrary &client = LoadedClient();
  if (client.funcs.pCL_GetCameraOffsets == nullptr) throw Failure{"the client left slot pCL_GetCameraOffsets empty"};
  float ofs[3] = {};
  // The client fills the three floats in place. The array starts zeroed, so any offset the client
  // leaves untouched compares as 0.
  client.funcs.pCL_GetCameraOffsets(ofs);
  const double tolerance = args.Tolerance(3);
  const char *names[] = {"camera pitch", "camera yaw", "camera distance"};
  for (int i = 0; i < 3; ++i) ExpectNear(names[i], ofs[i], args.Float(i), tolerance);
}
const VerbRegistrar kExpectCamera("expect camera", "expect camera PITCH YAW DISTANCE [TOLERANCE]", ExpectCamera);

// Joins the events as "KEY DOWN" pairs separated by ", ". Key 13 pressed then released gives "13
// 1, 13 0", and no events give "".
std::string KeyEvents() {
  std::string out;
  for (const auto &event : ClientInput().key_events) {
    if (!out.empty()) out += ", ";
    out += std::to_string(event.first) + " " + std::to_string(event.second);
  }
  return out;
}

void PrintKeyEvents(Run &run, const Args &args) {
  args.ExpectCount(0);
  // Prints one console line per event, in the order Key_Event received them; nothing in these
  // verbs clears the list.
  for (const auto &event : ClientInput().key_events)
    run.Say("Key_Event " + std::to_string(event.first) + " " + std::to_string(event.second));
}
const VerbRegistrar kPrintKeyEvents("print keyevents", "print keyevents", PrintKeyEvents);

void ExpectKeyEvents(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string expected = args.Text(0);
  const std::string actual = KeyEvents();
  // This is an exact string comparison, so the expected text must use the spacing and ", "
  // separators that KeyEvents writes.
  if (actual != expected) throw Failure{"expected the key events \"" + expected + "\", they are \"" + actual + "\""};
}
const VerbRegistrar kExpectKeyEvents("expect keyevents", "expect keyevents \"KEY DOWN, ...\"", ExpectKeyEvents);

}  // namespace

}  // namespace host::scenario
