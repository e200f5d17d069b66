// Pictures the menu registers: decoded once into RGBA, from memory or from a game file,
// and looked up by the handle the engine answered.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

struct MenuPicture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top-down, 4 bytes a pixel
};

// Decodes PNG, BMP (with its fourth byte as alpha), TGA or JPEG; false for anything
// else or for a picture larger than the engine takes.
bool DecodePicture(const uint8_t *data, size_t size, MenuPicture &out, std::string *error);

class MenuPictures {
 public:
  static constexpr int kMaxSide = 8192;

  // A name loaded again keeps its handle and gets the new pixels. 0 on failure.
  int Load(const std::string &name, const uint8_t *data, size_t size);
  void Free(const std::string &name);
  const MenuPicture *Get(int handle) const;
  int Find(const std::string &name) const;  // 0 when not loaded
  size_t Count() const { return by_handle_.size(); }
  void Clear();

 private:
  std::map<int, MenuPicture> by_handle_;
  std::map<std::string, int> by_name_;
  int next_ = 1;
};

}  // namespace host
