// Stand-in for the view calculation until it is built.
#include "cl_dll/stubs/view.h"

#include "cl_dll/exports.h"

vec3_t dead_viewangles = {0.0f, 0.0f, 0.0f};
vec3_t v_angles = {0.0f, 0.0f, 0.0f};

void V_Init() {}

void V_CalcRefdef(ref_params_t *pparams) {}
