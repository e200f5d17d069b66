// A picture written in memory as an uncompressed BMP, rows stored bottom-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace menu::term {

class Bmp {
 public:
  static constexpr uint32_t kDataOffset = 54;

  // bytes_per_pixel is 4 (blue, green, red, alpha) or 3 (no alpha).
  Bmp(uint16_t width, uint16_t height, uint8_t bytes_per_pixel = 4);

  // Rows are addressed top-down. White with alpha = coverage; a pixel outside the
  // picture is not written.
  void set_pixel(uint32_t x, uint32_t y, uint8_t coverage);

  const std::vector<uint8_t> &bytes() const { return bytes_; }
  uint16_t width() const { return width_; }
  uint16_t height() const { return height_; }
  uint32_t row_size() const { return row_size_; }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t row_size_;
  uint16_t width_;
  uint16_t height_;
  uint8_t bytes_per_pixel_;
};

}  // namespace menu::term
