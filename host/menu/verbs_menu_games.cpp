// Scenario verbs of the game data the menu's game screens read: saved games, installed
// games and pictures, written into the game folder or the engine's list; and the record of
// the preview scene.
#include <cstring>
#include <string>

#include "host/menu/game_folder.h"
#include "host/menu/installed_games.h"
#include "host/menu/preview_scene.h"
#include "host/menu/saves.h"
#include "host/menu/solid_picture.h"
#include "host/scenario/verbs.h"

namespace host::scenario {

namespace {

void Write(const std::string &path, const void *data, size_t size) {
  // The verbs that put files in the game folder share this, so a failed write becomes a scenario
  // input error.
  if (!WriteGameFile(path, data, size)) throw BadInput{"cannot write \"" + path + "\" in the game folder"};
}

void SaveGame(Run &run, const Args &args) {
  args.ExpectCount(4);
  const std::string name = args.Text(0);
  // Rejecting a slash keeps the name to one path component.
  if (name.empty() || name.find('/') != std::string::npos) throw BadInput{"a save name is a plain file name"};
  const auto record = MakeSaveRecord(args.Text(1), args.Text(2), args.Text(3));
  if (!record) throw BadInput{"the comment takes at most 63 bytes, the date and the time 15 each"};
  Write(SavePath(name), record->data(), record->size());
  run.Say("saved " + SavePath(name));
}
const VerbRegistrar kSaveGame("menu savegame", "menu savegame NAME \"COMMENT\" \"DATE\" \"TIME\"", SaveGame);

template <size_t N>
void Field(char (&field)[N], const std::string &text, const char *what) {
  // The check leaves room for a terminator, so a 64-byte field accepts at most 63 bytes. The
  // terminator comes from Mod zero-initialising the record, which is why the copy writes none.
  if (text.size() >= N) throw BadInput{std::string(what) + " takes at most " + std::to_string(N - 1) + " bytes"};
  std::memcpy(field, text.data(), text.size());
}

void Mod(Run &run, const Args &args) {
  args.ExpectCount(5);
  const long long size = args.Integer(4);
  // Negative sizes are refused before the cast to uint64_t, which would wrap them.
  if (size < 0) throw BadInput{"the size is a byte count"};
  ui_gameinfo2_s record{};
  record.record_version = 2;
  Field(record.gamefolder, args.Text(0), "the folder");
  Field(record.title, args.Text(1), "the title");
  Field(record.type, args.Text(2), "the type");
  Field(record.version, args.Text(3), "the version");
  record.size = static_cast<uint64_t>(size);
  // The record is assigned into the slot AddInstalledGame returns, and the index reported is that
  // entry's, one less than the new count.
  AddInstalledGame() = record;
  run.Say("installed game " + std::to_string(InstalledGameCount() - 1));
}
const VerbRegistrar kMod("menu mod", "menu mod FOLDER \"TITLE\" \"TYPE\" \"VERSION\" SIZE", Mod);

void SolidPictureVerb(Run &run, const Args &args) {
  args.ExpectCount(6);
  const std::string path = args.Text(0);
  const long long width = args.Integer(1), height = args.Integer(2);
  uint8_t colour[3];
  for (size_t i = 0; i < 3; ++i) {
    const long long c = args.Integer(3 + i);
    // Argument numbers in the message count from one, so R, G and B are arguments 4, 5 and 6.
    if (c < 0 || c > 255) throw BadInput{"argument " + std::to_string(4 + i) + " must be 0 to 255"};
    colour[i] = static_cast<uint8_t>(c);
  }
  // The size is checked here so the casts to int below never truncate, and SolidPicture applies
  // its own limit as well.
  if (width < 1 || height < 1 || width > 8192 || height > 8192) throw BadInput{"the size must be 1 to 8192"};
  const auto bytes =
      SolidPicture(path, static_cast<int>(width), static_cast<int>(height), colour[0], colour[1], colour[2]);
  // With the size already checked, an empty result comes from the extension.
  if (!bytes) throw BadInput{"a picture is a .bmp or a .png file"};
  Write(path, bytes->data(), bytes->size());
}
const VerbRegistrar kPicture("menu picture", "menu picture PATH WIDTH HEIGHT R G B", SolidPictureVerb);

const std::vector<std::string> &PreviewCalls() { return MenuPreviewScene().calls; }
const RecordRegistrar kPreviews("menu-previews", "menu-preview", PreviewCalls);

}  // namespace

}  // namespace host::scenario
