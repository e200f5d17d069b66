// Messages from the game server: every user message the client hooks, and the director
// messages, handed over as the engine hands them, followed by one client frame, which
// draws whatever they left behind.
//
// Input: records of a selector byte (the hook in hook order, modulo the number of hooks
// and one more for the director message), a length byte, and that many payload bytes
// (fewer at the end of the input).
#include <cstdint>
#include <string>
#include <vector>

#include "host/client/client.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::BindClient();
  host::ClientLibrary *client = host::CurrentClient();
  const auto &hooks = host::ClientEngine().hooks;
  const size_t choices = hooks.size() + 1;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t selector = data[at] % choices;
    size_t length = data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    const std::vector<uint8_t> payload(data + at, data + at + length);
    at += length;
    if (selector < hooks.size()) {
      // The engine notes the answer once the client's handler returned.
      host::ClientEngine().has_answer = false;
      host::DeliverUserMessage(hooks[selector].first, payload);
      if (host::ClientEngine().has_answer) fuzz::Reached();
    } else if (client->funcs.pDirectorMessage != nullptr) {
      // Its own copy of exactly the payload's size, so that a read past it is caught.
      std::vector<uint8_t> copy(payload);
      fuzz::Reached();
      client->funcs.pDirectorMessage(static_cast<int>(copy.size()), copy.empty() ? nullptr : copy.data());
    }
  }
  // A tenth of a second passes before the frame, as between the engine's frames: what
  // the messages set going (particles, effects) runs its course instead of piling up.
  host::EngineState &engine = host::Engine();
  engine.clock.Set(engine.clock.Now() + 0.1);
  host::ClientFrame();
  fuzz::ForgetRecords();
  return 0;
}
