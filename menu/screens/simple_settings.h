// The settings screens that are nothing but a list over console variables: voice chat,
// sound and vibration, and the game's own settings.
#pragma once

#include "menu/screens/settings_screen.h"

namespace menu::screens {

class VoiceConfig : public SettingsScreen {
 public:
  VoiceConfig();
};

class AudioConfig : public SettingsScreen {
 public:
  AudioConfig();
};

// Only "Back" unless the running game is "bmark"; also when the engine gives no game
// information.
class GameConfig : public SettingsScreen {
 public:
  GameConfig();
};

}  // namespace menu::screens
