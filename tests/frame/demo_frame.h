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

// The emulation's draws and state changes of the last frame's 2D part.
struct TwoD
{
	uint64_t draws = 0;
	uint64_t state_changes = 0;
};

inline gl2wrap_stats_t &AfterScene()
{
	static gl2wrap_stats_t stats{};
	return stats;
}

inline gl2wrap_stats_t &AfterEnd()
{
	static gl2wrap_stats_t stats{};
	return stats;
}

// Takes the counters from now on: right after the scene (50) and after the renderer's end.
inline void WatchTwoD()
{
	static const host::FrameStepRegistrar after_scene(51, [] {
		AfterScene() = GL2_Context().stats;
		return false;
	});
	static const host::FrameStepRegistrar after_end(host::kFrameRendererEnd + 1, [] {
		AfterEnd() = GL2_Context().stats;
		return false;
	});
}

inline TwoD LastTwoD()
{
	return {AfterEnd().draws - AfterScene().draws, AfterEnd().state_changes - AfterScene().state_changes};
}

}  // namespace demo_frame
