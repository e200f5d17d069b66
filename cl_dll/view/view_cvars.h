// The view's console variables, registered by V_Init; null until then.
#pragma once

#include "engine/cvar.h"

extern cvar_t *scr_ofsx;
extern cvar_t *scr_ofsy;
extern cvar_t *scr_ofsz;
extern cvar_t *v_centermove;
extern cvar_t *v_centerspeed;
extern cvar_t *cl_bobcycle;
extern cvar_t *cl_bob;
extern cvar_t *cl_bobup;
extern cvar_t *cl_waterdist;
extern cvar_t *cl_chasedist;
extern cvar_t *cl_quakeguns;
extern cvar_t *cl_weaponlag;

// A variable's value, 0 while it is missing.
inline float V_CvarValue(const cvar_t *var)
{
	return var ? var->value : 0.0f;
}
