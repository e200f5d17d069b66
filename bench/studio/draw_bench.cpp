// Studio mesh submission: one generated submodel of 16,384 vertex records in 256 strips,
// rigid (one bone) and weighted to four bones, drawn through the studio table's
// StudioDrawPoints as indexed arrays (r_studio_drawelements 1) and as strips one vertex
// at a time (0). The floor, on the same context: the vertices, colours and coordinates of
// one such draw, stored once in a vertex buffer and drawn with one glDrawElements.
// Every iteration ends with glFinish, so the driver's work is in the figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/glrender/prebuilt_buffer.h"
#include "engine/ref_api.h"
#include "engine/studio_api.h"
#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/r_entries.h"
#include "glrender/r_studio.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "host/studio/studio_generator.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

constexpr int kSide = 256;
constexpr int kMeshes = 256;
constexpr int kSegments = 31;  // 64 vertex records a strip
constexpr int kRecords = kMeshes * 2 * (kSegments + 1);
static_assert(kRecords == 16384, "the largest submodel a pass takes");

// The renderer bound on a window, looking along +x from the origin.
void Renderer() {
  static const bool bound = [] {
    host::SetWindowSize(kSide, kSide);
    const host::BindResult result = host::gl::BindLinked(GetRefAPI);
    if (result.Answer("R_Init") == 0) {
      std::fprintf(stderr, "glrender did not start on this GL driver\n");
      std::exit(1);
    }
    RI.rvp.viewport[2] = RI.rvp.viewport[3] = kSide;
    RI.rvp.fov_x = RI.rvp.fov_y = 90.0f;
    RI.rvp.flags = 0;
    R_SetupFrustum();
    R_SetupGL(true);
    return true;
  }();
  (void)bound;
}

// 256 strips on a 16 x 16 grid 100 units ahead; four bones, all at the origin.
std::vector<uint8_t> StripModel(bool weighted) {
  host::studio::ModelSpec spec;
  for (int b = 0; b < 4; ++b) {
    host::studio::BoneSpec bone;
    bone.name = "bone" + std::to_string(b);
    bone.parent = b - 1;
    spec.bones.push_back(bone);
  }
  host::studio::SequenceSpec idle;
  idle.label = "idle";
  spec.sequences = {idle};
  spec.body.textures = {host::studio::TextureSpec{"skin.bmp", 0, 4, 4, {}}};
  spec.body.skins = {{0}};
  host::studio::SubmodelSpec strips{"strips", {}};
  for (int i = 0; i < kMeshes; ++i) {
    host::studio::MeshSpec mesh;
    mesh.segments = kSegments;
    mesh.half = 2.5f;
    mesh.offset = {0, static_cast<float>(i % 16) * 6.0f - 48.0f, static_cast<float>(i / 16) * 6.0f - 48.0f};
    if (weighted) {
      mesh.weights = {64, 64, 64, 63};
      mesh.weight_bones = {0, 1, 2, 3};
    }
    strips.meshes.push_back(mesh);
  }
  spec.body.parts = {host::studio::BodyPartSpec{"body", {strips}}};
  spec.body.weights = weighted;
  return host::studio::Write(spec, weighted ? "models/weighted_strips.mdl" : "models/strips.mdl").model;
}

// A model set up for StudioDrawPoints as the table's callers leave it: header, submodel,
// entity, bones 100 units ahead, lighting.
class StudioScene {
 public:
  explicit StudioScene(bool weighted) : bytes_(StripModel(weighted)) {
    Renderer();
    R_StudioFillAPI(&api_, nullptr);
    header_ = reinterpret_cast<studiohdr_t *>(bytes_.data());
    model_.type = mod_studio;
    std::snprintf(model_.name, sizeof(model_.name), "%s", header_->name);
    model_.cache.data = header_;
    Mod_StudioLoadTextures(&model_, header_);
    entity_.model = &model_;
    entity_.curstate.renderamt = 255;
    RI.currententity = &entity_;
    RI.currentmodel = &model_;
    api_.StudioSetHeader(header_);
    api_.SetRenderModel(&model_);
    void *part = nullptr, *submodel = nullptr;
    api_.StudioSetupModel(0, &part, &submodel);
    for (int b = 0; b < 4; ++b) {
      std::memset(g_studio.bonestransform[b], 0, sizeof(g_studio.bonestransform[b]));
      for (int k = 0; k < 3; ++k) g_studio.bonestransform[b][k][k] = 1.0f;
      g_studio.bonestransform[b][0][3] = 100.0f;
      std::memcpy(g_studio.worldtransform[b], g_studio.bonestransform[b], sizeof(g_studio.worldtransform[b]));
      std::memcpy(g_studio.lighttransform[b], g_studio.bonestransform[b], sizeof(g_studio.lighttransform[b]));
    }
    float down[3] = {0, 0, -1};
    alight_t light{100, 50, {1, 1, 1}, down};
    api_.StudioSetupLighting(&light);
  }
  ~StudioScene() {
    RI.currententity = nullptr;
    RI.currentmodel = nullptr;
    api_.StudioSetHeader(nullptr);
  }
  void Draw() { api_.StudioDrawPoints(); }

 private:
  std::vector<uint8_t> bytes_;
  engine_studio_api_t api_{};
  studiohdr_t *header_ = nullptr;
  model_t model_{};
  cl_entity_t entity_{};
};

void Report(benchmark::State &state) {
  state.counters["vertices_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRecords, benchmark::Counter::kIsRate);
}

void BM_StudioDrawPoints(benchmark::State &state) {
  const bool weighted = state.range(0) != 0;
  const bool elements = state.range(1) != 0;
  StudioScene scene(weighted);
  host::Engine().cvars.Set("r_studio_drawelements", elements ? "1" : "0");
  for (auto _ : state) {
    scene.Draw();
    pglFinish();
  }
  host::Engine().cvars.Set("r_studio_drawelements", "1");
  Report(state);
}
BENCHMARK(BM_StudioDrawPoints)
    ->ArgNames({"weighted", "drawelements"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The floor: what one indexed draw of the scene submitted (positions, colours, texture
// coordinates and indices), kept in buffers and drawn with one call.
// The vertices the studio pass submitted for the scene, as position, colour and texture
// coordinates; the indices stay in the pass's own array.
std::vector<GLfloat> SubmittedVertices() {
  StudioScene scene(false);
  host::Engine().cvars.Set("r_studio_drawelements", "1");
  scene.Draw();
  std::vector<GLfloat> vertices;
  for (unsigned int v = 0; v < g_studio.numverts; ++v) {
    vertices.insert(vertices.end(), g_studio.arrayverts[v], g_studio.arrayverts[v] + 3);
    for (int k = 0; k < 4; ++k) vertices.push_back(g_studio.arraycolor[v][k] / 255.0f);
    vertices.insert(vertices.end(), g_studio.arraycoord[v], g_studio.arraycoord[v] + 2);
  }
  return vertices;
}

// The same triangles from one buffer built beforehand.
class PrebuiltStrips {
 public:
  PrebuiltStrips()
      : vertices_(SubmittedVertices()),
        buffer_(vertices_, g_studio.arrayelems, static_cast<GLsizei>(g_studio.numelems), GL_UNSIGNED_SHORT,
                sizeof(g_studio.arrayelems[0])) {}
  GLsizei Count() const { return buffer_.Count(); }
  void Draw() { buffer_.Draw(); }

 private:
  std::vector<GLfloat> vertices_;
  bench_gl::PrebuiltBuffer buffer_;
};

void BM_SameVerticesFromOnePrebuiltBuffer(benchmark::State &state) {
  {
    PrebuiltStrips strips;
    if (strips.Count() != (kRecords - 2 * kMeshes) * 3) state.SkipWithError("the scene submitted other triangles");
    for (auto _ : state) {
      strips.Draw();
      pglFinish();
    }
  }
  Report(state);
}
BENCHMARK(BM_SameVerticesFromOnePrebuiltBuffer)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
