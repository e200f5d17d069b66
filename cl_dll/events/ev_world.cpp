// The world's events: smoke grenades, the round reset, vehicles and trains, and the
// debugging explosion marker.
#include <algorithm>

#include "cl_dll/cl_dll.h"
#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/events/ev_handlers.h"
#include "cl_dll/events/events.h"
#include "cl_dll/hud.h"
#include "public/float_to_int.h"

// Written by EV_DecalReset and compared with the creation time each smoke puff keeps in fuser[3].
float g_flRoundTime = 0.0f;

namespace {

// A cloud is 20 puffs, each living 30 s. A puff stays at 255 for 15 s, then loses 18 units a
// second. It reaches 0 after about 14.2 s, just before its 30 s end.
constexpr int kCloudPuffs = 20;
constexpr float kCloudLife = 30.0f;
constexpr float kCloudFull = 15.0f;
constexpr int kCloudFadeRate = 18;  // renderamt units per second
constexpr int kCloudFlags = TEFLAG_CUSTOM_THINK | TEFLAG_ANIMATE_LOOP | TEFLAG_HIT_WORLD;
static_assert(kCloudFlags == 0x90020, "cloud puff flags");

// Every update of a cloud puff: full until fuser3, then fading at the baseline's rate.
void EV_SmokeCloudFade(TEMPENTITY *te, float frametime, float currenttime)
{
	entity_state_t &state = te->entity.curstate;
	// Once renderamt is 0 the fade is no longer recalculated, so a faded puff, or one ended by a
	// round reset, stays invisible. Example: 5 s past fuser[2], 255 - 18 * 5 = 165.
	if (state.renderamt > 0 && currenttime >= state.fuser[2])
	{
		const float faded = 255.0f - te->entity.baseline.renderamt * (currenttime - state.fuser[2]);
		state.renderamt = std::max(0, Q_TruncateToInt(faded));
	}
	// The round check runs after the fade, so a reset wins over the fade within the same update.
	EV_BMKClient_KillEveryRound(te, frametime, currenttime);
}

void MakeCloudPuff(TEMPENTITY *te, model_t *sprite, float now)
{
	// Clears the no-model flag on the record from the no-model allocator and adds the cloud flags,
	// keeping any other flags already set.
	te->flags = (te->flags & ~TEFLAG_NO_MODEL) | kCloudFlags;
	te->callback = EV_SmokeCloudFade;
	te->entity.model = sprite;
	te->die = now + kCloudLife;
	// The last frame index is the sprite's frame count minus 1. It becomes 0 for a missing sprite
	// or a one-frame sprite.
	te->frameMax = static_cast<float>(std::max(0, (sprite != nullptr ? sprite->numframes : 0) - 1));

	entity_state_t &state = te->entity.curstate;
	state.fuser[2] = now + kCloudFull;
	state.renderamt = 255;
	// The creation time, which EV_BMKClient_KillEveryRound compares with the last round reset.
	state.fuser[3] = now;
	state.rendermode = kRenderTransAlpha;
	for (int i = 0; i < 3; ++i)
		state.rendercolor[i] = static_cast<uint8_t>(gEngfuncs.pfnRandomLong(210, 230));
	state.scale = 5.0f;
	// The same baseline.origin field the smoke callbacks treat as velocity gets a random value of
	// up to 5 each way on x and y, and none on z.
	te->entity.baseline.origin[0] = static_cast<float>(gEngfuncs.pfnRandomLong(-5, 5));
	te->entity.baseline.origin[1] = static_cast<float>(gEngfuncs.pfnRandomLong(-5, 5));
	te->entity.baseline.origin[2] = 0.0f;
	// This is the fade rate EV_SmokeCloudFade reads back, not an opacity.
	te->entity.baseline.renderamt = kCloudFadeRate;
}

const char *const kVehicleSounds[] = {"plats/vehicle1.wav", "plats/vehicle2.wav", "plats/vehicle3.wav",
	"plats/vehicle4.wav", "plats/vehicle6.wav", "plats/vehicle7.wav"};
const char *const kTrainSounds[] = {"plats/ttrain1.wav", "plats/ttrain2.wav", "plats/ttrain3.wav",
	"plats/ttrain4.wav", "plats/ttrain6.wav", "plats/ttrain7.wav"};

// The packed sound word: bits 0-5 volume x 40, 6-11 pitch / 10, 12-14 the table index.
void PlayMovingSound(event_args_t *args, const char *const *table)
{
	// Example: volume 1.0, pitch 100 and table entry 2 pack as 0x22A8. The low 6 bits are 40 (40 /
	// 40 = 1.0), the next 6 bits are 10 (10 × 10 = 100), and bits 12-14 are 2.
	const int word = args->iparam1 & 0xFFFF;
	const int index = (word >> 12) & 7;
	// Three bits allow indices 6 and 7, but each table holds six names.
	if (index > 5)
		return;
	const char *name = table[index];
	// With bparam1 set, the same name on channel 6 is stopped instead of played.
	if (args->bparam1)
	{
		gEngfuncs.pEventAPI->EV_StopSound(args->entindex, 6, name);
		return;
	}
	const float volume = static_cast<float>(word & 0x3F) / 40.0f;
	const int pitch = ((word >> 6) & 0x3F) * 10;
	gEngfuncs.pEventAPI->EV_PlaySound(args->entindex, args->origin, 6, name, volume, 0.8f, 0, pitch);
}

}  // namespace

void EV_CreateSmoke(event_args_t *args)
{
	// bparam2 asks for a single black puff. fparam1 and fparam2 give its horizontal direction, and
	// iparam1 its speed in hundredths, so 4000 gives 40.
	if (args->bparam2)
	{
		const int grey = gEngfuncs.pfnRandomLong(155, 175);
		float direction[3] = {args->fparam1, args->fparam2, 0.0f};
		// Black smoke is not a wall puff, so this zero vector makes it take the player's velocity
		// inside EV_BMKClient_CreateSmoke.
		float still[3] = {0.0f, 0.0f, 0.0f};
		EV_BMKClient_CreateSmoke(SMOKE_BLACK, args->origin, direction, args->iparam1 / 100, 1.0f, grey, grey, grey,
			true, still, 25, TEFLAG_HIT_ALL);
		return;
	}

	// One sprite serves all 20 puffs. MakeCloudPuff copes with a null pointer.
	model_t *sprite = const_cast<model_t *>(gEngfuncs.GetSpritePointer(gHUD.m_hGasPuff));
	const float now = gEngfuncs.GetClientTime();
	for (int i = 0; i < kCloudPuffs; ++i)
	{
		float position[3] = {args->origin[0], args->origin[1], args->origin[2] + 30.0f};
		// The first puff sits 30 units above the origin. The others are scattered up to 100 units
		// each way on x and y.
		if (i > 0)
		{
			position[0] += gEngfuncs.pfnRandomFloat(-100, 100);
			position[1] += gEngfuncs.pfnRandomFloat(-100, 100);
		}
		TEMPENTITY *te = gEngfuncs.pEfxAPI->CL_TempEntAllocNoModel(position);
		// A failed allocation skips only that puff; the rest are still tried.
		if (te == nullptr)
			continue;
		MakeCloudPuff(te, sprite, now);
		// The cloud is marked on the overview by its first puff, when the engine grants it.
		if (i == 0)
			gHUD.m_Spectator.AddOverviewEntityToList(gHUD.m_hGasPuff, &te->entity, now + 14.0f);
	}
}

void EV_CreateExplo(event_args_t *args) { gEngfuncs.Con_DPrintf("%s", "^3EXPUROSION !!!111\n"); }

void EV_DecalReset(event_args_t *args)
{
	// The decal call is optional in the render interface, so it is called only when present.
	if (gRenderAPI.R_ClearAllDecals != nullptr)
		gRenderAPI.R_ClearAllDecals(0);
	// Stamping the reset time makes every smoke puff created before now end at its next update.
	g_flRoundTime = gEngfuncs.GetClientTime();
	// Each corpse is ended and its slot emptied. The next reset then never ends a record the
	// engine has handed out again since.
	for (TEMPENTITY *&corpse : g_DeadPlayerModels)
	{
		if (corpse != nullptr)
			corpse->die = 0.0f;
		corpse = nullptr;
	}
}

// Vehicles and trains share the packed sound word; they differ only in the table of names.
void EV_Vehicle(event_args_t *args) { PlayMovingSound(args, kVehicleSounds); }
void EV_TrainPitchAdjust(event_args_t *args) { PlayMovingSound(args, kTrainSounds); }
