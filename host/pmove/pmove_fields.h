// The player-move record's fields by name, for the scenario verbs: every field of its
// own that holds a number, a vector or a text, and the movement variables it points to
// as "movevars.NAME".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/player_move.h"

namespace host {

struct PmoveField {
  enum class Kind { Int, Float, Vector, Text, Letter };
  const char *name;
  Kind kind;
  size_t offset;
  size_t size;
  bool in_movevars;

  void *Address(playermove_t &record) const;
  // The value as the transcript writes it: numbers with %g, vectors as [x y z].
  std::string Describe(playermove_t &record) const;
};

const std::vector<PmoveField> &PmoveFields();
const PmoveField *FindPmoveField(std::string_view name);

}  // namespace host
