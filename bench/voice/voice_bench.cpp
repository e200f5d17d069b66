// Voice at its heaviest, against engines whose calls do nothing but count:
//
// - the server's UpdateMasks over 32 clients with voice on and all-talk (1,024 listening
//   calls), against a loop making the same listening calls to the same no-op table;
// - one voice frame with 32 visible labels and 32 talkers (the voice HUD's Draw and
//   CreateEntities), against a loop making the same client engine calls in the same order
//   of kinds to the same no-op tables.
//
// Each benchmark reports its engine calls per iteration (calls), equal for a pair; the
// closing note gives each pair's time ratio.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/client/noop_engine.h"
#include "cl_dll/cl_dll.h"
#include "cl_dll/draw_util.h"
#include "cl_dll/exports.h"
#include "cl_dll/hud.h"
#include "dlls/player.h"
#include "dlls/server_engine.h"
#include "game_shared/voice_gamemgr.h"
#include "game_shared/voice_status.h"
#include "game_shared/voice_status_hud.h"

namespace {

using bench_client::g_engine_calls;

// The server side.

edict_t g_edicts[33];
int IndexOfEdict(const edict_t *edict) { return static_cast<int>(edict - g_edicts); }
edict_t *EdictOf(int index) { return index >= 0 && index <= 32 ? &g_edicts[index] : nullptr; }
qboolean Listen(int, int, qboolean)
{
	++g_engine_calls;
	return 1;
}
const char *g_argv[2];
const char *Argv(int i) { return i >= 0 && i < 2 ? g_argv[i] : ""; }
int Argc() { return 2; }

class AllowAll : public IVoiceGameMgrHelper
{
	bool CanPlayerHearPlayer(CBasePlayer *, CBasePlayer *) override { return true; }
};

void BM_UpdateMasks(benchmark::State &state)
{
	g_engfuncs = enginefuncs_t{};
	g_engfuncs.pfnIndexOfEdict = IndexOfEdict;
	g_engfuncs.pfnPEntityOfEntIndex = EdictOf;
	g_engfuncs.pfnVoice_SetClientListening = Listen;
	g_engfuncs.pfnCmd_Argv = Argv;
	g_engfuncs.pfnCmd_Argc = Argc;
	static AllowAll rules;
	static CVoiceGameMgr mgr;
	mgr.Init(&rules, 32);
	static CBasePlayer players[33];
	g_argv[0] = "VModEnable";
	g_argv[1] = "1";
	for (int i = 1; i <= 32; ++i)
	{
		g_edicts[i].v.pContainingEntity = &g_edicts[i];
		players[i].pev = &g_edicts[i].v;
		mgr.ClientCommand(&players[i], "VModEnable");
	}
	mgr.Update(0.3);  // the masks are sent once; from then on only the listening is told
	const uint64_t before = g_engine_calls;
	for (auto _ : state)
		mgr.Update(0.3);
	state.counters["calls"] = static_cast<double>(g_engine_calls - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateMasks);

void BM_UpdateMasksFloor(benchmark::State &state)
{
	g_engfuncs.pfnVoice_SetClientListening = Listen;
	const uint64_t before = g_engine_calls;
	for (auto _ : state)
	{
		for (int i = 1; i <= 32; ++i)
		{
			for (int j = 1; j <= 32; ++j)
				g_engfuncs.pfnVoice_SetClientListening(i, j, j != i);
		}
		benchmark::ClobberMemory();
	}
	state.counters["calls"] = static_cast<double>(g_engine_calls - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateMasksFloor);

// The client side.

cl_entity_t g_entities[41];
model_t g_sprite_model;
qboolean UniqueID(int player, char *id)
{
	++g_engine_calls;
	std::memset(id, 0, 16);
	id[15] = static_cast<char>(player);
	return 1;
}
cl_entity_t *LocalPlayer()
{
	++g_engine_calls;
	return &g_entities[40];
}
cl_entity_t *EntityByIndex(int index)
{
	++g_engine_calls;
	return index >= 0 && index <= 40 ? &g_entities[index] : nullptr;
}
const model_t *SpritePointer(HSPRITE)
{
	++g_engine_calls;
	return &g_sprite_model;
}
int CreateVisible(int, cl_entity_t *)
{
	++g_engine_calls;
	return 1;
}
int MaxClients() { return 32; }
void Count0() { ++g_engine_calls; }
void Count1(int) { ++g_engine_calls; }
void Count2(int, unsigned int) { ++g_engine_calls; }

constexpr int kLabelTextLength = 9;  // "Player" and three blanks

void BindVoiceClient()
{
	bench_client::BindNoOpEngine();
	gEngfuncs.GetPlayerUniqueID = UniqueID;
	gEngfuncs.GetLocalPlayer = LocalPlayer;
	gEngfuncs.GetEntityByIndex = EntityByIndex;
	gEngfuncs.GetSpritePointer = SpritePointer;
	gEngfuncs.CL_CreateVisibleEntity = CreateVisible;
	gEngfuncs.GetMaxClients = MaxClients;
	gRenderAPI.GL_SelectTexture = Count1;
	gRenderAPI.GL_Bind = Count2;
	for (int i = 0; i <= 40; ++i)
		g_entities[i].index = i;
	GetClientVoiceHud()->VidInit();
	for (int player = 1; player <= 32; ++player)
		HUD_VoiceStatus(player, 1);
}

void BM_VoiceFrame(benchmark::State &state)
{
	BindVoiceClient();
	CVoiceStatusHud *hud = GetClientVoiceHud();
	const uint64_t before = g_engine_calls;
	for (auto _ : state)
	{
		hud->Draw(1.0f);
		hud->CreateEntities();
	}
	state.counters["calls"] = static_cast<double>(g_engine_calls - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VoiceFrame);

void BM_VoiceFrameFloor(benchmark::State &state)
{
	BindVoiceClient();
	const triangleapi_t *tri = gEngfuncs.pTriAPI;
	cl_entity_t icon{};
	char id[16];
	const uint64_t before = g_engine_calls;
	for (auto _ : state)
	{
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
	state.counters["calls"] = static_cast<double>(g_engine_calls - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VoiceFrameFloor);

}  // namespace

BENCHMARK_MAIN();
