// The physics of every temporary entity, once a frame: ageing and fading, motion paths,
// animation, rotation, collision and bounces, lights and trails, gravity, drawing.
#include <cmath>
#include <cstdint>

#include "cl_dll/cl_dll.h"
#include "cl_dll/entity/entity.h"
#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/events/events.h"
#include "cl_dll/exports.h"
#include "cl_dll/particleman/particle.h"
#include "cl_dll/particleman/particleman.h"
#include "engine/dlight.h"
#include "engine/efx_api.h"
#include "engine/event_api.h"
#include "engine/player_move.h"
#include "engine/tempent.h"
#include "public/float_to_int.h"

// Set from cl_gravity at the start of every update, even when no temporary entity exists, and
// passed to the particle manager.
float g_flGravity = 0.0f;

namespace {

// Cycles through 0 to 31, advancing once per update that has entities. FlickerLight lights an
// entity only when this matches its curstate.effects. For example, effects 5 gives one light every
// 32 updates, and values outside 0 to 31 never light.
int gTempEntFrame = 0;

using AddVisibleFn = int (*)(cl_entity_t *);
using PlaySoundFn = void (*)(TEMPENTITY *, float);

// Built once per update in HUD_TempEntUpdate and shared read-only by every helper for that frame.
struct FrameClock
{
	double frametime;
	double client_time;
	double gravity;      // velocity change of a falling entity this frame
	double gravitySlow;  // the same at half gravity
	// client_time times 5.5; the sine drift path uses it as a phase.
	double fastFreq;
};

float Length(const float *v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A phase fixed per entity for paths that must not move in step.
float IdentityPhase(const TEMPENTITY *te) { return static_cast<float>(reinterpret_cast<uintptr_t>(te) & 0xFFFF); }

// Ends an entity: back to the front of the free list. A corpse slot holding it forgets it.
void Free(TEMPENTITY *te, TEMPENTITY *prev, TEMPENTITY **active, TEMPENTITY **freeList)
{
	// A null prev means te heads the active list, so the head itself moves on.
	if (prev)
		prev->next = te->next;
	else
		*active = te->next;
	// Entities whose callback is RemoveBody are corpses, so EV_ForgetCorpse is told before the
	// slot is reused.
	if (te->callback == RemoveBody)
		EV_ForgetCorpse(te);
	te->next = *freeList;
	*freeList = te;
}

// False when the entity ends now.
bool Age(TEMPENTITY *te, const FrameClock &clock)
{
	// Life is negative once die has passed. Without TEFLAG_FADE_OUT the entity ends at once.
	const double life = te->die - clock.client_time;
	if (life >= 0)
		return true;
	if (!(te->flags & TEFLAG_FADE_OUT))
		return false;
	cl_entity_t &e = te->entity;
	if (e.curstate.rendermode == kRenderNormal)
		e.curstate.rendermode = kRenderTransTexture;
	// Fades linearly past die. For example, baseline renderamt 255 with fadeSpeed 2 gives 127 at
	// life -0.25 and 0 at life -0.5, when the entity ends.
	e.curstate.renderamt = Q_TruncateToInt(e.baseline.renderamt * (1.0 + life * te->fadeSpeed));
	return e.curstate.renderamt > 0;
}

// Exactly one motion is chosen, in this order: spark shower, follow owner, sine drift, corkscrew,
// then plain motion. baseline.origin serves as the velocity throughout.
void Move(TEMPENTITY *te, const FrameClock &clock)
{
	cl_entity_t &e = te->entity;
	const float *v = e.baseline.origin;
	const float ft = static_cast<float>(clock.frametime);
	const float now = static_cast<float>(clock.client_time);
	if (te->flags & TEFLAG_SPARK_SHOWER)
	{
		// baseline.scale holds the time of the next burst and baseline.framerate a budget reduced
		// by 0.1 per burst. For example, 0.35 gives three bursts that each keep the entity alive
		// 0.5 s longer, then a fourth that ends it.
		if (now > e.baseline.scale)
		{
			gEngfuncs.pEfxAPI->R_SparkEffect(e.origin, 8, -200, 200);
			e.baseline.framerate -= 0.1f;
			if (e.baseline.framerate <= 0.0f)
				te->die = now;
			else
			{
				te->die = now + 0.5f;
				e.baseline.scale = now + 0.1f;
			}
		}
	}
	else if (te->flags & TEFLAG_FOLLOW_OWNER)
	{
		// An owner the engine no longer has leaves the entity where it is.
		if (const cl_entity_t *owner = gEngfuncs.GetEntityByIndex(te->clientIndex))
			for (int i = 0; i < 3; ++i)
				e.origin[i] = owner->origin[i] + te->tentOffset[i];
	}
	else if (te->flags & TEFLAG_SINE_DRIFT)
	{
		// te->x and te->y follow the undisturbed path, and the sway is added on top. Its size is
		// 10 and 8 times curstate.framerate, while v[2] is both the phase and the vertical speed.
		te->x += v[0] * ft;
		te->y += v[1] * ft;
		e.origin[0] = te->x + std::sin(v[2] + now * e.prevstate.frame) * (10 * e.curstate.framerate);
		e.origin[1] = te->y + std::sin(v[2] + static_cast<float>(clock.fastFreq) + 0.7f) * (8 * e.curstate.framerate);
		e.origin[2] += v[2] * ft;
	}
	else if (te->flags & TEFLAG_CORKSCREW)
	{
		// The phase comes from the entity's address, so entities spawned together do not wobble in
		// step. The wobble adds to origin every frame.
		const float k = IdentityPhase(te);
		e.origin[0] += v[0] * ft + 8 * std::sin(now * 20 + k);
		e.origin[1] += v[1] * ft + 4 * std::sin(now * 30 + k);
		e.origin[2] += v[2] * ft;
	}
	else
	{
		for (int i = 0; i < 3; ++i)
			e.origin[i] += v[i] * ft;
	}
}

// False when the rest of this entity's frame is skipped.
bool Animate(TEMPENTITY *te, const FrameClock &clock)
{
	// Returning false skips rotation, collision, lights, gravity, the callback and drawing for
	// this frame only.
	float &frame = te->entity.curstate.frame;
	if (te->flags & TEFLAG_ANIMATE)
	{
		frame += static_cast<float>(clock.frametime) * te->entity.curstate.framerate;
		if (frame >= te->frameMax)
		{
			// Wraps to the fractional part. For example, frame 5.3 with frameMax 5 becomes 0.3.
			frame -= std::trunc(frame);
			if (te->flags & TEFLAG_BODY)
				return false;
			if (!(te->flags & TEFLAG_ANIMATE_LOOP))
			{
				// A non-looping animation sets die to now. Age then ends it on the next update,
				// fading first if TEFLAG_FADE_OUT is set.
				te->die = static_cast<float>(clock.client_time);
				return false;
			}
		}
	}
	else if (te->flags & TEFLAG_CYCLE_FRAMES)
	{
		// Cycles at a fixed 10 frames per second, whatever the entity's framerate is.
		frame += static_cast<float>(clock.frametime) * 10;
		if (frame >= te->frameMax)
			frame -= std::trunc(frame);
	}
	return true;
}

// Traces from the origin saved before this frame's move to the new origin. On a hit, it puts the
// entity back at the contact point and bounces, rests or ends it.
void Collide(TEMPENTITY *te, const FrameClock &clock, PlaySoundFn playSound)
{
	cl_entity_t &e = te->entity;
	float *v = e.baseline.origin;
	pmtrace_t trace;
	float fraction = 1.0f;
	float normal[3] = {0, 0, 0};
	event_api_t *ev = gEngfuncs.pEventAPI;
	ev->EV_SetTraceHull(2);
	if (te->flags & TEFLAG_HIT_ALL)
	{
		ev->EV_PlayerTrace(e.prevstate.origin, e.origin, 2, -1, &trace);
		if (trace.fraction != 1.0f)
		{
			const physent_t *pe = ev->EV_GetPhysent(trace.ent);
			// An entity passes through its own owner.
			if (trace.ent == 0 || (pe && pe->info != te->clientIndex))
			{
				fraction = trace.fraction;
				for (int i = 0; i < 3; ++i)
					normal[i] = trace.plane.normal[i];
				if (te->hitcallback)
					te->hitcallback(te, &trace);
			}
		}
	}
	else
	{
		ev->EV_PlayerTrace(e.prevstate.origin, e.origin, 10, -1, &trace);
		if (trace.fraction != 1.0f)
		{
			fraction = trace.fraction;
			for (int i = 0; i < 3; ++i)
				normal[i] = trace.plane.normal[i];
			if (te->flags & TEFLAG_SPARK_SHOWER)
			{
				// A spark shower keeps 60% of its speed per hit. Below 10 units per second its
				// burst budget drops to 0, so its next burst ends it.
				for (int i = 0; i < 3; ++i)
					v[i] *= 0.6f;
				if (Length(v) < 10.0f)
					e.baseline.framerate = 0.0f;
			}
			if (te->hitcallback)
				te->hitcallback(te, &trace);
		}
	}
	if (fraction == 1.0f)
		return;

	const float ft = static_cast<float>(clock.frametime);
	// The origin is placed at the contact point along this frame's velocity. For example, fraction
	// 0.5, frametime 0.02 and speed 100 moves it 1 unit from the start.
	for (int i = 0; i < 3; ++i)
		e.origin[i] = e.prevstate.origin[i] + v[i] * (fraction * ft);
	// bounceFactor, halved for entities under either gravity flag.
	float damp = te->bounceFactor;
	bool resting = false;
	if (te->flags & (TEFLAG_GRAVITY | TEFLAG_HALF_GRAVITY))
	{
		damp *= 0.5f;
		// Rests on a floor-like surface (normal z above 0.9) when moving down at no more than
		// three frames' worth of gravity. For example, cl_gravity 800 and frametime 0.01 make
		// clock.gravity -8, so v[2] between -24 and 0 rests. TEFLAG_HIT_ALL is not cleared.
		if (normal[2] > 0.9f && v[2] <= 0.0f && v[2] >= clock.gravity * 3)
		{
			resting = true;
			damp = 0.0f;
			te->flags &= ~(TEFLAG_GRAVITY | TEFLAG_ROTATE | TEFLAG_HALF_GRAVITY | TEFLAG_SMOKE_TRAIL | TEFLAG_HIT_WORLD);
			e.angles[0] = e.angles[2] = 0.0f;
		}
	}
	if (te->hitSound && playSound)
		playSound(te, damp);
	if (te->flags & TEFLAG_DIE_ON_HIT)
	{
		// Dies now with the fade flag cleared, so Age removes it outright on the next update.
		te->die = static_cast<float>(clock.client_time);
		te->flags &= ~TEFLAG_FADE_OUT;
		return;
	}
	if (!resting && damp != 0.0f)
	{
		// Mirrors the velocity about the surface. For example, v (0,0,-100) on normal (0,0,1)
		// becomes (0,0,100). Yaw is negated with it.
		const float proj = v[0] * normal[0] + v[1] * normal[1] + v[2] * normal[2];
		for (int i = 0; i < 3; ++i)
			v[i] -= 2 * proj * normal[i];
		e.angles[1] = -e.angles[1];
	}
	if (damp != 1.0f)
	{
		// A damp of 1 keeps full speed. Otherwise speed is scaled by damp, and for non-body
		// entities all angles shrink by 10% per hit.
		for (int i = 0; i < 3; ++i)
			v[i] *= damp;
		if (!(te->flags & TEFLAG_BODY))
			for (int i = 0; i < 3; ++i)
				e.angles[i] *= 0.9f;
	}
}

void FlickerLight(TEMPENTITY *te, const FrameClock &clock)
{
	if (gTempEntFrame != te->entity.curstate.effects)
		return;
	dlight_t *light = gEngfuncs.pEfxAPI->CL_AllocDlight(0);
	if (light == nullptr)
		return;
	for (int i = 0; i < 3; ++i)
		light->origin[i] = te->entity.origin[i];
	// An orange light of radius 60 that lasts 0.01 s, so it is renewed only on matching frames.
	light->radius = 60;
	light->color.r = 255;
	light->color.g = 120;
	light->color.b = 0;
	light->die = static_cast<float>(clock.client_time) + 0.01f;
}

// One surviving entity's frame.
void Update(TEMPENTITY *te, const FrameClock &clock, AddVisibleFn addVisible, PlaySoundFn playSound)
{
	cl_entity_t &e = te->entity;
	Move(te, clock);
	if (!Animate(te, clock))
		return;
	if (te->flags & TEFLAG_ROTATE)
	{
		for (int i = 0; i < 3; ++i)
		{
			e.angles[i] += e.baseline.angles[i] * static_cast<float>(clock.frametime);
			e.latched.prevangles[i] = e.angles[i];
		}
	}
	// Landed entities skip both collision and gravity.
	if ((te->flags & (TEFLAG_HIT_ALL | TEFLAG_HIT_WORLD)) && !(te->flags & TEFLAG_LANDED))
		Collide(te, clock, playSound);
	if (te->flags & TEFLAG_FLICKER_LIGHT)
		FlickerLight(te, clock);
	if (te->flags & TEFLAG_SMOKE_TRAIL)
		gEngfuncs.pEfxAPI->R_RocketTrail(e.prevstate.origin, e.origin, 1);
	if (!(te->flags & TEFLAG_LANDED))
	{
		if (te->flags & TEFLAG_GRAVITY)
			e.baseline.origin[2] += static_cast<float>(clock.gravity);
		else if (te->flags & TEFLAG_HALF_GRAVITY)
			e.baseline.origin[2] += static_cast<float>(clock.gravitySlow);
	}
	if ((te->flags & TEFLAG_CUSTOM_THINK) && te->callback)
		te->callback(te, static_cast<float>(clock.frametime), static_cast<float>(clock.client_time));
	if (!(te->flags & TEFLAG_NO_MODEL) && addVisible && !addVisible(&e) && !(te->flags & TEFLAG_KEEP_UNDRAWN))
	{
		te->die = static_cast<float>(clock.client_time);
		te->flags &= ~TEFLAG_FADE_OUT;
	}
}

}  // namespace

// Runs once a frame over the active list, freeing expired entities and updating the rest. Player
// prediction states are pushed here and popped on both exits below.
void HUD_TempEntUpdate(double frametime, double client_time, double cl_gravity, TEMPENTITY **ppTempEntFree,
	TEMPENTITY **ppTempEntActive, int (*Callback_AddVisibleEntity)(cl_entity_t *pEntity),
	void (*Callback_TempEntPlaySound)(TEMPENTITY *pTemp, float damp))
{
	g_flGravity = static_cast<float>(cl_gravity);
	float viewAngles[3] = {0, 0, 0};
	gEngfuncs.GetViewAngles(viewAngles);
	if (g_pParticleMan)
		g_pParticleMan->SetVariables(g_flGravity, viewAngles);
	if (ppTempEntActive == nullptr || ppTempEntFree == nullptr || *ppTempEntActive == nullptr)
		return;

	event_api_t *ev = gEngfuncs.pEventAPI;
	ev->EV_SetUpPlayerPrediction(0, 1);
	ev->EV_PushPMStates();
	ev->EV_SetSolidPlayers(-1);
	gTempEntFrame = (gTempEntFrame + 1) & 31;

	// With no elapsed time, nothing ages or moves; models are only offered for drawing again.
	if (frametime <= 0)
	{
		for (TEMPENTITY *te = *ppTempEntActive; te; te = te->next)
			if (!(te->flags & TEFLAG_NO_MODEL) && Callback_AddVisibleEntity)
				Callback_AddVisibleEntity(&te->entity);
		ev->EV_PopPMStates();
		return;
	}

	FrameClock clock;
	clock.frametime = frametime;
	clock.client_time = client_time;
	clock.fastFreq = client_time * 5.5;
	// Gravity as a velocity change per frame, negative for downward. For example, frametime 0.01
	// and cl_gravity 800 give -8, and -4 at half gravity.
	clock.gravity = -frametime * cl_gravity;
	clock.gravitySlow = clock.gravity * 0.5;

	TEMPENTITY *prev = nullptr;
	for (TEMPENTITY *te = *ppTempEntActive; te;)
	{
		// next is read before Free, which relinks te->next into the free list.
		TEMPENTITY *next = te->next;
		if (!Age(te, clock))
		{
			Free(te, prev, ppTempEntActive, ppTempEntFree);
			te = next;
			continue;
		}
		// prev advances only past survivors, so each unlink in Free joins live neighbours.
		prev = te;
		// This saved origin is the start point for Collide's trace and for the smoke trail.
		for (int i = 0; i < 3; ++i)
			te->entity.prevstate.origin[i] = te->entity.origin[i];
		Update(te, clock, Callback_AddVisibleEntity, Callback_TempEntPlaySound);
		te = next;
	}
	ev->EV_PopPMStates();
}
