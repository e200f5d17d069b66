#include "host/sprites/sprite_file.h"

#include <cstring>

namespace host {

namespace {

constexpr char kMagic[4] = {'Q', 'S', 'P', 'R'};
constexpr uint32_t kVersion = 1;

class Reader {
 public:
  Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  bool U32(uint32_t *out) {
    if (size_ - pos_ < 4) return false;
    *out = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
           static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  const uint8_t *Take(size_t n) {
    if (size_ - pos_ < n) return nullptr;
    const uint8_t *p = data_ + pos_;
    pos_ += n;
    return p;
  }
  size_t Left() const { return size_ - pos_; }

 private:
  const uint8_t *data_;
  size_t size_;
  size_t pos_ = 0;
};

void PutU32(std::string &out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<SpriteFile> ParseSpriteFile(const uint8_t *data, size_t size, std::string *why) {
  const auto fail = [&](const std::string &reason) -> std::optional<SpriteFile> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (data == nullptr || size < 4 || std::memcmp(data, kMagic, 4) != 0) return fail("not a sprite file");
  Reader in(data + 4, size - 4);
  uint32_t version = 0, count = 0;
  if (!in.U32(&version) || !in.U32(&count)) return fail("truncated header");
  if (version != kVersion) return fail("version " + std::to_string(version) + " is not 1");
  if (count < 1 || count > static_cast<uint32_t>(kMaxSpriteFrames))
    return fail("frame count " + std::to_string(count) + " is not 1 to " + std::to_string(kMaxSpriteFrames));

  SpriteFile sprite;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t w = 0, h = 0;
    if (!in.U32(&w) || !in.U32(&h)) return fail("frame " + std::to_string(i) + " is truncated");
    if (w < 1 || h < 1 || w > static_cast<uint32_t>(kMaxSpriteSide) || h > static_cast<uint32_t>(kMaxSpriteSide))
      return fail("frame " + std::to_string(i) + " has the size " + std::to_string(w) + " x " + std::to_string(h));
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    const uint8_t *texels = in.Take(bytes);
    if (texels == nullptr) return fail("frame " + std::to_string(i) + " is truncated");
    SpriteFrame frame;
    frame.width = static_cast<int>(w);
    frame.height = static_cast<int>(h);
    frame.rgba.assign(texels, texels + bytes);
    sprite.frames.push_back(std::move(frame));
  }
  if (in.Left() != 0) return fail(std::to_string(in.Left()) + " bytes after the last frame");
  return sprite;
}

std::string EncodeSpriteFile(const SpriteFile &sprite) {
  std::string out(kMagic, 4);
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(sprite.frames.size()));
  for (const SpriteFrame &frame : sprite.frames) {
    PutU32(out, static_cast<uint32_t>(frame.width));
    PutU32(out, static_cast<uint32_t>(frame.height));
    out.append(reinterpret_cast<const char *>(frame.rgba.data()), frame.rgba.size());
  }
  return out;
}

}  // namespace host
