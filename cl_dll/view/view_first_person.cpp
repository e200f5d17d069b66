// The first-person view: the eye over the predicted origin, kept clear of the water
// surface, smoothed up stairs and, in multiplayer, over the history of predicted origins;
// the weapon drawn in front of it.
#include <climits>
#include <cmath>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/input/input.h"
#include "cl_dll/player_info.h"
#include "cl_dll/view/view.h"
#include "cl_dll/view/view_cvars.h"
#include "cl_dll/view/view_parts.h"
#include "engine/cl_entity.h"
#include "engine/model.h"
#include "pm_shared/pm_math.h"

namespace {

constexpr int kOriginHistory = 64;
// The water search never takes more steps than this, whatever the settings say.
constexpr float kMaxWaterDistance = 256.0f;
// The eye climbs steps at this speed, never lagging further than kMaxStepLag.
constexpr float kStepSpeed = 150.0f;
constexpr float kMaxStepLag = 18.0f;

// The last distinct predicted origins and when they came.
struct viewinterp_t
{
	vec3_t Origins[kOriginHistory];
	float OriginTime[kOriginHistory];
	int CurrentOrigin;  // entries ever written; the slot is this modulo 64
};

viewinterp_t g_interp = {};
vec3_t g_lastRecordedOrigin = {0.0f, 0.0f, 0.0f};
float g_stepHeight = 0.0f;
float g_lastTime = 0.0f;

// A history slot for any count, negative ones included.
int HistorySlot(int count)
{
	return ((count % kOriginHistory) + kOriginHistory) % kOriginHistory;
}

// A search distance as a whole number of steps, within the bound.
int WaterSteps(float distance)
{
	if (!(distance == distance))
		return 0;
	if (distance > kMaxWaterDistance)
		distance = kMaxWaterDistance;
	else if (distance < -kMaxWaterDistance)
		distance = -kMaxWaterDistance;
	return static_cast<int>(distance);
}

// How far the eye moves to stay cl_waterdist away from the surface.
float WaterOffset(ref_params_t *pparams)
{
	if (pparams->waterlevel < 2)
		return 0.0f;

	int waterDist = WaterSteps(V_CvarValue(cl_waterdist));
	if (pparams->hardware)
	{
		const int waterEntity = gEngfuncs.PM_WaterEntity(pparams->simorg);
		if (waterEntity >= 0 && waterEntity < pparams->max_entities)
		{
			cl_entity_t *water = gEngfuncs.GetEntityByIndex(waterEntity);
			if (water && water->model)
				waterDist = WaterSteps(waterDist + water->curstate.scale * 16.0f);
		}
	}

	vec3_t point;
	_VectorCopy(pparams->vieworg, point);
	if (pparams->waterlevel == 2)
	{
		// Eyes above the surface: rise from below until out of the water.
		point[2] -= waterDist;
		for (int i = 0; i < waterDist; ++i)
		{
			if (gEngfuncs.PM_PointContents(point, nullptr) > CONT_WATER)
				break;
			point[2] += 1.0f;
		}
		return point[2] + waterDist - pparams->vieworg[2];
	}
	// Eyes under: sink from above until in the water.
	point[2] += waterDist;
	for (int i = 0; i < waterDist; ++i)
	{
		if (gEngfuncs.PM_PointContents(point, nullptr) <= CONT_WATER)
			break;
		point[2] -= 1.0f;
	}
	return point[2] - waterDist - pparams->vieworg[2];
}

void PlaceViewModel(ref_params_t *pparams, cl_entity_t *view, const float *angles, float bob, float waterOffset)
{
	_VectorCopy(angles, view->angles);
	V_CalcGunAngle(pparams);

	_VectorAdd(pparams->simorg, pparams->viewheight, view->origin);
	view->origin[2] += waterOffset;
	gEngfuncs.V_ApplyShake(view->origin, view->angles, 0.9f);

	for (int i = 0; i < 3; ++i)
		view->origin[i] += bob * 0.4f * pparams->forward[i];
	view->origin[2] += bob;
	view->angles[YAW] -= bob * 0.5f;
	view->angles[ROLL] -= bob;
	view->angles[PITCH] -= bob * 0.3f;
	view->origin[2] -= 1.0f;

	// The weapon sits a little higher on a smaller screen.
	if (pparams->viewsize == 110.0f)
		view->origin[2] += 1.0f;
	else if (pparams->viewsize == 100.0f)
		view->origin[2] += 2.0f;
	else if (pparams->viewsize == 90.0f)
		view->origin[2] += 1.0f;
	else if (pparams->viewsize == 80.0f)
		view->origin[2] += 0.5f;

	// Zoomed in: no weapon.
	if (gHUD.m_iFOV <= 40)
		view->model = nullptr;
}

void SmoothSteps(ref_params_t *pparams, cl_entity_t *view)
{
	const float z = pparams->simorg[2];
	if (!pparams->smoothing && pparams->onground && z - g_stepHeight > 0.0f)
	{
		float steptime = pparams->time - g_lastTime;
		if (steptime < 0.0f)
			steptime = 0.0f;
		g_stepHeight += steptime * kStepSpeed;
		if (g_stepHeight > z)
			g_stepHeight = z;
		if (z - g_stepHeight > kMaxStepLag)
			g_stepHeight = z - kMaxStepLag;
		pparams->vieworg[2] += g_stepHeight - z;
		if (view)
			view->origin[2] += g_stepHeight - z;
	}
	else
	{
		g_stepHeight = z;
	}
}

void RecordOrigin(const ref_params_t *pparams)
{
	if (VectorCompare(pparams->simorg, g_lastRecordedOrigin))
		return;
	_VectorCopy(pparams->simorg, g_lastRecordedOrigin);
	const int slot = HistorySlot(g_interp.CurrentOrigin);
	_VectorCopy(pparams->simorg, g_interp.Origins[slot]);
	g_interp.OriginTime[slot] = pparams->time;
	// A count that would overflow restarts at a multiple of the history's length.
	g_interp.CurrentOrigin = g_interp.CurrentOrigin == INT_MAX ? kOriginHistory : g_interp.CurrentOrigin + 1;
}

// In multiplayer, the eye follows the predicted origin cl_vsmoothing seconds late.
void SmoothOverHistory(ref_params_t *pparams, cl_entity_t *view)
{
	if (cl_vsmoothing == nullptr || cl_vsmoothing->value == 0.0f || !pparams->smoothing || pparams->maxclients <= 1)
		return;
	if (cl_vsmoothing->value < 0.0f)
		gEngfuncs.Cvar_SetValue("cl_vsmoothing", 0.0f);

	const float t = pparams->time - cl_vsmoothing->value;
	int slot = -1;
	for (int i = 1; i < kOriginHistory - 1; ++i)
	{
		const int k = HistorySlot(g_interp.CurrentOrigin - 1 - i);
		if (g_interp.OriginTime[k] <= t)
		{
			slot = k;
			break;
		}
	}
	if (slot < 0 || g_interp.OriginTime[slot] == 0.0f)
		return;
	const int next = HistorySlot(slot + 1);
	const float dt = g_interp.OriginTime[next] - g_interp.OriginTime[slot];
	if (!(dt > 0.0f))
		return;

	float frac = (t - g_interp.OriginTime[slot]) / dt;
	if (frac > 1.0f)
		frac = 1.0f;
	vec3_t delta;
	_VectorSubtract(g_interp.Origins[next], g_interp.Origins[slot], delta);
	if (!(Length(delta) < 64.0f))
		return;

	vec3_t smoothed, shift;
	VectorMA(g_interp.Origins[slot], frac, delta, smoothed);
	_VectorSubtract(smoothed, pparams->simorg, shift);
	_VectorAdd(pparams->simorg, shift, pparams->simorg);
	_VectorAdd(pparams->vieworg, shift, pparams->vieworg);
	if (view)
		_VectorAdd(view->origin, shift, view->origin);
}

}  // namespace

void V_CalcNormalRefdef(ref_params_t *pparams)
{
	cl_entity_t *ent = gEngfuncs.IsSpectateOnly() ? gEngfuncs.GetEntityByIndex(g_iUser2) : gEngfuncs.GetLocalPlayer();
	cl_entity_t *view = gEngfuncs.GetViewModel();

	const float bob = V_CalcBob(pparams);
	_VectorAdd(pparams->simorg, pparams->viewheight, pparams->vieworg);
	pparams->vieworg[2] += bob;

	const float *liveAngles = pparams->health <= 0 ? dead_viewangles : pparams->cl_viewangles;
	_VectorCopy(liveAngles, pparams->viewangles);

	gEngfuncs.V_CalcShake();
	gEngfuncs.V_ApplyShake(pparams->vieworg, pparams->viewangles, 1.0f);

	// Off the exact grid, so that the eye never sits on a plane.
	for (int i = 0; i < 3; ++i)
		pparams->vieworg[i] += 1.0f / 32.0f;

	const float waterOffset = WaterOffset(pparams);
	pparams->vieworg[2] += waterOffset;

	V_CalcViewRoll(pparams);
	V_AddIdle(pparams);

	vec3_t angles;
	_VectorCopy(liveAngles, angles);
	gEngfuncs.pfnAngleVectors(angles, pparams->forward, pparams->right, pparams->up);
	if (pparams->maxclients <= 1)
	{
		for (int i = 0; i < 3; ++i)
		{
			pparams->vieworg[i] += V_CvarValue(scr_ofsx) * pparams->forward[i] +
				V_CvarValue(scr_ofsy) * pparams->right[i] + V_CvarValue(scr_ofsz) * pparams->up[i];
		}
	}

	if (view)
		PlaceViewModel(pparams, view, angles, bob, waterOffset);

	_VectorAdd(pparams->viewangles, pparams->punchangle, pparams->viewangles);

	SmoothSteps(pparams, view);
	RecordOrigin(pparams);

	if (view)
	{
		V_CalcQuakeGuns();
		V_CalcViewModelLag(pparams, view->origin, view->angles);
	}

	SmoothOverHistory(pparams, view);

	_VectorCopy(pparams->viewangles, v_angles);
	_VectorCopy(pparams->viewangles, v_lastAngles);

	// Reached only from a spectator's in-eye view of the player it follows.
	if (CL_IsThirdPerson())
	{
		pparams->viewangles[0] = pparams->viewangles[1] = pparams->viewangles[2] = 0.0f;
		if (ent)
		{
			ent->angles[PITCH] = 0.0f;
			ent->curstate.angles[PITCH] = 0.0f;
			ent->prevstate.angles[PITCH] = 0.0f;
			ent->latched.prevangles[PITCH] = 0.0f;
		}
	}

	// A camera entity.
	if (pparams->viewentity > pparams->maxclients)
	{
		if (cl_entity_t *camera = gEngfuncs.GetEntityByIndex(pparams->viewentity))
		{
			_VectorCopy(camera->origin, pparams->vieworg);
			_VectorCopy(camera->angles, pparams->viewangles);
			_VectorCopy(pparams->viewangles, v_angles);
		}
	}

	if (view && gHUD.cl_viewbob && gHUD.cl_viewbob->value != 0.0f)
	{
		_VectorCopy(view->origin, view->curstate.origin);
		_VectorCopy(view->origin, view->latched.prevorigin);
		_VectorCopy(view->angles, view->curstate.angles);
		_VectorCopy(view->angles, view->latched.prevangles);
	}

	_VectorCopy(pparams->vieworg, v_origin);
	g_lastTime = pparams->time;
}
