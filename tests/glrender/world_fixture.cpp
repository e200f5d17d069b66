/*
 * Sets up and tears down the GL world tests. Each test binds a 256×256 renderer, puts the console
 * variables back to the values the first test found, and empties the world, textures, scene
 * entities, styles, lights, clock, errors and call log so that nothing carries over. RunLines runs
 * scenario lines in a temporary folder that holds a copy of the standard world, and SceneFrame
 * runs one engine frame and returns its picture. HandMadeModel gathers faces in its own vectors,
 * and Finish points a brush model at them, so every face must be added before Finish.
 */
#include "tests/glrender/world_fixture.h"

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/entities/entities.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "host/scenario/runner.h"
#include "tests/support/folders.h"
#include "tests/support/temp_dir.h"

namespace glrender_test {

namespace {

// Every console variable back to what the first world test found, so that no test sees
// another's settings when the whole program runs as one process. Setting marks the
// changed ones, so the renderer reacts at its next frame as it would to a user.
void RestoreCvars() {
  // The first call only records the values; later calls set just the variables that differ, so
  // unchanged ones are not marked.
  static std::map<std::string, std::string> first;
  const std::vector<const cvar_t *> all = host::Engine().cvars.All();
  if (first.empty()) {
    for (const cvar_t *var : all) first[var->name] = var->string;
    return;
  }
  for (const cvar_t *var : all) {
    const auto found = first.find(var->name);
    if (found != first.end() && found->second != var->string)
      host::Engine().cvars.Set(var->name, found->second.c_str());
  }
}

}  // namespace

void WorldTest::SetUp() {
  ASSERT_TRUE(Bind(256, 256)) << "R_Init failed on the system's GL driver";
  RestoreCvars();
  host::World().Clear();
  host::world::Textures().clear();
  host::world::WorldScene &scene = host::world::Scene();
  // An earlier test's placements (origin, angles, render modes) do not carry over.
  for (const int number : scene.entities) {
    // Each record is blanked but keeps its number in index and curstate.number.
    if (cl_entity_t *record = host::Entities().Find(number)) {
      *record = cl_entity_t{};
      record->index = record->curstate.number = number;
    }
  }
  scene.entities.clear();
  scene.beam_entities.clear();
  scene.sky = host::world::WorldScene::Sky::kNone;
  for (lightstyle_t &style : scene.styles) style = lightstyle_t{};
  for (dlight_t &light : scene.dlights) light = dlight_t{};
  scene.client.time = scene.client.oldtime = 0.0;
  scene.host.features = 0;
  scene.world.flags = 0;
  scene.world.litwater_scale = 0.0f;
  scene.world.litwater_minlight = 0;
  scene.dev_overview = 0;
  // The engine's overview parameters as the first test found them.
  static const ref_overview_t kFirstOverview = scene.overview;
  scene.overview = kFirstOverview;
  host::PlayerMove().movevars = host::DefaultMovevars();
  host::Engine().errors.Clear();
  host::Engine().calls.Clear();
  host::Engine().clock.Set(0.0);
}

void WorldTest::TearDown() {
  // Clearing built makes the next test build the world again.
  host::world::Scene().built = false;
  GLRendererTest::TearDown();
}

void WorldTest::RunLines(const std::vector<std::string> &lines) {
  qorv_test::TempDir dir;
  // The world file is copied beside the scenario so that "world file standard.world" resolves
  // inside the temporary folder.
  const std::string world = qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/standard.world");
  ASSERT_FALSE(world.empty());
  ASSERT_TRUE(qorv_test::WriteFile(dir / "standard.world", world));
  std::string text;
  for (const std::string &line : lines) text += line + "\n";
  ASSERT_TRUE(qorv_test::WriteFile(dir / "lines.scenario", text));
  std::ostringstream out, err;
  // The scenario must pass, and its output is shown when it fails.
  ASSERT_EQ(host::scenario::RunFile(dir / "lines.scenario", out, err), host::scenario::kPassed)
      << out.str() << err.str();
}

void WorldTest::BuildStandardWorld(const std::string &options) {
  // The view's angles are 90 0 0 here, unlike the 0 0 0 that EfxTest uses.
  RunLines({"world file standard.world", "world build " + options, "world view 0 0 64 90 0 0"});
}

const host::gl::Picture &WorldTest::SceneFrame() {
  host::RunEngineFrame();
  return host::gl::LastFrame();
}

std::vector<std::string> WorldTest::TakeErrors() {
  std::vector<std::string> out = host::Engine().errors.Messages();
  host::Engine().errors.Clear();
  return out;
}

HandMadeModel::HandMadeModel() {
  plane_.normal[2] = 1.0f;
  plane_.type = 2;
  std::strcpy(texture_.name, "hand");
  texture_.width = texture_.height = 64;
  texinfo_.vecs[0][0] = 1.0f;
  texinfo_.vecs[1][1] = -1.0f;
  texinfo_.texture = &texture_;
  // Edge 0 holds vertex 0 twice, so the edges of faces start at index 1.
  edges_.push_back({{0, 0}, 0});
  std::strcpy(model.name, "hand-made");
  model.type = mod_brush;
  model.mempool = host::Engine().pools.AllocPool("hand-made", 0);
}

msurface_t &HandMadeModel::AddFace(float x, float w, float h, const std::vector<int> &styles, int sample_value,
                                   int flags) {
  // The corners run down to y = -h, and texinfo maps t to -y, so t spans 0..h.
  const float corners[4][2] = {{x, 0}, {x, -h}, {x + w, -h}, {x + w, 0}};
  msurface_t surf{};
  surf.firstedge = static_cast<int>(surfedges_.size());
  surf.numedges = 4;
  surf.flags = flags;
  for (int i = 0; i < 4; ++i) {
    vertexes_.push_back({{corners[i][0], corners[i][1], 0.0f}});
    const uint16_t v0 = static_cast<uint16_t>(vertexes_.size() - 1);
    // The fourth corner links back to the first of its four (v0 - 3), which closes the loop.
    const uint16_t v1 = static_cast<uint16_t>(i == 3 ? v0 - 3 : v0 + 1);
    edges_.push_back({{v0, v1}, 0});
    surfedges_.push_back(static_cast<int>(edges_.size()) - 1);
  }
  surf.texturemins[0] = static_cast<int16_t>(x);
  surf.texturemins[1] = 0;
  surf.extents[0] = static_cast<int16_t>(w);
  surf.extents[1] = static_cast<int16_t>(h);
  for (int i = 0; i < 4; ++i) surf.styles[i] = i < static_cast<int>(styles.size()) ? static_cast<byte>(styles[i]) : 255;
  mextrasurf_t extra{};
  extra.lightmapmins[0] = surf.texturemins[0];
  extra.lightextents[0] = surf.extents[0];
  extra.lightextents[1] = surf.extents[1];
  extra.lmvecs[0][0] = 1.0f;
  extra.lmvecs[1][1] = -1.0f;
  // Each style gets (w/16 + 1) × (h/16 + 1) samples. For example w 32 and h 16 give 3 × 2 = 6 per
  // style, or 12 for two styles; a face with no styles gets none.
  const size_t count = static_cast<size_t>((w / 16 + 1) * (h / 16 + 1)) * styles.size();
  // An offset is stored rather than a pointer because lightdata_ may reallocate; Finish turns it
  // into a pointer.
  light_offsets_.push_back(count != 0 ? lightdata_.size() : SIZE_MAX);
  const byte b = static_cast<byte>(sample_value);
  lightdata_.insert(lightdata_.end(), count, color24{b, b, b});
  surfaces_.push_back(surf);
  extras_.push_back(extra);
  // The reference points into surfaces_, so it holds only until the next Add grows the vector.
  return surfaces_.back();
}

msurface_t &HandMadeModel::AddPolygon(int n, float radius, int flags) {
  msurface_t surf{};
  surf.firstedge = static_cast<int>(surfedges_.size());
  surf.numedges = n;
  surf.flags = flags;
  const uint16_t first = static_cast<uint16_t>(vertexes_.size());
  for (int i = 0; i < n; ++i) {
    // The angle decreases with i, so the vertices run clockwise when seen from +z.
    const double a = -2.0 * M_PI * i / n;
    vertexes_.push_back({{static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)), 0.0f}});
    edges_.push_back({{static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + (i + 1) % n)}, 0});
    surfedges_.push_back(static_cast<int>(edges_.size()) - 1);
  }
  // 255 in every style slot means no light styles; the face also gets no samples.
  for (byte &style : surf.styles) style = 255;
  surfaces_.push_back(surf);
  extras_.push_back(mextrasurf_t{});
  light_offsets_.push_back(SIZE_MAX);
  return surfaces_.back();
}

model_t *HandMadeModel::Finish() {
  // Pointers are set only here, once all faces are in and the vectors no longer move.
  for (size_t i = 0; i < surfaces_.size(); ++i) {
    msurface_t &s = surfaces_[i];
    s.plane = &plane_;
    s.texinfo = &texinfo_;
    s.info = &extras_[i];
    extras_[i].surf = &s;
    s.samples = light_offsets_[i] != SIZE_MAX ? &lightdata_[light_offsets_[i]] : nullptr;
  }
  model.vertexes = vertexes_.data();
  model.numvertexes = static_cast<int>(vertexes_.size());
  model.edges16 = edges_.data();
  model.numedges = static_cast<int>(edges_.size());
  model.surfedges = surfedges_.data();
  model.numsurfedges = static_cast<int>(surfedges_.size());
  model.surfaces = surfaces_.data();
  model.numsurfaces = model.nummodelsurfaces = static_cast<int>(surfaces_.size());
  model.textures = texture_list_;
  model.numtextures = 1;
  model.texinfo = &texinfo_;
  model.numtexinfo = 1;
  // With no samples in any face, lightdata is null rather than an empty vector's pointer.
  model.lightdata = lightdata_.empty() ? nullptr : lightdata_.data();
  return &model;
}

}  // namespace glrender_test
