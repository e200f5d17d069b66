/*
 * Builds the multiplayer settings screen: a config list beside two preview panes, one for the logo
 * and one for the player model. The Logo and Model objects are shared between the screen and its
 * backends, so a backend's write sets the variable and then refreshes the preview that the next
 * draw shows. The model pane shows either a ready picture or a live render of the engine's player
 * entity, placed in front of a view built from the pane's pixels. Keys go to the list unless the
 * pointer is over the model pane or dragging it. In that case mouse keys 0 and 1 step the
 * animation and drags turn the model.
 */
#include "menu/screens/multiplayer_config.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "menu/engine/utf8.h"
#include "menu/engine/view_pass.h"
#include "menu/term/kit/layout.h"
#include "menu/ui/logger.h"
#include "menu/ui/strings.h"
#include "menu/ui/ui.h"
#include "menu/ui/utils.h"

namespace menu::screens {

using ui::Control;
using ui::Key;
using widgets::ConfigEntryBuilder;
using widgets::ListPopup;

namespace {

constexpr const char *kTarget = "menu::menu::config::multiplayer";
// Horizontal field of view. The vertical one comes from ViewPassBuilder and depends on the pane's
// shape.
constexpr float kFovX = 40.0f;
// Half the height the model fills, in world units, above and below the view axis.
constexpr float kHalfHeight = 45.0f;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Degrees the model turns for each pixel the pointer moves.
constexpr float kYawPerPixel = -0.03f;
// Multiplied by kYawPerPixel, so each pixel turns the model by -0.9 degrees and a 10-pixel drag
// gives -9.
constexpr float kYawScale = 30.0f;

// The row of the name in the list, 0 when it is not there.
uint32_t row_of(const std::vector<std::string> &names, std::string_view name) {
  const auto found = std::find(names.begin(), names.end(), name);
  // A missing name shows the first row instead of failing the read.
  return found == names.end() ? 0 : static_cast<uint32_t>(found - names.begin());
}

std::vector<std::string> logo_names(const Logo &logo) {
  std::vector<std::string> names;
  for (const Logo::File &file : logo.files) names.push_back(file.name);
  return names;
}

std::vector<std::string> color_labels() {
  std::vector<std::string> labels;
  for (const LogoColor &color : logo_colors()) labels.emplace_back(color.label);
  return labels;
}

ConfigEntryBuilder<ListPopup> popup(const char *title, const std::vector<std::string> &rows, const char *label,
                                    const char *hint) {
  ConfigEntryBuilder<ListPopup> builder(ListPopup(Strings::get(title), rows));
  builder.label(Strings::get(label)).hint(Strings::get(hint));
  return builder;
}

ConfigEntryBuilder<widgets::Slider> colour_slider(const char *label, const char *hint) {
  ConfigEntryBuilder<widgets::Slider> builder;
  builder.widget.min = 0.0f;
  builder.widget.max = 255.0f;
  builder.widget.step = 1.0f;
  builder.label(Strings::get(label)).hint(Strings::get(hint));
  return builder;
}

// A yaw in degrees brought back within a half turn either way.
float wrap_yaw(float yaw) {
  // fmod keeps the sign and bounds the magnitude below 360, so one correction suffices. 190
  // becomes -170, and -190 becomes 170.
  yaw = std::fmod(yaw, 360.0f);
  if (yaw >= 180.0f) {
    yaw -= 360.0f;
  } else if (yaw <= -180.0f) {
    yaw += 360.0f;
  }
  return yaw;
}

}  // namespace

// Backends.

std::optional<std::string> PlayerName::read() const { return utf8_lossy(UiEngine::get().get_cvar_string("name")); }

// The name goes to its variable through the engine's variable call, never into a command.
void PlayerName::write(const std::string &value) { UiEngine::get().set_cvar_string("name", value.c_str()); }

std::optional<uint32_t> LogoConfig::read() const {
  return row_of(logo_names(*logo_), UiEngine::get().get_cvar_string("cl_logofile"));
}

void LogoConfig::write(const uint32_t &row) {
  // An out-of-range row is ignored, leaving both the variable and the preview unchanged.
  if (row >= logo_->files.size()) return;
  UiEngine::get().set_cvar_string("cl_logofile", logo_->files[row].name.c_str());
  logo_->update_preview();
}

std::optional<uint32_t> LogoColorConfig::read() const {
  return static_cast<uint32_t>(logo_color_row(UiEngine::get().get_cvar_string("cl_logocolor")));
}

void LogoColorConfig::write(const uint32_t &row) {
  if (row >= logo_colors().size()) return;
  UiEngine::get().set_cvar_string("cl_logocolor", logo_colors()[row].value);
  logo_->update_preview();
}

std::optional<uint32_t> ModelConfig::read() const {
  const std::string value = UiEngine::get().get_cvar_string("model");
  // A model name that is not valid UTF-8 is shown as the first row without being compared.
  if (!utf8_valid(value)) return 0;
  return row_of(model_->names, value);
}

void ModelConfig::write(const uint32_t &row) {
  if (row >= model_->names.size()) return;
  UiEngine::get().set_cvar_string("model", model_->names[row].c_str());
  model_->update_preview();
}

std::optional<float> ModelColorConfig::read() const { return UiEngine::get().get_cvar_float(cvar_); }

void ModelColorConfig::write(const float &value) {
  UiEngine::get().set_cvar_float(cvar_, value);
  // Refreshes the preview after every change, so the pane follows the slider as it moves.
  model_->update_preview();
}

// The screen.

MultiplayerConfig::MultiplayerConfig()
    : list(widgets::ConfigList::with_back("Multiplayer settings")),
      logo(std::make_shared<Logo>()),
      model(std::make_shared<Model>()) {
  list.push(ConfigEntryBuilder<widgets::Input>()
                .label(Strings::get("#Tavrun_PlayerName"))
                .hint(Strings::get("Change the player name."))
                .build(std::make_unique<PlayerName>()));

  // The files are listed before the preview and the popup are built, since both read them.
  logo->files = Logo::list_files();
  logo->update_preview();
  list.push(popup("Select logo", logo_names(*logo), "Logo", "Change the player logo.")
                .build(std::make_unique<LogoConfig>(logo)));
  list.push(popup("Select color", color_labels(), "Logo color", "Change the color of player logo.")
                .build(std::make_unique<LogoColorConfig>(logo)));

  if (cl_entity_s *entity = UiEngine::get().get_player_model_raw()) {
    // Sets yaw 180 in both angle copies. preview_key keeps the two copies in step the same way.
    const float facing[3] = {0.0f, 180.0f, 0.0f};
    std::copy(facing, facing + 3, entity->angles);
    std::copy(facing, facing + 3, entity->curstate.angles);
  }
  // Names are listed before the preview and popup, which both depend on them.
  model->names = Model::list_names();
  model->update_preview();
  list.push(popup("Select model", model->names, "Player model", "Change the player model.")
                .build(std::make_unique<ModelConfig>(model)));
  list.push(colour_slider("Top color", "Change the top color of player model.")
                .build(std::make_unique<ModelColorConfig>("topcolor", model)));
  list.push(colour_slider("Bottom color", "Change the bottom color of player model.")
                .build(std::make_unique<ModelColorConfig>("bottomcolor", model)));
  list.checkbox(Strings::get("#Tavrun_HDModels"), "cl_himodels").hint =
      std::string(Strings::get("Use high quality models."));
}

void MultiplayerConfig::draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) {
  // Wide: the list left, the panes right of it one above the other; narrow: the list on
  // top, the panes below it side by side.
  const bool wide = area.width >= 80;
  const std::vector<kit::Constraint> halves = {kit::Constraint::percentage(50), kit::Constraint::percentage(50)};
  const auto parts = kit::Layout(wide ? kit::Direction::Horizontal : kit::Direction::Vertical, halves).split(area);
  list.draw(parts[0], buffer, screen);
  const auto panes = kit::Layout(wide ? kit::Direction::Vertical : kit::Direction::Horizontal, halves).split(parts[1]);
  draw_logo(ui::utils::main_block("Logo", panes[0], buffer), buffer, screen);
  draw_model(ui::utils::main_block("Player model", panes[1], buffer), buffer, screen);
}

void MultiplayerConfig::draw_logo(const kit::Rect &inner, kit::Buffer &buffer, const ui::Screen &screen) {
  // With no preview, the pane is left untouched, not even cleared.
  if (!logo->preview) return;
  ui::utils::clear_area(inner, buffer);
  // A zero handle is not drawn, which leaves the pane cleared.
  if (logo->preview->picture.handle != 0)
    ui::draw_picture(screen, inner, logo->preview->picture, logo->preview->stripes);
}

void MultiplayerConfig::draw_model(const kit::Rect &inner, kit::Buffer &buffer, const ui::Screen &screen) {
  // Stored for key_event, which routes keys by whether the pointer lies inside this pane as it was
  // last drawn.
  model_pane = inner;
  if (model->preview) {
    ui::utils::clear_area(inner, buffer);
    ui::draw_picture(screen, inner, *model->preview, {});
    return;
  }
  const UiEngine &engine = UiEngine::get();
  const PixelRect pixels = ui::cell_pixels(screen, inner);
  // A black background under the rendered model.
  engine.fill_rgba(pixels.x, pixels.y, pixels.width, pixels.height, 0, 0, 0, 255);
  cl_entity_s *entity = engine.get_player_model_raw();
  if (entity == nullptr) {
    // Without a player entity, the model's name is shown as text instead.
    buffer.set_stringn(inner.x, inner.y, utf8_lossy(engine.get_cvar_string("model")), inner.width, kit::Style());
    return;
  }
  // A pane without pixels has no view to render into.
  if (pixels.width <= 0 || pixels.height <= 0) return;
  entity_state_s &state = entity->curstate;
  // Shows the model with body 0, normal render mode and full opacity, whatever state it was left
  // in.
  state.body = 0;
  state.rendermode = 0;
  state.renderamt = 255;
  const ref_viewpass_s pass = ViewPassBuilder(pixels.x, pixels.y, kFovX).build(pixels.width, pixels.height);
  // Far enough that the model's height fills the pane's.
  const float distance = kHalfHeight / std::tan(pass.fov_y * 0.5f * kDegToRad);
  // The model is placed on the view's x axis at that distance, with both origin copies set. For
  // example, a vertical field of 30 degrees gives 45 / tan 15°, about 168 units.
  entity->origin[0] = distance;
  state.origin[0] = distance;
  // The scene is cleared first, so only this entity is rendered into the pass.
  engine.clear_scene();
  engine.create_visible_entity_raw(ET_NORMAL, entity);
  engine.render_scene(pass);
}

Control MultiplayerConfig::key_event(ui::Ui &ui, const ui::KeyEvent &event) {
  if (!model->dragging) {
    const auto [column, row] = ui.backend().mouse_cell();
    // While list.grabbed is set, keys stay with the list even when the pointer is over the model.
    if (list.grabbed || !model_pane.contains(column, row)) return list.key_event(ui, event);
  }
  // The pointer rests over the model, or drags it: the key is the model's.
  preview_key(event);
  return Control::None;
}

void MultiplayerConfig::preview_key(const ui::KeyEvent &event) {
  const Key &key = event.key;
  if (key.tag == Key::DragStart || key.tag == Key::DragEnd) {
    // DragStart sets the flag and DragEnd clears it. While it is set, key_event sends every key
    // here regardless of the pointer.
    model->dragging = key.tag == Key::DragStart;
    return;
  }
  const bool step = key.tag == Key::Mouse && (key.a == 0 || key.a == 1);
  if (!step && key.tag != Key::DragMove) return;
  cl_entity_s *entity = UiEngine::get().get_player_model_raw();
  if (entity == nullptr) return;
  if (step) {
    int32_t &sequence = entity->curstate.sequence;
    // Key 0 steps the sequence up, stopping at INT32_MAX. Key 1 steps it down, stopping at 0, so
    // from 0 it stays 0 and a negative value becomes 0.
    sequence = key.a == 0 ? (sequence < INT32_MAX ? sequence + 1 : sequence) : std::max(sequence, 1) - 1;
    LOG_TRACE(kTarget, "player model preview animation sequence is %d", sequence);
    return;
  }
  // During a drag, key.a is scaled by both constants and the result is wrapped into the half-turn
  // range.
  const float yaw = wrap_yaw(entity->angles[1] + static_cast<float>(key.a) * kYawPerPixel * kYawScale);
  entity->angles[1] = yaw;
  // Both angle copies are kept equal, as in the constructor.
  entity->curstate.angles[1] = yaw;
}

}  // namespace menu::screens
