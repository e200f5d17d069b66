// The engine's menu muting and unmuting a player's voice: "voice mute N" and "voice
// unmute N" call the client's "GameClientExports001" as the menu does.
#include <string>

#include "engine/game_client_exports.h"
#include "host/client/client.h"
#include "host/scenario/loaded_client.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// Looks up the library's CreateInterface on every call and asks it for the game-client exports. A
// missing symbol or a null answer is a failure.
IGameClientExports *ClientExports() {
  auto factory = reinterpret_cast<CreateInterfaceFn>(LoadedClient().library.Symbol(CREATEINTERFACE_PROCNAME));
  IBaseInterface *exports = factory != nullptr ? factory(GAMECLIENTEXPORTS_INTERFACE_VERSION, nullptr) : nullptr;
  if (exports == nullptr) throw Failure{"the client offers no " GAMECLIENTEXPORTS_INTERFACE_VERSION};
  return static_cast<IGameClientExports *>(exports);
}

template <bool kMute>
void MuteVerb(Run &run, const Args &args) {
  args.ExpectCount(1);
  const long long player = args.Integer(0);
  // Player numbers run from 1 to 64; anything else is rejected before the client is asked.
  if (player < 1 || player > 64) throw BadInput{"a player is numbered 1 to 64"};
  IGameClientExports *exports = ClientExports();
  if (kMute)
    exports->MutePlayerGameVoice(static_cast<int>(player));
  else
    exports->UnmutePlayerGameVoice(static_cast<int>(player));
  // The muted state is asked back from the client after the call, so the output shows what the
  // client actually holds.
  run.Say(std::string(kMute ? "muted " : "unmuted ") + std::to_string(player) + ", muted now " +
          (exports->IsPlayerGameVoiceMuted(static_cast<int>(player)) ? "1" : "0"));
}
const VerbRegistrar kVoiceMute("voice mute", "voice mute PLAYER", MuteVerb<true>);
const VerbRegistrar kVoiceUnmute("voice unmute", "voice unmute PLAYER", MuteVerb<false>);

}  // namespace

}  // namespace host::scenario
