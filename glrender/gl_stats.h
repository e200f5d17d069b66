// Frame statistics: the counters the drawing code fills during a frame and the r_speeds
// text built from them at frame end.
#pragma once

#include "glrender/r_local.h"

typedef struct ref_speeds_s {
  uint32_t c_world_polys;
  uint32_t c_studio_polys;
  uint32_t c_sprite_polys;
  uint32_t c_alias_polys;
  uint32_t c_world_leafs;
  uint32_t c_view_beams_count;
  uint32_t c_active_tents_count;
  uint32_t c_alias_models_drawn;
  uint32_t c_studio_models_drawn;
  uint32_t c_sprite_models_drawn;
  uint32_t c_particle_count;
  uint32_t c_client_ents;
  double t_world_node;  // seconds
  double t_world_draw;  // seconds
} ref_speeds_t;

extern ref_speeds_t r_stats;
extern char r_speeds_msg[1024];
