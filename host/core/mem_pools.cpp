/*
 * Tracks pools and live blocks in two ordered maps: pools by handle, and blocks by address, each
 * with its pool, size, source line and allocation serial. Alloc and Realloc add or move block
 * entries, Free and FreePool remove them and release the memory, and the destructor releases
 * whatever is left. Misuse goes into the error list and the caller gets false or null instead of a
 * crash. Pools and LiveBlocks rebuild their reports from the block map on each call.
 */
#include "host/core/mem_pools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host {

MemPools::~MemPools() {
  // Only blocks need releasing here; a pool entry owns no memory of its own.
  for (auto &entry : blocks_) std::free(const_cast<void *>(entry.first));
}

MemPools::Handle MemPools::AllocPool(const char *name, int flags) {
  // Handles count up from 1, so a handle that FreePool removed is not given to the next pool.
  const Handle handle = next_++;
  pools_[handle] = Pool{name != nullptr ? name : "", flags};
  return handle;
}

bool MemPools::FreePool(Handle pool) {
  auto it = pools_.find(pool);
  if (it == pools_.end()) {
    errors_.push_back("Mem_FreePool: unknown pool " + std::to_string(pool));
    return false;
  }
  // erase hands back the following iterator, so the loop advances by itself only when it keeps a
  // block.
  for (auto b = blocks_.begin(); b != blocks_.end();) {
    if (b->second.pool == pool) {
      std::free(const_cast<void *>(b->first));
      b = blocks_.erase(b);
    } else {
      ++b;
    }
  }
  pools_.erase(it);
  return true;
}

void *MemPools::Alloc(Handle pool, size_t size, bool clear, const char *file, int line) {
  if (pools_.count(pool) == 0) {
    errors_.push_back("Mem_Alloc: unknown pool " + std::to_string(pool));
    return nullptr;
  }
  // Asking for at least one byte gives a zero-size block its own address to key the map, while the
  // recorded size stays 0.
  void *ptr = clear ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
  if (ptr == nullptr) return nullptr;
  blocks_[ptr] = Block{pool, size, file != nullptr ? file : "", line, serial_++};
  return ptr;
}

void *MemPools::Realloc(Handle pool, void *ptr, size_t size, bool clear, const char *file, int line) {
  if (ptr == nullptr) return Alloc(pool, size, clear, file, line);
  auto it = blocks_.find(ptr);
  if (it == blocks_.end()) {
    errors_.push_back("Mem_Realloc: pointer was not allocated by a pool");
    return nullptr;
  }
  const size_t old_size = it->second.size;
  // realloc may move the block, and on failure it leaves the old one intact, so the old map entry
  // is still correct.
  void *grown = std::realloc(ptr, size ? size : 1);
  if (grown == nullptr) return nullptr;
  // The entry is copied before erasing because the key may change. Pool and serial carry over, so
  // the block keeps its place in LiveBlocks order.
  Block block = it->second;
  blocks_.erase(it);
  // Only the bytes past the old size are zeroed: growing 16 to 24 bytes clears bytes 16 to 23.
  if (clear && size > old_size) std::memset(static_cast<char *>(grown) + old_size, 0, size - old_size);
  block.size = size;
  block.file = file != nullptr ? file : "";
  block.line = line;
  blocks_[grown] = block;
  return grown;
}

bool MemPools::Free(void *ptr) {
  if (ptr == nullptr) return true;
  auto it = blocks_.find(ptr);
  if (it == blocks_.end()) {
    errors_.push_back("Mem_Free: pointer was not allocated by a pool");
    return false;
  }
  std::free(ptr);
  blocks_.erase(it);
  return true;
}

std::vector<MemPools::PoolInfo> MemPools::Pools() const {
  std::vector<PoolInfo> out;
  for (const auto &[handle, pool] : pools_) {
    // Each pool scans every block, so the cost is pools times blocks.
    PoolInfo info{handle, pool.name, pool.flags, 0, 0};
    for (const auto &entry : blocks_) {
      if (entry.second.pool == handle) {
        ++info.blocks;
        info.bytes += entry.second.size;
      }
    }
    out.push_back(info);
  }
  return out;
}

std::vector<MemPools::Block> MemPools::LiveBlocks() const {
  std::vector<Block> out;
  for (const auto &entry : blocks_) out.push_back(entry.second);
  // The map orders blocks by address, which differs between runs, so they are sorted by serial
  // into allocation order.
  std::sort(out.begin(), out.end(), [](const Block &a, const Block &b) { return a.serial < b.serial; });
  return out;
}

}  // namespace host
