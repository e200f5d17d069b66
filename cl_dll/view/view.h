// The view: where the eye is and where the weapon is drawn, computed once for every view
// the engine draws. First person (bob, roll, sway, shake, punch, water, steps, weapon lag
// and the smoothing of the predicted origin), the dead and intermission views, the
// third-person camera, and a spectator's chase, in-eye and overview-map cameras.
#pragma once

#include "engine/basetypes.h"
#include "engine/ref_params.h"

// The final view of the last frame, read by the weapon prediction, the effects and the
// spectator code.
extern vec3_t v_origin;
extern vec3_t v_angles;
extern vec3_t v_lastAngles;
// The engine's predicted origin and the player's own angles for this spectator frame.
extern vec3_t v_sim_org;
extern vec3_t v_cl_angles;
extern float v_frametime;
// The last view angles while alive; the input code keeps them and the dead look along them.
extern vec3_t dead_viewangles;

// Registers the view's console variables (from the input set-up).
void V_Init();
// Decays a punch angle toward zero over frametime.
void V_DropPunchAngle(float frametime, float *punchangle);

// The first-person view, also the spectator's in-eye view.
void V_CalcNormalRefdef(ref_params_t *pparams);
// The spectator's views, main and inset.
void V_CalcSpectatorRefdef(ref_params_t *pparams);
void V_CalcIntermissionRefdef(ref_params_t *pparams);
void V_CalcThirdPersonRefdef(ref_params_t *pparams);

// Spectator cameras, shared with the spectator controller and its overview.
void V_ResetChaseCam();
void V_GetChasePos(int target, float *cl_angles, float *origin, float *angles);
void V_GetInEyePos(int target, float *origin, float *angles);
void V_GetMapFreePosition(float *cl_angles, float *origin, float *angles);
void V_GetMapChasePosition(int target, float *cl_angles, float *origin, float *angles);
// A camera point `distance` behind origin along angles, kept 8 units off the first
// obstacle.
void V_GetChaseOrigin(float *angles, float *origin, float distance, float *returnvec);
void V_SmoothInterpolateAngles(float *start, float *end, float *final, float degreesPerSec);
float MaxAngleBetweenAngles(float *a1, float *a2);
// The first-person model of a third-person weapon model ("/p_" to "/v_"), 0 for none.
int V_FindViewModelByWeaponModel(int weaponindex);
