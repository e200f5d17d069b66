// Texture upload: a 1024 x 1024 RGBA image made into a texture with its whole mip chain
// on a real context, against memcpy of the same bytes; and the CPU side alone (the work
// copy and the mip levels built in place), to tell the renderer's part from the driver's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/ref_api.h"
#include "glrender/gl_texture.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

constexpr int kSide = 1024;
constexpr size_t kBytes = static_cast<size_t>(kSide) * kSide * 4;

const ref_interface_t *Renderer() {
  static const ref_interface_t *funcs = [] {
    host::SetWindowSize(64, 64);
    const host::BindResult bound = host::gl::BindLinked(GetRefAPI);
    if (bound.Answer("R_Init") == 0) {
      std::fprintf(stderr, "glrender did not start on this GL driver\n");
      std::exit(1);
    }
    return &host::CurrentRenderer()->funcs;
  }();
  return funcs;
}

std::vector<uint8_t> Pattern() {
  std::vector<uint8_t> pixels(kBytes);
  for (size_t i = 0; i < kBytes; ++i) pixels[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
  return pixels;
}

void Finish() {
  using FinishFn = void (*)();
  static const auto finish = reinterpret_cast<FinishFn>(host::gl::GetProcAddress("glFinish"));
  if (finish != nullptr) finish();
}

void BM_Upload1024(benchmark::State &state) {
  const ref_interface_t &ref = *Renderer();
  const std::vector<uint8_t> pixels = Pattern();
  const texFlags_t flags = static_cast<texFlags_t>(TF_HAS_ALPHA | (state.range(0) != 0 ? 0 : TF_NOMIPMAP));
  int levels = 0;
  for (auto _ : state) {
    const int texnum = ref.GL_CreateTexture("bench/upload", kSide, kSide, pixels.data(), flags);
    Finish();  // the driver has taken the data
    if (texnum == 0) {
      state.SkipWithError("upload failed");
      break;
    }
    levels = R_GetTexture(static_cast<unsigned int>(texnum))->numMips;
    ref.GL_FreeTexture(static_cast<unsigned int>(texnum));
  }
  state.counters["levels"] = levels;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_Upload1024)->Arg(1)->Arg(0)->ArgName("mips")->Unit(benchmark::kMillisecond);

void BM_MipChainOnCpu1024(benchmark::State &state) {
  Renderer();  // the work buffer lives in the renderer's pool
  const std::vector<uint8_t> pixels = Pattern();
  for (auto _ : state) {
    byte *work = GL_MakeRGBAWorkCopy(pixels.data(), PF_RGBA_32, kSide, kSide, 1);
    for (int w = kSide, h = kSide; w > 1 || h > 1; w = w > 1 ? w >> 1 : 1, h = h > 1 ? h >> 1 : 1)
      GL_BuildMipMap(work, w, h, 1, 0);
    benchmark::DoNotOptimize(work);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_MipChainOnCpu1024)->Unit(benchmark::kMillisecond);

void BM_Memcpy1024(benchmark::State &state) {
  const std::vector<uint8_t> pixels = Pattern();
  std::vector<uint8_t> copy(kBytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), pixels.data(), kBytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
BENCHMARK(BM_Memcpy1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
