// The demo's whole frame for programs that link the GL renderer: the demo scenario up to
// its first timed frame, run over a renderer bound beforehand, and the emulation's counters
// taken around the frame's 2D part (from the scene's end to the renderer's end).
#pragma once

#include <sstream>
#include <string>

#include "glrender/gl2_shim/gl2_shim.h"
#include "host/core/frame.h"

namespace demo_frame {

// The lines of the demo before its first "time", without its window, its renderer or its
// checks.
inline std::string Head(const std::string &demo)
{
	std::istringstream lines(demo);
	std::ostringstream head;
	for (std::string line; std::getline(lines, line);)
	{
		if (line.rfind("time ", 0) == 0)
			break;
		if (line == "load glrender" || line.rfind("expect", 0) == 0 || line.rfind("window", 0) == 0)
			continue;
		head << line << "\n";
	}
	return head.str();
}

// The emulation's draws and state changes of the last frame's 2D part, and whether its
// vertex streams started over inside it (which ends a batch: one draw more).
struct TwoD
{
	uint64_t draws = 0;
	uint64_t state_changes = 0;
	bool restarted = false;
};

struct Probe
{
	gl2wrap_stats_t stats{};
	GLint stream_end = 0;
};

inline Probe &AfterScene()
{
	static Probe probe;
	return probe;
}

inline Probe &AfterEnd()
{
	static Probe probe;
	return probe;
}

// Takes the counters from now on: right after the scene (50) and after the renderer's end.
inline void WatchTwoD()
{
	static const host::FrameStepRegistrar after_scene(51, [] {
		AfterScene() = {GL2_Context().stats, GL2_Context().streams.end};
		return false;
	});
	static const host::FrameStepRegistrar after_end(host::kFrameRendererEnd + 1, [] {
		AfterEnd() = {GL2_Context().stats, GL2_Context().streams.end};
		return false;
	});
}

inline TwoD LastTwoD()
{
	const Probe &from = AfterScene(), &to = AfterEnd();
	return {to.stats.draws - from.stats.draws, to.stats.state_changes - from.stats.state_changes,
		to.stream_end < from.stream_end};
}

}  // namespace demo_frame
