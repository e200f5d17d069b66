// Engine memory pools with leak accounting. Libraries allocate through named pools; the
// engine frees a whole pool at once and can say, at any moment, what is still allocated
// and by which source line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

class MemPools {
 public:
  using Handle = uint32_t;  // 0 is never a pool

  struct Block {
    Handle pool;
    size_t size;
    std::string file;
    int line;
    uint64_t serial;  // allocation order, so reports read the same on every run
  };
  struct PoolInfo {
    Handle handle;
    std::string name;
    int flags;
    size_t blocks;
    size_t bytes;
  };

  MemPools() = default;
  MemPools(const MemPools &) = delete;
  MemPools &operator=(const MemPools &) = delete;
  ~MemPools();

  Handle AllocPool(const char *name, int flags);
  // Frees every block of the pool and the pool itself; an unknown handle is an error.
  bool FreePool(Handle pool);

  // Null (and an error) for an unknown pool; a zero size still gives a unique block.
  void *Alloc(Handle pool, size_t size, bool clear, const char *file, int line);
  // Null ptr allocates; the new tail is zeroed when clear is set; on failure the old block
  // stays valid and null is returned.
  void *Realloc(Handle pool, void *ptr, size_t size, bool clear, const char *file, int line);
  // A pointer that is not a live block is an error and is left alone (no double free).
  bool Free(void *ptr);

  bool IsAllocated(const void *ptr) const { return blocks_.count(ptr) != 0; }
  std::vector<PoolInfo> Pools() const;
  // Live blocks, the leak report when a library has shut down.
  std::vector<Block> LiveBlocks() const;

  // The last misuse (free of a foreign pointer, unknown pool), empty when none.
  const std::vector<std::string> &Errors() const { return errors_; }

 private:
  struct Pool {
    std::string name;
    int flags;
  };
  std::map<Handle, Pool> pools_;
  std::map<const void *, Block> blocks_;
  std::vector<std::string> errors_;
  Handle next_ = 1;
  uint64_t serial_ = 0;
};

}  // namespace host
