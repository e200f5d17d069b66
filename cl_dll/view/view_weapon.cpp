// Where the first-person weapon sits beyond the eye: the per-weapon offset of
// cl_quakeguns and the lag behind fast turns.
#include <cmath>

#include "cl_dll/cl_dll.h"
#include "cl_dll/view/view.h"
#include "cl_dll/view/view_cvars.h"
#include "cl_dll/view/view_parts.h"
#include "cl_dll/weapons/prediction_wrappers.h"
#include "pm_shared/pm_math.h"

namespace {

// The right offset of each weapon id 1 to 30; 0 leaves the model where it is.
constexpr float kGunOffsets[30] = {-4.65f, 0.0f, -5.14f, 0.0f, -5.82f, 0.0f, -5.05f, -6.02f, 0.0f, 0.0f, -4.84f,
	-5.53f, -7.11f, -4.78f, -4.84f, -4.64f, -4.55f, -6.02f, -5.53f, -5.13f, -5.03f, -7.0f, -6.47f, -6.19f, 0.0f,
	-4.71f, -5.27f, -6.79f, 0.0f, -4.32f};

// The smoothed direction the weapon faces; starts at zero.
vec3_t g_lagFacing = {0.0f, 0.0f, 0.0f};

}  // namespace

float GetGunOffset(int weaponId)
{
	return weaponId >= 1 && weaponId <= 30 ? kGunOffsets[weaponId - 1] : 0.0f;
}

void V_CalcQuakeGuns()
{
	cl_entity_t *viewent = gEngfuncs.GetViewModel();
	if (V_CvarValue(cl_quakeguns) == 0.0f || viewent == nullptr)
		return;
	const float offset = GetGunOffset(HUD_GetWeapon());
	if (offset == 0.0f)
		return;
	vec3_t forward, right, up;
	AngleVectors(v_angles, forward, right, up);
	_VectorAdd(viewent->origin, forward, viewent->origin);
	_VectorAdd(viewent->origin, up, viewent->origin);
	VectorMA(viewent->origin, offset, right, viewent->origin);
}

void V_CalcViewModelLag(ref_params_t *pparams, float *origin, float *angles)
{
	const float lag = V_CvarValue(cl_weaponlag);
	if (!(lag > 0.0f))
		return;

	vec3_t forward;
	AngleVectors(angles, forward, nullptr, nullptr);
	if (pparams->frametime != 0.0f)
	{
		vec3_t delta;
		_VectorSubtract(forward, g_lagFacing, delta);
		const float length = Length(delta);
		float speed = 5.0f;
		if (length > lag)
			speed *= length / lag;
		VectorMA(g_lagFacing, speed * pparams->frametime, delta, g_lagFacing);
		if (VectorNormalize(g_lagFacing) == 0.0f)
		{
			g_lagFacing[0] = g_lagFacing[1] = 0.0f;
			g_lagFacing[2] = 1.0f;
		}
		VectorMA(origin, -speed, delta, origin);
	}
	if (V_CvarValue(cl_quakeguns) != 0.0f)
		return;

	// Tilted with the last view's pitch.
	const float pitch = V_WrapAngle(v_angles[PITCH]);
	vec3_t right, up;
	AngleVectors(v_angles, forward, right, up);
	VectorMA(origin, -pitch * 0.035f, forward, origin);
	VectorMA(origin, -pitch * 0.03f, right, origin);
	VectorMA(origin, -pitch * 0.02f, up, origin);
}
