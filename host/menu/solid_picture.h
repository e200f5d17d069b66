// Pictures of one colour, the game files scenarios make for the menu's previews: a BMP or a
// PNG, chosen by the file name's extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// The file's bytes; none for an extension other than ".bmp" or ".png" (any case) or a size
// outside 1 to 8192.
std::optional<std::vector<uint8_t>> SolidPicture(std::string_view path, int width, int height, uint8_t r, uint8_t g,
                                                 uint8_t b);

}  // namespace host
