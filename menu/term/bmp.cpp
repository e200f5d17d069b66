/*
 * Builds a BMP file in a byte vector. The constructor writes the 14-byte file header and the
 * 40-byte info header, leaving other header fields and all pixels zero, so an unset pixel is
 * transparent black. set_pixel then writes white pixels with alpha into rows stored bottom-up.
 * Multi-byte fields are little-endian, as put32 and put16 write them.
 */
#include "menu/term/bmp.h"

#include "menu/ui/logger.h"

namespace menu::term {

namespace {

void put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void put16(std::vector<uint8_t> &b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

Bmp::Bmp(uint16_t width, uint16_t height, uint8_t bytes_per_pixel)
    : row_size_(static_cast<uint32_t>(bytes_per_pixel) * width),
      width_(width),
      height_(height),
      bytes_per_pixel_(bytes_per_pixel) {
  // Rows of 3-byte pixels are padded to four bytes.
  row_size_ = (row_size_ + 3u) & ~3u;
  const uint32_t file_size = kDataOffset + row_size_ * height;
  bytes_.assign(file_size, 0);
  bytes_[0] = 'B';
  bytes_[1] = 'M';
  put32(bytes_, 2, file_size);
  put32(bytes_, 10, kDataOffset);
  // 40 is the size of the info header.
  put32(bytes_, 14, 40);
  put32(bytes_, 18, width);
  put32(bytes_, 22, height);  // positive: bottom-up
  // Colour planes must be 1; the next field gives 32 or 24 bits per pixel.
  put16(bytes_, 26, 1);
  put16(bytes_, 28, static_cast<uint16_t>(8 * bytes_per_pixel));
}

void Bmp::set_pixel(uint32_t x, uint32_t y, uint8_t coverage) {
  if (x >= width_ || y >= height_) {
    LOG_TRACE("qorv3d_term::bmp", "Bmp::set_pixel invalid coord %ux%u for size %ux%u", x,
              static_cast<unsigned>(static_cast<uint16_t>(height_ - 1 - y)), width_, height_);
    return;
  }
  // Turns top-down y into the stored bottom-up row: y = 0 is written to the last row in the data.
  const uint32_t row = height_ - 1u - y;
  const size_t at = kDataOffset + static_cast<size_t>(bytes_per_pixel_) * x + static_cast<size_t>(row) * row_size_;
  // Blue, green and red at 255 make the pixel white; only the 4-byte form can store the coverage
  // as alpha.
  bytes_[at] = 255;
  bytes_[at + 1] = 255;
  bytes_[at + 2] = 255;
  if (bytes_per_pixel_ == 4) bytes_[at + 3] = coverage;
}

}  // namespace menu::term
