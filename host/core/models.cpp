#include "host/core/models.h"

#include <cstring>

namespace host {

namespace {

// The kind of a model by its file name, as the engine tells them apart when loading.
modtype_t KindOf(std::string_view path) {
  auto ends = [&](std::string_view suffix) {
    return path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
  };
  if (ends(".mdl")) return mod_studio;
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
  models_.push_back(std::move(model));
  return static_cast<int>(models_.size());
}

int Models::Find(std::string_view path) const {
  for (size_t i = 0; i < models_.size(); ++i) {
    if (path == models_[i]->name) return static_cast<int>(i + 1);
  }
  return 0;
}

model_t *Models::Get(int index) {
  if (index <= 0 || static_cast<size_t>(index) > models_.size()) return nullptr;
  return models_[static_cast<size_t>(index) - 1].get();
}

}  // namespace host
