// The world's drawing on a real context, over the stand-in engine's grid of rooms (about
// 10,000 faces at 13 rooms a side, 50,000 at 29):
// - a whole frame in immediate mode with its GL calls, against the same polygons (each
//   twice: texture and lightmap) drawn from one vertex buffer built beforehand;
// - the BSP walk that chains the visible faces, alone;
// - R_BuildLightMap's texels against a bare multiply-add loop over the same samples;
// - a frame under 8 dynamic lights against one under none;
// - a frame from the world's vertex buffers against the same frame in immediate mode, with
//   and without 8 dynamic lights, with their draw calls;
// - R_GenerateVBO over 50,000 faces against a memcpy of their vertices.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/r_vbo.h"
#include "glrender/r_world.h"
#include "host/core/engine.h"
#include "bench/glrender/counted_gl_calls.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "host/pmove/box_world.h"
#include "host/world/room_grid.h"
#include "host/world/world_scene.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

constexpr int kSize = 256;

const ref_interface_t &Renderer() {
  static const ref_interface_t *funcs = [] {
    host::SetWindowSize(kSize, kSize);
    host::gl::RecordCalls(bench_gl::CountedGlCalls());
    const host::BindResult bound = host::gl::BindLinked(GetRefAPI);
    if (bound.Answer("R_Init") == 0) {
      std::fprintf(stderr, "glrender did not start on this GL driver\n");
      std::exit(1);
    }
    return &host::CurrentRenderer()->funcs;
  }();
  return *funcs;
}

// The grid world of `rooms` a side, built once per size, seen from the first room's
// corner along the diagonal.
void UseGrid(int rooms) {
  static int built = 0;
  Renderer();
  if (built != rooms) {
    host::world::MakeRoomGrid(host::World(), rooms);
    host::world::BuildOptions options;
    options.large = true;
    const std::string error = host::world::BuildWorld(options, 0);
    if (!error.empty()) {
      std::fprintf(stderr, "world build: %s\n", error.c_str());
      std::exit(1);
    }
    built = rooms;
  }
  ref_viewpass_t &view = host::world::Scene().view;
  view = ref_viewpass_t{};
  view.vieworigin[0] = view.vieworigin[1] = 40.0f;
  view.vieworigin[2] = 96.0f;
  view.viewangles[1] = 45.0f;
  view.fov_x = view.fov_y = 90.0f;
  view.flags = VIEWPASS_DRAW_WORLD;
  for (dlight_t &light : host::world::Scene().dlights) light = dlight_t{};
}

void Frame() {
  host::world::RunScene();
  pglFinish();
}

void BM_WorldFrameImmediate(benchmark::State &state) {
  UseGrid(13);
  Frame();
  size_t calls = 0, frames = 0;
  for (auto _ : state) {
    host::gl::ResetRecordedCalls();
    Frame();
    calls += bench_gl::CountedGlCallTotal();
    ++frames;
  }
  state.counters["gl_calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(frames);
  state.counters["faces"] = host::world::Scene().bsp.WorldModel()->nummodelsurfaces;
}
BENCHMARK(BM_WorldFrameImmediate)->Unit(benchmark::kMillisecond);

// The floor of the frame: the polygons the frame drew (the faces marked visible and not
// culled), each twice as the texture and lightmap passes draw it, as triangles from one
// buffer built beforehand, with the emulation's own textured program.
void BM_SameTrianglesFromOneBuffer(benchmark::State &state) {
  UseGrid(13);
  Frame();
  std::vector<GLfloat> vertices;
  const model_t *world = tr.worldmodel;
  RI.currententity = &tr.entities[0];
  for (int i = 0; i < world->nummodelsurfaces; ++i) {
    const msurface_t *s = &world->surfaces[i];
    if (s->polys == nullptr || s->visframe != tr.framecount) continue;
    if (R_CullSurface(s, &RI.frustum, RI.frustum.clipFlags) != SURFCULL_VISIBLE) continue;
    const glpoly2_t *p = s->polys;
    for (int pass = 0; pass < 2; ++pass) {
      for (int v = 1; v + 1 < p->numverts; ++v) {
        for (const int k : {0, v, v + 1})
          vertices.insert(vertices.end(),
                          {p->verts[k][0], p->verts[k][1], p->verts[k][2], p->verts[k][3], p->verts[k][4]});
      }
    }
  }
  const GLuint flags = (1u << GL2_ATTR_POS) | (1u << GL2_ATTR_TEXCOORD0);
  GLuint buffer = 0;
  pglGenBuffersARB(1, &buffer);
  pglBindBufferARB(GL_ARRAY_BUFFER, buffer);
  pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLfloat)), vertices.data(),
                   GL_STATIC_DRAW);
  const gl2wrap_prog_t *prog = GL2_GetProg(flags);
  const GLsizei count = static_cast<GLsizei>(vertices.size() / 5);
  for (auto _ : state) {
    GL2_Sync();
    GL2_SetProg(flags);
    for (GLuint i = 0; i < GL2_ATTR_MAX; ++i) pglDisableVertexAttribArrayARB(i);
    pglBindBufferARB(GL_ARRAY_BUFFER, buffer);
    pglEnableVertexAttribArrayARB(prog->attridx[GL2_ATTR_POS]);
    pglVertexAttribPointerARB(prog->attridx[GL2_ATTR_POS], 3, GL_FLOAT, GL_FALSE, 5 * sizeof(GLfloat), nullptr);
    pglEnableVertexAttribArrayARB(prog->attridx[GL2_ATTR_TEXCOORD0]);
    pglVertexAttribPointerARB(prog->attridx[GL2_ATTR_TEXCOORD0], 2, GL_FLOAT, GL_FALSE, 5 * sizeof(GLfloat),
                              reinterpret_cast<const void *>(3 * sizeof(GLfloat)));
    GL2_Context().real.DrawArrays(GL_TRIANGLES, 0, count);
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
    pglFinish();
  }
  pglDeleteBuffersARB(1, &buffer);
  state.counters["triangles"] = count / 3;
}
BENCHMARK(BM_SameTrianglesFromOneBuffer)->Unit(benchmark::kMillisecond);

void BM_WorldWalk(benchmark::State &state) {
  UseGrid(static_cast<int>(state.range(0)));
  Frame();
  RI.currententity = &tr.entities[0];
  VectorCopy(RI.cullorigin, tr.modelorg);
  model_t *world = tr.worldmodel;
  for (auto _ : state) {
    tr.framecount++;
    R_RecursiveWorldNode(world->nodes, RI.frustum.clipFlags);
    for (int i = 0; i < world->numtextures; ++i) world->textures[i]->texturechain = nullptr;
    skychain = nullptr;
  }
  state.counters["faces"] = world->nummodelsurfaces;
}
BENCHMARK(BM_WorldWalk)->Arg(13)->Arg(29)->Unit(benchmark::kMicrosecond);

// The largest face of the world, and its texel count.
msurface_t *LargestFace(int *texels) {
  msurface_t *best = nullptr;
  *texels = 0;
  for (int i = 0; i < tr.worldmodel->nummodelsurfaces; ++i) {
    msurface_t *s = &tr.worldmodel->surfaces[i];
    if (s->samples == nullptr) continue;
    const int n = (s->info->lightextents[0] / 16 + 1) * (s->info->lightextents[1] / 16 + 1);
    if (n > *texels) best = s, *texels = n;
  }
  return best;
}

std::vector<byte> g_page(BLOCK_SIZE_MAX *BLOCK_SIZE_MAX * 4);

void BM_BuildLightMap(benchmark::State &state) {
  UseGrid(13);
  int texels = 0;
  msurface_t *face = LargestFace(&texels);
  for (auto _ : state) {
    R_BuildLightMap(face, g_page.data(), BLOCK_SIZE_MAX * 4, false);
    benchmark::ClobberMemory();
  }
  state.counters["texels_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * texels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildLightMap);

// The floor: each channel of the same samples multiplied by the style value and the
// scale, shifted and stored.
void BM_MultiplyAddFloor(benchmark::State &state) {
  UseGrid(13);
  int texels = 0;
  const msurface_t *face = LargestFace(&texels);
  const color24 *samples = face->samples;
  const unsigned value = 256, scale = 256;
  for (auto _ : state) {
    byte *out = g_page.data();
    for (int i = 0; i < texels; ++i, out += 4) {
      out[0] = static_cast<byte>(((samples[i].r * value) * scale >> 14) >> 2);
      out[1] = static_cast<byte>(((samples[i].g * value) * scale >> 14) >> 2);
      out[2] = static_cast<byte>(((samples[i].b * value) * scale >> 14) >> 2);
      out[3] = 255;
    }
    benchmark::ClobberMemory();
  }
  state.counters["texels_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * texels, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MultiplyAddFloor);

// 8 lights over the first rooms, or none.
void PlaceLights(int lights) {
  for (int i = 0; i < lights; ++i) {
    dlight_t &light = host::world::Scene().dlights[i];
    light.origin[0] = 80.0f + 48.0f * i;
    light.origin[1] = 80.0f + 32.0f * i;
    light.origin[2] = 32.0f;
    light.radius = 200.0f;
    light.color = {255, 200, 150};
    light.die = 1e9f;
  }
}

void BM_WorldFrameUnderLights(benchmark::State &state) {
  UseGrid(13);
  PlaceLights(static_cast<int>(state.range(0)));
  Frame();
  for (auto _ : state) Frame();
}
BENCHMARK(BM_WorldFrameUnderLights)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

size_t DrawCalls() {
  return host::gl::RecordedCalls("glDrawElements") + host::gl::RecordedCalls("glDrawRangeElements") +
         host::gl::RecordedCalls("glDrawArrays") + host::gl::RecordedCalls("glDrawRangeElementsBaseVertex");
}

// Arguments: gl_vbo (0 or 1) and the number of dynamic lights.
void BM_WorldFrameBuffers(benchmark::State &state) {
  UseGrid(13);
  host::Engine().cvars.Set("gl_vbo", state.range(0) != 0 ? "1" : "0");
  PlaceLights(static_cast<int>(state.range(1)));
  // Frame begin turns the buffers on or off and rebuilds the pages.
  Renderer().R_BeginFrame(true);
  Renderer().R_EndFrame();
  Frame();
  size_t calls = 0, frames = 0;
  for (auto _ : state) {
    host::gl::ResetRecordedCalls();
    Frame();
    calls += DrawCalls();
    ++frames;
  }
  state.counters["draws_per_frame"] = static_cast<double>(calls) / static_cast<double>(frames);
  host::Engine().cvars.Set("gl_vbo", "0");
  PlaceLights(0);
  Renderer().R_BeginFrame(true);
  Renderer().R_EndFrame();
}
BENCHMARK(BM_WorldFrameBuffers)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 8})
    ->Args({1, 8})
    ->ArgNames({"vbo", "lights"})
    ->Unit(benchmark::kMillisecond);

// The vertices R_GenerateVBO copies: every face's polygon.
size_t WorldVertexBytes() {
  size_t verts = 0;
  for (int i = 0; i < tr.worldmodel->numsurfaces; ++i) {
    const msurface_t *s = &tr.worldmodel->surfaces[i];
    if (s->polys != nullptr) verts += static_cast<size_t>(s->polys->numverts);
  }
  return verts * sizeof(vbovertex_t);
}

void BM_GenerateVBO(benchmark::State &state) {
  UseGrid(29);
  Frame();
  for (auto _ : state) {
    R_ClearVBO();
    R_GenerateVBO();
    pglFinish();
  }
  state.counters["faces"] = tr.worldmodel->numsurfaces;
  state.counters["bytes"] = static_cast<double>(WorldVertexBytes());
  R_ClearVBO();
}
BENCHMARK(BM_GenerateVBO)->Unit(benchmark::kMillisecond);

// The floor: one memcpy of the same vertex bytes.
void BM_MemcpyWorldVertices(benchmark::State &state) {
  UseGrid(29);
  const size_t bytes = WorldVertexBytes();
  std::vector<byte> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MemcpyWorldVertices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
