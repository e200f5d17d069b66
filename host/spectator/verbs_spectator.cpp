// Scenario verbs of a spectating client: director messages, the view's matrices
// (WorldToScreen, GetMatrix), whether a demo plays back, and the number a variable holds.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/client/message_fields.h"
#include "host/core/engine.h"
#include "host/scenario/loaded_client.h"
#include "host/scenario/verbs.h"
#include "host/spectator/spectator_engine.h"

namespace host::scenario {

namespace {

// "director [TYPE VALUE]... [cut N]": one director message, fields as "msg" writes them.
void Director(Run &run, const Args &args) {
  ClientLibrary &client = LoadedClient();
  if (client.funcs.pDirectorMessage == nullptr) throw Failure{"the client left pDirectorMessage empty"};
  std::vector<uint8_t> payload = MessagePayload(args, 0);
  // The handler gets exactly the bytes, so that a read past them is caught.
  client.funcs.pDirectorMessage(static_cast<int>(payload.size()), payload.empty() ? nullptr : payload.data());
  run.Say("director message of " + std::to_string(payload.size()) + " bytes");
}
const VerbRegistrar kDirector("director",
                              "director [byte|char|short|long|coord|angle|float|string VALUE]... [cut BYTES]",
                              Director);

// "matrix topdown X Y HALFWIDTH HALFHEIGHT": looking straight down at (X, Y), the screen
// spanning that far each way; "matrix [16 numbers]", world to clip row by row; "matrix
// modelview|projection [16 numbers]", what GetMatrix answers, column by column; "matrix
// none".
void Matrix(Run &run, const Args &args) {
  args.ExpectAtLeast(1);
  SpectatorEngineState &state = SpectatorEngine();
  const std::string first = args.Word(0);
  if (args.Size() == 1 && first == "none") {
    ClearViewMatrices();
    return;
  }
  if (args.Size() == 2 && (first == "modelview" || first == "projection")) {
    const std::vector<double> values = args.Floats(1);
    if (values.size() != 16) throw BadInput{"a matrix has 16 numbers, column by column"};
    float *target = first == "modelview" ? state.modelview : state.projection;
    for (size_t i = 0; i < 16; ++i) target[i] = static_cast<float>(values[i]);
    state.has_matrix = true;
    return;
  }
  float m[16] = {};
  if (args.Size() == 5 && first == "topdown") {
    const double half_w = args.Float(3), half_h = args.Float(4);
    if (!(half_w > 0.0) || !(half_h > 0.0)) throw BadInput{"the half width and height are above 0"};
    m[0] = static_cast<float>(1.0 / half_w);
    m[3] = static_cast<float>(-args.Float(1) / half_w);
    m[5] = static_cast<float>(1.0 / half_h);
    m[7] = static_cast<float>(-args.Float(2) / half_h);
    m[15] = 1.0f;
  } else {
    args.ExpectCount(1);
    const std::vector<double> values = args.Floats(0);
    if (values.size() != 16) throw BadInput{"a matrix has 16 numbers, row by row"};
    for (size_t i = 0; i < 16; ++i) m[i] = static_cast<float>(values[i]);
  }
  SetClipMatrix(m);
}
const VerbRegistrar kMatrix("matrix",
                            "matrix topdown X Y HALFWIDTH HALFHEIGHT | matrix [16 numbers] | "
                            "matrix modelview|projection [16 numbers] | matrix none",
                            Matrix);

void PlayingBack(Run &run, const Args &args) {
  args.ExpectCount(1);
  const std::string word = args.Word(0);
  if (word != "on" && word != "off") args.BadUsage();
  ClientEngine().demo_playing = word == "on";
}
const VerbRegistrar kPlayingBack("playingback", "playingback on|off", PlayingBack);

// The number in a variable's value field, which the client may write without its text.
void ExpectCvarValue(Run &run, const Args &args) {
  args.ExpectBetween(2, 3);
  const std::string name = args.Text(0);
  const cvar_t *cvar = Engine().cvars.Find(name);
  if (cvar == nullptr) throw Failure{"no console variable " + name};
  ExpectNear("the value of " + name, cvar->value, args.Float(1), args.Tolerance(2));
}
const VerbRegistrar kExpectCvarValue("expect cvar-value", "expect cvar-value NAME NUMBER [TOLERANCE]", ExpectCvarValue);

}  // namespace

}  // namespace host::scenario
