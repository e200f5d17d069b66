// The spectator's view: the main camera by observer mode, the inset camera by inset mode,
// the in-eye camera with the watched player's weapon, and the overview-map cameras.
#include <cstring>

#include "cl_dll/cl_dll.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/view/view.h"
#include "engine/cl_entity.h"
#include "engine/model.h"
#include "pm_shared/pm_math.h"
#include "pm_shared/pm_shared.h"
#include "public/float_to_int.h"

namespace {

// The values of g_iUser1, the main observer mode.
enum
{
	kModeChaseLocked = 1,
	kModeChaseFree = 2,
	kModeRoaming = 3,
	kModeInEye = 4,
	kModeMapFree = 5,
	kModeMapChase = 6
};

// The values of the m_pip setting. There is no roaming inset, so in-eye is 3 here but 4 among the
// observer modes.
enum
{
	kInsetOff = 0,
	kInsetChaseLocked = 1,
	kInsetChaseFree = 2,
	kInsetInEye = 3,
	kInsetMapFree = 4,
	kInsetMapChase = 5
};

// A running estimate built from the watched player's message origins; it is fed to simvel.
vec3_t g_targetVelocity = {0.0f, 0.0f, 0.0f};
// The watched player's last weapon model and the view model found for it. The name lookup is
// redone only when the weapon model changes.
int g_lastWeaponModelIndex = 0;
int g_lastViewModelIndex = 0;

// The overview's pitch for the player's own pitch: -90 .. 90 becomes 12.5 .. 90.
float MapPitch(const float *cl_angles)
{
	// Examples: a pitch of -90 gives 12.5, 0 gives 51.25 and 90 gives 90.
	return cl_angles[PITCH] / 90.0f * 38.75f + 51.25f;
}

// The camera `distance` back from target along angles.
void BackAway(const float *target, float *angles, float distance, float *origin)
{
	vec3_t forward;
	AngleVectors(angles, forward, nullptr, nullptr);
	VectorNormalize(forward);
	// origin = target - distance * normalized forward.
	VectorMA(target, -distance, forward, origin);
}

int InsetMode()
{
	const cvar_t *pip = gHUD.m_Spectator.m_pip;
	// The value is truncated; a missing setting counts as no inset.
	return pip ? Q_TruncateToInt(pip->value) : kInsetOff;
}

// The in-eye preparation: the watched player's velocity, and for a spectate-only client
// its eye and its weapon.
void PrepareInEye(ref_params_t *pparams, cl_entity_t *ent)
{
	// The estimate changes only when the two messages are apart in time; otherwise it keeps its
	// last value.
	const float dt = ent->curstate.msg_time - ent->prevstate.msg_time;
	if (dt > 0.0f)
	{
		vec3_t delta;
		_VectorSubtract(ent->prevstate.origin, ent->curstate.origin, delta);
		VectorScale(g_targetVelocity, 0.9f, g_targetVelocity);
		// Each update keeps 0.9 of the old value and adds the delta over dt at weight 0.1. With dt
		// 0.1 and a delta of (10, 0, 0), that adds (10, 0, 0).
		VectorMA(g_targetVelocity, 0.1f / dt, delta, g_targetVelocity);
		_VectorCopy(g_targetVelocity, pparams->simvel);
	}

	if (!gEngfuncs.IsSpectateOnly())
	{
		// Entity pitch is stored as minus a third of the view pitch, so multiplying by -3 gives
		// the view pitch back.
		_VectorCopy(ent->angles, pparams->cl_viewangles);
		pparams->cl_viewangles[PITCH] *= -3.0f;
		return;
	}

	V_GetInEyePos(g_iUser2, pparams->simorg, pparams->cl_viewangles);
	// A health above zero makes V_CalcNormalRefdef use these angles rather than dead_viewangles.
	pparams->health = 1;

	cl_entity_t *viewent = gEngfuncs.GetViewModel();
	if (viewent == nullptr)
		return;
	// The weapon model changed. If a view model is found, the animation is reset to 0. If none is
	// found, the weapon is hidden until the weapon model changes again.
	if (g_lastWeaponModelIndex != ent->curstate.weaponmodel)
	{
		g_lastWeaponModelIndex = ent->curstate.weaponmodel;
		g_lastViewModelIndex = V_FindViewModelByWeaponModel(g_lastWeaponModelIndex);
		if (g_lastViewModelIndex)
		{
			gEngfuncs.pfnWeaponAnim(0, 0);
		}
		else
		{
			viewent->model = nullptr;
			return;
		}
	}
	// The view model's state is set again on every frame, with the entity index of the watched
	// player.
	if (g_lastViewModelIndex)
	{
		viewent->model = gEngfuncs.hudGetModelByIndex(g_lastViewModelIndex);
		viewent->curstate.frame = 0.0f;
		viewent->curstate.modelindex = g_lastViewModelIndex;
		viewent->curstate.colormap = 0;
		viewent->index = g_iUser2;
	}
	else
	{
		viewent->model = nullptr;
	}
}

// Where a camera of an observer or inset mode sits; mapTarget is whom the chasing map follows.
enum class Camera
{
	None,
	ChaseLocked,
	ChaseFree,
	Roaming,
	InEye,
	MapFree,
	MapChase
};

// Each camera writes v_origin and v_angles. In-eye runs the whole first-person view, which sets
// them itself. The map cameras also ask that only client entities be drawn. None leaves the values
// copied in by V_CalcSpectatorRefdef.
void PlaceCamera(ref_params_t *pparams, Camera camera, int mapTarget)
{
	switch (camera)
	{
	case Camera::ChaseLocked:
		V_GetChasePos(g_iUser2, nullptr, v_origin, v_angles);
		break;
	case Camera::ChaseFree:
		V_GetChasePos(g_iUser2, v_cl_angles, v_origin, v_angles);
		break;
	case Camera::Roaming:
		_VectorCopy(v_cl_angles, v_angles);
		_VectorCopy(v_sim_org, v_origin);
		break;
	case Camera::InEye:
		V_CalcNormalRefdef(pparams);
		break;
	case Camera::MapFree:
		pparams->onlyClientDraw = 1;
		V_GetMapFreePosition(v_cl_angles, v_origin, v_angles);
		break;
	case Camera::MapChase:
		pparams->onlyClientDraw = 1;
		V_GetMapChasePosition(mapTarget, v_cl_angles, v_origin, v_angles);
		break;
	case Camera::None:
		break;
	}
}

// An unknown mode gives no camera.
Camera MainCamera()
{
	switch (g_iUser1)
	{
	case kModeChaseLocked: return Camera::ChaseLocked;
	case kModeChaseFree: return Camera::ChaseFree;
	case kModeRoaming: return Camera::Roaming;
	case kModeInEye: return Camera::InEye;
	case kModeMapFree: return Camera::MapFree;
	case kModeMapChase: return Camera::MapChase;
	default: return Camera::None;
	}
}

Camera InsetCamera()
{
	switch (InsetMode())
	{
	case kInsetChaseLocked: return Camera::ChaseLocked;
	case kInsetChaseFree: return Camera::ChaseFree;
	case kInsetInEye: return Camera::InEye;
	case kInsetMapFree: return Camera::MapFree;
	case kInsetMapChase: return Camera::MapChase;
	default: return Camera::None;
	}
}

void MainView(ref_params_t *pparams)
{
	PlaceCamera(pparams, MainCamera(), g_iUser2);
	// A nonzero nextView asks for an inset pass after this one.
	pparams->nextView = InsetMode() != kInsetOff ? 1 : 0;
	gHUD.m_Spectator.m_iDrawCycle = 0;
}

void InsetView(ref_params_t *pparams)
{
	const overviewInfo_t &inset = gHUD.m_Spectator.m_OverviewData;
	const float width = static_cast<float>(gHUD.m_scrinfo.iWidth);
	const float height = static_cast<float>(gHUD.m_scrinfo.iHeight);
	// Inset coordinates are given on a 640 by 480 screen, scaled and rounded: a width of 1280 and
	// an x of 10 give 20.5, which becomes 20.
	pparams->viewport[0] = Q_TruncateToInt(width / 640.0f * inset.insetWindowX + 0.5f);
	pparams->viewport[1] = Q_TruncateToInt(height / 480.0f * inset.insetWindowY + 0.5f);
	pparams->viewport[2] = Q_TruncateToInt(width / 640.0f * inset.insetWindowWidth + 0.5f);
	pparams->viewport[3] = Q_TruncateToInt(height / 480.0f * inset.insetWindowHeight + 0.5f);
	// Zero, so that the pass after this one is a main view again.
	pparams->nextView = 0;
	// The chasing map of a roaming spectator follows no one.
	PlaceCamera(pparams, InsetCamera(), g_iUser1 == kModeRoaming ? 0 : g_iUser2);
	gHUD.m_Spectator.m_iDrawCycle = 1;
}

}  // namespace

void V_GetInEyePos(int target, float *origin, float *angles)
{
	// Target 0 means the saved jump position and angles.
	if (!target)
	{
		_VectorCopy(vJumpAngles, angles);
		_VectorCopy(vJumpOrigin, origin);
		return;
	}
	cl_entity_t *ent = gEngfuncs.GetEntityByIndex(target);
	if (ent == nullptr)
		return;

	_VectorCopy(ent->origin, origin);
	_VectorCopy(ent->angles, angles);
	angles[PITCH] *= -3.0f;  // players keep minus a third of their view pitch
	// A solid entity is taken as alive: the eye is raised 12 for usehull 1, otherwise 28.
	if (ent->curstate.solid != 0)
	{
		origin[2] += ent->curstate.usehull == 1 ? 12.0f : 28.0f;
	}
	else
	{
		angles[ROLL] = 80.0f;  // dead, lying on the side
		origin[2] -= 8.0f;
	}
}

void V_GetMapFreePosition(float *cl_angles, float *origin, float *angles)
{
	const CHudSpectator &spectator = gHUD.m_Spectator;
	_VectorCopy(cl_angles, angles);
	angles[PITCH] = MapPitch(cl_angles);
	// The height is scaled by (90 - pitch) / 90: 0 looking straight down, about 0.86 at the
	// shallowest pitch of 12.5.
	const vec3_t target = {spectator.m_mapOrigin[0], spectator.m_mapOrigin[1],
		(90.0f - angles[PITCH]) / 90.0f * spectator.m_mapOrigin[2]};
	// No zoom is no zoom, not a camera at infinity.
	float zoom = spectator.m_mapZoom;
	if (zoom == 0.0f || zoom != zoom)
		zoom = 1.0f;
	// The camera backs off 4096 / zoom: a zoom of 2 gives 2048.
	BackAway(target, angles, 4096.0f / zoom, origin);
}

void V_GetMapChasePosition(int target, float *cl_angles, float *origin, float *angles)
{
	// With no target, or no entity for it, the camera is placed as on the free map, but from the
	// origin passed in.
	cl_entity_t *ent = target ? gEngfuncs.GetEntityByIndex(target) : nullptr;
	float pitch, heightFactor;
	if (ent)
	{
		const cvar_t *autoDirector = gHUD.m_Spectator.m_autoDirector;
		if (autoDirector && autoDirector->value != 0.0f)
		{
			// Only the angles from V_GetChasePos are kept; the origin is replaced by the entity's
			// own.
			V_GetChasePos(target, cl_angles, origin, angles);
			_VectorCopy(ent->origin, origin);
			pitch = 45.0f;
			heightFactor = 0.5f;
		}
		else
		{
			_VectorCopy(cl_angles, angles);
			_VectorCopy(ent->origin, origin);
			pitch = MapPitch(cl_angles);
			heightFactor = (90.0f - pitch) / 90.0f;
		}
	}
	else
	{
		_VectorCopy(cl_angles, angles);
		pitch = MapPitch(cl_angles);
		heightFactor = (90.0f - pitch) / 90.0f;
	}
	angles[PITCH] = pitch;
	angles[ROLL] = 0.0f;
	// The target's height is scaled as on the free map, then the camera backs off a fixed 1536.
	origin[2] *= heightFactor;
	vec3_t target_point;
	_VectorCopy(origin, target_point);
	BackAway(target_point, angles, 1536.0f, origin);
}

int V_FindViewModelByWeaponModel(int weaponindex)
{
	const model_t *weaponModel = gEngfuncs.hudGetModelByIndex(weaponindex);
	if (weaponModel == nullptr)
		return 0;
	char name[64];
	// At most 63 characters are copied and the name is always terminated.
	std::strncpy(name, weaponModel->name, sizeof(name) - 1);
	name[sizeof(name) - 1] = '\0';
	char *thirdPerson = std::strstr(name, "/p_");
	if (thirdPerson == nullptr || gEngfuncs.pEventAPI == nullptr || gEngfuncs.pEventAPI->EV_FindModelIndex == nullptr)
		return 0;
	// The 'p' after the slash becomes 'v', so "models/p_x.mdl" is looked up as "models/v_x.mdl". A
	// name without "/p_" gives 0.
	thirdPerson[1] = 'v';
	return gEngfuncs.pEventAPI->EV_FindModelIndex(name);
}

void V_CalcSpectatorRefdef(ref_params_t *pparams)
{
	// This is cleared on every pass; only the map cameras set it.
	pparams->onlyClientDraw = 0;
	_VectorCopy(pparams->simorg, v_sim_org);
	_VectorCopy(pparams->cl_viewangles, v_cl_angles);
	_VectorCopy(pparams->viewangles, v_angles);
	// The cameras read and write these globals rather than pparams.
	_VectorCopy(pparams->vieworg, v_origin);

	cl_entity_t *ent = gEngfuncs.GetEntityByIndex(g_iUser2);
	// The in-eye preparation runs when either the main view or the inset is in-eye.
	if ((g_iUser1 == kModeInEye || InsetMode() == kInsetInEye) && ent)
		PrepareInEye(pparams, ent);

	v_frametime = pparams->frametime;
	// nextView, set by the previous pass, chooses between the main pass and the inset pass.
	if (pparams->nextView == 0)
		MainView(pparams);
	else
		InsetView(pparams);

	// Whatever the camera produced goes back to the engine.
	_VectorCopy(v_cl_angles, pparams->cl_viewangles);
	_VectorCopy(v_angles, pparams->viewangles);
	_VectorCopy(v_origin, pparams->vieworg);
}
