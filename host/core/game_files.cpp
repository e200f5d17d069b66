/*
 * Confines relative names to one canonical game folder. SafeName rejects absolute, backslash, NUL
 * and ".." names, and Resolve then checks that the deepest existing part of the path stays inside
 * the root once links are followed. Files put in place live in a map that Exists, Load, List and
 * Remove consult before or beside the disk, while Save writes to disk only. Reads counts loads of
 * put files through a mutable counter.
 */
#include "host/core/game_files.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// realpath fails for a path that does not exist, and Resolve relies on that to walk up to an
// existing ancestor.
std::optional<std::string> Canonical(const std::string &path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
  return std::string(buffer);
}

// The separator check keeps a sibling such as /game2 from counting as inside /game.
bool Inside(const std::string &root, const std::string &path) {
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

GameFiles::GameFiles(std::string root) { SetRoot(std::move(root)); }

// A root that cannot be canonicalized leaves root_ empty, so every path is then refused.
void GameFiles::SetRoot(std::string root) {
  root_.clear();
  if (root.empty()) return;
  if (auto canonical = Canonical(root)) root_ = *canonical;
}

bool GameFiles::SafeName(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  // The engine's names use "/" only; a backslash, a NUL or a ".." step is never a game file.
  size_t start = 0;
  // The loop runs up to start == size, so a trailing "/" yields an empty last part. Each part
  // between slashes is compared whole, so "a..b" passes while "a/../b" does not.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    if (part == "..") return false;
    start = end + 1;
  }
  for (char c : relative) {
    if (c == '\\' || c == '\0') return false;
  }
  return true;
}

bool GameFiles::Put(const std::string &relative, std::string content) {
  if (!SafeName(relative)) return false;
  put_[relative] = PutFile{std::move(content)};
  return true;
}

size_t GameFiles::Reads(std::string_view relative) const {
  const auto put = put_.find(relative);
  return put != put_.end() ? put->second.reads : 0;
}

std::optional<std::string> GameFiles::Resolve(std::string_view relative) const {
  if (root_.empty() || !SafeName(relative)) return std::nullopt;
  std::string full = root_ + "/" + std::string(relative);

  // Follow links as far as the path exists: the deepest existing ancestor must stay inside.
  std::string probe = full;
  // For "maps/new/x.bsp" with only "maps" on disk, the probe drops "x.bsp", then "new", then
  // checks the canonical "maps". Reaching the root boundary without an existing ancestor refuses
  // the path.
  while (true) {
    if (auto canonical = Canonical(probe)) {
      if (!Inside(root_, *canonical)) return std::nullopt;
      break;
    }
    const size_t slash = probe.rfind('/');
    if (slash == std::string::npos || slash < root_.size()) return std::nullopt;
    probe.resize(slash);
  }
  return full;
}

bool GameFiles::Exists(std::string_view relative) const {
  if (put_.count(relative) != 0) return true;
  const auto path = Resolve(relative);
  struct stat st;
  return path && stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<uint8_t>> GameFiles::Load(std::string_view relative) const {
  const auto put = put_.find(relative);
  if (put != put_.end()) {
    ++put->second.reads;
    return std::vector<uint8_t>(put->second.content.begin(), put->second.content.end());
  }
  const auto path = Resolve(relative);
  if (!path) return std::nullopt;
  std::FILE *f = std::fopen(path->c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  struct stat st;
  // fstat on the open handle rejects a folder or a device that fopen accepted.
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return std::nullopt;
  }
  std::vector<uint8_t> data;
  uint8_t chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) data.insert(data.end(), chunk, chunk + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

bool GameFiles::Save(std::string_view relative, const void *data, size_t size) const {
  const auto path = Resolve(relative);
  if (!path) return false;
  // The bytes go to a new file beside the target, which takes the target's place only
  // once all of them are written: a failed save leaves the old file whole. The rename
  // replaces a link planted at the target name; it does not follow it.
  const size_t slash = path->rfind('/');
  // The temporary file sits in the target's own folder, so the rename never crosses filesystems.
  std::string temp = path->substr(0, slash + 1) + ".save-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const char *bytes = static_cast<const char *>(data);
  size_t left = size;
  // mkostemp creates the file with mode 0600; fchmod gives it 0644 before any byte is written.
  bool written = fchmod(fd, 0644) == 0;
  while (written && left > 0) {
    const ssize_t w = write(fd, bytes, left);
    if (w <= 0) {
      written = false;
      break;
    }
    bytes += w;
    left -= static_cast<size_t>(w);
  }
  if (close(fd) != 0) written = false;
  if (!written || std::rename(temp.c_str(), path->c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> GameFiles::List(std::string_view folder) const {
  std::vector<std::string> names;
  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
  // A put file deeper down contributes only its first name part, e.g. "maps/sub/a.bsp" listed in
  // "maps" gives "sub".
  for (const auto &[name, file] : put_) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    names.push_back(rest.substr(0, rest.find('/')));
  }
  const std::optional<std::string> path = folder.empty() ? std::optional<std::string>(root_) : Resolve(folder);
  if (path && !path->empty()) {
    if (DIR *dir = opendir(path->c_str())) {
      while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
  }
  std::sort(names.begin(), names.end());
  // Sorting and then unique merges a name that is both put in place and on disk into one entry.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool GameFiles::Remove(std::string_view relative) {
  const auto put = put_.find(relative);
  const bool was_put = put != put_.end();
  if (was_put) put_.erase(put);
  const auto path = Resolve(relative);
  struct stat st;
  // lstat: a link planted at the name is removed itself, never what it points at.
  const bool on_disk = path && lstat(path->c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && unlink(path->c_str()) == 0;
  return was_put || on_disk;
}

}  // namespace host
