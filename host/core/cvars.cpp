#include "host/core/cvars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/core/console.h"

namespace host {

namespace {

std::unique_ptr<char[]> Copy(const char *text) {
  if (text == nullptr) text = "";
  const size_t n = std::strlen(text);
  auto out = std::make_unique<char[]>(n + 1);
  std::memcpy(out.get(), text, n + 1);
  return out;
}

float ValueOf(const char *text) { return static_cast<float>(std::atof(text)); }

}  // namespace

std::string FormatCvarValue(float value) {
  char buffer[64];
  if (value == 0.0f && std::signbit(value)) {
    return "-0";  // the sign a library gave a zero is kept
  } else if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9f) {
    std::snprintf(buffer, sizeof(buffer), "%d", static_cast<int>(value));
  } else {
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
  }
  return buffer;
}

void Cvars::Store(Entry &entry, const char *value) {
  if (value == nullptr) value = "";
  auto stale = [value](const cvar_t *var) { return var->string == nullptr || std::strcmp(var->string, value) != 0; };
  const bool changed = stale(entry.var);
  // The engine's own record beside an adopted one is kept current too: something may
  // have taken its address before the library came.
  cvar_t *shadow = Adopted(entry) ? entry.owned.get() : nullptr;
  const bool shadowChanged = shadow != nullptr && stale(shadow);
  entry.string = Copy(value);
  for (cvar_t *var : {entry.var, shadow}) {
    if (var == nullptr) continue;
    var->string = entry.string.get();
    var->value = ValueOf(value);
  }
  if (changed) entry.var->flags |= FCVAR_CHANGED;
  if (shadowChanged) shadow->flags |= FCVAR_CHANGED;
}

void Cvars::Link(Entry &entry) {
  // The engine's list runs in name order, which keeps every listing reproducible.
  cvar_t *previous = nullptr;
  for (auto &item : entries_) {
    if (previous != nullptr) previous->next = item.second.var;
    previous = item.second.var;
  }
  if (previous != nullptr) previous->next = nullptr;
  (void)entry;
}

cvar_t *Cvars::Get(const char *name, const char *value, int flags, const char *description) {
  if (name == nullptr || *name == '\0') return nullptr;
  if (cvar_t *existing = Find(name)) return existing;
  Entry &entry = entries_[name];
  entry.owned = std::make_unique<cvar_t>();
  entry.var = entry.owned.get();
  entry.name = Copy(name);
  entry.description = Copy(description);
  entry.var->name = entry.name.get();
  entry.var->flags = flags;
  Store(entry, value);
  entry.var->flags &= ~FCVAR_CHANGED;  // a new variable has not changed yet
  Link(entry);
  return entry.var;
}

cvar_t *Cvars::Find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.var;
}

bool Cvars::Register(cvar_t *var) {
  if (var == nullptr || var->name == nullptr || *var->name == '\0') return false;
  auto found = entries_.find(std::string_view(var->name));
  if (found != entries_.end() && found->second.var == var) return true;
  if (found != entries_.end() && Adopted(found->second)) {
    console_.Printf("Cvar_RegisterVariable: %s is already defined\n", var->name);
    return false;
  }
  // A registered record is a convar_t: its default text stays with the library's record,
  // the current text becomes the engine's own copy.
  convar_t *record = reinterpret_cast<convar_t *>(var);
  if (record->def_string == nullptr) {
    made_defaults_.push_back(Copy(var->string));
    record->def_string = made_defaults_.back().get();
  }
  if (var->string == nullptr) var->string = record->def_string;
  Entry &entry = found != entries_.end() ? found->second : entries_[var->name];
  // A value set before the library came stays; the library's record brings the flags,
  // and it is told of the value when that differs from its own.
  const std::string value = entry.owned != nullptr ? entry.string.get() : var->string;
  var->flags &= ~FCVAR_CHANGED;
  entry.var = var;
  Store(entry, value.c_str());
  Link(entry);
  return true;
}

void Cvars::ReleaseLibraryRecords() {
  bool released = false;
  for (auto &item : entries_) {
    Entry &entry = item.second;
    if (!Adopted(entry)) continue;
    cvar_t *var = entry.var;
    const convar_t *record = reinterpret_cast<const convar_t *>(var);
    if (entry.owned == nullptr) {
      entry.owned = std::make_unique<cvar_t>();
      entry.name = Copy(var->name);
      entry.description = Copy(record->desc);
      entry.owned->name = entry.name.get();
      entry.owned->string = entry.string.get();
      entry.owned->value = var->value;
    }
    entry.owned->flags = var->flags;
    entry.var = entry.owned.get();
    // The current text goes with the engine's record; the library's record gets its own
    // default back.
    var->string = record->def_string;
    var->value = ValueOf(record->def_string);
    var->next = nullptr;
    released = true;
  }
  if (released) Link(entries_.begin()->second);
}

void Cvars::Set(const char *name, const char *value) {
  if (name == nullptr) return;
  auto it = entries_.find(std::string_view(name));
  if (it == entries_.end()) return;
  Store(it->second, value);
}

void Cvars::SetValue(const char *name, float value) { Set(name, FormatCvarValue(value).c_str()); }

void Cvars::FullSet(const char *name, const char *value, int flags) {
  if (name == nullptr) return;
  cvar_t *var = Find(name);
  if (var == nullptr) {
    var = Get(name, value, flags, "");
    return;
  }
  const int changed = var->flags & FCVAR_CHANGED;
  var->flags = flags | changed;
  Set(name, value);
}

float Cvars::GetFloat(const char *name) const {
  const cvar_t *var = name != nullptr ? Find(name) : nullptr;
  return var != nullptr ? var->value : 0.0f;
}

const char *Cvars::GetString(const char *name) const {
  const cvar_t *var = name != nullptr ? Find(name) : nullptr;
  return var != nullptr && var->string != nullptr ? var->string : "";
}

bool Cvars::Command(const std::vector<std::string> &argv) {
  if (argv.empty()) return false;
  cvar_t *var = Find(argv[0]);
  if (var == nullptr) return false;
  if (argv.size() == 1) {
    console_.Printf("\"%s\" is \"%s\"\n", var->name, var->string);
    return true;
  }
  if (var->flags & FCVAR_READ_ONLY) {
    console_.Printf("%s is read-only\n", var->name);
    return true;
  }
  Set(var->name, argv[1].c_str());
  return true;
}

std::vector<const cvar_t *> Cvars::All() const {
  std::vector<const cvar_t *> out;
  for (const auto &item : entries_) out.push_back(item.second.var);
  return out;
}

}  // namespace host
