// The one text form of a rectangle in the draw records of every table:
// "(left right top bottom)", or "null" for none.
#pragma once

#include <string>

#include "host/core/console.h"

namespace host {

template <typename Rect>
std::string RectText(const Rect *rect) {
  if (rect == nullptr) return "null";
  return Format("(%d %d %d %d)", rect->left, rect->right, rect->top, rect->bottom);
}

}  // namespace host
