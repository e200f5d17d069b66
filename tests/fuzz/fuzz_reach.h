// Every fuzz target says which inputs reached the parser or loader it tests: it calls
// Reached() once the input is in that entry point's hands (where the engine stands
// between them, once the engine shows that the entry read it). An input the target or
// the engine turns away before then, and one a reader skips because it kept an earlier
// input (by name, by address, by a "read once" flag), is never counted. The replay test
// names every seed and kept input that did not reach, and fails; and it fails naming any
// input of refused/ that was counted, since that code never reads it.
#pragma once

#include <cstddef>

namespace fuzz {

// Calls of Reached() in this process so far.
inline size_t &Reaches() {
  static size_t reaches = 0;
  return reaches;
}

inline void Reached() { ++Reaches(); }

}  // namespace fuzz
