// Scenario verbs of the engine services the match HUD uses: texture sizes by name, the
// window insets of the mobile table, and the dynamic lights alive after a frame.
#include <string>
#include <vector>

#include "host/client/client_engine.h"
#include "host/client/match_engine.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// "texture NAME WIDTH HEIGHT" or "texture NAME missing".
void Texture(Run &run, const Args &args) {
  args.ExpectAtLeast(2);
  MatchEngineState::Named named;
  if (args.Size() == 2) {
    if (args.Word(1) != "missing") args.BadUsage();
    named.missing = true;
  } else {
    args.ExpectCount(3);
    const long long width = args.Integer(1), height = args.Integer(2);
    if (width < 1 || height < 1 || width > 4096 || height > 4096) throw BadInput{"a texture is 1 to 4096 on a side"};
    named.width = static_cast<int>(width);
    named.height = static_cast<int>(height);
  }
  MatchEngine().named[args.Text(0)] = named;
}
const VerbRegistrar kTexture("texture", "texture NAME WIDTH HEIGHT | texture NAME missing", Texture);

void Insets(Run &run, const Args &args) {
  args.ExpectCount(4);
  MatchEngineState &state = MatchEngine();
  for (int i = 0; i < 4; ++i) state.insets[i] = static_cast<float>(args.Float(static_cast<size_t>(i)));
  state.has_insets = true;
}
const VerbRegistrar kInsets("insets", "insets LEFT TOP RIGHT BOTTOM", Insets);

const std::vector<std::string> &Lights() {
  static std::vector<std::string> lines;
  lines = LiveLights(ClientEngine().client_time);
  return lines;
}
const RecordRegistrar kLights("lights", "light", Lights);

}  // namespace

}  // namespace host::scenario
