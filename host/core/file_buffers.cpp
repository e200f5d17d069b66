/*
 * Hands out malloc'd copies of game files with a zero byte after the last one, and keeps each
 * pointer in a set. Free releases only pointers Load returned, and Open counts those not yet given
 * back.
 */
#include "host/core/file_buffers.h"

#include <cstdlib>
#include <cstring>

#include "host/core/game_files.h"

namespace host {

uint8_t *FileBuffers::Load(const GameFiles &files, const char *name, int *length) {
  if (length != nullptr) *length = 0;
  if (name == nullptr) return nullptr;
  const auto bytes = files.Load(name);
  // Sizes past the int range are refused because the length is reported as an int.
  if (!bytes || bytes->size() > 0x7FFFFFFF) return nullptr;
  auto *buffer = static_cast<uint8_t *>(std::malloc(bytes->size() + 1));
  if (buffer == nullptr) return nullptr;
  if (!bytes->empty()) std::memcpy(buffer, bytes->data(), bytes->size());
  buffer[bytes->size()] = 0;
  if (length != nullptr) *length = static_cast<int>(bytes->size());
  open_.insert(buffer);
  return buffer;
}

bool FileBuffers::Free(void *buffer) {
  if (open_.erase(buffer) == 0) return false;
  std::free(buffer);
  return true;
}

}  // namespace host
