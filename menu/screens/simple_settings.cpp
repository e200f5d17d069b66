/*
 * Builds the fixed settings screens. Each constructor appends rows to the inherited list in
 * on-screen order, and binds each checkbox or slider to a console variable by name. The titles
 * come through Strings::get, and the list shows them under the title given to SettingsScreen.
 */
#include "menu/screens/simple_settings.h"

#include <cstring>

#include "menu/engine/ui_engine.h"
#include "menu/ui/strings.h"

namespace menu::screens {

VoiceConfig::VoiceConfig() : SettingsScreen("Voice settings") {
  list.checkbox(Strings::get("#Tavrun_EnableVoice"), "voice_modenable");
  list.slider(Strings::get("#Tavrun_VoiceTransmitVolume"), "voice_transmit_scale");
  list.slider(Strings::get("#Tavrun_VoiceReceiveVolume"), "voice_scale");
  // These rows are plain text with no console variable behind them, so they only show the two
  // lines.
  list.label("* Uses Opus Codec.");
  list.label("* Open, royalty-free, highly versatile audio codec.");
}

AudioConfig::AudioConfig() : SettingsScreen("Audio settings") {
  list.slider(Strings::get("#Tavrun_SoundEffectVolume"), "volume");
  list.slider(Strings::get("MP3 volume"), "MP3Volume");
  list.slider(Strings::get("#Tavrun_HEVSuitVolume"), "suitvolume");
  list.checkbox(Strings::get("Mute when inactive"), "snd_mute_losefocus");
  list.checkbox(Strings::get("Disable DSP effects"), "room_off");
  list.checkbox(Strings::get("Use Alpha DSP effects"), "dsp_coeff_table");
  list.checkbox(Strings::get("Enable vibration"), "vibration_enable");
  list.slider(Strings::get("Vibration"), "vibration_length");
}

GameConfig::GameConfig() : SettingsScreen("Game settings") {
  const ui_gameinfo2_s *info = UiEngine::get().get_game_info_2();
  // Without game information no row is added, so the list keeps only what with_back put there.
  if (info == nullptr) return;
  // strnlen is bounded by the array size, so a folder name with no NUL inside the array is never
  // read past its end. A length of exactly 5 together with the 5-byte compare matches "bmark" and
  // nothing longer, such as "bmark2".
  if (strnlen(info->gamefolder, sizeof info->gamefolder) == 5 && std::strncmp(info->gamefolder, "bmark", 5) == 0) {
    list.slider(Strings::get("Weapon lag"), "cl_weaponlag");
  }
}

}  // namespace menu::screens
