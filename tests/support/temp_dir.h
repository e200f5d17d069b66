// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end of the
// scope. Its path has no symbolic links in it.
#pragma once

#include <string>

namespace qorv_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(TempDir &&) = delete;  // one owner removes the folder: neither copied nor moved

  const std::string &path() const { return path_; }
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace qorv_test
