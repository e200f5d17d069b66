// The pieces the first-person, third-person and intermission views share.
#pragma once

#include "engine/cl_entity.h"
#include "engine/ref_params.h"

// The bob height of this frame: frozen in the air and within a frame.
float V_CalcBob(ref_params_t *pparams);
// The roll of strafing: side speed over rollspeed, up to rollangle.
float V_CalcRoll(const float *angles, const float *velocity, float rollangle, float rollspeed);
void V_CalcViewRoll(ref_params_t *pparams);
// The idle sway, v_idlescale strong.
void V_AddIdle(ref_params_t *pparams);

// The view model: its angles from the view's, the per-weapon offset of cl_quakeguns and
// its lag behind fast turns.
void V_CalcGunAngle(ref_params_t *pparams);
float GetGunOffset(int weaponId);
void V_CalcQuakeGuns();
void V_CalcViewModelLag(ref_params_t *pparams, float *origin, float *angles);

// An angle wrapped into -180 .. 180.
float V_WrapAngle(float angle);
