// Loading a deliverable the way the engine does: dlopen by file name from the folder the
// deliverables were installed in, then look its exports up by name. A test that links a
// deliverable into its program hands its exports over instead (Linked), and the binding
// goes on the same way.
#pragma once

#include <map>
#include <string>

namespace host {

// The folder of the deliverables: $QORV_BIN_DIR when set, else the folder of this program.
std::string BinDir();

class Library {
 public:
  Library() = default;
  Library(const Library &) = delete;
  Library &operator=(const Library &) = delete;
  Library(Library &&other) noexcept;
  Library &operator=(Library &&other) noexcept;
  // Libraries stay mapped until the process ends: the engine keeps pointers into them
  // (tables, static cvar records) for as long as it runs.
  ~Library() = default;

  // Loads "<BinDir>/<name>.so". On failure returns false and says why in *error.
  bool Open(const std::string &name, std::string *error);
  // A library linked into this program, known by its exports.
  static Library Linked(std::string name, std::map<std::string, void *> exports);
  bool IsOpen() const { return handle_ != nullptr || !exports_.empty(); }
  const std::string &Name() const { return name_; }
  const std::string &Path() const { return path_; }
  void *Symbol(const char *name) const;

 private:
  void *handle_ = nullptr;
  std::string name_;
  std::string path_;
  std::map<std::string, void *> exports_;  // of a linked library
};

}  // namespace host
