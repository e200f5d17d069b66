// Scenario verbs of the engine services the match HUD uses: texture sizes by name, the
// window insets of the mobile table, and the dynamic lights alive after a frame.
#include <string>
#include <vector>

#include "host/client/client_engine.h"
#include "host/client/match_engine.h"
#include "host/ref/renderer.h"
#include "host/scenario/verbs.h"
#include "host/world/world_scene.h"

namespace host::scenario {

namespace {

uint8_t ColourByte(const Args &args, size_t i) {
  const long long v = args.Integer(i);
  if (v < 0 || v > 255) throw BadInput{"a colour is 0 to 255 a channel"};
  return static_cast<uint8_t>(v);
}

// "texture NAME WIDTH HEIGHT [R G B A]" or "texture NAME missing". With the GL renderer
// bound, the texture is also made through its GL_LoadTextureFromBuffer, of one colour
// (white unless given) at that source size.
void Texture(Run &run, const Args &args) {
  args.ExpectAtLeast(2);
  MatchEngineState::Named named;
  if (args.Size() == 2) {
    if (args.Word(1) != "missing") args.BadUsage();
    named.missing = true;
  } else {
    if (args.Size() != 3 && args.Size() != 7) args.BadUsage();
    const long long width = args.Integer(1), height = args.Integer(2);
    if (width < 1 || height < 1 || width > 4096 || height > 4096) throw BadInput{"a texture is 1 to 4096 on a side"};
    named.width = static_cast<int>(width);
    named.height = static_cast<int>(height);
    uint8_t rgba[4] = {255, 255, 255, 255};
    if (args.Size() == 7)
      for (size_t i = 0; i < 4; ++i) rgba[i] = ColourByte(args, 3 + i);
    const Renderer *renderer = CurrentRenderer();
    if (renderer != nullptr && renderer->name == "glrender" && renderer->funcs.GL_LoadTextureFromBuffer != nullptr)
      world::UploadSolid(renderer->funcs, args.Text(0), named.width, named.height, rgba, nullptr, 0, rgba[3]);
  }
  MatchEngine().named[args.Text(0)] = named;
}
const VerbRegistrar kTexture("texture", "texture NAME WIDTH HEIGHT [R G B A] | texture NAME missing", Texture);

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
