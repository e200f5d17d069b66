// The stand-in engine's video: a real OpenGL ES context from the system's driver on
// EGL's surfaceless platform (no display needed), made current on a pbuffer of the
// window size. The renderer's attribute requests are honoured as far as a pbuffer can;
// GL_SwapBuffers reads the picture back into the "last frame" image.
//
// GL_GetProcAddress has two policies: the system's (the GLES library, then EGL) and a
// strict one for tests, because EGL hands out a dispatch stub for any name at all. Either
// can hand back recording wrappers for chosen GL functions, so that tests count calls.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ref_api.h"
#include "host/core/picture.h"

namespace host::gl {

using Picture = host::Picture;

// The renderer's three context slots the video calls while it makes a context.
struct ContextCallbacks {
  void (*setup_attributes)(int safegl) = nullptr;
  void (*init_extensions)() = nullptr;
  void (*clear_extensions)() = nullptr;
};

// Opens the context for a window of the given size, walking the safe-mode levels until
// one works. False when none does (the reason goes to the engine console).
bool OpenVideo(const ContextCallbacks &callbacks, int width, int height);
// Calls the renderer's GL_ClearExtensions, then destroys the context.
void CloseVideo();
bool VideoOpen();

int SetAttribute(int attr, int value);
int GetAttribute(int attr, int *value);
// The attributes the renderer asked for at each attempt, in order (one entry per level).
struct Attempt {
  int level = 0;
  std::map<int, int> attributes;
};
const std::vector<Attempt> &Attempts();
// Makes attempts below this level fail, as a driver that refuses them would.
void RefuseLevelsBelow(int level);

void *GetProcAddress(const char *name);
// System policy: everything the GLES library or EGL resolves.
void UseSystemPolicy();
// Strict policy: only names in the allow list resolve; a renamed name resolves to the
// entry point of its target (which need not be allowed itself).
void UseStrictPolicy(std::set<std::string> allow, std::map<std::string, std::string> rename);
// Hands out counting wrappers for these GL names (those the wrapper table knows).
void RecordCalls(const std::set<std::string> &names);
size_t RecordedCalls(const std::string &name);
// Also measures the time spent inside the recorded calls (off until asked for); reset
// with the counts.
void TimeRecordedCalls(bool on);
double RecordedCallSeconds();
void ResetRecordedCalls();
// Every GL name the renderer looked up since the last reset, in order.
const std::vector<std::string> &LookedUp();
void ResetLookedUp();

void SwapBuffers();
// The picture of the last GL_SwapBuffers.
const Picture &LastFrame();
// Reads the current draw framebuffer now, without a swap.
Picture ReadFramebuffer();
size_t SwapCount();
// The time the swaps took, reading the picture back included: the engine's, not the
// renderer's.
double SwapSeconds();

}  // namespace host::gl
