// Files carried inside the library: the monospace font and the logo picture.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
extern const uint8_t qorv_embedded_font[];
extern const uint8_t qorv_embedded_font_end[];
extern const uint8_t qorv_embedded_logo[];
extern const uint8_t qorv_embedded_logo_end[];
}

namespace menu::term {

inline size_t embedded_font_size() { return static_cast<size_t>(qorv_embedded_font_end - qorv_embedded_font); }
inline size_t embedded_logo_size() { return static_cast<size_t>(qorv_embedded_logo_end - qorv_embedded_logo); }

}  // namespace menu::term
