// Scenario verbs of the view: overriding fields of the view record, running view frames,
// making the local client an observer, and checking the views of the last frame.
#include <string>

#include "host/client/client.h"
#include "host/core/console.h"
#include "host/entities/entities.h"
#include "host/scenario/field_verbs.h"
#include "host/scenario/loaded_client.h"
#include "host/scenario/verbs.h"
#include "host/view/view_engine.h"

namespace host::scenario {

namespace {

// Unknown names fail as bad input, and the message lists the known field names.
const RecordField &ViewField(const std::string &name) {
  const RecordField *field = RefParamsFields().Find(name);
  if (field == nullptr) throw BadInput{"no view field " + name + " (" + RefParamsFields().Names(30) + ")"};
  return *field;
}

void ViewSet(Run &run, const Args &args) {
  // Values come in FIELD VALUE pairs, at least one pair; an odd count is a usage error.
  if (args.Size() < 2 || args.Size() % 2 != 0) args.BadUsage();
  ViewEngineState &state = ViewEngine();
  for (size_t i = 0; i < args.Size(); i += 2) {
    const RecordField &field = ViewField(args.Word(i));
    // The value is parsed into the overrides record, not into any live frame.
    WriteField(field, &state.overrides, args, i + 1);
    bool known = false;
    // Each field is kept once in overridden, so setting a field twice leaves one entry.
    // FillRefParams copies these fields from overrides into every later frame's record.
    for (const RecordField *overridden : state.overridden) known = known || overridden == &field;
    if (!known) state.overridden.push_back(&field);
  }
}
const VerbRegistrar kViewSet("view set", "view set FIELD VALUE [FIELD VALUE]... (vectors as [x y z])", ViewSet);

std::string Describe(const ViewPass &pass) {
  const RecordFields &fields = RefParamsFields();
  std::string line = pass.inset ? "inset" : "main";
  // The five fields come in a fixed order, each formatted from the record as the client left it,
  // followed by the view model's path, origin and angles.
  for (const char *name : {"vieworg", "viewangles", "viewport", "onlyClientDraw", "nextView"}) {
    line += std::string(" ") + name + " " + fields.Find(name)->Format(&pass.params);
  }
  const ViewModelPlace &place = pass.place;
  line += Format(" model %s model-origin [%g %g %g] model-angles [%g %g %g]", pass.model.c_str(), place.origin[0],
                 place.origin[1], place.origin[2], place.angles[0], place.angles[1], place.angles[2]);
  return line;
}

void SayFrame(Run &run) {
  // One line per pass, in the order the client computed them: the main view first, then any
  // insets.
  for (const ViewPass &pass : ViewEngine().last_frame) run.Say("view: " + Describe(pass));
}

void ViewRun(Run &run, const Args &args) {
  // Either no arguments, which runs one frame of 0.01 s, or both N and FRAMETIME.
  if (args.Size() != 0 && args.Size() != 2) args.BadUsage();
  long long frames = 1;
  double frametime = 0.01;
  if (args.Size() == 2) {
    frames = args.Integer(0);
    frametime = args.Float(1);
    if (frames < 0 || frames > 100000) throw BadInput{"a view run is 0 to 100000 frames"};
    // Written as a negated range so that a NaN frametime, which fails every comparison, is also
    // rejected.
    if (!(frametime >= 0.0 && frametime <= 1.0)) throw BadInput{"a frame lasts 0 to 1 second"};
  }
  const cldll_func_t &client = LoadedClient().funcs;
  // Checked once before the loop, because RunViewFrame calls pCalcRefdef without checking it.
  if (client.pCalcRefdef == nullptr) throw Failure{"the client left slot pCalcRefdef empty"};
  for (long long i = 0; i < frames; ++i) {
    const std::string fault = RunViewFrame(client, static_cast<float>(frametime));
    // The frame is printed before any fault is thrown, so the passes already computed still appear
    // in the output.
    SayFrame(run);
    if (!fault.empty()) throw Failure{fault};
  }
}
const VerbRegistrar kViewRun("view run", "view run [N FRAMETIME]", ViewRun);

void Observer(Run &run, const Args &args) {
  args.ExpectCount(3);
  const cldll_func_t &client = LoadedClient().funcs;
  if (client.pProcessPlayerState == nullptr) throw Failure{"the client left slot pProcessPlayerState empty"};
  cl_entity_t *player = Entities().LocalPlayer();
  if (player == nullptr) throw BadInput{"an observer is the local player: localplayer INDEX MOVETYPE first"};
  // Starts from a copy of the current state, so only number and iuser[0..2] differ between the two
  // states handed to the client.
  entity_state_t state = player->curstate;
  state.number = player->index;
  for (size_t i = 0; i < 3; ++i) {
    const long long value = args.Integer(i);
    // Accepts -2147483647 to 2147483647; -2147483648 is rejected even though it fits an int32_t.
    if (value < -2147483647LL || value > 2147483647LL) throw BadInput{"observer values are 32-bit integers"};
    state.iuser[i] = static_cast<int32_t>(value);
  }
  client.pProcessPlayerState(&player->curstate, &state);
}
const VerbRegistrar kObserver("observer", "observer MODE TARGET1 TARGET2", Observer);

const ViewPass &LastPass(bool inset) {
  for (const ViewPass &pass : ViewEngine().last_frame) {
    if (pass.inset == inset) return pass;
  }
  throw Failure{std::string("the last view frame had no ") + (inset ? "inset view" : "main view") + "; view run first"};
}

void ExpectView(Run &run, const Args &args) {
  if (args.Size() < 2) args.BadUsage();
  // Only an unquoted word "inset" selects the inset pass and shifts FIELD to the second argument.
  const bool inset = args.At(0).kind == Token::Kind::Word && args.At(0).text == "inset";
  const size_t i = inset ? 1 : 0;
  // After the optional inset, the arguments are FIELD VALUE and an optional TOLERANCE.
  if (args.Size() < i + 2 || args.Size() > i + 3) args.BadUsage();
  const ViewPass &pass = LastPass(inset);
  const std::string name = args.Word(i);
  const std::string what = std::string("view ") + (inset ? "inset " : "") + name;
  if (name == "model") {
    // The model is compared as exact text, so a tolerance is a usage error here.
    if (args.Size() != i + 2) args.BadUsage();
    const std::string expected = args.Text(i + 1);
    if (pass.model != expected) throw Failure{"expected " + what + " " + expected + ", it is " + pass.model};
    return;
  }
  if (name == "model-origin" || name == "model-angles") {
    // The model's origin and angles are not fields of the view record, so a temporary three-number
    // field is built at the member's offset in ViewModelPlace and checked against the pass's
    // place.
    const RecordField field = RecordField::Of<vec3_t>(
        name.c_str(), name == "model-origin" ? offsetof(ViewModelPlace, origin) : offsetof(ViewModelPlace, angles));
    ExpectField(what, field, &pass.place, args, i + 1);
    return;
  }
  // Any other name must be a view record field.
  ExpectField(what, ViewField(name), &pass.params, args, i + 1);
}
const VerbRegistrar kExpectView("expect view",
                                "expect view [inset] FIELD VALUE [TOLERANCE] (vieworg, viewangles, viewport, "
                                "onlyClientDraw, nextView, model-origin, model-angles as [x y z]; model PATH|none)",
                                ExpectView);

void PrintView(Run &run, const Args &args) {
  args.ExpectCount(0);
  SayFrame(run);
}
const VerbRegistrar kPrintView("print view", "print view", PrintView);

// The lines come from the CalcShake and ApplyShake services in view_engine.cpp.
const std::vector<std::string> &Shakes() { return ViewEngine().shakes; }
const RecordRegistrar kShakes("shakes", "shake", Shakes);

}  // namespace

}  // namespace host::scenario
