// MultiplayerConfig: the player's name, logo and logo colour, player model with its top
// and bottom colours, and the high-quality-models switch, beside a preview of the logo and
// one of the model. The model is the engine's preview entity, rendered by the engine into
// the pane; the pointer turns it by dragging and steps its animation with the buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "menu/screens/player_previews.h"
#include "menu/ui/menu.h"
#include "menu/widgets/config_backend.h"
#include "menu/widgets/config_list.h"

namespace menu::screens {

// The player's name: the console variable name, read with invalid UTF-8 replaced.
class PlayerName : public widgets::ConfigBackend<std::string> {
 public:
  std::optional<std::string> read() const override;
  void write(const std::string &value) override;
};

// cl_logofile as the row of the logo of that name.
class LogoConfig : public widgets::ConfigBackend<uint32_t> {
 public:
  explicit LogoConfig(std::shared_ptr<Logo> logo) : logo_(std::move(logo)) {}
  std::optional<uint32_t> read() const override;
  void write(const uint32_t &row) override;

 private:
  std::shared_ptr<Logo> logo_;
};

// cl_logocolor as the row of that colour.
class LogoColorConfig : public widgets::ConfigBackend<uint32_t> {
 public:
  explicit LogoColorConfig(std::shared_ptr<Logo> logo) : logo_(std::move(logo)) {}
  std::optional<uint32_t> read() const override;
  void write(const uint32_t &row) override;

 private:
  std::shared_ptr<Logo> logo_;
};

// The console variable model as the row of that model.
class ModelConfig : public widgets::ConfigBackend<uint32_t> {
 public:
  explicit ModelConfig(std::shared_ptr<Model> model) : model_(std::move(model)) {}
  std::optional<uint32_t> read() const override;
  void write(const uint32_t &row) override;

 private:
  std::shared_ptr<Model> model_;
};

// topcolor or bottomcolor.
class ModelColorConfig : public widgets::ConfigBackend<float> {
 public:
  ModelColorConfig(const char *cvar, std::shared_ptr<Model> model) : cvar_(cvar), model_(std::move(model)) {}
  std::optional<float> read() const override;
  void write(const float &value) override;

 private:
  const char *cvar_;
  std::shared_ptr<Model> model_;
};

class MultiplayerConfig : public ui::Menu {
 public:
  MultiplayerConfig();

  void vid_init() override { model->update_preview(); }
  void draw(const kit::Rect &area, kit::Buffer &buffer, const ui::Screen &screen) override;
  ui::Control key_event(ui::Ui &ui, const ui::KeyEvent &event) override;
  bool mouse_event(ui::Ui &ui) override { return list.mouse_event(ui); }

  widgets::ConfigList list;
  std::shared_ptr<Logo> logo;
  std::shared_ptr<Model> model;
  kit::Rect model_pane;  // cells inside the model pane's border at the last draw

 private:
  void draw_logo(const kit::Rect &inner, kit::Buffer &buffer, const ui::Screen &screen);
  void draw_model(const kit::Rect &inner, kit::Buffer &buffer, const ui::Screen &screen);
  // A key that belongs to the model under the pointer.
  void preview_key(const ui::KeyEvent &event);
};

}  // namespace menu::screens
