/*
 * Decodes menu pictures with stb_image into top-down RGBA and keeps them in MenuPictures under two
 * maps, name to handle and handle to picture. Load, Free and Clear keep the two maps in step.
 * Handles count up from 1 and are never reused, even after Clear, so 0 can stand for failure or
 * for a picture that is not loaded.
 */
#include "host/menu/pictures.h"

#include <climits>

#include <stb/stb_image.h>

namespace host {

bool DecodePicture(const uint8_t *data, size_t size, MenuPicture &out, std::string *error) {
  // stb takes the size as an int, so larger buffers are refused before the cast.
  if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) {
    if (error) *error = "no picture data";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  // Only the header is read at first, so the side limit is checked before any pixels are
  // allocated.
  if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) {
    if (error) *error = stbi_failure_reason();
    return false;
  }
  if (width <= 0 || height <= 0 || width > MenuPictures::kMaxSide || height > MenuPictures::kMaxSide) {
    if (error) *error = "picture too large";
    return false;
  }
  // Asking for 4 channels makes stb expand grey or RGB pictures to RGBA. The channels it reports
  // stay those of the file.
  stbi_uc *pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    if (error) *error = stbi_failure_reason();
    return false;
  }
  out.width = width;
  out.height = height;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

int MenuPictures::Load(const std::string &name, const uint8_t *data, size_t size) {
  MenuPicture picture;
  // A failed decode returns before the maps are touched, so an earlier picture of the same name
  // keeps its handle and its pixels.
  if (name.empty() || !DecodePicture(data, size, picture, nullptr)) return 0;
  picture.name = name;
  const auto found = by_name_.find(name);
  if (found != by_name_.end()) {
    by_handle_[found->second] = std::move(picture);
    return found->second;
  }
  const int handle = next_++;
  by_name_[name] = handle;
  by_handle_[handle] = std::move(picture);
  return handle;
}

void MenuPictures::Free(const std::string &name) {
  const auto found = by_name_.find(name);
  if (found == by_name_.end()) return;
  by_handle_.erase(found->second);
  by_name_.erase(found);
}

const MenuPicture *MenuPictures::Get(int handle) const {
  const auto found = by_handle_.find(handle);
  return found == by_handle_.end() ? nullptr : &found->second;
}

int MenuPictures::Find(const std::string &name) const {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? 0 : found->second;
}

void MenuPictures::Clear() {
  by_handle_.clear();
  by_name_.clear();
}

}  // namespace host
