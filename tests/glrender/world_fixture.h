// A renderer on a 256 x 256 window with the stand-in engine's drawn world: the standard
// test world (host/demo/standard.world) read and built through the scenario verbs, the
// scene's frames run through the engine frame, and hand-made brush models for the parts
// that need exact faces.
#pragma once

#include <string>
#include <vector>

#include "glrender/r_world.h"
#include "host/world/world_scene.h"
#include "tests/glrender/support/gl_fixture.h"

namespace glrender_test {

// The scenario line of a sky box of six distinct sides; the fifth (index 4) is the one above.
inline constexpr char kSkyBox[] = "world sky box 200 0 0 0 200 0 0 0 200 200 200 0 20 180 90 0 200 200";

class WorldTest : public GLRendererTest {
 protected:
  bool BindOnSetUp() const override { return false; }
  void SetUp() override;
  void TearDown() override;

  // Runs scenario lines in this process, beside a copy of the standard world file;
  // the lines must pass.
  void RunLines(const std::vector<std::string> &lines);
  // The standard world, built (with build options such as "large").
  void BuildStandardWorld(const std::string &options = "");
  // One engine frame with the scene; the picture swapped out.
  const host::gl::Picture &SceneFrame();
  // Host_Error messages since the last call.
  std::vector<std::string> TakeErrors();
};

// A brush model of hand-made faces on the plane z = 0, each its own square of texels,
// with one texture and light data; owns every record.
class HandMadeModel {
 public:
  HandMadeModel();
  // A face of w x h world units at (x, 0); samples one value per style (255 = unused).
  msurface_t &AddFace(float x, float w, float h, const std::vector<int> &styles, int sample_value, int flags = 0);
  // A face of n vertices round a circle, for the subdivision.
  msurface_t &AddPolygon(int n, float radius, int flags);
  // Points the records at each other once every face is in.
  model_t *Finish();
  model_t model{};

 private:
  std::vector<mvertex_t> vertexes_;
  std::vector<medge16_t> edges_;
  std::vector<int> surfedges_;
  std::vector<msurface_t> surfaces_;
  std::vector<mextrasurf_t> extras_;
  std::vector<color24> lightdata_;
  std::vector<size_t> light_offsets_;
  mplane_t plane_{};
  texture_t texture_{};
  texture_t *texture_list_[1] = {&texture_};
  mtexinfo_t texinfo_{};
};

}  // namespace glrender_test
