// The engine's model table: the models a scenario names ("model PATH"), numbered from 1
// in the order they were named. Libraries reach it by name (CL_LoadModel) or by index;
// a name the table does not hold gives 0 and no model, as a file that does not exist.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/model.h"

namespace host {

class Models {
 public:
  // The model's index; a name already held keeps its index. Names have at most 63
  // characters (the record's field); a longer one gives 0 and adds nothing.
  int Add(std::string_view path);
  int Find(std::string_view path) const;
  // Null for 0 and for an index the table does not hold.
  model_t *Get(int index);
  size_t Count() const { return models_.size(); }

 private:
  std::deque<std::unique_ptr<model_t>> models_;  // index n is entry n - 1; records never move
};

}  // namespace host
