/*
 * Draws the menu's 2D calls in software into an RGBA frame. Resize sets the frame size and paints
 * it opaque black, and StartOver zeroes every byte, alpha included. Fill and Draw first pass their
 * destination through Clip, which cuts it to the frame and, while one is set, the scissor
 * rectangle; then they blend pixel by pixel with Blend. Draw samples the picture and tint chosen
 * by the last Select. The selection and the scissor both last across draws until they are changed.
 */
#include "host/menu/compositor.h"

#include <algorithm>
#include <cstdio>

namespace host {

namespace {

// Colours and alphas from the menu are brought into 0..255 before any arithmetic, so a value such
// as 300 acts as 255.
int Clamp255(int v) { return std::clamp(v, 0, 255); }

// Each channel becomes src·a + dst·(255−a), divided by 255 and rounded to nearest by the +127. For
// example, r=255, a=128 over dst=0 gives (32640+127)/255 = 128. The written pixel is always made
// opaque, which is how pixels the menu touched stand out after StartOver.
void Blend(uint8_t *dst, int r, int g, int b, int a) {
  dst[0] = static_cast<uint8_t>((r * a + dst[0] * (255 - a) + 127) / 255);
  dst[1] = static_cast<uint8_t>((g * a + dst[1] * (255 - a) + 127) / 255);
  dst[2] = static_cast<uint8_t>((b * a + dst[2] * (255 - a) + 127) / 255);
  dst[3] = 255;
}

}  // namespace

// Sizes are clamped to 0..kMaxSide, so a negative size leaves an empty frame. The byte count is
// computed in size_t, and the loop sets every fourth byte (alpha, from index 3) to 255.
void Compositor::Resize(int width, int height) {
  frame_.width = std::clamp(width, 0, MenuPictures::kMaxSide);
  frame_.height = std::clamp(height, 0, MenuPictures::kMaxSide);
  frame_.rgba.assign(static_cast<size_t>(frame_.width) * frame_.height * 4, 0);
  for (size_t i = 3; i < frame_.rgba.size(); i += 4) frame_.rgba[i] = 255;
}

void Compositor::StartOver() { std::fill(frame_.rgba.begin(), frame_.rgba.end(), 0); }

// Bounds are held in int64_t so that x+width, and the scissor's x+width, cannot overflow int. For
// example, with a 1280-wide frame, scissor x=100 width=50, and a destination of −10..200, the
// result is 100..150.
bool Compositor::Clip(int64_t &x0, int64_t &y0, int64_t &x1, int64_t &y1) const {
  int64_t lx = 0, ly = 0, hx = frame_.width, hy = frame_.height;
  if (scissor_) {
    lx = std::max<int64_t>(lx, scissor_rect_[0]);
    ly = std::max<int64_t>(ly, scissor_rect_[1]);
    hx = std::min<int64_t>(hx, static_cast<int64_t>(scissor_rect_[0]) + scissor_rect_[2]);
    hy = std::min<int64_t>(hy, static_cast<int64_t>(scissor_rect_[1]) + scissor_rect_[3]);
  }
  x0 = std::max(x0, lx), y0 = std::max(y0, ly);
  x1 = std::min(x1, hx), y1 = std::min(y1, hy);
  return x0 < x1 && y0 < y1;
}

void Compositor::Fill(int x, int y, int width, int height, int r, int g, int b, int a) {
  if (width <= 0 || height <= 0) return;
  // The far edges are computed in 64 bits before clipping, because x+width may exceed int.
  int64_t x0 = x, y0 = y, x1 = static_cast<int64_t>(x) + width, y1 = static_cast<int64_t>(y) + height;
  if (!Clip(x0, y0, x1, y1)) return;
  // Clamping happens only once there is something to draw.
  r = Clamp255(r), g = Clamp255(g), b = Clamp255(b), a = Clamp255(a);
  for (int64_t py = y0; py < y1; ++py) {
    uint8_t *row = &frame_.rgba[(static_cast<size_t>(py) * frame_.width) * 4];
    for (int64_t px = x0; px < x1; ++px) Blend(row + px * 4, r, g, b, a);
  }
}

void Compositor::Select(int picture, int r, int g, int b, int a) {
  // The index is not checked here. Draw looks it up on every call and draws nothing while it names
  // no picture.
  picture_ = picture;
  tint_[0] = Clamp255(r), tint_[1] = Clamp255(g), tint_[2] = Clamp255(b), tint_[3] = Clamp255(a);
}

void Compositor::SetScissor(int x, int y, int width, int height) {
  scissor_ = true;
  scissor_rect_[0] = x, scissor_rect_[1] = y;
  // A negative size becomes zero. Clip then leaves nothing, so every draw is dropped until
  // ClearScissor.
  scissor_rect_[2] = std::max(width, 0), scissor_rect_[3] = std::max(height, 0);
}

void Compositor::Draw(int x, int y, int width, int height, const wrect_s *source, Mode mode) {
  const MenuPicture *picture = pictures_.Get(picture_);
  if (picture == nullptr || width <= 0 || height <= 0) return;
  int sl = 0, st = 0, sr = picture->width, sb = picture->height;
  if (source != nullptr) {
    // The source rectangle is clamped into the picture, so an oversized rectangle still reads only
    // real pixels.
    sl = std::clamp(source->left, 0, picture->width);
    sr = std::clamp(source->right, 0, picture->width);
    st = std::clamp(source->top, 0, picture->height);
    sb = std::clamp(source->bottom, 0, picture->height);
  }
  // An empty or inverted source draws nothing.
  if (sr <= sl || sb <= st) return;
  int64_t x0 = x, y0 = y, x1 = static_cast<int64_t>(x) + width, y1 = static_cast<int64_t>(y) + height;
  if (!Clip(x0, y0, x1, y1)) return;
  const int64_t sw = sr - sl, sh = sb - st;
  for (int64_t py = y0; py < y1; ++py) {
    // Nearest sampling is measured from the unclipped origin, so clipping does not shift the
    // picture. For example, height 20, sh 10 and row offset 5 give st+2.
    const int64_t sy = st + (py - y) * sh / height;
    uint8_t *row = &frame_.rgba[(static_cast<size_t>(py) * frame_.width) * 4];
    for (int64_t px = x0; px < x1; ++px) {
      const int64_t sx = sl + (px - x) * sw / width;
      const uint8_t *src = &picture->rgba[(static_cast<size_t>(sy) * picture->width + static_cast<size_t>(sx)) * 4];
      // The tint scales each channel with truncation: 200 under tint 128 gives 100.
      const int r = src[0] * tint_[0] / 255, g = src[1] * tint_[1] / 255, b = src[2] * tint_[2] / 255;
      const int a = src[3] * tint_[3] / 255;
      uint8_t *dst = row + px * 4;
      switch (mode) {
        case Mode::Opaque: Blend(dst, r, g, b, 255); break;
        case Mode::Holes:
          // The hole test uses the alpha after tinting, so a tint alpha below 128 hides every
          // pixel.
          if (a >= 128) Blend(dst, r, g, b, 255);
          break;
        case Mode::Trans: Blend(dst, r, g, b, a); break;
        case Mode::Additive:
          // Additive saturates each channel at 255 and leaves the destination alpha as it was.
          dst[0] = static_cast<uint8_t>(std::min(255, dst[0] + r * a / 255));
          dst[1] = static_cast<uint8_t>(std::min(255, dst[1] + g * a / 255));
          dst[2] = static_cast<uint8_t>(std::min(255, dst[2] + b * a / 255));
          break;
      }
    }
  }
}

}  // namespace host
