// The effects' hot paths. The engine is a stand-in whose calls answer in constant time:
// a floor at z = 0 for every trace, everything in the visible set, triangle calls that do
// nothing (the stand-in engine's stubs, which only count the call, serve every other slot).
// Each path runs beside its floor, a bare loop that makes the same engine calls
// (and, for the particles, sorts the same distances), so a figure is read as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/particleman/minimem.h"
#include "cl_dll/particleman/particle.h"
#include "cl_dll/particleman/particleman.h"
#include "cl_dll/studio/studio_binding.h"
#include "cl_dll/weather/environment.h"
#include "engine/event_api.h"
#include "engine/player_move.h"
#include "engine/tempent.h"
#include "engine/triangleapi.h"
#include "host/client/client_slots.h"
#include "host/core/engine.h"

namespace {

float g_now = 1.0f;
int g_triCalls = 0;
int g_traces = 0;
model_t g_sprite;
cl_entity_t g_player;

// A floor at z = 0, found in constant time.
void Trace(float *start, float *end, int, int, pmtrace_t *trace)
{
	++g_traces;
	*trace = pmtrace_t{};
	trace->fraction = 1.0f;
	trace->ent = -1;
	std::memcpy(trace->endpos, end, sizeof(trace->endpos));
	if (start[2] > 0.0f && end[2] <= 0.0f)
	{
		const float f = start[2] / (start[2] - end[2]);
		trace->fraction = f;
		trace->ent = 0;
		for (int i = 0; i < 3; ++i)
			trace->endpos[i] = start[i] + f * (end[i] - start[i]);
		trace->plane.normal[2] = 1.0f;
	}
}
const char *TraceTexture(int, const float *, const float *) { return "sky"; }
physent_t g_world;
physent_t *GetPhysent(int index) { return index == 0 ? &g_world : nullptr; }
void SetTraceHull(int) {}
void Prediction(int, int) {}
void PushPop() {}
void SolidPlayers(int) {}
int PointContents(float *, int *) { return CONT_EMPTY; }
float ClientTime() { return g_now; }
cl_entity_t *LocalPlayer() { return &g_player; }
cl_entity_t *EntityByIndex(int) { return nullptr; }
void ViewAngles(float *angles) { angles[0] = angles[1] = angles[2] = 0.0f; }
float RandomFloat(float low, float high) { return (low + high) * 0.5f; }
int32_t RandomLong(int32_t low, int32_t high) { return (low + high) / 2; }
void NPrintf(int, const char *, ...) {}
void Printf(const char *, ...) {}
cvar_t *NoCvar(const char *) { return nullptr; }
void SetValue(const char *, float) {}
int IsHardware() { return 1; }

// Triangle calls: counted, nothing drawn.
void Tri0() { ++g_triCalls; }
void Tri1(int) { ++g_triCalls; }
void TriCull(TRICULLSTYLE) { ++g_triCalls; }
int TriTexture(model_t *, int) { return ++g_triCalls, 1; }
void TriColor(float, float, float, float) { ++g_triCalls; }
void TriCoord(float, float) { ++g_triCalls; }
void TriVertex(float *) { ++g_triCalls; }
int InPVS(float *, float *) { return 1; }
void Light(float *, float *v) { v[0] = v[1] = v[2] = 255.0f; }
void Matrix(const int, float *m)
{
	std::memset(m, 0, 16 * sizeof(float));
	m[0] = m[5] = m[10] = m[15] = 1.0f;
}
int Visible(cl_entity_t *) { return 1; }
void HitSound(TEMPENTITY *, float) {}

triangleapi_t g_tri;
event_api_t g_event;
efx_api_t g_efx;

void BindConstantTimeEngine()
{
	// Every slot the stand-in's stub, which only counts the call; the constant-time answers
	// on top.
	host::Engine().calls.SetRecording(false);
	g_tri = host::TriApiSlots::Stubbed();
	g_tri.SpriteTexture = TriTexture;
	g_tri.RenderMode = Tri1;
	g_tri.CullFace = TriCull;
	g_tri.Begin = Tri1;
	g_tri.End = Tri0;
	g_tri.Color4f = TriColor;
	g_tri.TexCoord2f = TriCoord;
	g_tri.Vertex3fv = TriVertex;
	g_tri.BoxInPVS = InPVS;
	g_tri.LightAtPoint = Light;
	g_tri.GetMatrix = Matrix;
	g_event = host::EventApiSlots::Stubbed();
	g_event.EV_PlayerTrace = Trace;
	g_event.EV_TraceTexture = TraceTexture;
	g_event.EV_GetPhysent = GetPhysent;
	g_event.EV_SetTraceHull = SetTraceHull;
	g_event.EV_SetUpPlayerPrediction = Prediction;
	g_event.EV_PushPMStates = PushPop;
	g_event.EV_PopPMStates = PushPop;
	g_event.EV_SetSolidPlayers = SolidPlayers;
	g_efx = host::EfxApiSlots::Stubbed();
	gEngfuncs = host::ClEngineSlots::Stubbed();
	gEngfuncs.pTriAPI = &g_tri;
	gEngfuncs.pEventAPI = &g_event;
	gEngfuncs.pEfxAPI = &g_efx;
	gEngfuncs.GetClientTime = ClientTime;
	gEngfuncs.GetLocalPlayer = LocalPlayer;
	gEngfuncs.GetEntityByIndex = EntityByIndex;
	gEngfuncs.GetViewAngles = ViewAngles;
	gEngfuncs.pfnRandomFloat = RandomFloat;
	gEngfuncs.pfnRandomLong = RandomLong;
	gEngfuncs.Con_NPrintf = NPrintf;
	gEngfuncs.Con_Printf = Printf;
	gEngfuncs.pfnGetCvarPointer = NoCvar;
	gEngfuncs.Cvar_SetValue = SetValue;
	gEngfuncs.PM_PointContents = PointContents;
	IEngineStudio = host::StudioApiSlots::Stubbed();
	IEngineStudio.IsHardware = IsHardware;
	g_sprite.numframes = 4;
}

// N live particles spread along x, each a plain quad in the visible set.
void MakeParticles(int count, float dieTime)
{
	IParticleMan_Active manager;
	for (int i = 0; i < count; ++i)
	{
		CBaseParticle *p = manager.CreateParticle(
			Vector(static_cast<float>(i % 97) * 10.0f, static_cast<float>(i % 89), 50.0f), Vector(), &g_sprite, 4, 255, "b");
		p->m_iRenderFlags = PRF_UNLIT;
		p->m_flDieTime = dieTime;
	}
}

void BM_ProcessAll(benchmark::State &state)
{
	BindConstantTimeEngine();
	CMiniMem::Instance()->Reset();
	MakeParticles(static_cast<int>(state.range(0)), 0.0f);
	for (auto _ : state)
	{
		g_now += 0.01f;  // a running clock: every particle thinks
		CMiniMem::Instance()->ProcessAll();
	}
	state.counters["drawn"] = static_cast<double>(CMiniMem::Instance()->VisibleCount());
	CMiniMem::Instance()->Reset();
}

// The floor: the distances computed, sorted far first, and each quad's 15 triangle calls.
void BM_ProcessAllFloor(benchmark::State &state)
{
	BindConstantTimeEngine();
	const int count = static_cast<int>(state.range(0));
	std::vector<float> origins(static_cast<size_t>(count) * 3);
	for (int i = 0; i < count; ++i)
	{
		origins[i * 3] = static_cast<float>(i % 97) * 10.0f;
		origins[i * 3 + 1] = static_cast<float>(i % 89);
		origins[i * 3 + 2] = 50.0f;
	}
	std::vector<std::pair<float, int>> order(static_cast<size_t>(count));
	for (auto _ : state)
	{
		for (int i = 0; i < count; ++i)
		{
			const float *o = &origins[i * 3];
			order[i] = {o[0] * o[0] + o[1] * o[1] + o[2] * o[2], i};
		}
		std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
		for (const auto &entry : order)
		{
			float *o = &origins[entry.second * 3];
			g_tri.SpriteTexture(&g_sprite, 0);
			g_tri.RenderMode(0);
			g_tri.CullFace(TRI_NONE);
			g_tri.Begin(TRI_QUADS);
			g_tri.Color4f(1, 1, 1, 1);
			for (int corner = 0; corner < 4; ++corner)
			{
				g_tri.TexCoord2f(0, 0);
				g_tri.Vertex3fv(o);
			}
			g_tri.End();
			g_tri.RenderMode(0);
			g_tri.CullFace(TRI_FRONT);
		}
		benchmark::ClobberMemory();
	}
}

// A frame in which every particle dies: the registry must stay linear in N.
void BM_ProcessAllMassDeath(benchmark::State &state)
{
	BindConstantTimeEngine();
	const int count = static_cast<int>(state.range(0));
	for (auto _ : state)
	{
		state.PauseTiming();
		CMiniMem::Instance()->Reset();
		g_now += 0.01f;
		MakeParticles(count, g_now);
		state.ResumeTiming();
		CMiniMem::Instance()->ProcessAll();
	}
}

// Its floor: the same number of particles' memory released.
void BM_MassDeathFloor(benchmark::State &state)
{
	const int count = static_cast<int>(state.range(0));
	std::vector<void *> blocks(static_cast<size_t>(count));
	for (auto _ : state)
	{
		state.PauseTiming();
		for (void *&block : blocks)
			block = std::calloc(1, sizeof(CBaseParticle));
		state.ResumeTiming();
		for (void *block : blocks)
			std::free(block);
		benchmark::ClobberMemory();
	}
}

// 500 shells bouncing on the floor: each frame moves, traces and draws every one.
std::vector<TEMPENTITY> g_shells(500);

TEMPENTITY *LinkShells()
{
	TEMPENTITY *head = nullptr;
	for (size_t i = 0; i < g_shells.size(); ++i)
	{
		TEMPENTITY &te = g_shells[i];
		te = TEMPENTITY{};
		te.flags = TEFLAG_GRAVITY | TEFLAG_ROTATE | TEFLAG_HIT_WORLD;
		te.die = 1.0e9f;
		te.bounceFactor = 1.0f;
		te.hitSound = 1;
		te.entity.origin[0] = static_cast<float>(i);
		te.entity.origin[2] = 1.0f + static_cast<float>(i % 7);
		te.entity.baseline.origin[2] = -300.0f;
		te.entity.baseline.angles[1] = 90.0f;
		te.next = head;
		head = &te;
	}
	return head;
}

void BM_TempEntUpdate(benchmark::State &state)
{
	BindConstantTimeEngine();
	TEMPENTITY *active = LinkShells();
	TEMPENTITY *freeList = nullptr;
	int frame = 0;
	for (auto _ : state)
	{
		if (++frame % 64 == 0)
		{
			state.PauseTiming();
			active = LinkShells();  // keep them bouncing rather than resting
			state.ResumeTiming();
		}
		g_now += 0.01f;
		HUD_TempEntUpdate(0.01, g_now, 800.0, &freeList, &active, Visible, HitSound);
	}
}

// Its floor: the same trace, move and draw call for each of the 500.
void BM_TempEntFloor(benchmark::State &state)
{
	BindConstantTimeEngine();
	LinkShells();
	for (auto _ : state)
	{
		for (TEMPENTITY &te : g_shells)
		{
			float *v = te.entity.baseline.origin;
			float end[3] = {te.entity.origin[0] + v[0] * 0.01f, te.entity.origin[1], te.entity.origin[2] + v[2] * 0.01f};
			pmtrace_t trace;
			g_event.EV_PlayerTrace(te.entity.origin, end, 10, -1, &trace);
			benchmark::DoNotOptimize(trace);
			Visible(&te.entity);
		}
		benchmark::ClobberMemory();
	}
}

// One rain record at the spawn cap: 4,096 attempts, each a trace, a texture look-up and
// a drop.
RainData CappedRain()
{
	RainData rain;
	rain.intensity = CEnvironment::kMaxAttempts;
	rain.flags = WEATHER_ON | WEATHER_NO_PUFFS;
	rain.rainSprite = &g_sprite;
	return rain;
}

void BM_RainAtCap(benchmark::State &state)
{
	BindConstantTimeEngine();
	const RainData rain = CappedRain();
	g_Environment.m_flWeatherValue = 1.0f;
	for (auto _ : state)
	{
		state.PauseTiming();
		CMiniMem::Instance()->Reset();
		state.ResumeTiming();
		g_Environment.UpdateRain(rain);
	}
	state.counters["drops"] = static_cast<double>(CMiniMem::Instance()->Count());
	CMiniMem::Instance()->Reset();
}

// Its floor: the same traces and texture look-ups, and a zeroed drop's memory each.
void BM_RainFloor(benchmark::State &state)
{
	BindConstantTimeEngine();
	std::vector<void *> drops(CEnvironment::kMaxAttempts);
	for (auto _ : state)
	{
		for (int i = 0; i < CEnvironment::kMaxAttempts; ++i)
		{
			float start[3] = {static_cast<float>(i), 0, 200}, end[3] = {static_cast<float>(i), 0, 8000};
			pmtrace_t trace;
			g_event.EV_PlayerTrace(start, end, 3, -1, &trace);
			benchmark::DoNotOptimize(g_event.EV_TraceTexture(0, start, end));
			drops[i] = std::calloc(1, 256);
		}
		state.PauseTiming();
		for (void *drop : drops)
			std::free(drop);
		state.ResumeTiming();
	}
}

BENCHMARK(BM_ProcessAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessAllFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessAllMassDeath)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MassDeathFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TempEntUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TempEntFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RainAtCap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RainFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
