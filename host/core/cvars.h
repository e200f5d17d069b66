// The console-variable registry: cvar_t records the libraries keep pointers to and read
// live. Records the engine creates are owned here; records a library registers stay the
// library's, and the registry keeps their strings current until the library is let go.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cvar.h"

namespace host {

class Console;

class Cvars {
 public:
  explicit Cvars(Console &console) : console_(console) {}
  Cvars(const Cvars &) = delete;
  Cvars &operator=(const Cvars &) = delete;

  // The existing record of that name, or a new one with the default, flags and description.
  cvar_t *Get(const char *name, const char *value, int flags, const char *description);
  cvar_t *Find(std::string_view name) const;
  // Adopts a library's static record (a convar_t). A variable the engine made first under
  // that name (set from a configuration before the library loaded) keeps its value, and
  // its own record stays current for whoever holds it; a name another library's record
  // holds is refused. Registering the same record again changes nothing.
  bool Register(cvar_t *var);
  // Lets go of every library's record before its library goes away: the engine's own
  // record takes the current value and the flags over, and the library's record gets its
  // default text back.
  void ReleaseLibraryRecords();

  // Unknown names are ignored, as the engine ignores them. A change of the text sets
  // FCVAR_CHANGED.
  void Set(const char *name, const char *value);
  void SetValue(const char *name, float value);
  // Sets the text and replaces the flags; creates the variable when missing.
  void FullSet(const char *name, const char *value, int flags);
  float GetFloat(const char *name) const;
  const char *GetString(const char *name) const;  // "" for an unknown name

  // The console's answer to a line that starts with a variable name: with one more word
  // it sets the variable, alone it prints the value. False when the name is not a variable.
  bool Command(const std::vector<std::string> &argv);

  std::vector<const cvar_t *> All() const;  // by name

 private:
  struct Entry {
    cvar_t *var = nullptr;          // the record everyone reads: the engine's own or a library's
    std::unique_ptr<cvar_t> owned;  // the engine's own record; null while a library's stands alone
    std::unique_ptr<char[]> name;
    std::unique_ptr<char[]> string;
    std::unique_ptr<char[]> description;
  };
  static bool Adopted(const Entry &entry) { return entry.var != entry.owned.get(); }
  void Store(Entry &entry, const char *value);
  void Link(Entry &entry);

  Console &console_;
  std::map<std::string, Entry, std::less<>> entries_;
  // Default texts made for library records that came without one; a released record keeps
  // pointing at its own, so they last as long as the registry.
  std::vector<std::unique_ptr<char[]>> made_defaults_;
};

// The engine's text for a number written into a variable: whole numbers without decimals.
std::string FormatCvarValue(float value);

}  // namespace host
