/*
 * Steps sit in a multimap keyed by order, and each frame runs them lowest order first. The frame
 * length is visible through CurrentFrameTime only while they run.
 */
#include "host/core/frame.h"

#include <map>

namespace host {

namespace {

// Built on first use, so registrars running as static initializers in other files find it ready.
std::multimap<int, FrameStep> &Steps() {
  static std::multimap<int, FrameStep> steps;
  return steps;
}

}  // namespace

FrameStepRegistrar::FrameStepRegistrar(int order, FrameStep step) { Steps().emplace(order, step); }

namespace {
double g_frametime = 0.0;
}  // namespace

int RunEngineFrame(double frametime) {
  g_frametime = frametime;
  int ran = 0;
  for (const auto &[order, step] : Steps()) ran += step() ? 1 : 0;
  g_frametime = 0.0;
  return ran;
}

double CurrentFrameTime() { return g_frametime; }

}  // namespace host
