/*
 * Finds deliverable shared libraries and opens them with dlopen, or wraps a map of linked-in entry
 * points. Symbol answers from whichever of the two a Library holds. BinDir picks the folder: a
 * non-empty QORV_BIN_DIR, else the running executable's directory.
 */
#include "host/loader/library.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <utility>

namespace host {

std::string BinDir() {
  const char *env = std::getenv("QORV_BIN_DIR");
  if (env != nullptr && *env != '\0') return env;
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so only the returned length n is used.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return ".";
  std::string self(buffer, static_cast<size_t>(n));
  const size_t slash = self.rfind('/');
  // "/opt/q/run" gives "/opt/q"; "/run" has its slash at 0 and gives "/".
  return slash == std::string::npos ? "." : self.substr(0, slash == 0 ? 1 : slash);
}

Library::Library(Library &&other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      exports_(std::move(other.exports_)) {}

Library &Library::operator=(Library &&other) noexcept {
  // The source is left with a null handle, so only one object holds the dlopen handle.
  handle_ = std::exchange(other.handle_, nullptr);
  name_ = std::move(other.name_);
  path_ = std::move(other.path_);
  exports_ = std::move(other.exports_);
  return *this;
}

// A linked Library has no handle, so Symbol looks names up in exports. path_ only labels it in
// messages.
Library Library::Linked(std::string name, std::map<std::string, void *> exports) {
  Library library;
  library.path_ = name + " (linked in)";
  library.name_ = std::move(name);
  library.exports_ = std::move(exports);
  return library;
}

bool Library::Open(const std::string &name, std::string *error) {
  // Only plain names: a scenario picks a deliverable, not an arbitrary file to map.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
    *error = "\"" + name + "\" is not a library name";
    return false;
  }
  name_ = name;
  path_ = BinDir() + "/" + name + ".so";
  // Checking readability first separates "cannot find" from dlopen's own load errors.
  if (access(path_.c_str(), R_OK) != 0) {
    *error = "cannot find library " + path_;
    return false;
  }
  // RTLD_NOW resolves every symbol at open, so unresolved ones fail here. RTLD_LOCAL keeps the
  // library's symbols out of global lookup.
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char *why = dlerror();
    *error = "cannot load library " + path_ + ": " + (why != nullptr ? why : "unknown error");
    return false;
  }
  return true;
}

void *Library::Symbol(const char *name) const {
  // With no handle, names come from the exports map; an unknown name gives nullptr.
  if (handle_ == nullptr) {
    const auto linked = exports_.find(name);
    return linked != exports_.end() ? linked->second : nullptr;
  }
  return dlsym(handle_, name);
}

}  // namespace host
