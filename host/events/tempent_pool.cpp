/*
 * Implements the pool as one array, allocated at Reset and threaded through each record's `next`
 * into a singly linked free list and active list. `records_` keeps every element's address for
 * Capacity and Owns. Alloc moves the free list's head to the active list's head, and Release
 * unlinks an active record back onto the free list. The counts walk the lists each time they are
 * asked.
 */
#include "host/events/tempent_pool.h"

#include <cstring>

namespace host {

namespace {

int Length(const TEMPENTITY *head) {
  int count = 0;
  for (const TEMPENTITY *te = head; te != nullptr; te = te->next) ++count;
  return count;
}

}  // namespace

// A negative capacity becomes 0. Replacing the storage frees the old array, so any record handed
// out earlier stops being valid.
void TempEntPool::Reset(int capacity) {
  if (capacity < 0) capacity = 0;
  storage_.reset(capacity > 0 ? new TEMPENTITY[static_cast<size_t>(capacity)] : nullptr);
  records_.clear();
  free_ = active_ = nullptr;
  // Records are pushed in reverse, so the free list runs in array order, element 0 first.
  for (int i = capacity - 1; i >= 0; --i) {
    TEMPENTITY *record = &storage_[static_cast<size_t>(i)];
    std::memset(record, 0, sizeof(TEMPENTITY));
    record->next = free_;
    free_ = record;
  }
  for (int i = 0; i < capacity; ++i) records_.push_back(&storage_[static_cast<size_t>(i)]);
}

TEMPENTITY *TempEntPool::Alloc(const float *origin, model_t *model, float now) {
  TEMPENTITY *record = free_;
  if (record == nullptr) return nullptr;
  free_ = record->next;
  // The memset also clears `next`, which is why the link is set after it. For example, now = 10
  // gives a die time of 10.75.
  std::memset(record, 0, sizeof(TEMPENTITY));
  record->next = active_;
  active_ = record;
  record->die = now + 0.75f;
  record->entity.model = model;
  record->entity.curstate.renderamt = 255;
  record->entity.curstate.scale = 1.0f;
  record->entity.curstate.rendermode = kRenderNormal;
  for (int i = 0; i < 3; ++i) record->entity.origin[i] = record->entity.curstate.origin[i] = origin ? origin[i] : 0.0f;
  return record;
}

bool TempEntPool::Release(TEMPENTITY *record) {
  // Walking through link pointers unlinks the head and a middle record the same way. A free or
  // foreign record gives false and leaves both lists unchanged.
  for (TEMPENTITY **link = &active_; *link != nullptr; link = &(*link)->next) {
    if (*link != record) continue;
    *link = record->next;
    record->next = free_;
    free_ = record;
    return true;
  }
  return false;
}

int TempEntPool::ActiveCount() const { return Length(active_); }
int TempEntPool::FreeCount() const { return Length(free_); }

bool TempEntPool::Owns(const TEMPENTITY *record) const {
  for (const TEMPENTITY *own : records_) {
    if (own == record) return true;
  }
  return false;
}

}  // namespace host
