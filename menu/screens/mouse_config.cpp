/*
 * Builds the mouse settings screen from plain variable checkboxes, a sensitivity slider and three
 * custom backends. MouseInvert keeps inversion as the sign of m_pitch. MouseLook reads the
 * engine's in_mlook button record and changes it with client commands instead of a variable. Each
 * Look switch is disabled while that button is held. The record is looked up again on every read,
 * so the widgets follow button changes made elsewhere.
 */
#include "menu/screens/mouse_config.h"

#include <cmath>

#include "menu/engine/ui_engine.h"
#include "menu/ui/strings.h"

namespace menu::screens {

using widgets::CheckBox;
using widgets::ConfigEntryBuilder;

namespace {

// The in_mlook record, null when the engine has none.
const ui_kbutton_s *mouse_look_record() { return UI_ENGINE(pfnKeyGetState)("in_mlook"); }

bool mouse_look_held() {
  const ui_kbutton_s *record = mouse_look_record();
  // Only bit 1 of the state counts as held. Without a record this answers not held, so the Look
  // switches stay enabled.
  return record != nullptr && (record->state & 1) != 0;
}

}  // namespace

// A negative m_pitch means inverted, and zero counts as not inverted.
std::optional<bool> MouseInvert::read() const { return UiEngine::get().get_cvar_float("m_pitch") < 0.0f; }

void MouseInvert::write(const bool &value) {
  // Keeps the magnitude and sets only the sign, so 3 becomes -3 when inversion is turned on and
  // back to 3 when it is turned off.
  const float magnitude = std::fabs(UiEngine::get().get_cvar_float("m_pitch"));
  UiEngine::get().set_cvar_float("m_pitch", value ? -magnitude : magnitude);
}

bool MouseLook::is_enabled() const { return mouse_look_record() != nullptr; }

std::optional<bool> MouseLook::read() const {
  const ui_kbutton_s *record = mouse_look_record();
  // Without a record the checkbox shows on, and is_enabled keeps it from being changed.
  return record == nullptr || (record->state & 1) != 0;
}

// Presses or releases the button as a console command. The newline ends the command.
void MouseLook::write(const bool &value) { UiEngine::get().client_cmd(false, value ? "+mlook\n" : "-mlook\n"); }

bool Look::is_enabled() const { return !mouse_look_held(); }

std::optional<bool> Look::read() const { return UiEngine::get().get_cvar_float(name_.c_str()) != 0.0f; }

void Look::write(const bool &value) { UiEngine::get().set_cvar_float(name_.c_str(), value ? 1.0f : 0.0f); }

MouseConfig::MouseConfig() : SettingsScreen("Mouse settings") {
  list.checkbox(Strings::get("Crosshair"), "crosshair");
  list.push(ConfigEntryBuilder<CheckBox>()
                .label(Strings::get("#Tavrun_ReverseMouse"))
                .build(std::make_unique<MouseInvert>()));
  list.push(
      ConfigEntryBuilder<CheckBox>().label(Strings::get("#Tavrun_MouseLook")).build(std::make_unique<MouseLook>()));
  list.push(
      ConfigEntryBuilder<CheckBox>().label(Strings::get("Look spring")).build(std::make_unique<Look>("lookspring")));
  list.push(
      ConfigEntryBuilder<CheckBox>().label(Strings::get("Look strafe")).build(std::make_unique<Look>("lookstrafe")));
  list.checkbox(Strings::get("#Tavrun_MouseFilter"), "look_filter");
  list.checkbox(Strings::get("#Tavrun_AutoAim"), "sv_aim");
  list.checkbox(Strings::get("#Tavrun_RawInput"), "m_rawinput");
  ConfigEntryBuilder<widgets::Slider> sensitivity;
  sensitivity.widget.max = 20.0f;
  sensitivity.widget.step = 0.1f;
  // Bound directly to its variable, moving in steps of 0.1 up to 20.
  list.push(sensitivity.label(Strings::get("#Tavrun_MouseSensitivity")).build_for_cvar("sensitivity"));
}

}  // namespace menu::screens
