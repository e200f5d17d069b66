// The engine's model table: the models a scenario names ("model PATH"), numbered from 1
// in the order they were named. Libraries reach it by name (CL_LoadModel) or by index;
// a name the table does not hold gives 0 and no model, as a file that does not exist.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

  // The engine has loaded a model's data (from `file`, which the table keeps while the
  // model is loaded): the bound renderer builds what it keeps for it (slot 44), and so
  // does a renderer bound later. Returns the renderer's answer (true when none is bound).
  bool Loaded(model_t *model, std::vector<uint8_t> file = {});
  // The engine is about to free a loaded model's data itself: the renderer releases what
  // it keeps for it (slot 44).
  void Release(model_t *model);
  // The engine frees a loaded model: the renderer releases what it keeps (slot 44) first,
  // then the model's pool goes and the record is empty again, to be loaded anew.
  void Free(model_t *model);
  // A renderer was bound: every loaded model is reported to it.
  void ReportLoaded();
  // The renderer is gone, and with it whatever it built.
  void ForgetRenderer();

 private:
  struct Entry {
    std::unique_ptr<model_t> model;
    std::vector<uint8_t> file;  // the loaded file, handed to the renderer
    bool loaded = false;
    bool reported = false;  // the bound renderer has built its data
  };
  Entry *EntryOf(const model_t *model);
  std::deque<Entry> models_;  // index n is entry n - 1; records never move
};

}  // namespace host
