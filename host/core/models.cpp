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

int Models::Add(std::string_view path) {
  if (path.empty() || path.size() >= sizeof(model_t::name)) return 0;
  if (const int known = Find(path)) return known;
  auto model = std::make_unique<model_t>();
  std::memset(model.get(), 0, sizeof(model_t));
  std::memcpy(model->name, path.data(), path.size());
  model->type = KindOf(path);
  model->numframes = 1;
  model_t *added = model.get();
  models_.push_back(Entry{std::move(model), {}, false, false});
  if (added->type == mod_alias) alias::LoadModel(added);
  return static_cast<int>(models_.size());
}

int Models::Find(std::string_view path) const {
  for (size_t i = 0; i < models_.size(); ++i) {
    if (path == models_[i].model->name) return static_cast<int>(i + 1);
  }
  return 0;
}

model_t *Models::Get(int index) {
  if (index <= 0 || static_cast<size_t>(index) > models_.size()) return nullptr;
  return models_[static_cast<size_t>(index) - 1].model.get();
}

Models::Entry *Models::EntryOf(const model_t *model) {
  for (Entry &entry : models_)
    if (entry.model.get() == model) return &entry;
  return nullptr;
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
  if (entry == nullptr || !entry->loaded) return;
  Release(model);
  if (model->mempool != 0) Engine().pools.FreePool(static_cast<MemPools::Handle>(model->mempool));
  model->mempool = 0;
  model->cache.data = nullptr;
  model->textures = nullptr;
  model->numtextures = 0;
}

void Models::ReportLoaded() {
  for (Entry &entry : models_) {
    if (!entry.loaded || entry.reported) continue;
    entry.reported = true;
    Report(entry.model.get(), true, entry.file);
  }
}

void Models::ForgetRenderer() {
  for (Entry &entry : models_) entry.reported = false;
}

}  // namespace host
