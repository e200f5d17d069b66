// The stand-in engine's services in one place. The tables handed to the libraries are
// plain C function pointers without a context argument, so they reach the services
// through this one instance.
#pragma once

#include "host/core/call_log.h"
#include "host/core/clock.h"
#include "host/core/commands.h"
#include "host/core/console.h"
#include "host/core/cvars.h"
#include "host/core/events.h"
#include "host/core/file_buffers.h"
#include "host/core/game_files.h"
#include "host/core/host_error.h"
#include "host/core/mem_pools.h"
#include "host/core/models.h"
#include "host/core/random.h"

namespace host {

struct EngineState {
  EngineState();

  // The engine's developer level, read live from its "developer" variable.
  int Developer() const;

  Console console;
  CallLog calls;
  ErrorRecorder errors;
  Random random{0, &calls};
  Clock clock;
  MemPools pools;
  GameFiles files;
  FileBuffers file_buffers;
  Cvars cvars;
  Commands commands;
  Models models;
  Events events;
};

EngineState &Engine();

}  // namespace host
