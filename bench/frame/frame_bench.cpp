// The demo's whole engine frame (host/demo/frame.scenario up to its first frame) run for
// many frames on the real context: the GL renderer linked in, the client and the menu
// loaded from the deliverables folder. Per frame, in milliseconds:
// - ms_frame: the whole frame, the GL's work finished (glFinish);
// - ms_renderer_cpu: inside the renderer's table (outermost calls only), less the time
//   inside GL calls and the engine's swap; the client's studio renderer and triangle passes
//   run inside the renderer's scene and count here;
// - ms_gl: inside the GL entry points the emulation calls, the final glFinish included;
// - ms_swap: the engine's swap with its read-back of the picture, which waits for the
//   driver to finish drawing the frame (BM_ReadBackAlone gives the copy alone);
// - ms_client: the rest: the client's command, prediction, view, events, entity steps and
//   HUD logic, and the stand-in engine around them;
// - draws per frame, and the 2D part's draws and state changes (HUD; the menu is laid on
//   by the engine's compositor, not the GL), the frames whose 2D part drew more than its
//   state changes plus one, and those in which the vertex streams started over in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include "bench/glrender/counted_gl_calls.h"
#include "host/core/engine.h"
#include "host/core/frame.h"
#include "host/gl/gl_engine.h"
#include "host/gl/gl_video.h"
#include "host/ref/ref_slots.h"
#include "host/ref/renderer.h"
#include "host/scenario/runner.h"
#include "tests/frame/demo_frame.h"

extern "C" int GetRefAPI(int version, ref_interface_t *funcs, ref_api_t *engfuncs, ref_globals_t *globals);

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Time inside the renderer's table, counted at the outermost call only.
int g_depth = 0;
double g_renderer_seconds = 0.0;
struct OuterCall
{
	const Clock::time_point start = Clock::now();
	OuterCall() { ++g_depth; }
	~OuterCall()
	{
		if (--g_depth == 0)
			g_renderer_seconds += Seconds(start);
	}
};

template <auto Member, typename F>
struct Timed;
template <auto Member, typename R, typename... A>
struct Timed<Member, R (*)(A...)>
{
	static inline R (*original)(A...) = nullptr;
	static R Call(A... args)
	{
		OuterCall call;
		return original(args...);
	}
};

template <auto Member>
void TimeSlot(ref_interface_t &funcs)
{
	auto &slot = funcs.*Member;
	using F = std::remove_reference_t<decltype(slot)>;
	if (slot == nullptr)
		return;
	Timed<Member, F>::original = slot;
	slot = &Timed<Member, F>::Call;
}

// clang-format off
#define QORV_TIME_SLOT(name) TimeSlot<&ref_interface_t::name>(funcs);
#define QORV_NO_DATA(name)
void TimeRenderer(ref_interface_t &funcs) { QORV_REF_INTERFACE_SLOTS(QORV_TIME_SLOT, QORV_NO_DATA) }
#undef QORV_TIME_SLOT
#undef QORV_NO_DATA
// clang-format on

std::string Read(const std::string &path)
{
	std::ifstream file(path, std::ios::binary);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

// The demo up to its first frame, the renderer already bound, nothing checked.
bool SetUpDemo()
{
	const std::string demo = QORV_BENCH_SOURCE_DIR "/host/demo/";
	std::string folder = "/tmp/qorv-frame-bench-XXXXXX";
	if (mkdtemp(folder.data()) == nullptr)
		return false;
	std::ofstream(folder + "/standard.world", std::ios::binary) << Read(demo + "standard.world");
	const std::string path = folder + "/frame_head.scenario";
	std::ofstream(path, std::ios::binary) << demo_frame::Head(Read(demo + "frame.scenario"));
	std::ostringstream out, err;
	const int code = host::scenario::RunFile(path, out, err);
	if (code != host::scenario::kPassed)
		std::fprintf(stderr, "%s%s", out.str().c_str(), err.str().c_str());
	return code == host::scenario::kPassed;
}

bool Start()
{
	static const bool started = [] {
		setenv("QORV_BIN_DIR", QORV_BENCH_BIN_DIR, 0);
		demo_frame::WatchTwoD();
		host::SetWindowSize(1280, 720);
		host::gl::RecordCalls(bench_gl::CountedGlCalls());
		if (host::gl::BindLinked(GetRefAPI).Answer("R_Init") == 0)
			return false;
		TimeRenderer(host::CurrentRenderer()->funcs);
		if (!SetUpDemo())
			return false;
		for (int i = 0; i < 20; ++i)
		{
			host::Engine().clock.Advance(0.02);
			host::RunEngineFrame(0.02);
		}
		return true;
	}();
	return started;
}

size_t Draws()
{
	return host::gl::RecordedCalls("glDrawElements") + host::gl::RecordedCalls("glDrawArrays") +
		host::gl::RecordedCalls("glDrawRangeElements") + host::gl::RecordedCalls("glDrawRangeElementsBaseVertex");
}

void BM_DemoFrame(benchmark::State &state)
{
	if (!Start())
	{
		state.SkipWithError("the demo's frame did not start");
		return;
	}
	constexpr double kFrameTime = 0.02;
	double total = 0.0, renderer = 0.0, gl = 0.0, swap = 0.0, finish = 0.0;
	size_t frames = 0, draws = 0, draws_2d = 0, changes_2d = 0, frames_2d_over = 0, frames_2d_restarted = 0;
	host::gl::TimeRecordedCalls(true);
	for (auto _ : state)
	{
		host::gl::ResetRecordedCalls();
		g_renderer_seconds = 0.0;
		const double swap_before = host::gl::SwapSeconds();
		const Clock::time_point start = Clock::now();
		host::Engine().clock.Advance(kFrameTime);
		host::RunEngineFrame(kFrameTime);
		const Clock::time_point finishing = Clock::now();
		pglFinish();
		const double finished = Seconds(finishing);
		total += Seconds(start);
		renderer += g_renderer_seconds;
		gl += host::gl::RecordedCallSeconds();
		swap += host::gl::SwapSeconds() - swap_before;
		finish += finished;
		draws += Draws();
		const demo_frame::TwoD two_d = demo_frame::LastTwoD();
		const uint64_t d = two_d.draws, c = two_d.state_changes;
		draws_2d += d;
		changes_2d += c;
		frames_2d_over += d > c + 1 ? 1 : 0;
		frames_2d_restarted += two_d.restarted ? 1 : 0;
		++frames;
	}
	host::gl::TimeRecordedCalls(false);
	const double n = static_cast<double>(frames);
	const double renderer_cpu = renderer - (gl - finish) - swap;
	const double client = total - renderer - finish;
	state.counters["ms_frame"] = 1000.0 * total / n;
	state.counters["ms_client"] = 1000.0 * client / n;
	state.counters["ms_renderer_cpu"] = 1000.0 * renderer_cpu / n;
	state.counters["ms_gl"] = 1000.0 * gl / n;
	state.counters["ms_swap"] = 1000.0 * swap / n;
	state.counters["renderer_cpu_share"] = renderer_cpu / total;
	state.counters["draws"] = static_cast<double>(draws) / n;
	state.counters["draws_2d"] = static_cast<double>(draws_2d) / n;
	state.counters["state_changes_2d"] = static_cast<double>(changes_2d) / n;
	state.counters["frames_2d_over"] = static_cast<double>(frames_2d_over);
	state.counters["frames_2d_restarted"] = static_cast<double>(frames_2d_restarted);
	state.counters["frames"] = n;
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond);

// The read-back alone, the GL's work finished first: what of ms_swap is the stand-in's
// copy of the picture rather than the driver finishing the frame's drawing.
void BM_ReadBackAlone(benchmark::State &state)
{
	if (!Start())
	{
		state.SkipWithError("the demo's frame did not start");
		return;
	}
	pglFinish();
	for (auto _ : state)
		benchmark::DoNotOptimize(host::gl::ReadFramebuffer());
}
BENCHMARK(BM_ReadBackAlone)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
