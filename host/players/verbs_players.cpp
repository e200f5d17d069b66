// The verb of the engine's player table: "player INDEX FIELD VALUE...", one or more
// fields of a player's record by name.
#include <string>

#include "host/players/players.h"
#include "host/scenario/field_verbs.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void Player(Run &run, const Args &args) {
  if (args.Size() < 3 || args.Size() % 2 != 1) args.BadUsage();
  const long long index = args.Integer(0);
  if (index < 1 || index > Players::kMaxPlayers) throw BadInput{"a player is numbered 1 to 64"};
  HostPlayer &player = PlayerTable().At(static_cast<int>(index));
  for (size_t i = 1; i < args.Size(); i += 2) {
    const std::string name = args.Word(i);
    const RecordField *field = PlayerFields().Find(name);
    if (field == nullptr) throw BadInput{"no player field " + name + " (" + PlayerFields().Names() + ")"};
    WriteField(*field, &player, args, i + 1);
  }
}
const VerbRegistrar kPlayer("player", "player INDEX FIELD VALUE [FIELD VALUE]...", Player);

}  // namespace

}  // namespace host::scenario
