// Engine commands the menu's screens send that the stand-in answers itself: vid_setmode,
// and +mlook and -mlook over the stand-in's own in_mlook record, which a client library
// takes over with its own commands and button records when it is loaded.
#include <cstddef>

#include "engine/usercmd.h"
#include "host/client/client.h"
#include "host/core/engine.h"
#include "host/menu/menu_engine.h"

namespace host {

namespace {

// The client's button record and the menu's view of one are the same twelve bytes.
static_assert(sizeof(kbutton_t) == sizeof(ui_kbutton_s), "a client button record is what the menu reads");
static_assert(offsetof(kbutton_t, state) == offsetof(ui_kbutton_s, state), "the state sits at byte 8 in both");

void SetLook(bool down) {
  Engine().commands.EchoParsed();
  const auto found = MenuHost().buttons.find("in_mlook");
  if (found == MenuHost().buttons.end()) return;
  found->second.state = down ? (found->second.state | 1) : (found->second.state & ~1);
}

void LookDown() { SetLook(true); }
void LookUp() { SetLook(false); }
void VidSetMode() { Engine().commands.EchoParsed(); }

const StandInCommandRegistrar kLookDown("+mlook", LookDown);
const StandInCommandRegistrar kLookUp("-mlook", LookUp);
const StandInCommandRegistrar kVidSetMode("vid_setmode", VidSetMode);

}  // namespace

ui_kbutton_s *MenuButtonState(const char *name) {
  if (name == nullptr) return nullptr;
  if (const ClientLibrary *client = CurrentClient(); client != nullptr && client->funcs.pFindKey != nullptr) {
    return reinterpret_cast<ui_kbutton_s *>(client->funcs.pFindKey(name));
  }
  const auto found = MenuHost().buttons.find(name);
  return found == MenuHost().buttons.end() ? nullptr : &found->second;
}

}  // namespace host
