// Voice at its heaviest, against the stand-in engine's tables counting their calls:
//
// - the server's UpdateMasks over 32 clients with voice on and all-talk (1,024 listening
//   calls), against a loop making the same listening calls to the stand-in's server side;
// - one voice frame with 32 visible labels and 32 talkers (the voice HUD's Draw and
//   CreateEntities), against a loop making the same client engine calls in the same order
//   of kinds to the same tables. Both start each frame with an empty list of visible
//   entities, as the engine's frame does.
//
// Each benchmark reports its engine calls per iteration (calls); the closing note gives
// each pair's time ratio.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "dlls/player.h"
#include "dlls/server_engine.h"
#include "game_shared/voice_gamemgr.h"
#include "game_shared/voice_status.h"
#include "game_shared/voice_status_hud.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/players/players.h"
#include "host/server/server_side.h"
#include "tests/support/counting_client.h"

namespace {

// The server side.

class AllowAll : public IVoiceGameMgrHelper
{
	bool CanPlayerHearPlayer(CBasePlayer *, CBasePlayer *) override { return true; }
};

void BM_UpdateMasks(benchmark::State &state)
{
	host::ResetServer();
	g_engfuncs = host::MakeServerEngineTable();
	host::Engine().calls.SetRecording(false);
	static AllowAll rules;
	static CVoiceGameMgr mgr;
	mgr.Init(&rules, 32);
	static CBasePlayer players[33];
	for (int i = 1; i <= 32; ++i)
	{
		players[i].pev = &host::Server().Edict(i)->v;
		host::Server().SetCommand("VModEnable 1");
		mgr.ClientCommand(&players[i], "VModEnable");
	}
	mgr.Update(0.3);  // the masks are sent once; from then on only the listening is told
	if (!host::Server().Listening(1, 32) || !host::Server().Listening(32, 1))
		return state.SkipWithError("the clients do not hear each other");
	const int before = host::Server().ListeningCalls();
	for (auto _ : state)
		mgr.Update(0.3);
	state.counters["calls"] = static_cast<double>(host::Server().ListeningCalls() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateMasks);

void BM_UpdateMasksFloor(benchmark::State &state)
{
	host::ResetServer();
	g_engfuncs = host::MakeServerEngineTable();
	host::Engine().calls.SetRecording(false);
	const int before = host::Server().ListeningCalls();
	for (auto _ : state)
	{
		for (int i = 1; i <= 32; ++i)
		{
			for (int j = 1; j <= 32; ++j)
				g_engfuncs.pfnVoice_SetClientListening(i, j, j != i);
		}
		benchmark::ClobberMemory();
	}
	state.counters["calls"] = static_cast<double>(host::Server().ListeningCalls() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateMasksFloor);

// The client side.

constexpr int kLabelTextLength = 9;  // "Player" and three blanks

// 32 players with names and IDs, each talking; the local client watches from entity 40.
bool BindVoiceClient()
{
	if (!qorv_test::BindCountingClient())
		return false;
	for (int player = 1; player <= 32; ++player)
	{
		host::HostPlayer &record = host::PlayerTable().At(player);
		std::snprintf(record.name, sizeof(record.name), "Player");
		std::snprintf(record.id, sizeof(record.id), "%032x", player);
		host::Entities().Make(player);
	}
	host::Entities().SetLocalPlayer(40);
	host::Entities().Make(40);
	GetClientVoiceHud()->VidInit();
	for (int player = 1; player <= 32; ++player)
		HUD_VoiceStatus(player, 1);
	return true;
}

// One frame's labels and icons; the engine's list of visible entities starts afresh.
void VoiceFrame(CVoiceStatusHud *hud)
{
	host::Entities().ClearVisible();
	hud->Draw(1.0f);
	hud->CreateEntities();
}

void BM_VoiceFrame(benchmark::State &state)
{
	if (!BindVoiceClient())
		return state.SkipWithError("the client did not bind with every HUD sprite");
	CVoiceStatusHud *hud = GetClientVoiceHud();
	VoiceFrame(hud);
	if (host::Entities().Visible().size() != 32)
		return state.SkipWithError("not every talker has an icon");
	const uint64_t before = qorv_test::EngineCalls();
	for (auto _ : state)
		VoiceFrame(hud);
	state.counters["calls"] = static_cast<double>(qorv_test::EngineCalls() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VoiceFrame);

void BM_VoiceFrameFloor(benchmark::State &state)
{
	if (!BindVoiceClient())
		return state.SkipWithError("the client did not bind with every HUD sprite");
	const triangleapi_t *tri = gEngfuncs.pTriAPI;
	cl_entity_t icon{};
	char id[16];
	const uint64_t before = qorv_test::EngineCalls();
	for (auto _ : state)
	{
		host::Entities().ClearVisible();
		for (int label = 0; label < 32; ++label)
		{
			gEngfuncs.pfnFillRGBABlend(0, label * 34, 100, 32, 204, 204, 204, 180);
			gRenderAPI.GL_SelectTexture(0);
			gRenderAPI.GL_Bind(0, 1);
			tri->RenderMode(2);
			tri->Color4f(1, 1, 1, 1);
			tri->Begin(TRI_QUADS);
			for (int corner = 0; corner < 4; ++corner)
			{
				tri->TexCoord2f(0, 0);
				tri->Vertex3f(0, 0, 0);
			}
			tri->End();
			for (int c = 0; c < kLabelTextLength; ++c)
				gEngfuncs.pfnDrawCharacter(c * 8, 0, 'P', 255, 255, 255);
		}
		gEngfuncs.GetLocalPlayer();
		for (int player = 1; player <= 32; ++player)
		{
			gEngfuncs.GetPlayerUniqueID(player, id);
			gEngfuncs.GetEntityByIndex(player);
			icon.model = const_cast<model_t *>(gEngfuncs.GetSpritePointer(1));
			gEngfuncs.CL_CreateVisibleEntity(0, &icon);
		}
		benchmark::ClobberMemory();
	}
	state.counters["calls"] = static_cast<double>(qorv_test::EngineCalls() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VoiceFrameFloor);

}  // namespace

BENCHMARK_MAIN();
