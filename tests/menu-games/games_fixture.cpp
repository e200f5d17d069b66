/*
 * Builds a temporary game folder holding two localisation files, points the engine's files at it
 * and offers helpers on top. The helpers write saves, pictures and plain files through the same
 * checked write function the engine uses, and read pixels back from the compositor. SetUp copies
 * the texts before the base fixture starts. It resets the menu's texts only after the root is set,
 * so the first text lookup reads this folder.
 */
#include "tests/menu-games/games_fixture.h"

#include <filesystem>

#include "host/menu/game_folder.h"
#include "host/menu/saves.h"
#include "host/menu/solid_picture.h"
#include "menu/ui/strings.h"
#include "tests/support/folders.h"

namespace menu_test {

void GamesFixture::SetUp() {
  namespace fs = std::filesystem;
  // The copies below need the resource folder to exist.
  fs::create_directories(folder / "resource");
  for (const char *from :
       {"tests/menu-screens/data/resource/valley_english.txt", "tests/menu-games/data/resource/moreld_english.txt"}) {
    const fs::path source = fs::path(qorv_test::SourceDir()) / from;
    // With default options copy_file throws if the target is already there.
    fs::copy_file(source, fs::path(folder / "resource") / source.filename());
  }
  MenuFixture::SetUp();
  // From here on, every engine file lookup and write resolves against this folder.
  host::Engine().files.SetRoot(folder.path());
  // The texts are read from this folder, whenever the menu first asks for one.
  menu::Strings::reset_for_tests();
}

void GamesFixture::save_game(const std::string &name, const std::string &comment, const std::string &date,
                             const std::string &time) {
  const auto record = host::MakeSaveRecord(comment, date, time);
  // A failed ASSERT inside a void helper returns from the helper only; the test carries on with
  // the failure recorded.
  ASSERT_TRUE(record) << "the texts do not fit a save record";
  save_raw(name, *record);
}

void GamesFixture::save_raw(const std::string &name, const std::array<char, 256> &record) {
  ASSERT_TRUE(host::WriteGameFile(host::SavePath(name), record.data(), record.size())) << name;
}

void GamesFixture::picture(const std::string &path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  const auto bytes = host::SolidPicture(path, width, height, r, g, b);
  ASSERT_TRUE(bytes) << path;
  ASSERT_TRUE(host::WriteGameFile(path, bytes->data(), bytes->size())) << path;
}

void GamesFixture::file(const std::string &path, const std::string &content) {
  ASSERT_TRUE(host::WriteGameFile(path, content.data(), content.size())) << path;
}

bool GamesFixture::exists(const std::string &path) const { return host::Engine().files.Exists(path); }

std::array<uint8_t, 3> GamesFixture::pixel(int x, int y) const {
  const auto p = host::MenuHost().compositor.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Scales cell coordinates by the cell's pixel size: with 10-by-20 cells, a one-cell rect at column
// 3, row 2 covers pixels x 30 to 39 and y 40 to 59.
int GamesFixture::count_colour(const menu::kit::Rect &cells, std::array<uint8_t, 3> colour) {
  const auto [w, h] = ui().backend().cell_size_in_pixels();
  int count = 0;
  for (int y = cells.y * h; y < (cells.y + cells.height) * h; ++y) {
    for (int x = cells.x * w; x < (cells.x + cells.width) * w; ++x) count += pixel(x, y) == colour;
  }
  return count;
}

}  // namespace menu_test
