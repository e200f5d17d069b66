/*
 * Serves the menu's file-list and file-exists slots over the engine's file store, and gives
 * scenarios pattern matching and file writing in the game folder. GetFilesList keeps its answer in
 * a single static record, so the array it returns stays valid until the next call overwrites it.
 */
#include "host/menu/game_folder.h"

#include <cerrno>
#include <sys/stat.h>

#include "host/core/engine.h"
#include "host/core/wildcard.h"
#include "host/menu/menu_slots.h"

namespace host {

namespace {

// The last answer of pfnGetFilesList, kept until the next call.
struct FilesListAnswer {
  std::vector<std::string> names;
  // These pointers point into names; they are rebuilt on each call, after names has been
  // reassigned.
  std::vector<char *> pointers;
};

FilesListAnswer &Answer() {
  static FilesListAnswer answer;
  return answer;
}

char **GetFilesList(const char *pattern, int *count, int) {
  FilesListAnswer &answer = Answer();
  // A null pattern answers an empty list. The trailing int argument is ignored.
  answer.names = pattern ? MatchGameFiles(pattern) : std::vector<std::string>();
  answer.pointers.clear();
  for (std::string &name : answer.names) answer.pointers.push_back(name.data());
  if (count) *count = static_cast<int>(answer.pointers.size());
  // An empty answer is a null array with a count of 0.
  return answer.pointers.empty() ? nullptr : answer.pointers.data();
}

int FileExists(const char *path, int) { return path != nullptr && Engine().files.Exists(path) ? 1 : 0; }

}  // namespace

std::vector<std::string> MatchGameFiles(std::string_view pattern) {
  const size_t slash = pattern.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash);
  const std::string_view last = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  std::vector<std::string> found;
  if (folder.find('*') != std::string_view::npos) return found;  // only the last component is a pattern
  for (const std::string &name : Engine().files.List(folder)) {
    if (WildcardMatches(last, name)) found.push_back(folder.empty() ? name : std::string(folder) + "/" + name);
  }
  return found;
}

bool WriteGameFile(std::string_view relative, const void *data, size_t size) {
  // Each parent is made in order by resolving the prefix up to each slash. For "save/a/b.sav",
  // that is "save" and then "save/a".
  for (size_t slash = relative.find('/'); slash != std::string_view::npos; slash = relative.find('/', slash + 1)) {
    const auto folder = Engine().files.Resolve(relative.substr(0, slash));
    // A folder that already exists (EEXIST) is accepted. A prefix the file store will not resolve
    // stops the write.
    if (!folder || (mkdir(folder->c_str(), 0755) != 0 && errno != EEXIST)) return false;
  }
  return Engine().files.Save(relative, data, size);
}

void ServeGameFolder(ui_enginefuncs_s &funcs) {
  Serve<&ui_enginefuncs_s::pfnGetFilesList, GetFilesList>(funcs);
  Serve<&ui_enginefuncs_s::pfnFileExists, FileExists>(funcs);
}

}  // namespace host
