// The player-move record's fields by name, for the scenario verbs: every field of its own
// that holds numbers or a text, and the movement variables it points to as
// "movevars.NAME".
#pragma once

#include <string_view>

#include "engine/player_move.h"
#include "host/scenario/record_fields.h"

namespace host {

// A field and the record it is read from: the player-move record or its movevars_t.
struct PmoveField {
  const scenario::RecordField *field = nullptr;
  void *record = nullptr;
};

// Null field for a name that is none.
PmoveField FindPmoveField(playermove_t &record, std::string_view name);
// Every field, the record's first.
const scenario::RecordFields &PlayerMoveFields();
const scenario::RecordFields &MovevarsFields();

}  // namespace host
