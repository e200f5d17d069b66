#include "host/core/models.h"

#include <cstring>

#include "host/alias/alias_models.h"
#include "host/core/engine.h"
#include "host/ref/renderer.h"

namespace host {

namespace {

// The kind of a model by its file name, as the engine tells them apart when loading.
modtype_t KindOf(std::string_view path) {
  auto ends = [&](std::string_view suffix) {
    return path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
  };
  if (ends(".mdl")) {
    // Alias and studio models share the extension; the file tells them apart.
    const auto file = Engine().files.Load(path);
    int32_t ident = 0;
    if (file && file->size() >= 4) std::memcpy(&ident, file->data(), 4);
    return ident == 0x4f504449 ? mod_alias : mod_studio;  // "IDPO"
  }
  if (ends(".spr")) return mod_sprite;
  if (ends(".bsp") || (!path.empty() && path[0] == '*')) return mod_brush;
  return mod_bad;
}

}  // namespace

// The world comes first, as the engine loads it before any other model of a level.
Models::Models() { Add(kWorldName); }

int Models::Append(Entry entry) {
  if (models_.size() >= kCapacity) return 0;
  models_.push_back(std::move(entry));
  const int index = static_cast<int>(models_.size());
  if (shared_list_ != nullptr) {
    shared_list_[index] = models_.back().model;
    *shared_count_ = index + 1;
  }
  return index;
}

void Models::Name(model_t *model, std::string_view path) {
  std::memset(model, 0, sizeof(model_t));
  std::memcpy(model->name, path.data(), path.size());
  model->type = KindOf(path);
  model->numframes = 1;
}

int Models::Add(std::string_view path) {
  if (path.empty() || path.size() >= sizeof(model_t::name)) return 0;
  int index = Find(path);
  if (index != 0) {
    Entry &entry = models_[static_cast<size_t>(index) - 1];
    if (!entry.freed) return index;
    entry.freed = false;
    Name(entry.model, path);
  } else {
    Entry entry;
    entry.owned = std::make_unique<model_t>();
    entry.model = entry.owned.get();
    Name(entry.model, path);
    index = Append(std::move(entry));
    if (index == 0) return 0;
  }
  model_t *model = Get(index);
  if (model->type == mod_alias) alias::LoadModel(model);
  return index;
}

int Models::Adopt(model_t *record) {
  if (record == nullptr) return 0;
  for (size_t i = 0; i < models_.size(); ++i) {
    if (models_[i].model == record) return static_cast<int>(i + 1);
  }
  Entry entry;
  entry.model = record;
  return Append(std::move(entry));
}

int Models::Find(std::string_view path) const {
  for (size_t i = 0; i < models_.size(); ++i) {
    if (path == models_[i].model->name) return static_cast<int>(i + 1);
  }
  return 0;
}

model_t *Models::Get(int index) {
  if (index <= 0 || static_cast<size_t>(index) > models_.size()) return nullptr;
  return models_[static_cast<size_t>(index) - 1].model;
}

Models::Entry *Models::EntryOf(const model_t *model) {
  for (Entry &entry : models_)
    if (entry.model == model) return &entry;
  return nullptr;
}

void Models::ShareWith(model_t **list, int *count) {
  shared_list_ = list;
  shared_count_ = count;
  list[0] = nullptr;
  for (size_t i = 0; i < models_.size(); ++i) list[i + 1] = models_[i].model;
  *count = static_cast<int>(models_.size()) + 1;
}

namespace {

bool Report(model_t *model, bool create, const std::vector<uint8_t> &file) {
  const ref_interface_t *ref = CurrentRendererFuncs();
  if (ref == nullptr || ref->Mod_ProcessRenderData == nullptr) return true;
  return ref->Mod_ProcessRenderData(model, create, file.empty() ? nullptr : file.data(), file.size()) != 0;
}

}  // namespace

bool Models::Loaded(model_t *model, std::vector<uint8_t> file) {
  Entry *entry = EntryOf(model);
  if (entry == nullptr) return false;
  entry->file = std::move(file);
  entry->loaded = true;
  // A freed record loaded again (a draw found it by name) holds a model once more: the
  // next Add of its name keeps it, and the next Free releases it.
  entry->freed = false;
  entry->reported = CurrentRendererFuncs() != nullptr;
  return Report(model, true, entry->file);
}

void Models::Release(model_t *model) {
  Entry *entry = EntryOf(model);
  if (entry == nullptr || !entry->loaded) return;
  if (entry->reported) Report(model, false, entry->file);
  entry->file.clear();
  entry->loaded = entry->reported = false;
}

void Models::Free(model_t *model) {
  Entry *entry = EntryOf(model);
  if (entry == nullptr) return;
  // Only a record the table made is named anew; an adopted one belongs to its area.
  if (entry->owned != nullptr) entry->freed = true;
  if (!entry->loaded) return;
  Release(model);
  if (model->mempool != 0) Engine().pools.FreePool(static_cast<MemPools::Handle>(model->mempool));
  // Empty as when it was named: nothing a library hung on the record outlives its file.
  const modtype_t type = model->type;
  char name[sizeof(model->name)];
  std::memcpy(name, model->name, sizeof(name));
  std::memset(model, 0, sizeof(model_t));
  std::memcpy(model->name, name, sizeof(name));
  model->type = type;
}

void Models::ReportLoaded() {
  for (Entry &entry : models_) {
    if (!entry.loaded || entry.reported) continue;
    entry.reported = true;
    Report(entry.model, true, entry.file);
  }
}

void Models::ForgetRenderer() {
  for (Entry &entry : models_) entry.reported = false;
}

}  // namespace host
