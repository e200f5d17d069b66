#include "host/core/engine.h"

namespace host {

EngineState::EngineState() : cvars(console), commands(console) {
  // What the engine itself registers and the libraries read or print by.
  cvars.Get("developer", "0", 0, "developer mode level");
  commands.SetFallback([this](const std::vector<std::string> &argv) { return cvars.Command(argv); });
}

int EngineState::Developer() const {
  const cvar_t *developer = cvars.Find("developer");
  return developer != nullptr ? static_cast<int>(developer->value) : 0;
}

EngineState &Engine() {
  static EngineState engine;
  return engine;
}

StandInCommandRegistrar::StandInCommandRegistrar(const char *name, Commands::Function function) {
  Engine().commands.AddStandIn(name, function);
}

}  // namespace host
