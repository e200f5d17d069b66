/*
 * The engine's records that the tables pass by pointer.
 *
 * Most are declared by name only; a record gets its fields, as far as our code
 * reads them, in the header of the table family that passes it
 * (engine/client_records.h, engine/menu_preview.h), so that nothing here guesses
 * at a layout. Records that two families pass have a header of their own: the
 * loaded model (engine/model.h), the entity (engine/cl_entity.h) and the view
 * pass (engine/view_pass.h).
 * The same typedef may be repeated elsewhere with the same tag.
 */
#pragma once

#include "engine/basetypes.h"

QORV_EXTERN_C_BEGIN

/* Scene and entity records. */
typedef struct cl_entity_s cl_entity_t;
typedef struct entity_state_s entity_state_t;
typedef struct player_info_s player_info_t;
typedef struct efrag_s efrag_t;
typedef struct dlight_s dlight_t;
typedef struct lightstyle_s lightstyle_t;
typedef struct particle_s particle_t;
typedef struct beam_s BEAM;
typedef struct tempent_s TEMPENTITY;
typedef struct remap_info_s remap_info_t;
typedef struct screenfade_s screenfade_t;
typedef struct con_nprint_s con_nprint_t;
typedef struct ref_viewpass_s ref_viewpass_t;
typedef struct ref_overview_s ref_overview_t;

/* Models and the world. */
#include "engine/model.h" /* model_t */
typedef struct msurface_s msurface_t;
typedef struct mnode_s mnode_t;
typedef struct mleaf_s mleaf_t;
typedef struct decal_s decal_t;
typedef struct mspriteframe_s mspriteframe_t;
typedef struct cache_user_s cache_user_t;
typedef struct sortedface_s sortedface_t;

/* Studio models. */
typedef struct studiohdr_s studiohdr_t;
typedef struct mstudioseqdesc_s mstudioseqdesc_t;
typedef struct mstudioanim_s mstudioanim_t;
typedef struct mstudioevent_s mstudioevent_t;
typedef struct mstudiotex_s mstudiotex_t;

/* Movement and traces. */
typedef struct physent_s physent_t;
typedef struct pmtrace_s pmtrace_t;

/* Render modes of an entity (and of the triangle interface). */
enum
{
	kRenderNormal = 0,
	kRenderTransColor = 1,
	kRenderTransTexture = 2,
	kRenderGlow = 3,
	kRenderTransAlpha = 4,
	kRenderTransAdd = 5
};

QORV_EXTERN_C_END
