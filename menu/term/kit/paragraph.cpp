/*
 * Lays out and draws a Paragraph. When wrapping is on, each source line is split into grapheme
 * glyphs, grouped as a blank run followed by a word, and packed greedily into lines no wider than
 * the inner width. line_count runs the same layout to report how many rows the paragraph needs,
 * including its block. render draws the laid-out lines starting from the scroll offset.
 */
#include "menu/term/kit/paragraph.h"

#include "menu/term/kit/unicode.h"

namespace menu::kit {

namespace {

struct Glyph {
  std::string_view text;
  Style style;
  int width;
  bool blank;
};

// Appends glyphs to the line, merging neighbours of one style into one span.
void append(Line &line, const Glyph &g) {
  if (!line.spans.empty() && line.spans.back().style == g.style) {
    line.spans.back().content.append(g.text);
  } else {
    line.spans.emplace_back(std::string(g.text), g.style);
  }
}

std::vector<Line> wrap_line(const Line &source, uint16_t width, bool trim) {
  std::vector<Glyph> glyphs;
  for (const Span &span : source.spans) {
    size_t pos = 0;
    std::string_view g;
    while (next_grapheme(span.content, pos, g)) {
      const int w = grapheme_width(g);
      if (w == 0) continue;
      // Only a space or a tab marks a blank; every other visible cluster joins a word.
      glyphs.push_back(Glyph{g, span.style, w, g == " " || g == "\t"});
    }
  }
  std::vector<Line> out;
  auto new_line = [&]() {
    Line line;
    line.style = source.style;
    line.alignment = source.alignment;
    out.push_back(std::move(line));
  };
  new_line();
  size_t used = 0;
  size_t i = 0;
  bool first_line = true;
  while (i < glyphs.size()) {
    // One blank run and the word after it.
    size_t blank_end = i;
    size_t blank_width = 0;
    while (blank_end < glyphs.size() && glyphs[blank_end].blank) blank_width += glyphs[blank_end++].width;
    size_t word_end = blank_end;
    size_t word_width = 0;
    while (word_end < glyphs.size() && !glyphs[word_end].blank) word_width += glyphs[word_end++].width;

    const bool at_start = used == 0;
    // With trim, blanks at the start of a wrapped line are dropped; the first line keeps its
    // leading blanks.
    const bool keep_blanks = !(at_start && !first_line && trim);
    const size_t needed = (keep_blanks ? blank_width : 0) + word_width;
    // For example, width 10 with used 6, a 1-wide blank and a 3-wide word needs 4, reaching
    // exactly 10, so both are appended.
    if (used + needed <= width) {
      if (keep_blanks) {
        for (size_t k = i; k < blank_end; ++k) append(out.back(), glyphs[k]);
      }
      for (size_t k = blank_end; k < word_end; ++k) append(out.back(), glyphs[k]);
      used += needed;
      i = word_end;
      continue;
    }
    // The blanks are skipped by resuming at blank_end, so the next pass sees no blank run before
    // the word.
    if (word_width <= width && !at_start) {
      // The word goes to the next line; the blanks before it end this one.
      new_line();
      first_line = false;
      used = 0;
      i = blank_end;
      continue;
    }
    // A word longer than the line is cut where the line ends.
    size_t k = keep_blanks ? i : blank_end;
    for (; k < word_end; ++k) {
      if (used + glyphs[k].width > width) {
        // A glyph wider than the whole line cannot fit on any line, so it is skipped.
        if (used == 0) continue;  // wider than the whole line: dropped
        new_line();
        first_line = false;
        used = 0;
        // With trim, a blank that would open the new line is skipped.
        if (glyphs[k].blank && trim) continue;
      }
      append(out.back(), glyphs[k]);
      used += glyphs[k].width;
    }
    i = word_end;
  }
  return out;
}

}  // namespace

std::vector<Line> Paragraph::layout_lines(uint16_t width) const {
  std::vector<Line> lines;
  for (const Line &line : text_.lines) {
    // Without wrapping, or at zero width, lines pass through whole and are clipped when drawn.
    if (!wrap_ || width == 0) {
      lines.push_back(line);
      continue;
    }
    // The value held in wrap_ is passed as the trim flag.
    for (Line &wrapped : wrap_line(line, width, *wrap_)) lines.push_back(std::move(wrapped));
  }
  return lines;
}

size_t Paragraph::line_count(uint16_t width) const {
  uint16_t inner_width = width;
  size_t extra = 0;
  if (block_) {
    // Measures the block by running inner() on a very tall rect; extra is the rows it takes, for
    // example 2 for a top and a bottom border.
    const Rect inner = block_->inner(Rect{0, 0, width, 65535});
    inner_width = inner.width;
    extra = 65535 - inner.height;
  }
  // With no inner width, only the block's own rows are counted.
  if (inner_width == 0) return extra;
  return layout_lines(inner_width).size() + extra;
}

void Paragraph::render(const Rect &given, Buffer &buffer) const {
  const Rect area = given.intersection(buffer.area());
  buffer.set_style(area, style_);
  Rect inner = area;
  if (block_) {
    block_->render(area, buffer);
    inner = block_->inner(area);
  }
  if (inner.empty()) return;
  const std::vector<Line> lines = layout_lines(inner.width);
  for (uint16_t row = 0; row < inner.height; ++row) {
    // scroll_ skips that many laid-out lines; once past the end, nothing more is drawn.
    const size_t index = static_cast<size_t>(row) + scroll_;
    if (index >= lines.size()) break;
    Line line = lines[index];
    // Styles are layered paragraph, then text, then line, so the innermost set field wins; the
    // text's alignment, when set, overrides the paragraph's.
    line.style = style_.patch(text_.style).patch(line.style);
    line.render(Rect{inner.x, static_cast<uint16_t>(inner.y + row), inner.width, 1}, buffer,
                text_.alignment.value_or(alignment_));
  }
}

}  // namespace menu::kit
