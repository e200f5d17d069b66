/*
 * Finds the logo pictures and player models the engine can list, and rebuilds the two previews
 * from the console variables. Both listings pass through utf8_files, which drops names that are
 * not UTF-8. Logos then keep only BMP and PNG files, and models keep only folders whose
 * NAME/NAME.mdl exists and fits the engine's path buffer. The logo preview pairs the chosen file's
 * picture with the stripes of cl_logocolor from the colour table; the model preview resets the
 * engine's preview entity, sets its model and loads the recoloured picture.
 */
#include "menu/screens/player_previews.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "menu/engine/cstr.h"
#include "menu/engine/utf8.h"
#include "menu/ui/logger.h"
#include "menu/ui/utils.h"

namespace menu::screens {

namespace {

constexpr const char *kTarget = "menu::menu::config::multiplayer";
// The model's path is built where the engine's own buffer for it is this size.
constexpr size_t kModelPathSize = 512;

// The engine's listing of a pattern, without the names that are not UTF-8 (each said).
std::vector<std::string> utf8_files(const char *pattern) {
  std::vector<std::string> files = UiEngine::get().files_list(pattern, false);
  files.erase(std::remove_if(files.begin(), files.end(),
                             [](const std::string &path) {
                               // A failing name is logged in lossy form, so the warning itself
                               // stays valid text, and is then removed.
                               if (utf8_valid(path)) return false;
                               LOG_WARN(kTarget, "invalid UTF-8 path %s", log::debug_text(utf8_lossy(path)).c_str());
                               return true;
                             }),
              files.end());
  return files;
}

bool is_logo_extension(const std::string &extension) {
  const CStrThin text(extension.c_str());
  // The length test rejects longer extensions such as "bmpx" before the comparison, which ignores
  // ASCII case, so "PNG" passes.
  return extension.size() == 3 && (text.eq_ignore_ascii_case("bmp") || text.eq_ignore_ascii_case("png"));
}

// The engine's preview entity made to stand the model 45 units in front of the view,
// facing it as it faced before, at its animation sequence (not below 0). Everything after
// the index and the player flag starts from zero.
void reset_entity(cl_entity_s &entity) {
  // Angles and sequence are captured before the clear, because everything from baseline to the end
  // of the struct is zeroed; this way what the clear wipes can be put back. A negative sequence
  // becomes 0.
  float angles[3];
  std::copy(std::begin(entity.angles), std::end(entity.angles), angles);
  const int32_t sequence = std::max(entity.curstate.sequence, 0);
  auto *bytes = reinterpret_cast<unsigned char *>(&entity);
  std::memset(bytes + offsetof(cl_entity_s, baseline), 0, sizeof entity - offsetof(cl_entity_s, baseline));

  entity.index = 0;
  entity.player = 1;
  entity_state_s &state = entity.curstate;
  state.number = 1;
  state.sequence = sequence;
  state.scale = 1.0f;
  state.framerate = 1.0f;
  state.effects = EF_PREVIEW_FULLBRIGHT;
  // The current and the latched previous controllers get the same value, so they agree after the
  // reset.
  std::fill(std::begin(state.controller), std::end(state.controller), 127);
  std::fill(std::begin(entity.latched.prevcontroller), std::end(entity.latched.prevcontroller), 127);
  // The same origin goes into both the entity and its current state.
  const float origin[3] = {45.0f, 0.0f, 2.0f};
  std::copy(origin, origin + 3, entity.origin);
  std::copy(origin, origin + 3, state.origin);
  std::copy(angles, angles + 3, entity.angles);
  std::copy(angles, angles + 3, state.angles);
}

}  // namespace

const std::vector<LogoColor> &logo_colors() {
  using B = ui::BandColour;
  static const std::vector<LogoColor> kColors = {
      {"FullColor", "FullColor", {}},
      {"Orange", "#Moreld_Orange", {B{255, 120, 24, 255}}},
      {"Yellow", "#Moreld_Yellow", {B{225, 180, 24, 255}}},
      {"Blue", "#Moreld_Blue", {B{0, 60, 255, 255}}},
      {"Ltblue", "#Moreld_Ltblue", {B{0, 167, 255, 255}}},
      {"Green", "#Moreld_Green", {B{0, 167, 0, 255}}},
      {"Red", "#Moreld_Red", {B{255, 43, 0, 255}}},
      {"Brown", "#Moreld_Brown", {B{123, 73, 0, 255}}},
      {"Ltgray", "#Moreld_Ltgray", {B{100, 100, 100, 255}}},
      {"Dkgray", "#Moreld_Dkgray", {B{36, 36, 36, 255}}},
      {"Rainbow",
       "Rainbow",
       {B{228, 3, 3, 255}, B{255, 140, 0, 255}, B{255, 237, 0, 255}, B{0, 128, 38, 255}, B{36, 64, 142, 255},
        B{115, 41, 130, 255}}},
      {"Lesbian",
       "Lesbian",
       {B{213, 45, 0, 255}, B{239, 118, 39, 255}, B{255, 154, 86, 255}, B{255, 255, 255, 255}, B{209, 98, 164, 255},
        B{181, 86, 144, 255}, B{163, 2, 98, 255}}},
      {"Gay",
       "Gay",
       {B{7, 141, 112, 255}, B{38, 206, 170, 255}, B{152, 232, 193, 255}, B{255, 255, 255, 255}, B{123, 173, 226, 255},
        B{80, 73, 204, 255}, B{61, 26, 120, 255}}},
      {"Bi",
       "Bi",
       {B{214, 2, 112, 255}, B{214, 2, 112, 255}, B{155, 79, 150, 255}, B{0, 56, 168, 255}, B{0, 56, 168, 255}}},
      {"Trans",
       "Trans",
       {B{91, 206, 250, 255}, B{245, 169, 184, 255}, B{255, 255, 255, 255}, B{245, 169, 184, 255},
        B{91, 206, 250, 255}}},
      {"Pan", "Pan", {B{255, 33, 140, 255}, B{255, 216, 0, 255}, B{33, 177, 255, 255}}},
      {"Enby", "Enby", {B{252, 244, 52, 255}, B{255, 255, 255, 255}, B{156, 89, 209, 255}, B{44, 44, 44, 255}}},
  };
  return kColors;
}

// Compares exactly, case included: "orange" matches no value and yields 0, the untinted FullColor
// row.
size_t logo_color_row(std::string_view value) {
  const std::vector<LogoColor> &colors = logo_colors();
  for (size_t row = 0; row < colors.size(); ++row) {
    if (value == colors[row].value) return row;
  }
  return 0;
}

std::vector<Logo::File> Logo::list_files() {
  std::vector<File> files;
  // A path is skipped when it has no extension or stem, when its extension is not bmp or png, or
  // when its stem is "remapped" in any case. Kept paths are moved into their File.
  for (std::string &path : utf8_files("logos/*.*")) {
    const std::optional<std::string> extension = ui::utils::file_extension(path);
    if (!extension || !is_logo_extension(*extension)) continue;
    std::optional<std::string> name = ui::utils::file_stem(path);
    if (!name || CStrThin(name->c_str()).eq_ignore_ascii_case("remapped")) continue;
    files.push_back(File{std::move(path), std::move(*name)});
  }
  return files;
}

void Logo::update_preview() {
  const UiEngine &engine = UiEngine::get();
  const std::string chosen = engine.get_cvar_string("cl_logofile");
  // Matched exactly and case-sensitively against the stems in files, so files must already be
  // filled; an empty list always returns early.
  const auto file = std::find_if(files.begin(), files.end(), [&](const File &f) { return f.name == chosen; });
  if (file == files.end()) return;
  const PictureResult picture = engine.pic_load_file(file->path.c_str(), 0);
  const LogoColor &color = logo_colors()[logo_color_row(engine.get_cvar_string("cl_logocolor"))];
  // A failed load still replaces the preview, keeping the colour's stripes with a default Picture.
  preview = Preview{color.stripes, picture.ok() ? picture.picture : Picture{}};
}

std::vector<std::string> Model::list_names() {
  const UiEngine &engine = UiEngine::get();
  std::vector<std::string> names;
  for (const std::string &path : utf8_files("models/player/*")) {
    const std::optional<std::string> name = ui::utils::file_stem(path);
    if (!name) continue;
    // For the folder abc, the path is models/player/abc/abc.mdl, written piece by piece into the
    // fixed buffer.
    CStrArray<kModelPathSize> model;
    Cursor cursor = model.cursor();
    // A path too long for the engine's buffer names no model the engine could load.
    if (!cursor.write("models/player/") || !cursor.write(*name) || !cursor.write("/") || !cursor.write(*name) ||
        !cursor.write(".mdl")) {
      continue;
    }
    // Only folders whose model file exists are kept as names.
    if (engine.file_exists(model.c_str())) names.push_back(*name);
  }
  return names;
}

void Model::update_preview() {
  const UiEngine &engine = UiEngine::get();
  // The entity may be null; the picture is still loaded then, and only the entity steps are
  // skipped.
  cl_entity_s *entity = engine.get_player_model_raw();
  if (entity != nullptr) reset_entity(*entity);

  const std::string model = engine.get_cvar_string("model");
  // For model abc, folder is models/player/abc/abc, giving abc.bmp for the picture and abc.mdl for
  // the entity.
  const std::string folder = "models/player/" + model + "/" + model;
  const PictureResult picture = engine.pic_load_file((folder + ".bmp").c_str(), 2);
  // Cleared before the load, so a failure leaves no preview rather than the previous model's
  // picture.
  preview.reset();
  if (picture.ok()) {
    // The picture goes through process_image with topcolor and bottomcolor before it is kept as
    // the preview.
    engine.process_image(picture.picture, -1.0f, engine.get_cvar_int("topcolor"), engine.get_cvar_int("bottomcolor"));
    preview = picture.picture;
  }
  // The model named player is the one exception: it is taken from models/player.mdl instead of its
  // folder.
  if (entity != nullptr) engine.set_model(entity, model == "player" ? "models/player.mdl" : (folder + ".mdl").c_str());
}

}  // namespace menu::screens
