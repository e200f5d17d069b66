// A 2D frame of the engine's HUD kind: 500 coloured fills and 500 stretched pictures,
// drawn through the renderer's immediate-mode emulation, against the same 1000 quads
// drawn from one vertex buffer built beforehand on the same context. The GL calls a frame
// makes are counted by the stand-in engine's recording wrappers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/ref_api.h"
#include "host/core/engine.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 256;
constexpr int kFills = 500;
constexpr int kPictures = 500;

// Every GL entry point the wrappers know: their sum is the frame's call count.
const std::set<std::string> kCounted = {"glDrawElements",
                                        "glDrawArrays",
                                        "glDrawRangeElements",
                                        "glDrawRangeElementsBaseVertex",
                                        "glBindTexture",
                                        "glUniformMatrix4fv",
                                        "glUniform4f",
                                        "glUniform4fv",
                                        "glUniform1i",
                                        "glUniform1f",
                                        "glBufferData",
                                        "glBufferSubData",
                                        "glMapBufferRange",
                                        "glFlushMappedBufferRange",
                                        "glBindBuffer",
                                        "glBindVertexArray",
                                        "glVertexAttribPointer",
                                        "glEnableVertexAttribArray",
                                        "glDisableVertexAttribArray",
                                        "glUseProgram",
                                        "glTexImage2D",
                                        "glTexSubImage2D",
                                        "glTexParameteri",
                                        "glTexParameterf",
                                        "glActiveTexture",
                                        "glEnable",
                                        "glDisable",
                                        "glBlendFunc",
                                        "glDepthMask",
                                        "glDepthFunc",
                                        "glViewport",
                                        "glScissor",
                                        "glClear",
                                        "glClearColor",
                                        "glPixelStorei",
                                        "glGetError",
                                        "glGetIntegerv",
                                        "glGetFloatv",
                                        "glBindFramebuffer",
                                        "glBlitFramebuffer",
                                        "glFinish",
                                        "glFlush"};

size_t CountedCalls() {
  size_t total = 0;
  for (const std::string &name : kCounted) total += host::gl::RecordedCalls(name);
  return total;
}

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
    host::gl::RecordCalls(kCounted);
    const host::BindResult bound = host::gl::BindLinked(GetRefAPI);
    if (bound.Answer("R_Init") == 0) {
      std::fprintf(stderr, "glrender did not start on this GL driver\n");
      std::exit(1);
    }
    return &host::CurrentRenderer()->funcs;
  }();
  return funcs;
}

void DrawHud(const ref_interface_t &ref, int white) {
  for (int i = 0; i < kFills; ++i) {
    const float x = static_cast<float>((i * 7) % (kWidth - 16));
    const float y = static_cast<float>((i * 13) % (kHeight - 16));
    ref.FillRGBA(kRenderTransTexture, x, y, 12, 12, static_cast<byte>(i), 64, 200, 160);
  }
  for (int i = 0; i < kPictures; ++i) {
    const float x = static_cast<float>((i * 11) % (kWidth - 16));
    const float y = static_cast<float>((i * 5) % (kHeight - 16));
    ref.R_DrawStretchPic(x, y, 16, 16, 0, 0, 1, 1, white);
  }
}

void BM_HudFrameThroughEmulation(benchmark::State &state) {
  const ref_interface_t &ref = *Renderer();
  const int white = ref.GL_FindTexture("*white");
  using Finish = void (*)();
  const auto finish = reinterpret_cast<Finish>(host::gl::GetProcAddress("glFinish"));
  size_t calls = 0, draws = 0, frames = 0;
  for (auto _ : state) {
    host::gl::ResetRecordedCalls();
    ref.R_Set2DMode(true);
    DrawHud(ref, white);
    ref.R_Set2DMode(false);
    finish();
    calls += CountedCalls();
    for (const char *name : {"glDrawElements", "glDrawArrays", "glDrawRangeElements", "glDrawRangeElementsBaseVertex"})
      draws += host::gl::RecordedCalls(name);
    ++frames;
  }
  state.counters["gl_calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(frames);
  state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(frames);
  state.counters["quads_per_second"] =
      benchmark::Counter(static_cast<double>(frames) * (kFills + kPictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HudFrameThroughEmulation)->Unit(benchmark::kMillisecond);

// The same 1000 quads, coloured, from one buffer built once, with a minimal program.
void BM_SameQuadsFromOnePrebuiltBuffer(benchmark::State &state) {
  Renderer();  // the same context
  auto get = [](const char *name) { return host::gl::GetProcAddress(name); };
  using namespace std;
  const auto CreateShader = reinterpret_cast<unsigned (*)(unsigned)>(get("glCreateShader"));
  const auto ShaderSource =
      reinterpret_cast<void (*)(unsigned, int, const char *const *, const int *)>(get("glShaderSource"));
  const auto CompileShader = reinterpret_cast<void (*)(unsigned)>(get("glCompileShader"));
  const auto CreateProgram = reinterpret_cast<unsigned (*)()>(get("glCreateProgram"));
  const auto AttachShader = reinterpret_cast<void (*)(unsigned, unsigned)>(get("glAttachShader"));
  const auto BindAttribLocation =
      reinterpret_cast<void (*)(unsigned, unsigned, const char *)>(get("glBindAttribLocation"));
  const auto LinkProgram = reinterpret_cast<void (*)(unsigned)>(get("glLinkProgram"));
  const auto UseProgram = reinterpret_cast<void (*)(unsigned)>(get("glUseProgram"));
  const auto GenBuffers = reinterpret_cast<void (*)(int, unsigned *)>(get("glGenBuffers"));
  const auto BindBuffer = reinterpret_cast<void (*)(unsigned, unsigned)>(get("glBindBuffer"));
  const auto BufferData = reinterpret_cast<void (*)(unsigned, intptr_t, const void *, unsigned)>(get("glBufferData"));
  const auto VertexAttribPointer =
      reinterpret_cast<void (*)(unsigned, int, unsigned, unsigned char, int, const void *)>(
          get("glVertexAttribPointer"));
  const auto EnableVertexAttribArray = reinterpret_cast<void (*)(unsigned)>(get("glEnableVertexAttribArray"));
  const auto DrawArrays = reinterpret_cast<void (*)(unsigned, int, int)>(get("glDrawArrays"));
  const auto Disable = reinterpret_cast<void (*)(unsigned)>(get("glDisable"));
  const auto Finish = reinterpret_cast<void (*)()>(get("glFinish"));
  const auto DeleteBuffers = reinterpret_cast<void (*)(int, const unsigned *)>(get("glDeleteBuffers"));
  const auto DeleteProgram = reinterpret_cast<void (*)(unsigned)>(get("glDeleteProgram"));

  const char *vs =
      "attribute vec2 pos; attribute vec4 col; varying vec4 c;\n"
      "void main() { c = col; gl_Position = vec4(pos / vec2(128.0) - 1.0, 0.0, 1.0); }\n";
  const char *fs = "precision mediump float; varying vec4 c; void main() { gl_FragColor = c; }\n";
  const unsigned v = CreateShader(0x8B31), f = CreateShader(0x8B30);
  ShaderSource(v, 1, &vs, nullptr);
  ShaderSource(f, 1, &fs, nullptr);
  CompileShader(v);
  CompileShader(f);
  const unsigned program = CreateProgram();
  AttachShader(program, v);
  AttachShader(program, f);
  BindAttribLocation(program, 0, "pos");
  BindAttribLocation(program, 1, "col");
  LinkProgram(program);

  // Two triangles per quad, six floats per vertex (x, y, r, g, b, a).
  std::vector<float> vertices;
  vertices.reserve((kFills + kPictures) * 6 * 6);
  for (int i = 0; i < kFills + kPictures; ++i) {
    const float x = static_cast<float>((i * 7) % (kWidth - 16)), y = static_cast<float>((i * 13) % (kHeight - 16));
    const float corners[6][2] = {{x, y}, {x + 12, y}, {x + 12, y + 12}, {x, y}, {x + 12, y + 12}, {x, y + 12}};
    for (const auto &c : corners) vertices.insert(vertices.end(), {c[0], c[1], 0.5f, 0.25f, 0.8f, 0.6f});
  }
  unsigned buffer = 0;
  GenBuffers(1, &buffer);
  BindBuffer(0x8892, buffer);
  BufferData(0x8892, static_cast<intptr_t>(vertices.size() * sizeof(float)), vertices.data(), 0x88E4);
  VertexAttribPointer(0, 2, 0x1406, 0, 6 * sizeof(float), nullptr);
  VertexAttribPointer(1, 4, 0x1406, 0, 6 * sizeof(float), reinterpret_cast<const void *>(2 * sizeof(float)));
  EnableVertexAttribArray(0);
  EnableVertexAttribArray(1);
  UseProgram(program);
  // Every quad is drawn and seen: the renderer leaves the depth test on at the end of 2D
  // drawing, and quads at one depth would otherwise be rejected before shading.
  Disable(0x0B71);  // GL_DEPTH_TEST
  Disable(0x0BE2);  // GL_BLEND

  for (auto _ : state) {
    DrawArrays(0x0004, 0, static_cast<int>(vertices.size() / 6));
    Finish();
  }
  state.counters["quads_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (kFills + kPictures), benchmark::Counter::kIsRate);

  UseProgram(0);
  BindBuffer(0x8892, 0);
  DeleteBuffers(1, &buffer);
  DeleteProgram(program);
}
BENCHMARK(BM_SameQuadsFromOnePrebuiltBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
