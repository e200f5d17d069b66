// Smoke puffs: the dust of a bullet hit, gun smoke and the small puff of a smoke grenade,
// and how they drift, rise, hug walls and end at a round reset.
#include <algorithm>
#include <cmath>

#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/events/events.h"
#include "cl_dll/prediction_globals.h"

namespace {

// A sprite list and its length. Each puff picks one name from it at random.
struct SmokeSprites
{
	const char *const *names;
	int count;
};

const char *const kWallPuff[] = {"sprites/wall_puff1.spr", "sprites/wall_puff2.spr", "sprites/wall_puff3.spr",
	"sprites/wall_puff4.spr"};
const char *const kRifle[] = {"sprites/rifle_smoke1.spr", "sprites/rifle_smoke2.spr", "sprites/rifle_smoke3.spr"};
const char *const kPistol[] = {"sprites/pistol_smoke1.spr", "sprites/pistol_smoke2.spr"};
const char *const kBlack[] = {"sprites/black_smoke1.spr", "sprites/black_smoke2.spr", "sprites/black_smoke3.spr",
	"sprites/black_smoke4.spr"};

// Indexed by ESmoke.
const SmokeSprites g_SmokeSprites[] = {{kWallPuff, 4}, {kRifle, 3}, {kPistol, 2}, {kBlack, 4}};

// The wind that wall puffs drift in, for the library's lifetime.
bool xWindDirection = true;
// True pushes a wind puff toward positive x or y, false toward negative.
bool yWindDirection = true;
float xWindMagnitude = 0.0f;
float yWindMagnitude = 0.0f;

// Every wind-puff update past frame 6 strengthens both components by 0.075, up to 5. These globals
// are shared by every puff, so many puffs build the wind faster. From 0, it takes 40 updates to
// pass 3, the point where a reversal can happen.
constexpr float kWindStep = 0.075f;
constexpr float kWindMost = 5.0f;

// baseline.origin serves as the puff's velocity here, not a position. The decay is per call, not
// per second. Horizontal speed loses 3% each call. Vertical speed is damped and then lifted by
// 0.7, so from rest it settles near 23.3 (0.7 / 0.03). The 70 cap only matters if it starts
// higher.
void SlowDown(TEMPENTITY *te)
{
	float *velocity = te->entity.baseline.origin;
	velocity[0] *= 0.97f;
	velocity[1] *= 0.97f;
	velocity[2] = std::min(velocity[2] * 0.97f + 0.7f, 70.0f);
}

}  // namespace

TEMPENTITY *EV_BMKClient_CreateSmoke(int kind, float *origin, float *direction, int speed, float scale, int r, int g,
	int b, bool wind, float *velocity, int framerate, int extraFlags)
{
	// Any kind outside the four sprite lists is rejected before g_SmokeSprites is indexed. Null is
	// also returned when the engine has no sprite entity to give.
	if (kind < SMOKE_WALLPUFF || kind > SMOKE_BLACK)
		return nullptr;
	const SmokeSprites &sprites = g_SmokeSprites[kind];
	const char *sprite = sprites.names[gEngfuncs.pfnRandomLong(0, sprites.count - 1)];
	const int model = gEngfuncs.pEventAPI->EV_FindModelIndex(sprite);
	TEMPENTITY *te = gEngfuncs.pEfxAPI->R_DefaultSprite(origin, model, static_cast<float>(framerate));
	if (te == nullptr)
		return nullptr;

	// Both callbacks slow the puff after frame 7; only the wind one also drifts it. Either kind
	// slides along whatever it hits through EV_HugWalls.
	te->callback = wind ? EV_WallPuff_Wind : EV_SmokeRise;
	te->hitcallback = EV_HugWalls;
	te->flags |= extraFlags | TEFLAG_CUSTOM_THINK;
	te->entity.curstate.rendermode = kRenderTransAdd;
	te->entity.curstate.rendercolor[0] = static_cast<uint8_t>(r);
	te->entity.curstate.rendercolor[1] = static_cast<uint8_t>(g);
	te->entity.curstate.rendercolor[2] = static_cast<uint8_t>(b);
	te->entity.curstate.renderamt = gEngfuncs.pfnRandomLong(100, 180);
	te->entity.curstate.scale = scale;
	// The start velocity is the direction times the speed. For example, (1, 0, 0) at speed 40
	// gives (40, 0, 0).
	for (int i = 0; i < 3; ++i)
		te->entity.baseline.origin[i] = direction[i] * static_cast<float>(speed);

	// Gun smoke given no velocity of its own drifts with the player.
	float drift[3] = {velocity[0], velocity[1], velocity[2]};
	// Only an exactly zero vector counts as still. A wall puff stays without drift rather than
	// taking the player's motion.
	const bool still = drift[0] == 0.0f && drift[1] == 0.0f && drift[2] == 0.0f;
	if (kind != SMOKE_WALLPUFF && still)
		for (int i = 0; i < 3; ++i)
			drift[i] = g_vPlayerVelocity[i];
	// Half of the horizontal drift and 0.9 of the vertical drift are added. A player moving at
	// (200, 0, 0) adds 100 to x.
	if (drift[0] != 0.0f || drift[1] != 0.0f || drift[2] != 0.0f)
	{
		te->entity.baseline.origin[0] += drift[0] * 0.5f;
		te->entity.baseline.origin[1] += drift[1] * 0.5f;
		te->entity.baseline.origin[2] += drift[2] * 0.9f;
	}
	return te;
}

void EV_SmokeRise(TEMPENTITY *te, float frametime, float currenttime)
{
	// Frames 0 to 7 keep the starting velocity unchanged.
	if (te->entity.curstate.frame > 7.0f)
		SlowDown(te);
}

void EV_WallPuff_Wind(TEMPENTITY *te, float frametime, float currenttime)
{
	const float frame = te->entity.curstate.frame;
	if (frame > 7.0f)
		SlowDown(te);
	// Wind starts one frame before slowing does. A frame between 6 and 7 gets wind but no slowing.
	if (frame <= 6.0f)
		return;
	xWindMagnitude = std::min(xWindMagnitude + kWindStep, kWindMost);
	yWindMagnitude = std::min(yWindMagnitude + kWindStep, kWindMost);
	float *velocity = te->entity.baseline.origin;
	velocity[0] += xWindDirection ? xWindMagnitude : -xWindMagnitude;
	velocity[1] += yWindDirection ? yWindMagnitude : -yWindMagnitude;
	// Once an axis's magnitude passes 3, each update has a 1 in 11 chance to reverse that axis and
	// restart it from 0.
	if (gEngfuncs.pfnRandomLong(0, 10) == 0 && yWindMagnitude > 3.0f)
	{
		yWindDirection = !yWindDirection;
		yWindMagnitude = 0.0f;
	}
	if (gEngfuncs.pfnRandomLong(0, 10) == 0 && xWindMagnitude > 3.0f)
	{
		xWindDirection = !xWindDirection;
		xWindMagnitude = 0.0f;
	}
}

void EV_HugWalls(TEMPENTITY *te, pmtrace_t *trace)
{
	float *v = te->entity.baseline.origin;
	// A zero velocity gives a zero direction, which avoids dividing by zero. The scale below is
	// then 0 too, so the puff stays still.
	const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
	const float d[3] = {speed > 0 ? v[0] / speed : 0.0f, speed > 0 ? v[1] / speed : 0.0f,
		speed > 0 ? v[2] / speed : 0.0f};
	const float *n = trace->plane.normal;
	const float w[3] = {n[1] * d[0] - d[1] * n[0], n[0] * d[2] - d[0] * n[2], n[2] * d[1] - d[2] * n[1]};
	// The new velocity is built from two cross-style products of the surface normal and the unit
	// direction, scaled by 1.5 times the old speed. The scale is capped at 3000, so a speed of
	// 2500 gives 3000, not 3750.
	const float along = std::min(1.5f * speed, 3000.0f);
	v[0] = along * (n[1] * w[2] - w[1] * n[0]);
	v[1] = along * (n[0] * w[0] - w[2] * n[2]);
	v[2] = along * (n[2] * w[1] - w[0] * n[1]);
}

// g_flRoundTime stays 0 until the first reset, so no puff dies before one happens. After that,
// every puff created before the last reset is made invisible and given an end time of 0.
void EV_BMKClient_KillEveryRound(TEMPENTITY *te, float frametime, float currenttime)
{
	// fuser4 (fuser[3]) holds the puff's creation time.
	if (g_flRoundTime > 0.0f && g_flRoundTime > te->entity.curstate.fuser[3])
	{
		te->entity.curstate.renderamt = 0;
		te->die = 0.0f;
	}
}
