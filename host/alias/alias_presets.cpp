// The presets of the alias model generator.
#include <array>

#include "host/alias/alias_file.h"

namespace host::alias {

namespace {

constexpr int kSkinSize = 8;

std::vector<uint8_t> Image(uint8_t left, uint8_t right) {
  std::vector<uint8_t> image(kSkinSize * kSkinSize);
  for (int y = 0; y < kSkinSize; ++y)
    for (int x = 0; x < kSkinSize; ++x) image[y * kSkinSize + x] = x < kSkinSize / 2 ? left : right;
  return image;
}

// A box of half size `half` around the origin: four vertices per face, so that every
// face shows the whole skin, the skin's left edge on the face's left as seen from outside
// (z up; the top and bottom with +x up).
void AddBox(AliasSpec &spec, float half) {
  struct Face {
    std::array<float, 3> out, right, up;
  };
  const Face faces[6] = {
      {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}},
  };
  const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};  // (right, up): TL TR BR BL
  const int st[4][2] = {{0, 0}, {kSkinSize - 1, 0}, {kSkinSize - 1, kSkinSize - 1}, {0, kSkinSize - 1}};
  Pose pose;
  for (const Face &f : faces) {
    const int first = static_cast<int>(spec.stverts.size());
    for (int c = 0; c < 4; ++c) {
      std::array<float, 3> p{};
      for (int k = 0; k < 3; ++k) p[k] = half * (f.out[k] + corners[c][0] * f.right[k] + corners[c][1] * f.up[k]);
      pose.push_back(p);
      spec.stverts.push_back({0, st[c][0], st[c][1]});
    }
    spec.triangles.push_back({1, {first, first + 1, first + 2}});
    spec.triangles.push_back({1, {first, first + 2, first + 3}});
  }
  FrameSpec still;
  still.name = "still";
  still.poses = {pose};
  Pose shrunk = pose;
  for (auto &p : shrunk)
    for (float &c : p) c *= 0.5f;
  FrameSpec pulse;
  pulse.name = "pulse";
  pulse.poses = {pose, shrunk};
  pulse.intervals = {0.1f, 0.2f};
  spec.frames = {still, pulse};
}

AliasSpec Box() {
  AliasSpec spec;
  spec.scale = {0.25f, 0.25f, 0.25f};
  spec.scale_origin = {-32.0f, -32.0f, -32.0f};
  spec.skinwidth = spec.skinheight = kSkinSize;
  spec.skins = {SkinSpec{false, {}, {Image(100, 240)}}};
  AddBox(spec, 32.0f);
  return spec;
}

AliasSpec Skins() {
  AliasSpec spec = Box();
  spec.skins = {
      SkinSpec{false, {}, {Image(100, 100)}},
      SkinSpec{true, {0.1f, 0.2f}, {Image(10, 10), Image(20, 20)}},
      SkinSpec{true,
               {0.1f, 0.2f, 0.3f, 0.4f, 0.5f},
               {Image(30, 30), Image(40, 40), Image(50, 50), Image(60, 60), Image(70, 70)}},
  };
  return spec;
}

}  // namespace

std::optional<AliasSpec> Preset(std::string_view name) {
  if (name == "alias_box") return Box();
  if (name == "alias_skins") return Skins();
  return std::nullopt;
}

std::vector<std::string> PresetNames() { return {"alias_box", "alias_skins"}; }

}  // namespace host::alias
