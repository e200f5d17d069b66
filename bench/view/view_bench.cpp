// V_CalcRefdef for one first-person view, the client linked and bound by the stand-in
// engine, whose box world answers the water search:
// - Plainest (the floor): single player, dry, standing;
// - Costliest: multiplayer smoothing searching a full 64-entry history, the eye under
//   water with the search at its bound of 256 steps, weapon lag and the cl_quakeguns
//   offset.
// Both move the clock by 10 ms a frame; the costliest moves the player too, so every
// frame records a new origin. The stand-in counts the engine's calls without recording
// them, and no shake runs.
#include <benchmark/benchmark.h>

#include "cl_dll/cl_dll.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "cl_dll/weapons/prediction_wrappers.h"
#include "engine/ref_params.h"
#include "pm_shared/pm_math.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "tests/support/linked_view.h"

namespace {

// The view's start as its tests have it, once; the stand-in then only counts the calls.
bool SetUp(bool costly)
{
	static const bool bound = qorv_test::BindViewClient().Bound();
	if (!bound)
		return false;
	host::Engine().calls.SetRecording(false);
	host::World().Clear();
	host::Entities().SetViewModelModel(host::Engine().models.Add("models/v_ak47.mdl"));
	host::Engine().cvars.Set("cl_vsmoothing", costly ? "0.05" : "0");
	host::Engine().cvars.Set("cl_waterdist", costly ? "1e9" : "4");
	host::Engine().cvars.Set("cl_weaponlag", costly ? "1" : "0");
	host::Engine().cvars.Set("cl_quakeguns", costly ? "1" : "0");
	HUD_SendWeaponAnim(0, 1, 0, 1);
	// Water around the feet only: from the eye the search never finds its surface.
	if (costly)
		host::World().AddLiquid({-1e6f, -1e6f, -100.0f}, {1e6f, 1e6f, 1.0f}, CONT_WATER);
	return true;
}

void BM_PlainFirstPersonFrame(benchmark::State &state)
{
	if (!SetUp(false))
		return state.SkipWithError("the client was not bound");
	ref_params_t params = qorv_test::StillPlayerView();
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
	if (!SetUp(true))
		return state.SkipWithError("the client was not bound");
	ref_params_t params = qorv_test::StillPlayerView();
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
