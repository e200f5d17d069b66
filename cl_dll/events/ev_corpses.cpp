// Player corpses: made from the server's "ClCorpse" message, kept in 64 slots that the
// round reset ends, sinking into the floor once their stay has run out.
#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/events/events.h"
#include "cl_dll/hud.h"

TEMPENTITY *g_DeadPlayerModels[kMaxCorpses];

namespace {

constexpr int kCorpseFlags = TEFLAG_HIT_WORLD | TEFLAG_FADE_OUT | TEFLAG_ANIMATE | TEFLAG_KEEP_UNDRAWN |
	TEFLAG_CUSTOM_THINK | TEFLAG_BODY;
static_assert(kCorpseFlags == 0x1821A0, "corpse flags");

}  // namespace

void CreateCorpse(float *origin, float *angles, const char *model, float animTime, int sequence, int body)
{
	float still[3] = {0.0f, 0.0f, 0.0f};
	const int modelIndex = gEngfuncs.pEventAPI->EV_FindModelIndex(model);
	TEMPENTITY *te = gEngfuncs.pEfxAPI->R_TempModel(origin, still, angles, 100.0f, modelIndex, 0);
	if (te == nullptr)
		return;

	const float stay = gEngfuncs.pfnGetCvarFloat("cl_corpsestay");
	te->flags = kCorpseFlags;
	te->entity.curstate.framerate = 1.0f;
	te->frameMax = 255.0f;
	te->entity.curstate.animtime = animTime;
	te->entity.curstate.frame = 0.0f;
	te->entity.curstate.renderamt = 255;
	te->entity.baseline.renderamt = 255;
	te->entity.curstate.sequence = sequence;
	te->entity.curstate.body = body;
	te->entity.curstate.fuser[0] = gHUD.m_flTime + 1.0f;
	te->entity.curstate.fuser[1] = stay + gHUD.m_flTime;
	te->bounceFactor = 0.0f;
	te->callback = RemoveBody;
	te->hitcallback = HitBody;
	te->die = gEngfuncs.GetClientTime() + stay + 9.0f;

	for (TEMPENTITY *&slot : g_DeadPlayerModels)
	{
		if (slot == nullptr)
		{
			slot = te;
			return;
		}
	}
	// All slots taken: the corpse still lives until it dies, out of the round's reach.
}

void RemoveBody(TEMPENTITY *te, float frametime, float currenttime)
{
	// fuser2 (fuser[1]) is when the corpse's stay runs out; 5 s later it sinks.
	if (currenttime >= te->entity.curstate.fuser[1] + 5.0f)
		te->entity.origin[2] -= 5.0f * frametime;
}

void HitBody(TEMPENTITY *te, pmtrace_t *trace)
{
	if (trace->plane.normal[2] > 0.0f)
		te->flags |= TEFLAG_LANDED;
}

void EV_ForgetCorpse(const TEMPENTITY *te)
{
	for (TEMPENTITY *&slot : g_DeadPlayerModels)
	{
		if (slot == te)
			slot = nullptr;
	}
}

void EV_ForgetAllCorpses()
{
	for (TEMPENTITY *&slot : g_DeadPlayerModels)
		slot = nullptr;
}
