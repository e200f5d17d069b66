// A 2D frame of the engine's HUD kind: 500 coloured fills and 500 stretched pictures,
// drawn through the renderer's immediate-mode emulation, against the same 1000 quads
// drawn from one vertex buffer built beforehand on the same context. The GL calls a frame
// makes are counted by the stand-in engine's recording wrappers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/ref_api.h"
#include "glrender/gl2_shim/gl2_shim.h"
#include "host/core/engine.h"
#include "bench/glrender/counted_gl_calls.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 256;
constexpr int kFills = 500;
constexpr int kPictures = 500;

const ref_interface_t *Renderer() {
  static const ref_interface_t *funcs = [] {
    host::SetWindowSize(kWidth, kHeight);
    // The emulation's switches may be tried from the environment ("-noincremental" ...).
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
    host::gl::RecordCalls(bench_gl::CountedGlCalls());
    const host::BindResult bound = host::gl::BindLinked(GetRefAPI);
    if (bound.Answer("R_Init") == 0) {
      std::fprintf(stderr, "glrender did not start on this GL driver\n");
      std::exit(1);
    }
    return &host::CurrentRenderer()->funcs;
  }();
  return funcs;
}

// Where fill i and picture i of the frame lie, and the fills' colours.
float FillX(int i) { return static_cast<float>((i * 7) % (kWidth - 16)); }
float FillY(int i) { return static_cast<float>((i * 13) % (kHeight - 16)); }
float PictureX(int i) { return static_cast<float>((i * 11) % (kWidth - 16)); }
float PictureY(int i) { return static_cast<float>((i * 5) % (kHeight - 16)); }
constexpr int kFillSize = 12;
constexpr int kPictureSize = 16;
constexpr byte kFillGreen = 64, kFillBlue = 200, kFillAlpha = 160;
byte FillRed(int i) { return static_cast<byte>(i); }

void DrawHud(const ref_interface_t &ref, int white) {
  for (int i = 0; i < kFills; ++i)
    ref.FillRGBA(kRenderTransTexture, FillX(i), FillY(i), kFillSize, kFillSize, FillRed(i), kFillGreen, kFillBlue,
                 kFillAlpha);
  for (int i = 0; i < kPictures; ++i)
    ref.R_DrawStretchPic(PictureX(i), PictureY(i), kPictureSize, kPictureSize, 0, 0, 1, 1, white);
}

// The emulation's own statistics, read before and after the frames measured.
struct ShimCounts {
  uint64_t draws, state_changes;
  static ShimCounts Now() { return {GL2_Context().stats.draws, GL2_Context().stats.state_changes}; }
};

void BM_HudFrameThroughEmulation(benchmark::State &state) {
  const ref_interface_t &ref = *Renderer();
  const int white = ref.GL_FindTexture("*white");
  using Finish = void (*)();
  const auto finish = reinterpret_cast<Finish>(host::gl::GetProcAddress("glFinish"));
  size_t calls = 0, frames = 0;
  const ShimCounts before = ShimCounts::Now();
  for (auto _ : state) {
    host::gl::ResetRecordedCalls();
    ref.R_Set2DMode(true);
    DrawHud(ref, white);
    ref.R_Set2DMode(false);
    finish();
    calls += bench_gl::CountedGlCallTotal();
    ++frames;
  }
  const ShimCounts after = ShimCounts::Now();
  const double n = static_cast<double>(frames);
  state.counters["gl_calls_per_frame"] = static_cast<double>(calls) / n;
  state.counters["draws_per_frame"] = static_cast<double>(after.draws - before.draws) / n;
  state.counters["state_changes_per_frame"] = static_cast<double>(after.state_changes - before.state_changes) / n;
  state.counters["quads_per_second"] =
      benchmark::Counter(static_cast<double>(frames) * (kFills + kPictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HudFrameThroughEmulation)->Unit(benchmark::kMillisecond);

// The floor: the same quads (positions, sizes, colours, the same texture, blend and alpha
// test) with the emulation's own programs for them, from one vertex buffer and one index
// buffer built beforehand, in two draws with the frame's one state change between them.
// What remains between the two figures is what the emulation itself costs. GL state goes
// through the renderer's entry points, so the emulation's view of it stays true.
class PrebuiltQuads {
 public:
  PrebuiltQuads() {
    // Fills: position and colour; pictures: position and texture coordinates.
    std::vector<GLfloat> vertices;
    for (int i = 0; i < kFills; ++i) {
      const GLfloat colour[4] = {FillRed(i) / 255.0f, kFillGreen / 255.0f, kFillBlue / 255.0f, kFillAlpha / 255.0f};
      for (const Corner &c : kCorners) {
        vertices.insert(vertices.end(), {FillX(i) + c.x * kFillSize, FillY(i) + c.y * kFillSize, 0.0f});
        vertices.insert(vertices.end(), colour, colour + 4);
      }
    }
    pictures_offset_ = vertices.size() * sizeof(GLfloat);
    for (int i = 0; i < kPictures; ++i) {
      for (const Corner &c : kCorners)
        vertices.insert(vertices.end(),
                        {PictureX(i) + c.x * kPictureSize, PictureY(i) + c.y * kPictureSize, 0.0f, c.x, c.y});
    }
    std::vector<GLushort> indices;
    for (int q = 0; q < std::max(kFills, kPictures); ++q) {
      const GLushort v = static_cast<GLushort>(q * 4);
      indices.insert(indices.end(), {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2), v,
                                     static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 3)});
    }
    pglGenBuffersARB(2, buffers_);
    pglBindBufferARB(GL_ARRAY_BUFFER, buffers_[0]);
    pglBufferDataARB(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLfloat)), vertices.data(),
                     GL_STATIC_DRAW);
    pglBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    pglBufferDataARB(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
    pglBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
    // A program built on first use binds vertex arrays of its own: before ours are set up.
    for (int run = 0; run < 2; ++run) GL2_GetProg(Flags(run));
    if (GL2_Context().config.vao_mandatory) {
      pglGenVertexArrays(2, arrays_);
      for (int run = 0; run < 2; ++run) {
        pglBindVertexArray(arrays_[run]);
        Point(run);
      }
      pglBindVertexArray(0);
    }
  }
  ~PrebuiltQuads() {
    if (arrays_[0] != 0) pglDeleteVertexArrays(2, arrays_);
    pglDeleteBuffersARB(2, buffers_);
  }

  // The fills, blended, then the pictures, opaque; both alpha-tested as 2D mode has it.
  void Draw() {
    pglEnable(GL_BLEND);
    pglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawRun(kFillRun, kFills);
    pglDisable(GL_BLEND);
    DrawRun(kPictureRun, kPictures);
  }

 private:
  struct Corner {
    GLfloat x, y;
  };
  static constexpr Corner kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  static constexpr int kFillRun = 0, kPictureRun = 1;
  static constexpr GLuint kFillFlags = (1u << GL2_ATTR_POS) | (1u << GL2_ATTR_COLOR) | (1u << GL2_FLAG_ALPHA_TEST);
  static constexpr GLuint kPictureFlags =
      (1u << GL2_ATTR_POS) | (1u << GL2_ATTR_TEXCOORD0) | (1u << GL2_FLAG_ALPHA_TEST);

  static GLuint Flags(int run) { return run == kFillRun ? kFillFlags : kPictureFlags; }

  // Points the program's inputs of a run at its part of the buffer.
  void Point(int run) {
    const gl2wrap_prog_t *prog = GL2_GetProg(Flags(run));
    const int second = run == kFillRun ? GL2_ATTR_COLOR : GL2_ATTR_TEXCOORD0;
    const GLsizei stride = static_cast<GLsizei>((3 + gl2wrap_attr_size[second]) * sizeof(GLfloat));
    const uintptr_t base = run == kFillRun ? 0 : pictures_offset_;
    pglBindBufferARB(GL_ARRAY_BUFFER, buffers_[0]);
    pglBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    for (const int attr : {static_cast<int>(GL2_ATTR_POS), second}) {
      const uintptr_t offset = base + (attr == GL2_ATTR_POS ? 0 : 3 * sizeof(GLfloat));
      pglEnableVertexAttribArrayARB(prog->attridx[attr]);
      pglVertexAttribPointerARB(prog->attridx[attr], gl2wrap_attr_size[attr], GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void *>(offset));
    }
    pglBindBufferARB(GL_ARRAY_BUFFER, 0);
  }

  void DrawRun(int run, int quads) {
    GL2_Sync();
    GL2_SetProg(Flags(run));
    if (arrays_[0] != 0) {
      pglBindVertexArray(arrays_[run]);
    } else {
      for (GLuint i = 0; i < GL2_ATTR_MAX; ++i) pglDisableVertexAttribArrayARB(i);
      Point(run);
    }
    GL2_Context().real.DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    if (arrays_[0] != 0)
      pglBindVertexArray(0);
    else
      pglBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
  }

  GLuint buffers_[2] = {};
  GLuint arrays_[2] = {};
  uintptr_t pictures_offset_ = 0;
};

// The window's pixels after drawing on a cleared window.
template <typename Draw>
std::vector<byte> Picture(Draw draw) {
  pglClearColor(0, 0, 0, 0);
  pglClear(GL_COLOR_BUFFER_BIT);
  draw();
  std::vector<byte> pixels(kWidth * kHeight * 4);
  pglReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

void BM_SameQuadsFromOnePrebuiltBuffer(benchmark::State &state) {
  const ref_interface_t &ref = *Renderer();  // the same context
  // The frame's state as the emulation left it: 2D mode, the white texture bound and the
  // colour of the last fill current for the pictures.
  ref.R_Set2DMode(true);
  ref.GL_Bind(0, static_cast<unsigned>(ref.GL_FindTexture("*white")));
  pglColor4ub(FillRed(kFills - 1), kFillGreen, kFillBlue, kFillAlpha);
  size_t differing = 0;
  {
    PrebuiltQuads quads;
    for (auto _ : state) {
      quads.Draw();
      pglFinish();
    }
    // Outside the measurement: the floor draws the frame the emulation draws.
    const std::vector<byte> floor = Picture([&] { quads.Draw(); });
    ref.R_Set2DMode(false);
    const std::vector<byte> frame = Picture([&] {
      ref.R_Set2DMode(true);
      DrawHud(ref, ref.GL_FindTexture("*white"));
      ref.R_Set2DMode(false);
    });
    for (size_t i = 0; i < frame.size(); i += 4) differing += std::equal(&frame[i], &frame[i] + 4, &floor[i]) ? 0 : 1;
  }
  state.counters["pixels_unlike_the_frame"] = static_cast<double>(differing);
  state.counters["quads_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (kFills + kPictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SameQuadsFromOnePrebuiltBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
