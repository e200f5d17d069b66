// The client bound to the stand-in engine over the generated sprites on a 640 x 480
// screen, with the suit on, and helpers to read what the status elements drew.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/client_input/input_engine.h"
#include "host/entities/entities.h"
#include "host/players/players.h"
#include "host/touch/touch_buttons.h"
#include "tests/client/weapon_fixture.h"

namespace hud_test {

using weapon_test::kSuit;
using weapon_test::Msg;

class HudTest : public weapon_test::WeaponHud {
 protected:
  void SetUp() override {
    StartAt(screen_width_, 480);
    Carry(kSuit);
    Frame(1.0);
  }

  // The HUD sprite of that name: handle and rectangle as a draw record writes them.
  static int Handle(const char *name) { return gHUD.GetSprite(gHUD.GetSpriteIndex(name)); }
  static std::string Rect(const wrect_t &rc) {
    char text[64];
    std::snprintf(text, sizeof(text), "(%d %d %d %d)", rc.left, rc.right, rc.top, rc.bottom);
    return text;
  }
  static std::string Rect(const char *name) { return Rect(gHUD.GetSpriteRect(gHUD.GetSpriteIndex(name))); }
  // "SPR_DrawAdditive 0 X Y (RECT)" of a HUD sprite.
  static std::string Additive(int x, int y, const std::string &rect, int frame = 0) {
    return "SPR_DrawAdditive " + std::to_string(frame) + " " + std::to_string(x) + " " + std::to_string(y) + " " + rect;
  }
  static bool Drew(const std::string &line) {
    for (const std::string &draw : Draws()) {
      if (draw == line) return true;
    }
    return false;
  }
  // The colour ("R G B") of the SPR_Set before that draw, empty when it was not drawn.
  static std::string ColourOf(const std::string &draw) {
    const auto &draws = Draws();
    for (size_t i = 1; i < draws.size(); ++i) {
      if (draws[i] != draw || draws[i - 1].compare(0, 8, "SPR_Set ") != 0) continue;
      const std::string set = draws[i - 1].substr(8);
      return set.substr(set.find(' ') + 1);
    }
    return "";
  }
  // The bytes of a table, to see that a message changed none of them.
  template <typename T, size_t N>
  static std::vector<uint8_t> Bytes(const T (&table)[N]) {
    const auto *first = reinterpret_cast<const uint8_t *>(table);
    return std::vector<uint8_t>(first, first + sizeof(table));
  }
  // Subclasses for another screen set this in their constructor.
  int screen_width_ = 640;

  static std::vector<std::string> Console() { return host::Engine().console.Lines(); }
  static bool ConsoleHas(const std::string &text) { return host::Engine().console.Contains(text); }
  static void Name(int player, const std::string &name, bool local = false) {
    host::HostPlayer &record = host::PlayerTable().At(player);
    std::snprintf(record.name, sizeof(record.name), "%s", name.c_str());
    record.thisplayer = local ? 1 : 0;
    if (local) {
      host::Entities().Make(player);
      host::Entities().SetLocalPlayer(player);
    }
  }
};

}  // namespace hud_test
