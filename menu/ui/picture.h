// Drawing an engine picture into a cell area: a black frame with the picture fitted
// inside, whole or as horizontal bands each tinted in its own colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "menu/engine/ui_engine.h"
#include "menu/term/kit/buffer.h"
#include "menu/ui/screen.h"

namespace menu::ui {

using BandColour = std::array<uint8_t, 4>;  // r, g, b, a

// The pixels of a cell area (16-bit arithmetic, as the cell grid counts them).
PixelRect cell_pixels(const Screen &screen, const kit::Rect &area);

// The picture's pixel rectangle fitted into the frame, keeping its aspect ratio.
PixelRect fit_picture(const PixelRect &frame, int picture_width, int picture_height);

// With no bands the whole picture is drawn untinted.
void draw_picture(const Screen &screen, const kit::Rect &area, Picture picture, const std::vector<BandColour> &bands);

}  // namespace menu::ui
