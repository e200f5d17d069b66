// Styled text: spans of one style, lines of spans, texts of lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menu/term/kit/buffer.h"
#include "menu/term/kit/style.h"

namespace menu::kit {

enum class Alignment { Left, Center, Right };

struct Span {
  std::string content;
  Style style;

  Span() = default;
  Span(std::string text, Style s = {}) : content(std::move(text)), style(s) {}  // NOLINT
  size_t width() const;
};

struct Line {
  std::vector<Span> spans;
  Style style;
  std::optional<Alignment> alignment;

  Line() = default;
  Line(std::string text, Style s = {}) { spans.emplace_back(std::move(text), s); }  // NOLINT
  Line(std::vector<Span> parts) : spans(std::move(parts)) {}                        // NOLINT
  size_t width() const;
  // Renders within area's first row, aligned; returns nothing.
  void render(const Rect &area, Buffer &buffer, Alignment fallback = Alignment::Left) const;
};

struct Text {
  std::vector<Line> lines;
  Style style;
  std::optional<Alignment> alignment;

  Text() = default;
  Text(std::string text, Style s = {});                  // NOLINT: split at line ends
  Text(Line line) { lines.push_back(std::move(line)); }  // NOLINT
  size_t height() const { return lines.size(); }
  size_t width() const;
};

}  // namespace menu::kit
