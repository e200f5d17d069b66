// The engine's particles through CL_DrawParticles (the engine's think a no-op) at 1,000,
// 10,000 and 32,768 particles a frame, against the same quads drawn from one vertex
// buffer built beforehand with the emulation's own program on the same context. Every
// iteration ends with glFinish, so the driver's work is in the figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/glrender/prebuilt_buffer.h"
#include "engine/efx_records.h"
#include "engine/ref_api.h"
#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/r_efx.h"
#include "glrender/r_entries.h"
#include "glrender/r_world.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

constexpr int kSide = 256;
constexpr float kPartSize = 1.5f;
constexpr double kFrameSeconds = 1.0 / 60.0;

void ThinkNothing(double, particle_t *) {}

// The renderer bound on a window, looking along +x from the origin.
const ref_interface_t &Renderer() {
  static const ref_interface_t *funcs = [] {
    host::SetWindowSize(kSide, kSide);
    const host::BindResult bound = host::gl::BindLinked(GetRefAPI);
    if (bound.Answer("R_Init") == 0) {
      std::fprintf(stderr, "glrender did not start on this GL driver\n");
      std::exit(1);
    }
    gEngfuncs.CL_ThinkParticle = ThinkNothing;
    RI.rvp.viewport[2] = RI.rvp.viewport[3] = kSide;
    RI.rvp.fov_x = RI.rvp.fov_y = 90.0f;
    RI.rvp.flags = 0;
    R_SetupFrustum();
    R_SetupGL(true);
    pglDisable(GL_DEPTH_TEST);
    return &host::CurrentRenderer()->funcs;
  }();
  return *funcs;
}

// Particles spread over the view 100 to 400 units ahead, in palette colours, linked.
std::vector<particle_t> MakeParticles(int count) {
  std::vector<particle_t> particles(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    particle_t &p = particles[static_cast<size_t>(i)];
    p.org[0] = 100.0f + static_cast<float>(i % 300);
    p.org[1] = static_cast<float>((i * 37) % 160) - 80.0f;
    p.org[2] = static_cast<float>((i * 53) % 160) - 80.0f;
    p.color = static_cast<short>(i % 256);
    p.die = 1.0e6f;
    p.type = pt_static;
    p.next = i + 1 < count ? &particles[static_cast<size_t>(i) + 1] : nullptr;
  }
  return particles;
}

void Report(benchmark::State &state, int count) {
  const double per_frame = static_cast<double>(state.iterations()) * count;
  state.counters["particles_per_second"] = benchmark::Counter(per_frame, benchmark::Counter::kIsRate);
  state.counters["particles_per_16.6ms"] = benchmark::Counter(per_frame * kFrameSeconds, benchmark::Counter::kIsRate);
}

void BM_ParticlesThroughTheRenderer(benchmark::State &state) {
  Renderer();
  const int count = static_cast<int>(state.range(0));
  std::vector<particle_t> particles = MakeParticles(count);
  for (auto _ : state) {
    CL_DrawParticles(kFrameSeconds, particles.data(), kPartSize);
    pglFinish();
  }
  Report(state, count);
}
BENCHMARK(BM_ParticlesThroughTheRenderer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32768)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The floor: the renderer's quads (corners, texture coordinates, colours) computed once
// into one vertex buffer and one index buffer, drawn with one call and the same state.
// The renderer's quads of the particles, as position, colour and texture coordinates.
std::vector<GLfloat> QuadVertices(const std::vector<particle_t> &particles) {
  std::vector<GLfloat> vertices;
  static const float kCorners[4][4] = {{-1, 1, 0, 1}, {1, 1, 0, 0}, {1, -1, 1, 0}, {-1, -1, 1, 1}};
  for (const particle_t &p : particles) {
    const float size = R_ParticleSize(&p, kPartSize);
    const color24 &c = tr.palette[p.color];
    const GLfloat colour[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, R_ParticleAlpha(&p) / 255.0f};
    for (const auto &k : kCorners) {
      for (int a = 0; a < 3; ++a)
        vertices.push_back(p.org[a] + RI.cull_vright[a] * size * k[0] + RI.cull_vup[a] * size * k[1]);
      vertices.insert(vertices.end(), colour, colour + 4);
      vertices.insert(vertices.end(), {k[2], k[3]});
    }
  }
  return vertices;
}

std::vector<GLuint> QuadIndices(size_t quads) {
  std::vector<GLuint> indices;
  for (size_t q = 0; q < quads; ++q) {
    const GLuint v = static_cast<GLuint>(q * 4);
    indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
  }
  return indices;
}

// The same quads from one buffer, drawn in the renderer's particle state.
class PrebuiltParticles {
 public:
  explicit PrebuiltParticles(const std::vector<particle_t> &particles)
      : indices_(QuadIndices(particles.size())),
        buffer_(QuadVertices(particles), indices_.data(), static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT,
                sizeof(GLuint)) {}

  void Draw() {
    pglEnable(GL_BLEND);
    pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    pglDisable(GL_ALPHA_TEST);
    GL_Bind(QORV_TEXTURE0, static_cast<unsigned int>(tr.particleTexture));
    pglDepthMask(GL_FALSE);
    buffer_.Draw();
    pglDepthMask(GL_TRUE);
  }

 private:
  std::vector<GLuint> indices_;
  bench_gl::PrebuiltBuffer buffer_;
};

void BM_SameQuadsFromOnePrebuiltBuffer(benchmark::State &state) {
  Renderer();  // the same context
  const int count = static_cast<int>(state.range(0));
  const std::vector<particle_t> particles = MakeParticles(count);
  {
    PrebuiltParticles quads(particles);
    for (auto _ : state) {
      quads.Draw();
      pglFinish();
    }
  }
  Report(state, count);
}
BENCHMARK(BM_SameQuadsFromOnePrebuiltBuffer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32768)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
