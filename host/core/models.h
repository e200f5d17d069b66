// The engine's model table, the one numbering of models every library sees: index 1 is
// the world ("maps/world.bsp", drawn once `world build` built it), then the models a
// scenario names ("model PATH"), the world's brush entities ("*1", ...) and the sprites
// the client's model list shows, numbered in the order they came. Libraries reach it by
// name (CL_LoadModel) or by index, and the renderer through the client record's model
// list, which the table keeps in step with itself; a name the table does not hold gives
// 0 and no model, as a file that does not exist.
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
  static constexpr char kWorldName[] = "maps/world.bsp";
  static constexpr int kWorldIndex = 1;
  // The most models the table numbers, as the client record's list holds them.
  static constexpr size_t kCapacity = 1024;

  Models();

  // The model's index; a name already held keeps its index. A name whose model was freed
  // is loaded anew into its record, as the engine loads a model it has not seen: the file
  // may have changed since (a new map). Names have at most 63 characters (the record's
  // field); a longer one gives 0 and adds nothing, and so does a full table.
  int Add(std::string_view path);
  // A model whose record another area of the engine owns (a loaded sprite) takes the
  // next index, or keeps the one it has; 0 for null or a full table.
  int Adopt(model_t *record);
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
  // The engine frees a model: the renderer releases what it keeps (slot 44) first, then
  // the model's pool goes and the record is empty again, to be loaded anew by the next
  // Add of its name. A model the engine refused is forgotten the same way.
  void Free(model_t *model);
  // A renderer was bound: every loaded model is reported to it.
  void ReportLoaded();
  // The renderer is gone, and with it whatever it built.
  void ForgetRenderer();

  // The client record's model list (`list[index]`, `*count` one past the last index),
  // kept in step with the table from now on; `list` holds kCapacity + 1 entries.
  void ShareWith(model_t **list, int *count);

 private:
  struct Entry {
    model_t *model = nullptr;
    std::unique_ptr<model_t> owned;  // null for an adopted record
    std::vector<uint8_t> file;       // the loaded file, handed to the renderer
    bool loaded = false;
    bool reported = false;  // the bound renderer has built its data
    bool freed = false;     // the next Add of the name loads it anew
  };
  Entry *EntryOf(const model_t *model);
  // Makes the record empty, named `path`, of the kind its file says.
  static void Name(model_t *model, std::string_view path);
  int Append(Entry entry);
  std::deque<Entry> models_;  // index n is entry n - 1; records never move
  model_t **shared_list_ = nullptr;
  int *shared_count_ = nullptr;
};

}  // namespace host
