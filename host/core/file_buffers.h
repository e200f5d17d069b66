// The buffers COM_LoadFile hands out: a copy of the game file with one zero byte past its
// end, owned by the engine until COM_FreeFile gives it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

namespace host {

class GameFiles;

class FileBuffers {
 public:
  FileBuffers() = default;
  FileBuffers(const FileBuffers &) = delete;
  FileBuffers &operator=(const FileBuffers &) = delete;

  // Null when the file cannot be read; *length is then 0.
  uint8_t *Load(const GameFiles &files, const char *name, int *length);
  // False, and nothing freed, for a pointer Load did not hand out.
  bool Free(void *buffer);
  // Buffers handed out and not given back.
  size_t Open() const { return open_.size(); }

 private:
  std::set<void *> open_;
};

}  // namespace host
