/*
 * Reads and writes the sprite file format described in the header. ParseSpriteFile walks the bytes
 * with the bounds-checked Reader: it checks the header, then hands each frame to ReadPicture or
 * ReadSet, which append every picture to one flat frames vector while each entry records where its
 * pictures start. EncodeSpriteFile writes version 1 when the sprite has no entries and the version
 * 1 settings, and version 2 otherwise, taking the frame list from SpriteEntries. A parse fails if
 * any byte is left after the last frame.
 */
#include "host/sprites/sprite_file.h"

#include <cmath>
#include <cstring>

#include "host/core/little_endian.h"

namespace host {

namespace {

constexpr char kMagic[4] = {'Q', 'S', 'P', 'R'};
constexpr uint32_t kPlainVersion = 1;
constexpr uint32_t kVersion = 2;

class Reader {
 public:
  Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  bool U32(uint32_t *out) {
    // pos_ never passes size_, so the subtraction cannot wrap, and comparing what is left avoids
    // the overflow that pos_ + 4 could reach.
    if (size_ - pos_ < 4) return false;
    *out = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
           static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool F32(float *out) {
    uint32_t bits = 0;
    if (!U32(&bits)) return false;
    // The four bytes are copied bit for bit into the float, with no numeric conversion.
    std::memcpy(out, &bits, sizeof(*out));
    return true;
  }
  const uint8_t *Take(size_t n) {
    // On a short read nothing is consumed and nullptr is returned.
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

void PutF32(std::string &out, float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof(bits));
  PutLittleEndian(out, bits, 4);
}

void PutPicture(std::string &out, const SpriteFrame &frame) {
  PutLittleEndian(out, static_cast<uint32_t>(frame.width), 4);
  PutLittleEndian(out, static_cast<uint32_t>(frame.height), 4);
  out.append(reinterpret_cast<const char *>(frame.rgba.data()), frame.rgba.size());
}

// Reads one picture; false with the reason when it breaks the rules or the file ends.
bool ReadPicture(Reader &in, const std::string &what, SpriteFrame *frame, std::string *why) {
  uint32_t w = 0, h = 0;
  if (!in.U32(&w) || !in.U32(&h)) {
    *why = what + " is truncated";
    return false;
  }
  // The side limit is checked before the multiply below, so bytes stays at most 1024 x 1024 x 4,
  // about 4 MiB, and cannot overflow.
  if (w < 1 || h < 1 || w > static_cast<uint32_t>(kMaxSpriteSide) || h > static_cast<uint32_t>(kMaxSpriteSide)) {
    *why = what + " has the size " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  // For example, a 2 x 3 picture takes 24 bytes of texels.
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  const uint8_t *texels = in.Take(bytes);
  if (texels == nullptr) {
    *why = what + " is truncated";
    return false;
  }
  frame->width = static_cast<int>(w);
  frame->height = static_cast<int>(h);
  frame->rgba.assign(texels, texels + bytes);
  return true;
}

bool InRange(uint32_t value, uint32_t low, uint32_t high) { return value >= low && value <= high; }

// A group's or an angled set's frame count, end times and pictures.
bool ReadSet(Reader &in, const std::string &what, SpriteEntry &entry, SpriteFile &sprite, std::string *why) {
  uint32_t count = 0;
  if (!in.U32(&count)) {
    *why = what + " is truncated";
    return false;
  }
  // The angled rule comes first so that a wrong angled count gets its own message; a count of 8
  // also passes the range check.
  if (entry.kind == SPR_ANGLED && count != static_cast<uint32_t>(kAngledSetFrames)) {
    *why = what + " is an angled set of " + std::to_string(count) + " frames, not 8";
    return false;
  }
  if (!InRange(count, 1, kMaxSpriteFrames)) {
    *why = what + " is a group of " + std::to_string(count) + " frames, not 1 to " + std::to_string(kMaxSpriteFrames);
    return false;
  }
  // The end times and the pictures must be in the file before anything is kept for them.
  if (in.Left() / 8 < count) {
    *why = what + " is truncated";
    return false;
  }
  if (entry.kind == SPR_GROUP) {
    float last = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
      float end = 0.0f;
      // The result is not checked because the test above left at least 8 bytes per frame, more
      // than the 4 each end time takes.
      in.F32(&end);
      // Because last starts at 0, the first end time must be above 0. The times 0.1, 0.2, 0.3
      // pass, while 0.1 followed by 0.1 fails at frame 1.
      if (!std::isfinite(end) || !(end > last)) {
        *why = what + " has the end time " + std::to_string(end) + " at frame " + std::to_string(i) + ", not above " +
               std::to_string(last);
        return false;
      }
      entry.intervals.push_back(end);
      last = end;
    }
  }
  // first is taken before the pictures are appended, so it indexes this set's first picture in
  // frames.
  entry.first = static_cast<int>(sprite.frames.size());
  entry.count = static_cast<int>(count);
  for (uint32_t i = 0; i < count; ++i) {
    SpriteFrame frame;
    if (!ReadPicture(in, what + " picture " + std::to_string(i), &frame, why)) return false;
    sprite.frames.push_back(std::move(frame));
  }
  return true;
}

}  // namespace

std::vector<SpriteEntry> SpriteEntries(const SpriteFile &sprite) {
  if (!sprite.entries.empty()) return sprite.entries;
  std::vector<SpriteEntry> singles(sprite.frames.size());
  // Each generated entry keeps its default kind SPR_SINGLE and count 1; only first differs.
  for (size_t i = 0; i < singles.size(); ++i) singles[i].first = static_cast<int>(i);
  return singles;
}

std::optional<SpriteFile> ParseSpriteFile(const uint8_t *data, size_t size, std::string *why) {
  std::string reason;
  const auto fail = [&](const std::string &text) -> std::optional<SpriteFile> {
    if (why) *why = text;
    return std::nullopt;
  };
  // The magic is compared here, and the Reader starts just past it.
  if (data == nullptr || size < 4 || std::memcmp(data, kMagic, 4) != 0) return fail("not a sprite file");
  Reader in(data + 4, size - 4);
  uint32_t version = 0;
  if (!in.U32(&version)) return fail("truncated header");
  if (version != kPlainVersion && version != kVersion)
    return fail("version " + std::to_string(version) + " is not 1 or 2");

  SpriteFile sprite;
  if (version == kVersion) {
    uint32_t type = 0, format = 0, cull = 0;
    if (!in.U32(&type) || !in.U32(&format) || !in.U32(&cull)) return fail("truncated header");
    if (type > SPR_FWD_PARALLEL_ORIENTED) return fail("orientation " + std::to_string(type) + " is not 0 to 4");
    if (format > SPR_ALPHTEST) return fail("texFormat " + std::to_string(format) + " is not 0 to 3");
    if (cull > SPR_CULL_NONE) return fail("facecull " + std::to_string(cull) + " is not 0 or 1");
    sprite.type = static_cast<int>(type);
    sprite.tex_format = static_cast<int>(format);
    sprite.facecull = static_cast<int>(cull);
  }
  uint32_t count = 0;
  if (!in.U32(&count)) return fail("truncated header");
  if (!InRange(count, 1, kMaxSpriteFrames))
    return fail("frame count " + std::to_string(count) + " is not 1 to " + std::to_string(kMaxSpriteFrames));

  for (uint32_t i = 0; i < count; ++i) {
    const std::string what = "frame " + std::to_string(i);
    SpriteEntry entry;
    // Version 1 has no kind field, so every frame stays a single picture.
    uint32_t kind = SPR_SINGLE;
    if (version == kVersion && !in.U32(&kind)) return fail(what + " is truncated");
    if (kind > SPR_ANGLED) return fail(what + " is of kind " + std::to_string(kind) + ", not 0 to 2");
    entry.kind = static_cast<int>(kind);
    if (kind == SPR_SINGLE) {
      SpriteFrame frame;
      if (!ReadPicture(in, what, &frame, &reason)) return fail(reason);
      entry.first = static_cast<int>(sprite.frames.size());
      sprite.frames.push_back(std::move(frame));
    } else if (!ReadSet(in, what, entry, sprite, &reason)) {
      return fail(reason);
    }
    // Version 1 leaves entries empty, and SpriteEntries then treats each picture as a single
    // frame.
    if (version == kVersion) sprite.entries.push_back(std::move(entry));
  }
  if (in.Left() != 0) return fail(std::to_string(in.Left()) + " bytes after the last frame");
  return sprite;
}

std::string EncodeSpriteFile(const SpriteFile &sprite) {
  std::string out(kMagic, 4);
  // plain is chosen when nothing needs version 2, so the output stays readable as version 1.
  const bool plain = sprite.entries.empty() && sprite.type == SPR_FWD_PARALLEL && sprite.tex_format == SPR_NORMAL &&
                     sprite.facecull == SPR_CULL_NONE;
  if (plain) {
    PutLittleEndian(out, kPlainVersion, 4);
    PutLittleEndian(out, static_cast<uint32_t>(sprite.frames.size()), 4);
    for (const SpriteFrame &frame : sprite.frames) PutPicture(out, frame);
    return out;
  }
  PutLittleEndian(out, kVersion, 4);
  PutLittleEndian(out, static_cast<uint32_t>(sprite.type), 4);
  PutLittleEndian(out, static_cast<uint32_t>(sprite.tex_format), 4);
  PutLittleEndian(out, static_cast<uint32_t>(sprite.facecull), 4);
  const std::vector<SpriteEntry> entries = SpriteEntries(sprite);
  PutLittleEndian(out, static_cast<uint32_t>(entries.size()), 4);
  for (const SpriteEntry &entry : entries) {
    PutLittleEndian(out, static_cast<uint32_t>(entry.kind), 4);
    // Single entries carry no count in the file, which matches the parser reading none.
    if (entry.kind != SPR_SINGLE) PutLittleEndian(out, static_cast<uint32_t>(entry.count), 4);
    if (entry.kind == SPR_GROUP)
      for (int i = 0; i < entry.count; ++i)
        PutF32(out, i < static_cast<int>(entry.intervals.size()) ? entry.intervals[i] : 0.0f);
    // Each entry's pictures are written from first onward, in frame order.
    for (int i = 0; i < entry.count; ++i) {
      const size_t at = static_cast<size_t>(entry.first + i);
      if (at < sprite.frames.size()) PutPicture(out, sprite.frames[at]);
    }
  }
  return out;
}

}  // namespace host
