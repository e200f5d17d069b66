// Loading a deliverable the way the engine does: dlopen by file name from the folder the
// deliverables were installed in, then look its exports up by name.
#pragma once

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
  bool IsOpen() const { return handle_ != nullptr; }
  const std::string &Path() const { return path_; }
  void *Symbol(const char *name) const;

private:
  void *handle_ = nullptr;
  std::string path_;
};

}  // namespace host
