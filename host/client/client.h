// The loaded client library, bound in the engine's order: F, Initialize(7),
// HUD_GetRenderInterface(37), HUD_MobilityInterface (when the engine has a mobile
// table), HUD_GetStudioModelInterface(1), HUD_Init, HUD_VidInit. Frames and user
// messages are then driven from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cdll_int.h"
#include "engine/mobility_api.h"
#include "engine/render_api.h"
#include "engine/studio_api.h"
#include "host/loader/bind_result.h"

namespace host {

struct ClientLibrary {
  Library library;
  cldll_func_t funcs{};      // what F filled
  cl_enginefunc_t engine{};  // the tables handed over
  render_api_t render{};
  mobile_engfuncs_t mobile{};
  engine_studio_api_t studio{};
  r_studio_interface_t *studio_interface = nullptr;
};

// How far BindClient goes; a test may stop part-way to look at one step.
struct ClientBindSteps {
  bool render = true;     // HUD_GetRenderInterface, when exported
  bool mobile = true;     // HUD_MobilityInterface, when exported and the engine offers the table
  bool studio = true;     // HUD_GetStudioModelInterface, when the table has it
  bool init = true;       // HUD_Init
  bool vid_init = true;   // HUD_VidInit
  bool move_init = true;  // the player hulls and pClientMoveInit, as a map load does
};

// Binds the client library; it stays loaded for the rest of the run. Answers
// "Initialize(7)", "HUD_GetRenderInterface(37)", "HUD_MobilityInterface" and
// "HUD_GetStudioModelInterface(1)", those that were asked.
BindResult BindClient(Library library, const ClientBindSteps &steps = {});
ClientLibrary *CurrentClient();

// Hands one user message to the client's hook of that name. Returns the handler's
// answer, or -1 when the client hooked no such message.
int DeliverUserMessage(const std::string &name, const std::vector<uint8_t> &payload);

// The client's part of the engine frame at the engine clock's time, in two steps around
// the renderer's scene: the update (client data, HUD_Frame, the entity steps; the draw
// record starts afresh) and the redraw. ClientFrame runs both.
void ClientUpdate();
void ClientRedraw(int intermission = 0);
void ClientFrame(int intermission = 0);

}  // namespace host
