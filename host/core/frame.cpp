#include "host/core/frame.h"

#include <map>

namespace host {

namespace {

std::multimap<int, FrameStep> &Steps() {
  static std::multimap<int, FrameStep> steps;
  return steps;
}

}  // namespace

FrameStepRegistrar::FrameStepRegistrar(int order, FrameStep step) { Steps().emplace(order, step); }

int RunEngineFrame() {
  int ran = 0;
  for (const auto &[order, step] : Steps()) ran += step() ? 1 : 0;
  return ran;
}

}  // namespace host
