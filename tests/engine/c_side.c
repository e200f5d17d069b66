/* The engine is C: this unit includes every engine header as C (all but the two
 * headers of C++ objects, interface.h and game_menu.h) and builds the C side of
 * the cross-language checks. */
#include "tests/engine/c_side.h"

#include "engine/basetypes.h"
#include "engine/cdll_int.h"
#include "engine/client_records.h"
#include "engine/cvar.h"
#include "engine/demo_api.h"
#include "engine/efx_api.h"
#include "engine/entity_state.h"
#include "engine/event_api.h"
#include "engine/fs_api.h"
#include "engine/image.h"
#include "engine/local_state.h"
#include "engine/menu_api.h"
#include "engine/menu_exports.h"
#include "engine/menu_preview.h"
#include "engine/menu_records.h"
#include "engine/mobility_api.h"
#include "engine/player_move.h"
#include "engine/records.h"
#include "engine/ref_api.h"
#include "engine/render_api.h"
#include "engine/server_engine.h"
#include "engine/sprite.h"
#include "engine/studio_api.h"
#include "engine/triangleapi.h"
#include "engine/view_pass.h"
#include "engine/usercmd.h"
#include "tests/engine/layout_list.h"

/* Each list item becomes its printed name plus the size or offset the C compiler computes; the C++
   test builds names the same way, so entries pair by position and by name. */
#define ENTRY_SIZE(type) {"sizeof(" #type ")", sizeof(type)},
#define ENTRY_OFFSET(type, member) {"offsetof(" #type ", " #member ")", offsetof(type, member)},

static const engine_layout_entry_t layouts[] = {ENGINE_LAYOUT_LIST(ENTRY_SIZE, ENTRY_OFFSET)};

/* Returns the static table in the list's order; its length is the element count of layouts. */
const engine_layout_entry_t *EngineC_Layouts(size_t *count)
{
	*count = sizeof(layouts) / sizeof(layouts[0]);
	return layouts;
}

/* Distinct values in every channel, so that a swapped or shifted field shows. */
static colorVec C_LightPoint(const vec3_t point)
{
	colorVec c;
	c.r = (unsigned int)point[0];
	c.g = (unsigned int)point[1];
	c.b = (unsigned int)point[2];
	/* Alpha is a fixed bit pattern, unlike any coordinate passed in. */
	c.a = 0xA5A5A5A5u;
	return c;
}

static float C_StudioEstimateFrame(cl_entity_t *e, mstudioseqdesc_t *seq, double time)
{
	(void)e;
	(void)seq;
	/* Returns half the time, so 2.5 gives 1.25; this checks that a float returned from C arrives
	   whole. */
	return (float)(time * 0.5);
}

static intptr_t C_RefGetParm(int parm, int arg)
{
	/* Any other parameter gives arg times 1000 plus parm, so an arg of -2 yields a negative
	   intptr_t and shows whether the sign survives. */
	return parm == PARM_GL_CONTEXT_TYPE ? CONTEXT_TYPE_SOFTWARE : (intptr_t)arg * 1000 + parm;
}

static int C_WorldToScreen(const vec3_t world, vec3_t screen)
{
	/* A different offset on each axis makes a swapped component visible. */
	screen[0] = world[0] + 1.0f;
	screen[1] = world[1] + 2.0f;
	screen[2] = world[2] + 3.0f;
	return 1;
}

static colorVec C_LightVec(const float *start, const float *end, float *lspot, float *lvec)
{
	colorVec c;
	c.r = (unsigned int)(end[0] - start[0]);
	c.g = (unsigned int)(end[1] - start[1]);
	c.b = (unsigned int)(end[2] - start[2]);
	/* Alpha records which output pointers were given: 1 for lspot, 2 for lvec and 3 for both. */
	c.a = (lspot != NULL) + 2u * (lvec != NULL);
	return c;
}

void EngineC_FillRenderer(ref_interface_t *funcs, render_api_t *render)
{
	funcs->R_LightPoint = C_LightPoint;
	funcs->R_StudioEstimateFrame = C_StudioEstimateFrame;
	funcs->RefGetParm = C_RefGetParm;
	funcs->WorldToScreen = C_WorldToScreen;
	/* Only these five slots are written; every other slot keeps whatever the caller put there. */
	render->LightVec = C_LightVec;
}

qboolean EngineC_InitVideo(const ref_api_t *engfuncs, ref_graphic_apis_t type)
{
	/* Passes the video type from C into the table's function and returns its answer unchanged. */
	return engfuncs->R_Init_Video(type);
}

void EngineC_Print(const ref_api_t *engfuncs)
{
	engfuncs->Con_Printf("%d %s %.2f %c", 7, "seven", 7.25, 'x');
}

double EngineC_Time(const ref_api_t *engfuncs)
{
	return engfuncs->pfnTime();
}

float EngineC_RandomFloat(const ref_api_t *engfuncs, float lo, float hi)
{
	return engfuncs->COM_RandomFloat(lo, hi);
}
