// Vertices per second through the immediate-mode emulation on a real context: the HUD's
// pattern (one quad per batch, colour and texture coordinates) and the scene's (long
// batches), against the same vertices drawn from a vertex buffer built beforehand with
// the emulation's own program. Every iteration ends with glFinish, so the driver's work
// is in the figure and nothing piles up between iterations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ref_api.h"
#include "glrender/gl2_shim/gl2_shim.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

constexpr int kQuads = 1024;          // quads per iteration of the HUD pattern
constexpr int kBatchVertices = 8190;  // one long batch: 2730 triangles

void StartRenderer() {
  static const bool started = [] {
    host::SetWindowSize(64, 64);
    // Other buffer modes may be measured with the emulation's switches from the
    // environment ("-noincremental -nobufstor" ...).
    if (const char *switches = std::getenv("GLRENDER_BENCH_SWITCHES")) {
      std::vector<std::string> words;
      std::string word;
      for (const char *c = switches;; ++c) {
        if (*c == ' ' || *c == '\0') {
          if (!word.empty()) words.push_back(word);
          word.clear();
          if (*c == '\0') break;
        } else {
          word += *c;
        }
      }
      host::gl::SetCommandLine(words);
    }
    const host::BindResult bound = host::gl::BindLinked(GetRefAPI);
    if (bound.Answer("R_Init") == 0) {
      std::fprintf(stderr, "glrender did not start on this GL driver\n");
      std::exit(1);
    }
    return true;
  }();
  (void)started;
}

// Small quads spread over the window, so that rasterising stays a minor part.
float QuadX(int i) { return -1.0f + static_cast<float>(i % 32) / 16.0f; }
float QuadY(int i) { return -1.0f + static_cast<float>((i / 32) % 32) / 16.0f; }

void BM_ShimQuadPerBatch(benchmark::State &state) {
  StartRenderer();
  for (auto _ : state) {
    for (int i = 0; i < kQuads; ++i) {
      const float x = QuadX(i), y = QuadY(i), d = 1.0f / 32.0f;
      pglColor4ub(static_cast<GLubyte>(i), 128, 255, 255);
      pglBegin(GL_QUADS);
      pglTexCoord2f(0, 0), pglVertex2f(x, y);
      pglTexCoord2f(1, 0), pglVertex2f(x + d, y);
      pglTexCoord2f(1, 1), pglVertex2f(x + d, y + d);
      pglTexCoord2f(0, 1), pglVertex2f(x, y + d);
      pglEnd();
    }
    pglFinish();
  }
  state.SetItemsProcessed(state.iterations() * kQuads * 4);
  state.counters["config_cycle"] = GL2_Context().config.cycle_buffers;
}
BENCHMARK(BM_ShimQuadPerBatch)->Unit(benchmark::kMillisecond);

void BM_ShimLongBatch(benchmark::State &state) {
  StartRenderer();
  for (auto _ : state) {
    pglColor4f(1, 1, 1, 1);
    pglBegin(GL_TRIANGLES);
    for (int i = 0; i < kBatchVertices; ++i) {
      const float x = QuadX(i / 3), y = QuadY(i / 3), d = (i % 3) == 0 ? 0.0f : 1.0f / 64.0f;
      pglColor4ub(255, static_cast<GLubyte>(i), 0, 255);
      pglVertex3f(x + d, y + ((i % 3) == 2 ? d : 0.0f), 0.0f);
    }
    pglEnd();
    pglFinish();
  }
  state.SetItemsProcessed(state.iterations() * kBatchVertices);
}
BENCHMARK(BM_ShimLongBatch)->Unit(benchmark::kMillisecond);

// The same triangles as the long batch, with positions and colours in vertex buffers
// uploaded once, drawn by one real draw call with the emulation's program of that kind.
void BM_PrebuiltVertexBuffer(benchmark::State &state) {
  StartRenderer();
  std::vector<GLfloat> positions, colours;
  for (int i = 0; i < kBatchVertices; ++i) {
    const float x = QuadX(i / 3), y = QuadY(i / 3), d = (i % 3) == 0 ? 0.0f : 1.0f / 64.0f;
    positions.insert(positions.end(), {x + d, y + ((i % 3) == 2 ? d : 0.0f), 0.0f});
    colours.insert(colours.end(), {1.0f, static_cast<GLubyte>(i) / 255.0f, 0.0f, 1.0f});
  }
  GLuint buffers[2];
  pglGenBuffersARB(2, buffers);
  pglBindBufferARB(GL_ARRAY_BUFFER, buffers[0]);
  pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(GLfloat)), positions.data(),
                   GL_STATIC_DRAW);
  pglBindBufferARB(GL_ARRAY_BUFFER, buffers[1]);
  pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colours.size() * sizeof(GLfloat)), colours.data(),
                   GL_STATIC_DRAW);
  pglBindBufferARB(GL_ARRAY_BUFFER, 0);

  const GLuint flags = (1u << GL2_ATTR_POS) | (1u << GL2_ATTR_COLOR);
  GLuint vao = 0;
  if (GL2_Context().config.vao_mandatory) pglGenVertexArrays(1, &vao);
  for (auto _ : state) {
    const gl2wrap_prog_t *prog = GL2_SetProg(flags);
    if (vao != 0) pglBindVertexArray(vao);
    for (int attr = 0; attr < 2; ++attr) {
      pglBindBufferARB(GL_ARRAY_BUFFER, buffers[attr]);
      pglEnableVertexAttribArrayARB(prog->attridx[attr]);
      pglVertexAttribPointerARB(prog->attridx[attr], gl2wrap_attr_size[attr], GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    GL2_Context().real.DrawArrays(GL_TRIANGLES, 0, kBatchVertices);
    if (vao != 0) pglBindVertexArray(0);
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
    pglFinish();
  }
  state.SetItemsProcessed(state.iterations() * kBatchVertices);
  if (vao != 0) pglDeleteVertexArrays(1, &vao);
  pglDeleteBuffersARB(2, buffers);
}
BENCHMARK(BM_PrebuiltVertexBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
