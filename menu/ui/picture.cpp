/*
 * Draws an engine picture into a cell area. The area becomes a pixel frame from the screen's cell
 * size and is filled with opaque black. The picture is scaled to fit inside the frame with its
 * aspect ratio kept and is centred along the spare axis. With band colours, the picture is cut
 * into horizontal strips that are drawn one after another, each with its own tint.
 */
#include "menu/ui/picture.h"

#include <cmath>

namespace menu::ui {

PixelRect fit_picture(const PixelRect &frame, int picture_width, int picture_height) {
  // Any non-positive size gives an empty rectangle at the frame's origin, so nothing divides by
  // zero.
  if (picture_width <= 0 || picture_height <= 0 || frame.width <= 0 || frame.height <= 0)
    return PixelRect{frame.x, frame.y, 0, 0};
  const float ratio = static_cast<float>(picture_width) / static_cast<float>(picture_height);
  const float frame_ratio = static_cast<float>(frame.width) / static_cast<float>(frame.height);
  PixelRect out = frame;
  // A picture wider in ratio than the frame fills the width and is centred vertically. For
  // example, 200x100 into a 100x100 frame gives a height of 50 at y offset 25.
  if (ratio > frame_ratio) {
    out.height = static_cast<int32_t>(static_cast<float>(frame.width) / ratio);
    out.y = frame.y + (frame.height - out.height) / 2;
  } else {
    out.width = static_cast<int32_t>(ratio * static_cast<float>(frame.height));
    out.x = frame.x + (frame.width - out.width) / 2;
  }
  return out;
}

PixelRect cell_pixels(const Screen &screen, const kit::Rect &area) {
  return PixelRect{
      static_cast<uint16_t>(screen.cell_width * area.x), static_cast<uint16_t>(screen.cell_height * area.y),
      static_cast<uint16_t>(screen.cell_width * area.width), static_cast<uint16_t>(screen.cell_height * area.height)};
}

void draw_picture(const Screen &screen, const kit::Rect &area, Picture picture, const std::vector<BandColour> &bands) {
  const UiEngine &engine = UiEngine::get();
  const PixelRect frame = cell_pixels(screen, area);
  engine.fill_rgba(frame.x, frame.y, frame.width, frame.height, 0, 0, 0, 255);

  const auto [pw, ph] = picture.size();
  const PixelRect fitted = fit_picture(frame, pw, ph);
  if (bands.empty()) {
    engine.pic_set(picture, 255, 255, 255, 255);
    engine.pic_draw(fitted, nullptr);
    return;
  }
  const float n = static_cast<float>(bands.size());
  for (size_t i = 0; i < bands.size(); ++i) {
    const float fi = static_cast<float>(i);
    // Each band starts at a rounded share of the fitted height, and its height is the fitted
    // height divided by n, truncated.
    const PixelRect destination{fitted.x, fitted.y + static_cast<int32_t>(std::lround(fi * fitted.height / n)),
                                fitted.width, static_cast<int32_t>(static_cast<float>(fitted.height) / n)};
    // Source strips use rounded bounds, so together they cover every picture row. For example, a
    // height of 10 in 3 bands gives rows 0-3, 3-7 and 7-10.
    const auto top = static_cast<int32_t>(std::lround(fi * ph / n));
    const auto bottom = static_cast<int32_t>(std::lround((fi + 1) * ph / n));
    const PixelRect source{0, top, pw, bottom - top};
    const BandColour &c = bands[i];
    // The band's four values replace the plain 255s used when there are no bands.
    engine.pic_set(picture, c[0], c[1], c[2], c[3]);
    engine.pic_draw(destination, &source);
  }
}

}  // namespace menu::ui
