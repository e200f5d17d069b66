/* What the C translation unit offers the test: its view of the layouts, C
 * functions to put into the tables, and C calls through tables the test fills. */
#pragma once

#include "engine/cdll_int.h"
#include "engine/mobility_api.h"
#include "engine/ref_api.h"
#include "engine/render_api.h"
#include "engine/player_info.h"
#include "engine/studio.h"
#include "engine/studio_api.h"

QORV_EXTERN_C_BEGIN

typedef struct
{
	const char *name;
	size_t value;
} engine_layout_entry_t;

/* The list of layout_list.h as the C compiler sees it; *count receives its length. */
const engine_layout_entry_t *EngineC_Layouts(size_t *count);

/* Fills R_LightPoint, R_StudioEstimateFrame, RefGetParm and WorldToScreen of the
 * renderer table, and LightVec of the render table, with C functions. */
void EngineC_FillRenderer(ref_interface_t *funcs, render_api_t *render);

/* C calls through an engine table that the test filled. */
qboolean EngineC_InitVideo(const ref_api_t *engfuncs, ref_graphic_apis_t type);
void EngineC_Print(const ref_api_t *engfuncs);  /* Con_Printf("%d %s %.2f %c", 7, "seven", 7.25, 'x') */
double EngineC_Time(const ref_api_t *engfuncs); /* pfnTime() */
float EngineC_RandomFloat(const ref_api_t *engfuncs, float lo, float hi);

QORV_EXTERN_C_END
