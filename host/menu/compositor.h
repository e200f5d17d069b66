// The software compositor: what the menu's 2D calls would put on the screen, drawn
// into an RGBA frame so that a scenario can save and inspect it without a renderer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/menu_records.h"
#include "host/core/picture.h"
#include "host/menu/pictures.h"

namespace host {

class Compositor {
 public:
  enum class Mode { Opaque, Holes, Trans, Additive };

  explicit Compositor(const MenuPictures &pictures) : pictures_(pictures) {}

  // A new frame, opaque black.
  void Resize(int width, int height);
  // The same frame size, every pixel transparent: what the menu draws next is opaque, so
  // that the engine can lay the menu's pixels over a frame of its own.
  void StartOver();
  int Width() const { return frame_.width; }
  int Height() const { return frame_.height; }

  // A rectangle blended over the frame by its alpha.
  void Fill(int x, int y, int width, int height, int r, int g, int b, int a);
  // The picture and tint of the next draws.
  void Select(int picture, int r, int g, int b, int a);
  // The selected picture's source rectangle (whole picture when null) scaled into the
  // destination. Opaque ignores alpha, Holes drops pixels below half alpha, Trans
  // blends by alpha, Additive adds the colour weighted by alpha.
  void Draw(int x, int y, int width, int height, const wrect_s *source, Mode mode);
  void SetScissor(int x, int y, int width, int height);
  void ClearScissor() { scissor_ = false; }

  std::array<uint8_t, 4> Pixel(int x, int y) const { return frame_.At(x, y); }
  const Picture &Frame() const { return frame_; }

 private:
  // The destination clipped to the frame and the scissor; false when nothing is left.
  bool Clip(int64_t &x0, int64_t &y0, int64_t &x1, int64_t &y1) const;

  const MenuPictures &pictures_;
  Picture frame_;
  int picture_ = 0;
  int tint_[4] = {255, 255, 255, 255};
  bool scissor_ = false;
  int scissor_rect_[4] = {0, 0, 0, 0};
};

}  // namespace host
