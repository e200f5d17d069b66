// File access confined to one game folder. Libraries name files with relative paths
// ("sprites/hud.txt"); nothing they pass can reach outside the folder: absolute paths,
// ".." steps and symbolic links that lead out are refused. A scenario or a test may put a
// file in place by name; it shadows the disk.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class GameFiles {
 public:
  // An empty root refuses every path until one is set.
  explicit GameFiles(std::string root = {});

  void SetRoot(std::string root);
  const std::string &Root() const { return root_; }

  // The full path inside the game folder, or nothing when the name is unsafe or would
  // leave the folder. The file need not exist.
  std::optional<std::string> Resolve(std::string_view relative) const;

  // A file by name, read before the disk; the name follows the rules of Resolve.
  bool Put(const std::string &relative, std::string content);
  // How many times a file put in place was read since it was put; 0 for any other name.
  size_t Reads(std::string_view relative) const;

  bool Exists(std::string_view relative) const;
  std::optional<std::vector<uint8_t>> Load(std::string_view relative) const;
  // Creates or replaces a file whole (written beside it, then renamed over it); missing
  // folders are not created.
  bool Save(std::string_view relative, const void *data, size_t size) const;

  // The names of the files and folders directly inside a folder ("" for the game folder
  // itself), those put in place among them, sorted; none when it is no folder.
  std::vector<std::string> List(std::string_view folder) const;
  // Removes a file, put in place or on disk; false when there was none.
  bool Remove(std::string_view relative);

 private:
  static bool SafeName(std::string_view relative);

  struct PutFile {
    std::string content;
    mutable size_t reads = 0;
  };
  std::string root_;  // canonical, without a trailing "/"
  std::map<std::string, PutFile, std::less<>> put_;
};

}  // namespace host
