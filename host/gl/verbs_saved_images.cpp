// "expect saved": the images the renderer handed to FS_SaveImage (screenshots, cube-map
// and sky-box shots), checked by name, size, type, flags and one pixel of a side.
#include <cstdlib>
#include <string>

#include "host/gl/gl_images.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void ExpectSaved(Run &run, const Args &args) {
  args.ExpectAtLeast(5);
  const std::string name = args.Text(0);
  const gl::SavedImage *saved = nullptr;
  for (const gl::SavedImage &image : gl::SavedImages())
    if (image.name == name) saved = &image;
  if (saved == nullptr) throw Failure{"no image saved as \"" + name + "\""};
  const long long width = args.Integer(1), height = args.Integer(2), type = args.Integer(3), flags = args.Integer(4);
  if (saved->width != width || saved->height != height || saved->type != type ||
      static_cast<long long>(saved->flags) != flags)
    throw Failure{"\"" + name + "\" is " + std::to_string(saved->width) + "x" + std::to_string(saved->height) +
                  " type " + std::to_string(saved->type) + " flags " + std::to_string(saved->flags)};
  run.Say("saved \"" + name + "\": " + std::to_string(saved->pixels.size()) + " bytes");
  if (args.Size() == 5) return;

  // side N X Y R G B: a pixel of one square side of an RGB record of six.
  args.ExpectCount(12);
  if (args.Word(5) != "side") args.BadUsage();
  const long long side = args.Integer(6), x = args.Integer(7), y = args.Integer(8);
  if (side < 0 || side > 5 || x < 0 || y < 0 || x >= width || y >= height) throw BadInput{"no such side or pixel"};
  const size_t at = ((static_cast<size_t>(side) * height + y) * width + x) * 3;
  if (saved->pixels.size() < at + 3) throw Failure{"\"" + name + "\" holds no side " + std::to_string(side)};
  for (int c = 0; c < 3; ++c) {
    if (std::llabs(saved->pixels[at + c] - args.Integer(9 + c)) > 2)
      throw Failure{"side " + std::to_string(side) + " pixel is " + std::to_string(saved->pixels[at]) + " " +
                    std::to_string(saved->pixels[at + 1]) + " " + std::to_string(saved->pixels[at + 2])};
  }
}
const VerbRegistrar kExpectSaved("expect saved", "expect saved NAME WIDTH HEIGHT TYPE FLAGS [side N X Y R G B]",
                                 ExpectSaved);

}  // namespace

}  // namespace host::scenario
