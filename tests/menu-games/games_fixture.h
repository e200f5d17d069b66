// The menu bound to the stand-in engine as in the screens' tests, over a game folder of its
// own in which a test writes saves, pictures and model files; the texts come from the
// screens' localisation file and this folder's own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/menu/preview_scene.h"
#include "tests/menu-screens/menu_fixture.h"
#include "tests/support/temp_dir.h"

namespace menu_test {

class GamesFixture : public MenuFixture {
 protected:
  void SetUp() override;

  // A save as the stand-in's "menu savegame" writes it.
  void save_game(const std::string &name, const std::string &comment, const std::string &date, const std::string &time);
  // A save whose record is exactly these 256 bytes.
  void save_raw(const std::string &name, const std::array<char, 256> &record);
  // A picture of one colour, BMP or PNG by the extension.
  void picture(const std::string &path, int width, int height, uint8_t r, uint8_t g, uint8_t b);
  void file(const std::string &path, const std::string &content);
  bool exists(const std::string &path) const;

  // The colour of a screen pixel the compositor holds.
  std::array<uint8_t, 3> pixel(int x, int y) const;
  // How many pixels of the cell area have the colour.
  int count_colour(const menu::kit::Rect &cells, std::array<uint8_t, 3> colour);

  qorv_test::TempDir folder;
};

}  // namespace menu_test
