/*
 * Resolves constraints to lengths along one axis and then to rectangles. sizes() first gives each
 * part its asked size, measured against the room left after spacing gaps. It then either takes
 * away any excess in the order set in kOrder, or hands leftover room to fills, else to minimums,
 * else to the last growable part. split() shrinks the area by the margin, calls sizes() on its
 * width or height, and places the parts one after another with spacing between.
 */
#include "menu/term/kit/layout.h"

#include <algorithm>
#include <cmath>

namespace menu::kit {

namespace {

// Rounds to nearest: with total 10, 1/3 gives (10+1)/3 = 3 and 2/3 gives (20+1)/3 = 7. A zero
// denominator gives 0.
uint32_t rounded_share(uint64_t total, uint64_t num, uint64_t den) {
  if (den == 0) return 0;
  return static_cast<uint32_t>((total * num + den / 2) / den);
}

}  // namespace

std::vector<uint32_t> Layout::sizes(uint32_t total) const {
  const size_t n = constraints_.size();
  std::vector<uint32_t> size(n, 0);
  if (n == 0) return size;
  // Computed in 64 bits so spacing times the part count cannot overflow.
  const uint64_t gaps = static_cast<uint64_t>(spacing_) * (n - 1);
  const uint32_t avail = total > gaps ? static_cast<uint32_t>(total - gaps) : 0;

  for (size_t i = 0; i < n; ++i) {
    const Constraint &c = constraints_[i];
    switch (c.kind) {
      case Constraint::Length: size[i] = c.a; break;
      // Percentages above 100 count as 100; for example, 50% of 81 gives (4050+50)/100 = 41.
      case Constraint::Percentage: size[i] = rounded_share(avail, std::min<uint32_t>(c.a, 100), 100); break;
      // The numerator is capped at the denominator, so a ratio never asks for more than the whole.
      case Constraint::Ratio: size[i] = rounded_share(avail, std::min(c.a, c.b), c.b); break;
      case Constraint::Min: size[i] = c.a; break;
      case Constraint::Max: size[i] = std::min(c.a, avail); break;
      case Constraint::Fill: size[i] = 0; break;
    }
  }
  uint64_t sum = 0;
  for (uint32_t s : size) sum += s;

  if (sum > avail) {
    // Give way weakest first, later parts before earlier ones.
    static constexpr Constraint::Kind kOrder[] = {Constraint::Fill, Constraint::Ratio,  Constraint::Percentage,
                                                  Constraint::Max,  Constraint::Length, Constraint::Min};
    // For example, avail 10 with length(6) and length(6) gives excess 2, taken from the second
    // length, leaving 6 and 4.
    uint64_t excess = sum - avail;
    for (const Constraint::Kind kind : kOrder) {
      // Walks from the last part backward, so later parts lose first, and stops once no excess
      // remains.
      for (size_t k = n; k-- > 0 && excess > 0;) {
        if (constraints_[k].kind != kind) continue;
        const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(excess, size[k]));
        size[k] -= take;
        excess -= take;
      }
    }
  } else if (sum < avail) {
    uint64_t room = avail - sum;
    uint64_t weights = 0;
    for (const Constraint &c : constraints_) {
      if (c.kind == Constraint::Fill) weights += c.a;
    }
    size_t fills = 0;
    for (const Constraint &c : constraints_) fills += c.kind == Constraint::Fill;
    if (fills > 0) {
      // Shared by weight; a zero weight only takes room when all weights are zero.
      uint64_t given = 0;
      size_t last = 0;
      for (size_t i = 0; i < n; ++i) {
        if (constraints_[i].kind != Constraint::Fill) continue;
        // Shares round down and the remainder goes to the last fill. For example, room 10 with
        // weights 1 and 2 gives 3 and 6, then the last fill gets 1 more, for 3 and 7.
        const uint64_t share = weights ? room * constraints_[i].a / weights : room / fills;
        size[i] += static_cast<uint32_t>(share);
        given += share;
        last = i;
      }
      // last is always a fill's index here, because fills > 0.
      size[last] += static_cast<uint32_t>(room - given);
    } else {
      size_t mins = 0;
      for (const Constraint &c : constraints_) mins += c.kind == Constraint::Min;
      if (mins > 0) {
        uint64_t given = 0;
        size_t last = 0;
        for (size_t i = 0; i < n; ++i) {
          if (constraints_[i].kind != Constraint::Min) continue;
          // Minimums split the room equally, and the remainder from the division goes to the last
          // one.
          size[i] += static_cast<uint32_t>(room / mins);
          given += room / mins;
          last = i;
        }
        size[last] += static_cast<uint32_t>(room - given);
      } else {
        // With neither fills nor minimums, the last part that is not a Max or Length (a percentage
        // or ratio) takes all the room; if there is none, the room stays unused.
        for (size_t k = n; k-- > 0;) {
          if (constraints_[k].kind == Constraint::Max || constraints_[k].kind == Constraint::Length) continue;
          size[k] += static_cast<uint32_t>(room);
          room = 0;
          break;
        }
      }
    }
  }
  return size;
}

std::vector<Rect> Layout::split(const Rect &area) const {
  const Rect inner = area.inner(margin_, margin_);
  const bool horizontal = direction_ == Direction::Horizontal;
  const uint32_t total = horizontal ? inner.width : inner.height;
  const std::vector<uint32_t> size = sizes(total);
  std::vector<Rect> parts;
  parts.reserve(size.size());
  uint32_t pos = horizontal ? inner.x : inner.y;
  const uint32_t end = pos + total;
  for (size_t i = 0; i < size.size(); ++i) {
    // Clamping start and length to the end keeps every part inside inner even when spacing runs
    // past it; such parts get length 0 at the end.
    const uint32_t start = std::min(pos, end);
    const uint32_t length = std::min(size[i], end - start);
    if (horizontal) {
      parts.push_back(Rect{static_cast<uint16_t>(start), inner.y, static_cast<uint16_t>(length), inner.height});
    } else {
      parts.push_back(Rect{inner.x, static_cast<uint16_t>(start), inner.width, static_cast<uint16_t>(length)});
    }
    pos = start + length + spacing_;
  }
  return parts;
}

}  // namespace menu::kit
