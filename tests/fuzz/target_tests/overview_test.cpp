// The overview target: the map picture its file names is loaded and drawn, every input
// starts from the same map zoom and origin, whatever the input before it set, and none
// leaves an engine record behind.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "engine/model.h"
#include "engine/triangleapi.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "tests/fuzz/fuzz_inputs.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz_overview_test {

// The picture the target keeps in the engine's model table for its seeds to name.
constexpr char kPicture[] = "overviews/fuzz.spr";

// Every sprite texture the client bound for a triangle, as "NAME FRAME".
std::vector<std::string> g_textures;
int (*g_engine_sprite_texture)(model_t *, int) = nullptr;

int RecordSpriteTexture(model_t *model, int frame) {
  g_textures.push_back(std::string(model != nullptr ? model->name : "null") + " " + std::to_string(frame));
  return g_engine_sprite_texture(model, frame);
}

// The frames of the picture bound since the last call.
std::vector<int> TakePictureFrames() {
  std::vector<int> frames;
  const std::string prefix = std::string(kPicture) + " ";
  for (const std::string &texture : g_textures)
    if (texture.rfind(prefix, 0) == 0) frames.push_back(std::stoi(texture.substr(prefix.size())));
  g_textures.clear();
  return frames;
}

std::string Seed(const std::string &name) {
  std::ifstream in(fuzz::SourceDir() + "/tests/fuzz/seeds/overview/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string OneLayer(const std::string &image) {
  return "global\n{\n\tZOOM\t2.00\n\tORIGIN\t100 200 300\n}\n\nlayer\n{\n\tIMAGE\t\"" + image +
         "\"\n\tHEIGHT\t-128\n}\n";
}

// The free map view's zoom and origin.
std::array<float, 4> MapView() {
  const CHudSpectator &spectator = gHUD.m_Spectator;
  return {spectator.m_mapZoom, spectator.m_mapOrigin[0], spectator.m_mapOrigin[1], spectator.m_mapOrigin[2]};
}

}  // namespace fuzz_overview_test

TEST(FuzzTargetOverview, TheMapPictureTheFileNamesIsLoadedAndDrawnTileByTile) {
  using namespace fuzz_overview_test;
  fuzz::BindClient();
  g_engine_sprite_texture = gEngfuncs.pTriAPI->SpriteTexture;
  gEngfuncs.pTriAPI->SpriteTexture = RecordSpriteTexture;

  const std::string seed = Seed("picture.txt");
  ASSERT_NE(seed.find(kPicture), std::string::npos) << "the seed names the picture";
  fuzz::Feed(FuzzInput_overview, seed);
  const std::vector<int> frames = TakePictureFrames();
  ASSERT_FALSE(frames.empty()) << "the picture named by the file was never drawn";
  // Twelve frames make a picture of 4 x 3 tiles, each tile its own frame.
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], static_cast<int>(i % 12)) << "tile " << i;

  // The next file names no picture the engine has: the previous one is not drawn again.
  fuzz::Feed(FuzzInput_overview, OneLayer("overviews/none.spr"));
  EXPECT_TRUE(TakePictureFrames().empty());
  EXPECT_EQ(gHUD.m_Spectator.m_MapSprite, nullptr);
}

TEST(FuzzTargetOverview, AFailedParseKeepsTheZoomAndOriginItHasAlone) {
  using namespace fuzz_overview_test;
  const std::string fails[] = {
      "global\n{\n\tZOOM\t3\n\tORIGIN\t1 2 3\n\tBOGUS\t1\n}\n",  // an unknown key after the values
      "layer\n{\n}\nlayer\n{\n}\n",                              // a second layer
      "global ZOOM 3\n",                                         // no "{"
  };
  const std::string sets = "global\n{\n\tZOOM\t2\n\tORIGIN\t100 200 300\n}\n";

  fuzz::Feed(FuzzInput_overview, fails[0]);
  const std::array<float, 4> alone = MapView();
  for (const std::string &fail : fails) {
    SCOPED_TRACE(fail);
    fuzz::Feed(FuzzInput_overview, sets);
    ASSERT_EQ(MapView(), (std::array<float, 4>{2.0f, 100.0f, 200.0f, 300.0f}));
    fuzz::Feed(FuzzInput_overview, fail);
    EXPECT_EQ(MapView(), alone);
  }
}

TEST(FuzzTargetOverview, AnInputLeavesNoEngineRecordBehind) {
  using namespace fuzz_overview_test;
  // Whatever a frame records would otherwise grow with every input of a long run.
  const std::string seed = Seed("one_layer.txt");
  ASSERT_FALSE(seed.empty()) << "no seed one_layer.txt";
  for (int i = 0; i < 2; ++i) fuzz::Feed(FuzzInput_overview, seed);
  const host::ClientEngineState &client = host::ClientEngine();
  EXPECT_TRUE(client.draws.empty());
  EXPECT_TRUE(client.commands.empty());
  EXPECT_TRUE(client.menu.calls.empty()) << client.menu.calls.size() << " game menu calls kept";
  EXPECT_TRUE(host::Engine().calls.Calls().empty());
}
