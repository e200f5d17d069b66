/*
 * Builds and reads save comment records. MakeSaveRecord lays a comment, date and time into a
 * SaveRecord, and pfnGetSaveComment copies the first 256 bytes of a save file into the menu's
 * buffer. The load, save and killsave commands are registered by name: each echoes its arguments,
 * and killsave also removes the file that SavePath names.
 */
#include "host/menu/saves.h"

#include <cstring>

#include "host/core/engine.h"
#include "host/menu/menu_slots.h"

namespace host {

namespace {

constexpr size_t kCommentSize = 63;
constexpr size_t kDateAt = 64;
constexpr size_t kTimeAt = 80;
constexpr size_t kTextSize = 16;  // the date's and the time's places, with their NUL

bool Fits(std::string_view text, size_t size) {
  // The size counts the NUL. A comment of 63 bytes passes with size 64; one of 64 bytes fails.
  return text.size() < size && text.find('\0') == std::string_view::npos;
}

// The record's first 256 bytes; a shorter file is no save.
int GetSaveComment(const char *path, char *comment) {
  if (path == nullptr || comment == nullptr) return 0;
  const auto data = Engine().files.Load(path);
  if (!data || data->size() < sizeof(SaveRecord)) return 0;
  // The menu's buffer must hold all 256 bytes. Bytes past the record in the file are ignored.
  std::memcpy(comment, data->data(), sizeof(SaveRecord));
  return 1;
}

void EchoCommand() { Engine().commands.EchoParsed(); }

// Only a plain name names a save: nothing outside the save folder is removed.
void KillSave() {
  Engine().commands.EchoParsed();
  const std::string name = Engine().commands.Argv(1);
  // An empty name or one with a slash is ignored, so "killsave ../x" removes no file.
  if (name.empty() || name.find('/') != std::string::npos) return;
  Engine().files.Remove(SavePath(name));
}

const StandInCommandRegistrar kLoad("load", EchoCommand);
const StandInCommandRegistrar kSave("save", EchoCommand);
const StandInCommandRegistrar kKillSave("killsave", KillSave);

}  // namespace

std::optional<SaveRecord> MakeSaveRecord(std::string_view comment, std::string_view date, std::string_view time) {
  if (!Fits(comment, kCommentSize + 1) || !Fits(date, kTextSize) || !Fits(time, kTextSize)) return std::nullopt;
  // The record is zero-filled first, so byte 63, the gaps after the date and the time, and every
  // byte from 96 on stay NUL. Only the comment's place is then padded with spaces.
  SaveRecord record{};
  std::memset(record.data(), ' ', kCommentSize);
  std::memcpy(record.data(), comment.data(), comment.size());
  std::memcpy(record.data() + kDateAt, date.data(), date.size());
  std::memcpy(record.data() + kTimeAt, time.data(), time.size());
  return record;
}

std::string SavePath(std::string_view name) { return "save/" + std::string(name) + ".sav"; }

void ServeSaves(ui_enginefuncs_s &funcs) { Serve<&ui_enginefuncs_s::pfnGetSaveComment, GetSaveComment>(funcs); }

}  // namespace host
