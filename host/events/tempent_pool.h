// The engine's pool of temporary entities: a fixed number of records (the capacity, which
// a scenario may set; 0 grants none) on a free list and an active list, the two lists the
// client's temporary-entity update takes and relinks. An allocation takes the first free
// record, clears it and puts it at the head of the active list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tempent.h"

namespace host {

class TempEntPool {
 public:
  static constexpr int kDefaultCapacity = 500;

  explicit TempEntPool(int capacity = kDefaultCapacity) { Reset(capacity); }

  // Every record back on the free list, `capacity` of them.
  void Reset(int capacity);
  int Capacity() const { return static_cast<int>(records_.size()); }

  // A cleared record at `origin` (null: the world's origin) drawn with `model`, or null
  // when none is free. Its die time is `now` + 0.75, its render amount 255, scale 1.
  TEMPENTITY *Alloc(const float *origin, model_t *model, float now);
  // Puts an active record back on the free list (as the update does when one ends);
  // false when it is not active.
  bool Release(TEMPENTITY *record);

  // The list heads the client's temporary-entity update is given.
  TEMPENTITY **FreeList() { return &free_; }
  TEMPENTITY **ActiveList() { return &active_; }
  int ActiveCount() const;
  int FreeCount() const;
  // Whether the record is one of the pool's.
  bool Owns(const TEMPENTITY *record) const;

 private:
  std::unique_ptr<TEMPENTITY[]> storage_;
  std::vector<TEMPENTITY *> records_;
  TEMPENTITY *free_ = nullptr;
  TEMPENTITY *active_ = nullptr;
};

}  // namespace host
