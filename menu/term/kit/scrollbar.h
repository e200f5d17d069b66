// A vertical scroll bar in the rightmost column of an area.
#pragma once

#include <string>

#include "menu/term/kit/buffer.h"

namespace menu::kit {

struct ScrollbarState {
  size_t content_length = 0;  // positions that can be scrolled to; 0 draws nothing
  size_t position = 0;
  size_t viewport_length = 0;  // 0: the area's height
};

class Scrollbar {
 public:
  Scrollbar &symbols(std::string track, std::string thumb, std::string begin, std::string end) {
    track_ = std::move(track), thumb_ = std::move(thumb), begin_ = std::move(begin), end_ = std::move(end);
    return *this;
  }
  Scrollbar &track_style(Style s) {
    track_style_ = s;
    return *this;
  }
  Scrollbar &thumb_style(Style s) {
    thumb_style_ = s;
    return *this;
  }
  Scrollbar &begin_style(Style s) {
    begin_style_ = s;
    return *this;
  }
  Scrollbar &end_style(Style s) {
    end_style_ = s;
    return *this;
  }

  void render(const Rect &area, Buffer &buffer, const ScrollbarState &state) const;

 private:
  std::string track_ = "│", thumb_ = "█", begin_ = "↑", end_ = "↓";
  Style track_style_, thumb_style_, begin_style_, end_style_;
};

}  // namespace menu::kit
