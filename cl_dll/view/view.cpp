// The view's entry point, its variables and the globals other parts read.
#include "cl_dll/view/view.h"

#include <cmath>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/player_info.h"
#include "cl_dll/view/view_cvars.h"
#include "pm_shared/pm_math.h"

vec3_t v_origin = {0.0f, 0.0f, 0.0f};
vec3_t v_angles = {0.0f, 0.0f, 0.0f};
vec3_t v_lastAngles = {0.0f, 0.0f, 0.0f};
vec3_t v_sim_org = {0.0f, 0.0f, 0.0f};
vec3_t v_cl_angles = {0.0f, 0.0f, 0.0f};
float v_frametime = 0.0f;
vec3_t dead_viewangles = {0.0f, 0.0f, 0.0f};

// Each pointer stays null until V_Init stores the engine's registered variable in it.
cvar_t *scr_ofsx = nullptr;
cvar_t *scr_ofsy = nullptr;
cvar_t *scr_ofsz = nullptr;
cvar_t *v_centermove = nullptr;
cvar_t *v_centerspeed = nullptr;
cvar_t *cl_bobcycle = nullptr;
cvar_t *cl_bob = nullptr;
cvar_t *cl_bobup = nullptr;
cvar_t *cl_waterdist = nullptr;
cvar_t *cl_chasedist = nullptr;
cvar_t *cl_quakeguns = nullptr;
cvar_t *cl_weaponlag = nullptr;

namespace {

// Binds a global cvar pointer to its name, default text and flags, so V_Init registers all of
// kVariables in one loop.
struct ViewVariable
{
	cvar_t **var;
	const char *name;
	const char *value;
	// FCVAR_ARCHIVE, set here on cl_bob, cl_quakeguns and cl_weaponlag, makes the engine save the
	// value with its configuration.
	int flags;
};

// In registration order.
const ViewVariable kVariables[] = {
	{&scr_ofsx, "scr_ofsx", "0", 0},
	{&scr_ofsy, "scr_ofsy", "0", 0},
	{&scr_ofsz, "scr_ofsz", "0", 0},
	{&v_centermove, "v_centermove", "0.15", 0},
	{&v_centerspeed, "v_centerspeed", "500", 0},
	{&cl_bobcycle, "cl_bobcycle", "0.8", 0},
	{&cl_bob, "cl_bob", "0.01", FCVAR_ARCHIVE},
	{&cl_bobup, "cl_bobup", "0.5", 0},
	{&cl_waterdist, "cl_waterdist", "4", 0},
	{&cl_chasedist, "cl_chasedist", "112", 0},
	{&cl_quakeguns, "cl_quakeguns", "0", FCVAR_ARCHIVE},
	{&cl_weaponlag, "cl_weaponlag", "0", FCVAR_ARCHIVE},
};

}  // namespace

void V_Init()
{
	for (const ViewVariable &v : kVariables)
		*v.var = gEngfuncs.pfnRegisterVariable(v.name, v.value, v.flags);
}

void V_DropPunchAngle(float frametime, float *punchangle)
{
	// VectorNormalize leaves a unit vector and returns the old length; the length then shrinks by
	// 10 plus half of itself per second, e.g. 4 at frametime 0.1 gives 4 - 12 * 0.1 = 2.8, and it
	// never goes below zero.
	float len = VectorNormalize(punchangle);
	len = static_cast<float>(len - (10.0 + len * 0.5) * frametime);
	if (len < 0.0f)
		len = 0.0f;
	VectorScale(punchangle, len, punchangle);
}

void V_CalcRefdef(ref_params_t *pparams)
{
	if (pparams == nullptr)
		return;
	// Intermission wins over spectating (g_iUser1 non-zero), which wins over third person; only
	// the remaining case gets the first-person view.
	if (pparams->intermission)
		V_CalcIntermissionRefdef(pparams);
	else if (g_iUser1)
		V_CalcSpectatorRefdef(pparams);
	else if (CL_IsThirdPerson())
		V_CalcThirdPersonRefdef(pparams);
	else
		V_CalcNormalRefdef(pparams);
}
