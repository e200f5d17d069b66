// The engine frame: a list of steps that the engine areas register, run in their order.
// The renderer opens and closes the frame; the client, the menu and whatever area comes
// later add a step in between instead of editing the frame.
#pragma once

namespace host {

// Where a step runs in the frame; an area that comes later picks an order in between.
enum FrameOrder : int {
  kFrameRendererBegin = 0,
  kFrameClientUpdate = 40,
  kFrameClient = 100,
  kFrameMenu = 200,
  kFrameRendererEnd = 1000,
};

// A step answers false when its area has nothing loaded to run.
using FrameStep = bool (*)();

struct FrameStepRegistrar {
  FrameStepRegistrar(int order, FrameStep step);
};

// Runs every step in order; the number of steps that found their area loaded. A frame of
// `frametime` seconds (the clock already advanced by it) sends a user command and asks the
// client for its view; a frame of 0 is one in which no time passes.
int RunEngineFrame(double frametime = 0.0);

// The length of the frame running now, 0 outside a frame.
double CurrentFrameTime();

}  // namespace host
