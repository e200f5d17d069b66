// The verb of the engine's player table: "player INDEX FIELD VALUE...", one or more
// fields of a player's record by name.
#include <string>

#include "host/players/players.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

// One field of the engine's player record: its name, how many values it takes, and how
// they are set.
struct PlayerField {
  const char *name;
  size_t values;
  void (*set)(HostPlayer &player, const Args &args, size_t first);
};

const PlayerField kFields[] = {
    {"name", 1, [](HostPlayer &p, const Args &args, size_t i) { p.name = args.Text(i); }},
    {"thisplayer", 1, [](HostPlayer &p, const Args &args, size_t i) { p.thisplayer = args.Integer(i) != 0; }},
};

std::string FieldNames() {
  std::string names;
  for (const PlayerField &field : kFields) names += (names.empty() ? "" : ", ") + std::string(field.name);
  return names;
}

void Player(Run &run, const Args &args) {
  args.ExpectAtLeast(3);
  const long long index = args.Integer(0);
  if (!Players::IsSlot(static_cast<int>(index)) || index != static_cast<int>(index))
    throw BadInput{"a player is numbered 1 to 64"};
  HostPlayer &player = PlayerTable().At(static_cast<int>(index));
  for (size_t i = 1; i < args.Size();) {
    const std::string name = args.Word(i);
    const PlayerField *field = nullptr;
    for (const PlayerField &candidate : kFields) {
      if (name == candidate.name) field = &candidate;
    }
    if (field == nullptr) throw BadInput{"no player field " + name + " (" + FieldNames() + ")"};
    if (i + field->values >= args.Size()) args.BadUsage();
    field->set(player, args, i + 1);
    i += 1 + field->values;
  }
}
const VerbRegistrar kPlayer("player", "player INDEX FIELD VALUE [FIELD VALUE]...", Player);

}  // namespace

}  // namespace host::scenario
