// The views that are not the player's own eye: the intermission view and the third-person
// camera behind the local player.
#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/view/view.h"
#include "cl_dll/view/view_cvars.h"
#include "cl_dll/view/view_parts.h"
#include "engine/cl_entity.h"
#include "engine/model.h"
#include "pm_shared/pm_math.h"

namespace {

// The eye height this view has climbed to so far, kept apart from the first-person step state;
// whenever the step case does not apply it snaps back to the predicted origin's height.
float g_thirdPersonStepHeight = 0.0f;
// The time of the previous third-person frame; steptime is measured from it.
float g_thirdPersonLastTime = 0.0f;

}  // namespace

// The eye sits on the predicted origin with the player's own angles and no weapon. A spectate-only
// client then takes the spectator camera instead. The results also go to the v_ globals for the
// other view code.
void V_CalcIntermissionRefdef(ref_params_t *pparams)
{
	_VectorCopy(pparams->simorg, pparams->vieworg);
	_VectorCopy(pparams->cl_viewangles, pparams->viewangles);
	if (cl_entity_t *view = gEngfuncs.GetViewModel())
		view->model = nullptr;

	// The sway of the intermission camera, whatever the HUD's.
	const float oldIdleScale = v_idlescale;
	v_idlescale = 1.0f;
	V_AddIdle(pparams);
	// Restored so that every other view reads the setting's own value again.
	v_idlescale = oldIdleScale;

	// The spectator camera replaces the origin and angles computed above, and with them the idle
	// sway.
	if (gEngfuncs.IsSpectateOnly())
	{
		_VectorCopy(gHUD.m_Spectator.m_cameraOrigin, pparams->vieworg);
		_VectorCopy(gHUD.m_Spectator.m_cameraAngles, pparams->viewangles);
	}
	_VectorCopy(pparams->cl_viewangles, v_cl_angles);
	_VectorCopy(pparams->vieworg, v_origin);
	_VectorCopy(pparams->viewangles, v_angles);
}

// The eye goes over the predicted origin and takes the punch. Steps are then smoothed, and the eye
// is moved back along the camera offset's angles and handed to the chase code.
void V_CalcThirdPersonRefdef(ref_params_t *pparams)
{
	_VectorAdd(pparams->simorg, pparams->viewheight, pparams->vieworg);
	_VectorAdd(pparams->cl_viewangles, pparams->punchangle, pparams->viewangles);
	_VectorCopy(pparams->viewangles, v_angles);
	_VectorCopy(pparams->viewangles, v_lastAngles);
	for (int i = 0; i < 3; ++i)
		pparams->vieworg[i] += 1.0f / 32.0f;

	// Steps, as in first person but lagging at most a step's height.
	const float z = pparams->simorg[2];
	// Example: z 100, climbed height 82, 0.04 s since the last frame. The height becomes 82 + 6 =
	// 88, which lags 12, within a stepsize of 18. The eye is lowered by 12.
	if (!pparams->smoothing && pparams->onground && z - g_thirdPersonStepHeight > 0.0f)
	{
		float steptime = pparams->time - g_thirdPersonLastTime;
		if (steptime < 0.0f)
			steptime = 0.0f;
		// The lag limit falls back to 18 when there are no movement variables.
		const float maxLag = pparams->movevars ? pparams->movevars->stepsize : 18.0f;
		g_thirdPersonStepHeight += steptime * 150.0f;
		if (g_thirdPersonStepHeight > z)
			g_thirdPersonStepHeight = z;
		if (z - g_thirdPersonStepHeight > maxLag)
			g_thirdPersonStepHeight = z - maxLag;
		pparams->vieworg[2] += g_thirdPersonStepHeight - z;
	}
	else
	{
		g_thirdPersonStepHeight = z;
	}
	// This is stored on every frame, not only in the step case, so steptime never spans more than
	// one frame.
	g_thirdPersonLastTime = pparams->time;

	vec3_t offset, cameraAngles, forward;
	// As used here, the offset holds a pitch, a yaw and a distance. The camera's roll is always
	// zero.
	CL_CameraOffset(offset);
	cameraAngles[PITCH] = offset[0];
	cameraAngles[YAW] = offset[1];
	cameraAngles[ROLL] = 0.0f;
	AngleVectors(cameraAngles, forward, nullptr, nullptr);
	VectorMA(pparams->vieworg, -offset[2], forward, pparams->vieworg);
	_VectorCopy(cameraAngles, pparams->viewangles);
	// V_GetChaseOrigin takes the backed-off eye and cl_chasedist, and its result overwrites
	// vieworg.
	V_GetChaseOrigin(pparams->viewangles, pparams->vieworg, V_CvarValue(cl_chasedist), pparams->vieworg);

	if (cl_entity_t *player = gEngfuncs.GetLocalPlayer())
	{
		// The model's pitch is minus a third of the camera's: a camera pitch of 30 gives -10. The
		// spectator code undoes this by multiplying by -3.
		const float pitch = V_WrapAngle(pparams->viewangles[PITCH]) / -3.0f;
		player->angles[PITCH] = pitch;
		player->curstate.angles[PITCH] = pitch;
		player->prevstate.angles[PITCH] = pitch;
		player->latched.prevangles[PITCH] = pitch;
	}
}
