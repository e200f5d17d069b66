// V_CalcRefdef for one first-person view, the client linked and bound by the stand-in
// engine, whose box world answers the water search:
// - Plainest (the floor): single player, dry, standing;
// - Costliest: multiplayer smoothing searching a full 64-entry history, the eye under
//   water with the search at its bound of 256 steps, weapon lag and the cl_quakeguns
//   offset.
// Both move the clock by 10 ms a frame; the costliest moves the player too, so every
// frame records a new origin. The engine answers without the stand-in's call record, and
// no shake runs, so the engine's shake calls do nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/weapons/prediction_wrappers.h"
#include "engine/ref_params.h"
#include "pm_shared/pm_math.h"
#include "host/client/client.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"

namespace {

void BindClientOnce()
{
	static const bool bound = [] {
		host::ClientBindSteps steps;
		steps.render = steps.studio = steps.vid_init = false;
		const host::BindResult result = host::BindClient(
			host::Library::Linked("client", {{"F", reinterpret_cast<void *>(&F)}, {"HUD_GetRenderInterface", reinterpret_cast<void *>(&HUD_GetRenderInterface)}, {"HUD_MobilityInterface", reinterpret_cast<void *>(&HUD_MobilityInterface)}}),
			steps);
		return result.Bound();
	}();
	if (!bound)
		std::abort();
	// The engine's answers without the stand-in's record of every call: no shake is running,
	// entities and contents come straight from the entity list and the box world.
	gEngfuncs.V_CalcShake = [] {};
	gEngfuncs.V_ApplyShake = [](float *, float *, float) {};
	gEngfuncs.GetEntityByIndex = [](int number) { return host::Entities().Find(number); };
	gEngfuncs.GetLocalPlayer = [] { return host::Entities().LocalPlayer(); };
	gEngfuncs.GetViewModel = [] { return &host::Entities().ViewModel(); };
	gEngfuncs.IsSpectateOnly = [] { return 0; };
	gEngfuncs.pfnAngleVectors = [](const float *angles, float *forward, float *right, float *up) {
		AngleVectors(angles, forward, right, up);
	};
	gEngfuncs.PM_PointContents = [](float *point, int *truecontents) {
		return host::World().PointContents(point, truecontents);
	};
	gEngfuncs.PM_WaterEntity = [](float *point) { return host::World().PointContents(point, nullptr) <= CONT_WATER ? 0 : -1; };
}

ref_params_t PlainParams()
{
	ref_params_t params{};
	params.time = 1.0f;
	params.frametime = 0.01f;
	params.maxclients = 1;
	params.viewentity = 1;
	params.max_entities = host::EntityRecords::kCapacity;
	params.viewsize = 120.0f;
	params.health = 100;
	params.onground = 1;
	params.viewheight[2] = 17.0f;
	params.viewport[2] = 640;
	params.viewport[3] = 480;
	params.movevars = &host::PlayerMove().movevars;
	return params;
}

void Setup(bool costly)
{
	BindClientOnce();
	host::World().Clear();
	host::Entities().SetLocalPlayer(1);
	host::Entities().SetViewModelModel(host::Engine().models.Add("models/v_ak47.mdl"));
	gHUD.m_iFOV = 90;
	host::Engine().cvars.Set("cl_vsmoothing", costly ? "0.05" : "0");
	host::Engine().cvars.Set("cl_waterdist", costly ? "1e9" : "4");
	host::Engine().cvars.Set("cl_weaponlag", costly ? "1" : "0");
	host::Engine().cvars.Set("cl_quakeguns", costly ? "1" : "0");
	HUD_SendWeaponAnim(0, 1, 0, 1);
	// Water around the feet only: from the eye the search never finds its surface.
	if (costly)
		host::World().AddLiquid({-1e6f, -1e6f, -100.0f}, {1e6f, 1e6f, 1.0f}, CONT_WATER);
}

void BM_PlainFirstPersonFrame(benchmark::State &state)
{
	Setup(false);
	ref_params_t params = PlainParams();
	for (auto _ : state)
	{
		V_CalcRefdef(&params);
		params.time += params.frametime;
		benchmark::DoNotOptimize(params.vieworg);
	}
}
BENCHMARK(BM_PlainFirstPersonFrame);

void BM_CostliestFirstPersonFrame(benchmark::State &state)
{
	Setup(true);
	ref_params_t params = PlainParams();
	params.maxclients = 2;
	params.smoothing = 1;
	params.waterlevel = 3;
	params.hardware = 1;
	int frame = 0;
	for (auto _ : state)
	{
		// A new origin every frame; the turn keeps the weapon lagging.
		params.simorg[0] = static_cast<float>(frame % 32);
		params.cl_viewangles[1] = static_cast<float>((frame * 7) % 360);
		V_CalcRefdef(&params);
		params.time += params.frametime;
		++frame;
		benchmark::DoNotOptimize(params.vieworg);
	}
}
BENCHMARK(BM_CostliestFirstPersonFrame);

}  // namespace
BENCHMARK_MAIN();
