// Stand-in for the view calculation until it is built.
#include "cl_dll/exports.h"

void V_CalcRefdef(ref_params_t *pparams) {}
