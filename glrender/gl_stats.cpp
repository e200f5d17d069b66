// The r_speeds statistics: emptied at frame start, built from the frame's counters at
// frame end when the last view drew the world, handed to the engine on request.
#include "glrender/gl_stats.h"

#include <cstring>

#include "glrender/r_entries.h"
#include "public/float_to_int.h"

// The counters grow during the frame and are zeroed in GL_BackendEndFrame only after the r_speeds
// text has been built from them, so a pass that returns early leaves them to add up until the next
// reset.
ref_speeds_t r_stats;
char r_speeds_msg[1024];

// Emptied at each frame start, so a frame that builds no text hands out an empty string rather
// than the last one.
void GL_BackendStartFrame(void) { r_speeds_msg[0] = '\0'; }

void GL_BackendEndFrame(void) {
  // Text is built only when r_speeds is above zero and the current view pass drew the world.
  if (r_speeds->value <= 0.0f || (RI.rvp.flags & VIEWPASS_DRAW_WORLD) == 0) return;

  // Without a current draw list the first entry of the draw stack is counted.
  const draw_list_t *list = tr.draw_list != nullptr ? tr.draw_list : &tr.draw_stack[0];
  // r_speeds 2.7 truncates to 2; values outside 1 to 5 build no text but still zero the counters.
  switch (Q_TruncateToInt(r_speeds->value)) {
    case 1:
      Q_snprintf(r_speeds_msg, sizeof(r_speeds_msg), "%3i wpoly, %3i apoly\n%3i epoly, %3i spoly",
                 r_stats.c_world_polys, r_stats.c_alias_polys, r_stats.c_studio_polys, r_stats.c_sprite_polys);
      break;
    case 2: {
      // The index of the current leaf in the world's leaf array.
      const int leaf =
          RI.viewleaf != nullptr && tr.worldmodel != nullptr ? static_cast<int>(RI.viewleaf - tr.worldmodel->leafs) : 0;
      Q_snprintf(r_speeds_msg, sizeof(r_speeds_msg),
                 "Renderer: ^1Engine^7\n\nvisible leafs:\n%3i leafs\ncurrent leaf %3i\nReciusiveWorldNode: %3lf "
                 "secs\nDrawTextureChains %lf",
                 r_stats.c_world_leafs, leaf, r_stats.t_world_node, r_stats.t_world_draw);
      break;
    }
    case 3:
      Q_snprintf(r_speeds_msg, sizeof(r_speeds_msg),
                 "%3i alias models drawn\n%3i studio models drawn\n%3i sprites drawn", r_stats.c_alias_models_drawn,
                 r_stats.c_studio_models_drawn, r_stats.c_sprite_models_drawn);
      break;
    case 4:
      Q_snprintf(r_speeds_msg, sizeof(r_speeds_msg), "%3i static entities\n%3i normal entities\n%3i server entities",
                 r_stats.c_client_ents,
                 static_cast<int>(list->num_solid_entities + list->num_trans_entities - r_stats.c_client_ents),
                 static_cast<int>(gEngfuncs.EngineGetParm(PARM_NUMENTITIES, 0)));
      break;
    case 5:
      Q_snprintf(r_speeds_msg, sizeof(r_speeds_msg), "%3i tempents\n%3i viewbeams\n%3i particles",
                 r_stats.c_active_tents_count, r_stats.c_view_beams_count, r_stats.c_particle_count);
      break;
    default:
      break;
  }

  memset(&r_stats, 0, sizeof(r_stats));
}

qboolean R_SpeedsMessage(char *out, size_t size) {
  // A client library that fills the buffer itself wins, and the renderer's own text is not used.
  if (gEngfuncs.drawFuncs != nullptr && gEngfuncs.drawFuncs->R_SpeedsMessage != nullptr &&
      gEngfuncs.drawFuncs->R_SpeedsMessage(out, size))
    return true;
  // The text is copied only when r_speeds is on and there is a buffer; Q_strncpy cuts it to size.
  if (r_speeds->value <= 0.0f || out == nullptr || size == 0) return false;
  Q_strncpy(out, r_speeds_msg, size);
  return true;
}
