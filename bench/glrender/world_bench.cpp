// The world's drawing on a real context, over the stand-in engine's grid of rooms (about
// 10,000 faces at 13 rooms a side, 50,000 at 29):
// - a whole frame in immediate mode with its GL calls;
// - the BSP walk that chains the visible faces, alone;
// - R_BuildLightMap's texels against a bare multiply-add loop over the same samples;
// - a frame under 8 dynamic lights against one under none;
// - a frame from the world's vertex buffers against the same frame in immediate mode, with
//   and without 8 dynamic lights, with their draw calls; and the floor of the frame from
//   the buffers: its triangles with the same program and textures from one buffer;
// - R_GenerateVBO over 50,000 faces against a memcpy of their vertices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "glrender/gl2_shim/gl2_shim.h"
#include "glrender/r_entries.h"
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

// Turns the world's buffers on or off; frame begin rebuilds the lightmap pages for it.
void UseBuffers(bool on) {
  host::Engine().cvars.Set("gl_vbo", on ? "1" : "0");
  Renderer().R_BeginFrame(true);
  Renderer().R_EndFrame();
}

// The floor of a frame with buffers on: the faces that frame drew (marked visible and not
// culled), as triangles from one buffer built beforehand, on a cleared depth-tested screen, with the program the
// buffers' draws take (position, texture and lightmap coordinates, the colour uniform) and the same two textures: per
// face its texture on the texture unit and its lightmap page on the lightmap unit, one draw per pair, the pairs in the
// order the buffers' path takes them (page by page, texture by texture).
void BM_SameTexturedTrianglesFromOneBuffer(benchmark::State &state) {
  UseGrid(13);
  UseBuffers(true);
  Frame();
  struct Face {
    int page, texture;
    const glpoly2_t *poly;
  };
  std::vector<Face> faces;
  model_t *world = tr.worldmodel;
  RI.currententity = &tr.entities[0];
  for (int i = 0; i < world->nummodelsurfaces; ++i) {
    msurface_t *s = &world->surfaces[i];
    if (s->polys == nullptr || s->visframe != tr.framecount) continue;
    if (R_CullSurface(s, &RI.frustum, RI.frustum.clipFlags) != SURFCULL_VISIBLE) continue;
    const texture_t *t = R_TextureAnimation(s);
    const int j =
        static_cast<int>(std::find(world->textures, world->textures + world->numtextures, t) - world->textures);
    if (j == world->numtextures || s->lightmaptexturenum < 0 || s->lightmaptexturenum >= MAX_LIGHTMAPS) continue;
    faces.push_back({s->lightmaptexturenum, j, s->polys});
  }
  std::stable_sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) {
    return a.page != b.page ? a.page < b.page : a.texture < b.texture;
  });
  struct Run {
    GLuint texture, lightmap;
    GLint first;
    GLsizei count;
  };
  std::vector<Run> runs;
  std::vector<GLfloat> vertices;
  for (const Face &face : faces) {
    const GLuint texture = static_cast<GLuint>(world->textures[face.texture]->gl_texturenum);
    const GLuint lightmap = static_cast<GLuint>(tr.lightmapTextures[face.page]);
    const GLint at = static_cast<GLint>(vertices.size() / VERTEXSIZE);
    if (runs.empty() || runs.back().texture != texture || runs.back().lightmap != lightmap)
      runs.push_back({texture, lightmap, at, 0});
    const glpoly2_t *p = face.poly;
    for (int v = 1; v + 1 < p->numverts; ++v) {
      for (const int k : {0, v, v + 1}) vertices.insert(vertices.end(), p->verts[k], p->verts[k] + VERTEXSIZE);
      runs.back().count += 3;
    }
  }
  if (runs.empty()) {
    UseBuffers(false);
    return state.SkipWithError("the frame drew no textured face");
  }
  const GLuint flags = (1u << GL2_ATTR_POS) | (1u << GL2_ATTR_TEXCOORD0) | (1u << GL2_ATTR_TEXCOORD1);
  GLuint buffer = 0;
  pglGenBuffersARB(1, &buffer);
  pglBindBufferARB(GL_ARRAY_BUFFER, buffer);
  pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLfloat)), vertices.data(),
                   GL_STATIC_DRAW);
  pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  const gl2wrap_prog_t *prog = GL2_GetProg(flags);
  const GLsizei stride = VERTEXSIZE * sizeof(GLfloat);
  const std::pair<int, size_t> attributes[3] = {
      {GL2_ATTR_POS, 0}, {GL2_ATTR_TEXCOORD0, 3 * sizeof(GLfloat)}, {GL2_ATTR_TEXCOORD1, 5 * sizeof(GLfloat)}};
  GLuint array = 0;
  if (GL2_Context().config.vao_mandatory) {
    pglGenVertexArrays(1, &array);
    pglBindVertexArray(array);
  }
  for (auto _ : state) {
    // Cleared and depth-tested as the world pass draws.
    pglEnable(GL_DEPTH_TEST);
    pglDepthFunc(GL_LEQUAL);
    pglDepthMask(GL_TRUE);
    pglClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GL2_Sync();
    GL2_SetProg(flags);
    if (array != 0) pglBindVertexArray(array);
    for (GLuint i = 0; i < GL2_ATTR_MAX; ++i) pglDisableVertexAttribArrayARB(i);
    pglBindBufferARB(GL_ARRAY_BUFFER, buffer);
    for (const auto &[attribute, offset] : attributes) {
      pglEnableVertexAttribArrayARB(prog->attridx[attribute]);
      pglVertexAttribPointerARB(prog->attridx[attribute], gl2wrap_attr_size[attribute], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void *>(offset));
    }
    for (const Run &run : runs) {
      GL_Bind(0, run.texture);
      GL_Bind(1, run.lightmap);
      GL2_Context().real.DrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    GL_SelectTexture(0);
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
    if (array != 0) pglBindVertexArray(0);
    pglFinish();
  }
  pglDisable(GL_DEPTH_TEST);
  if (pglGetError() != GL_NO_ERROR) state.SkipWithError("the floor's draws failed");
  if (array != 0) pglDeleteVertexArrays(1, &array);
  pglDeleteBuffersARB(1, &buffer);
  state.counters["triangles"] = static_cast<double>(vertices.size() / VERTEXSIZE / 3);
  state.counters["draws_per_frame"] = static_cast<double>(runs.size());
  UseBuffers(false);
}
BENCHMARK(BM_SameTexturedTrianglesFromOneBuffer)->Unit(benchmark::kMillisecond);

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
  PlaceLights(static_cast<int>(state.range(1)));
  UseBuffers(state.range(0) != 0);
  Frame();
  size_t calls = 0, frames = 0;
  for (auto _ : state) {
    host::gl::ResetRecordedCalls();
    Frame();
    calls += DrawCalls();
    ++frames;
  }
  state.counters["draws_per_frame"] = static_cast<double>(calls) / static_cast<double>(frames);
  PlaceLights(0);
  UseBuffers(false);
}
BENCHMARK(BM_WorldFrameBuffers)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 8})
    ->Args({1, 8})
    ->ArgNames({"vbo", "lights"})
    ->Unit(benchmark::kMillisecond);

// Registered here, where the grid grows from 13 to 29 rooms a side once for the rest.
BENCHMARK(BM_WorldWalk)->Arg(13)->Arg(29)->Unit(benchmark::kMicrosecond);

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
