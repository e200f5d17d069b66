// The hot path of the fire events: one event with every bullet traced again, through
// three walls along +x (8, 2 and 10 units thick, so an AK47 bullet passes the first and
// makes holes on both sides). The engine's trace is a stand-in that answers in constant
// time from the three walls; every other engine call is the stand-in's stub, which only
// counts it. The floor, in the same
// run, is a bare loop making the same trace calls the event made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_handlers.h"
#include "engine/event_api.h"
#include "engine/player_move.h"
#include "engine/tempent.h"
#include "host/client/client_slots.h"
#include "host/core/engine.h"

namespace {

struct Wall
{
	float from, to;
};
constexpr Wall kWalls[] = {{100, 108}, {200, 202}, {300, 310}};

struct TraceCall
{
	float start[3], end[3];
};
std::vector<TraceCall> g_recorded;
// While true, Trace appends every call to g_recorded. Only TracesOf sets it, so the timed event
// loop and the replay loop add nothing.
bool g_recording = false;

// Comparisons are strict, so x = 100 or x = 108 counts as outside the first wall, and a trace
// starting exactly on a face is not reported as startsolid.
bool InWall(float x)
{
	for (const Wall &wall : kWalls)
	{
		if (x > wall.from && x < wall.to)
			return true;
	}
	return false;
}

// The first wall face the segment crosses, along x.
void Trace(float *start, float *end, int, int, pmtrace_t *trace)
{
	if (g_recording)
	{
		TraceCall call;
		std::memcpy(call.start, start, sizeof(call.start));
		std::memcpy(call.end, end, sizeof(call.end));
		g_recorded.push_back(call);
	}
	*trace = pmtrace_t{};
	trace->fraction = 1.0f;
	trace->ent = -1;
	std::memcpy(trace->endpos, end, sizeof(trace->endpos));
	// A start inside a wall is answered as stuck at once: fraction 0, entity 0, and endpos left at
	// the segment's end.
	if (InWall(start[0]))
	{
		trace->startsolid = 1;
		trace->fraction = 0.0f;
		trace->ent = 0;
		return;
	}
	const float dx = end[0] - start[0];
	// A segment with no run along x never meets a face, because each wall spans all of y and z, so
	// it reports no hit.
	if (dx == 0.0f)
		return;
	for (const Wall &wall : kWalls)
	{
		// Only the face met first in the direction of travel counts: from when going +x, to when
		// going -x. Example: start x 50, end x 250, dx 200; faces 100, 200 and 300 give f 0.25,
		// 0.75 and 1.25, and 0.25 wins, putting endpos at x = 100.
		const float face = dx > 0 ? wall.from : wall.to;
		const float f = (face - start[0]) / dx;
		// With f >= 0, a start exactly on a face hits at fraction 0. The strict f < fraction drops
		// a face exactly at the end (f = 1) and keeps the nearest wall.
		if (f >= 0.0f && f < trace->fraction)
		{
			trace->fraction = f;
			trace->ent = 0;
			for (int i = 0; i < 3; ++i)
				trace->endpos[i] = start[i] + f * (end[i] - start[i]);
			// The normal points back along x toward the start.
			trace->plane.normal[0] = dx > 0 ? -1.0f : 1.0f;
		}
	}
}

int PointContents(float *point, int *) { return InWall(point[0]) ? CONT_SOLID : CONT_EMPTY; }
physent_t g_world;
physent_t *GetPhysent(int index) { return index == 0 ? &g_world : nullptr; }
// Wall hits give entity 0 and misses -1, as Trace sets ent.
int IndexFromTrace(pmtrace_t *trace) { return trace->ent; }
const char *TraceTexture(int, const float *, const float *) { return "concrete"; }
void SetTraceHull(int) {}
void SetUpPrediction(int, int) {}
void PushPop() {}
void SolidPlayers(int) {}
void PlaySound(int, float *, int, const char *, float, float, int, int) {}
void WeaponAnimation(int, int) {}
int FindModelIndex(const char *) { return 1; }
int IsLocal(int player) { return player == 0; }
void ViewHeight(float *v) { v[0] = v[1] = 0.0f, v[2] = 17.0f; }

TEMPENTITY g_tempent;
// Both effect calls hand back the same shared TEMPENTITY, so every write the event makes to one
// lands in g_tempent.
TEMPENTITY *TempModel(float *, float *, float *, float, int, int) { return &g_tempent; }
TEMPENTITY *DefaultSprite(float *, int, float) { return &g_tempent; }
void Particles(float *) {}
void Splash(float *, float *, int, int, float, int, int) {}
int DecalFromName(char *) { return 1; }
int DecalIndex(int index) { return index; }
void DecalShoot(int, int, int, float *, int) {}

int MaxClients() { return 32; }
// Fixed answers in place of randomness: RandomFloat gives the midpoint and RandomLong the low
// bound, so every call returns the same value.
float RandomFloat(float low, float high) { return (low + high) * 0.5f; }
int32_t RandomLong(int32_t low, int32_t) { return low; }
float CvarFloat(const char *) { return 1.0f; }
cl_entity_t g_view_model;
cl_entity_t *ViewModel() { return &g_view_model; }
// Converts degrees to radians, with roll taken as zero. With all angles zero this gives forward
// (1,0,0), right (0,-1,0) and up (0,0,1), so zero angles aim along +x, across the walls.
void AngleVectors(const float *angles, float *forward, float *right, float *up)
{
	const float yaw = angles[1] * 3.14159265f / 180.0f, pitch = angles[0] * 3.14159265f / 180.0f;
	const float cp = std::cos(pitch), sp = std::sin(pitch), cy = std::cos(yaw), sy = std::sin(yaw);
	forward[0] = cp * cy, forward[1] = cp * sy, forward[2] = -sp;
	right[0] = sy, right[1] = -cy, right[2] = 0.0f;
	up[0] = sp * cy, up[1] = sp * sy, up[2] = cp;
}

event_api_t g_event;
efx_api_t g_efx;

// Each table is reset to the stubs before the overrides, and gEngfuncs is overwritten whole, so
// pEventAPI and pEfxAPI must be set after it. Calling this again gives the same bindings.
void BindConstantTimeEngine()
{
	g_world.solid = 4;
	// Every slot the stand-in's stub, which only counts the call; the constant-time answers
	// on top.
	host::Engine().calls.SetRecording(false);
	g_event = host::EventApiSlots::Stubbed();
	g_event.EV_PlaySound = PlaySound;
	g_event.EV_FindModelIndex = FindModelIndex;
	g_event.EV_IsLocal = IsLocal;
	g_event.EV_LocalPlayerViewheight = ViewHeight;
	g_event.EV_IndexFromTrace = IndexFromTrace;
	g_event.EV_GetPhysent = GetPhysent;
	g_event.EV_SetUpPlayerPrediction = SetUpPrediction;
	g_event.EV_PushPMStates = PushPop;
	g_event.EV_PopPMStates = PushPop;
	g_event.EV_SetSolidPlayers = SolidPlayers;
	g_event.EV_SetTraceHull = SetTraceHull;
	g_event.EV_PlayerTrace = Trace;
	g_event.EV_WeaponAnimation = WeaponAnimation;
	g_event.EV_TraceTexture = TraceTexture;
	g_efx = host::EfxApiSlots::Stubbed();
	g_efx.R_TempModel = TempModel;
	g_efx.R_DefaultSprite = DefaultSprite;
	g_efx.R_BulletImpactParticles = Particles;
	g_efx.R_StreakSplash = Splash;
	g_efx.Draw_DecalIndexFromName = DecalFromName;
	g_efx.Draw_DecalIndex = DecalIndex;
	g_efx.R_DecalShoot = DecalShoot;
	gEngfuncs = host::ClEngineSlots::Stubbed();
	gEngfuncs.pEventAPI = &g_event;
	gEngfuncs.pEfxAPI = &g_efx;
	gEngfuncs.GetMaxClients = MaxClients;
	gEngfuncs.pfnRandomFloat = RandomFloat;
	gEngfuncs.pfnRandomLong = RandomLong;
	gEngfuncs.pfnGetCvarFloat = CvarFloat;
	gEngfuncs.GetViewModel = ViewModel;
	gEngfuncs.pfnAngleVectors = AngleVectors;
	gEngfuncs.PM_PointContents = PointContents;
}

event_args_t LocalShot()
{
	// Value-initialized, so angles and origin are zero; only flags and entindex are set.
	event_args_t args{};
	args.flags = 1;
	args.entindex = 1;
	return args;
}

// The trace calls one event makes, recorded once.
std::vector<TraceCall> TracesOf(void (*handler)(event_args_t *))
{
	// Clearing first keeps only this run's calls, and the returned copy is unaffected by later
	// recordings.
	g_recorded.clear();
	g_recording = true;
	event_args_t args = LocalShot();
	handler(&args);
	g_recording = false;
	return g_recorded;
}

void RunEvent(benchmark::State &state, void (*handler)(event_args_t *))
{
	BindConstantTimeEngine();
	// The one recorded run before the loop supplies the traces counter, the same length RunTraces
	// replays; the timed loop itself records nothing.
	state.counters["traces"] = static_cast<double>(TracesOf(handler).size());
	for (auto _ : state)
	{
		event_args_t args = LocalShot();
		handler(&args);
		benchmark::ClobberMemory();
	}
}

void RunTraces(benchmark::State &state, void (*handler)(event_args_t *))
{
	BindConstantTimeEngine();
	std::vector<TraceCall> calls = TracesOf(handler);
	state.counters["traces"] = static_cast<double>(calls.size());
	for (auto _ : state)
	{
		for (TraceCall &call : calls)
		{
			pmtrace_t trace;
			// Replayed through the same pEventAPI pointer the handler uses. g_recording is false
			// here, so nothing is appended.
			gEngfuncs.pEventAPI->EV_PlayerTrace(call.start, call.end, 0, -1, &trace);
			benchmark::DoNotOptimize(trace);
		}
	}
}

// Each weapon's event runs beside its floor, the same traces replayed bare; the ratio of the two
// is the handler's own cost over its traces.
void BM_AK47Event(benchmark::State &state) { RunEvent(state, EV_FireAK47); }
void BM_AK47BareTraces(benchmark::State &state) { RunTraces(state, EV_FireAK47); }
void BM_M3Event(benchmark::State &state) { RunEvent(state, EV_FireM3); }
void BM_M3BareTraces(benchmark::State &state) { RunTraces(state, EV_FireM3); }

BENCHMARK(BM_AK47Event)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AK47BareTraces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_M3Event)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_M3BareTraces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
