// The muzzle flash the engine asks for by plain name: a short additive sprite at the
// muzzle and, for the viewer's own gun, a little smoke.
#include <cstddef>
#include <type_traits>

#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/events/ev_common.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/prediction_globals.h"
#include "cl_dll/view/view.h"
#include "dlls/vector.h"
#include "engine/efx_api.h"
#include "engine/event_api.h"
#include "engine/tempent.h"

// The engine hands the position as the plain record; the game code's vector must be laid
// out the same, so that a caller built with either type passes the same bytes.
static_assert(sizeof(Vector) == sizeof(vec3_record_t), "Vector and vec3_record_t differ in size");
static_assert(std::is_standard_layout<Vector>::value && std::is_trivially_copyable<Vector>::value,
	"Vector passes by value as a plain record");
static_assert(offsetof(Vector, x) == offsetof(vec3_record_t, x) && offsetof(Vector, y) == offsetof(vec3_record_t, y) &&
		offsetof(Vector, z) == offsetof(vec3_record_t, z),
	"Vector and vec3_record_t lay out their coordinates alike");

namespace {

const char *FlashSprite(int kind)
{
	switch (kind)
	{
	case 1: return "sprites/muzzleflash2.spr";
	case 2: return "sprites/muzzleflash3.spr";
	default: return kind > 2 ? "sprites/muzzleflash.spr" : "sprites/muzzleflash1.spr";
	}
}

// The flash is the viewer's own: the watched player in eye, else the local player.
bool ViewersFlash(const cl_entity_t *entity)
{
	const bool inEye = g_iUser1 == 4 || (g_iUser1 && gHUD.m_Spectator.m_pip && gHUD.m_Spectator.m_pip->value == 3.0f);
	if (inEye)
		return entity->index == g_iUser2;
	return gEngfuncs.pEventAPI->EV_IsLocal(entity->index - 1) != 0;
}

void GunSmoke(const cl_entity_t *entity, Vector pos, int kind, float scale, float roll)
{
	float forward[3];
	EV_AngleVectors(Vector(v_angles), forward, nullptr, nullptr);
	struct Puff
	{
		int kind, speed;
		float scale;
		int grey;
	};
	const Puff pistol[] = {{SMOKE_PISTOL, 0, scale, 7}, {SMOKE_PISTOL, 20, scale + 0.1f, 10},
		{SMOKE_PISTOL, 40, scale, 13}};
	const Puff rifle[] = {{SMOKE_RIFLE, 3, scale, 20}};
	const Puff *puffs = kind == 1 ? pistol : rifle;
	const int count = kind == 1 ? 3 : 1;
	for (int i = 0; i < count; ++i)
	{
		float origin[3] = {pos.x, pos.y, pos.z};
		const Puff &p = puffs[i];
		TEMPENTITY *te = EV_BMKClient_CreateSmoke(p.kind, origin, forward, p.speed, p.scale, p.grey, p.grey, p.grey,
			false, g_vPlayerVelocity, 35, TEFLAG_HIT_ALL);
		if (te)
			te->entity.angles[2] = roll;
	}
}

}  // namespace

void CL_MuzzleFlash(cl_entity_t *entity, vec3_record_t pos, int type)
{
	if (g_weaponselect_frames || entity == nullptr)
		return;
	float scale = (type / 10) * 0.1f;
	if (scale == 0.0f)
		scale = 0.5f;
	const int kind = type % 5;
	model_t *sprite = gEngfuncs.CL_LoadModel(FlashSprite(kind), nullptr);
	if (sprite == nullptr)
		return;
	float origin[3] = {pos.x, pos.y, pos.z};
	TEMPENTITY *te = gEngfuncs.pEfxAPI->CL_TempEntAllocHigh(origin, sprite);
	if (te == nullptr)
		return;
	cl_entity_t &e = te->entity;
	e.curstate.rendermode = kRenderTransAdd;
	e.curstate.renderamt = 255;
	e.curstate.framerate = 10;
	e.curstate.renderfx = 0;
	te->die = gEngfuncs.GetClientTime() + 1.5f * static_cast<float>(gHUD.m_flTimeDelta);
	e.curstate.frame = static_cast<float>(gEngfuncs.pfnRandomLong(0, sprite->numframes - 1));
	te->flags = TEFLAG_ANIMATE | TEFLAG_ANIMATE_LOOP;
	te->frameMax = static_cast<float>(sprite->numframes - 1);
	if (kind > 0)
	{
		e.curstate.scale = scale;
		e.angles[2] = static_cast<float>(gEngfuncs.pfnRandomLong(0, 359));
	}
	else
	{
		e.curstate.scale = scale * gEngfuncs.pfnRandomFloat(0.5f, 0.6f);
		e.angles[2] = static_cast<float>(90 * gEngfuncs.pfnRandomLong(0, 3));
	}
	if (gHUD.cl_gunsmoke && gHUD.cl_gunsmoke->value != 0.0f && ViewersFlash(entity))
		GunSmoke(entity, Vector(pos.x, pos.y, pos.z), kind, e.curstate.scale, e.angles[2]);
}
