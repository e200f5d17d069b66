// The entity hooks, the muzzle flash and studio events.
#include <cstring>

#include "cl_dll/player_info.h"
#include "cl_dll/view/view.h"
#include "engine/local_state.h"
#include "engine/studio.h"
#include "tests/effects/effects_fixture.h"

namespace {

using EntityHooks = EffectsTest;

// Tests the client's entity hooks, the muzzle flash and studio-model events against the
// EffectsTest engine. HUD_AddEntity and HUD_ProcessPlayerState are driven with hand-built entities
// and states, with the observer globals g_iUser1 to g_iUser3 set directly. HUD_TxferPredictionData
// is checked for the fields it carries over from the previous client data. MuzzleFlash registers
// the flash and smoke sprites and reads the newest temporary entity off the event engine's active
// list. StudioEvents builds events and a gun whose attachments have distinct x values, so each
// recorded effect shows which attachment it used.
TEST_F(EntityHooks, InEyeObserverHidesOnlyTheWatchedPlayer)
{
	// Observer mode 4, watching entity 5. Entity 5 is refused (0) and entity 6 is added (1), yet
	// both are still offered to the overview.
	g_iUser1 = 4;
	g_iUser2 = 5;
	cl_entity_t &watched = host::Entities().Make(5);
	cl_entity_t &other = host::Entities().Make(6);
	watched.player = other.player = 1;
	watched.curstate.solid = other.curstate.solid = 1;  // alive: marked on the overview
	EXPECT_EQ(HUD_AddEntity(1, &watched, "models/player.mdl"), 0);
	EXPECT_EQ(HUD_AddEntity(1, &other, "models/player.mdl"), 1);
	int marked = 0;
	for (const overviewEntity_t &mark : gHUD.m_Spectator.m_OverviewEntities)
		marked += mark.entity == &watched || mark.entity == &other ? 1 : 0;
	EXPECT_EQ(marked, 2) << "both are offered to the overview";
	// Out of observer mode, the watched player is added again.
	g_iUser1 = 0;
	EXPECT_EQ(HUD_AddEntity(1, &watched, "models/player.mdl"), 1);
}

TEST_F(EntityHooks, TrainRidersAreNotInterpolatedAndPlayer64IsNoRider)
{
	for (int number : {5, 64})
	{
		cl_entity_t &rider = host::Entities().Make(number);
		rider.player = 1;
		rider.curstate.origin[0] = 42;
		entity_state_t src{};
		src.number = number;
		src.iuser[3] = 1;
		entity_state_t dst{};
		// The state carries iuser[3] = 1 under the player's number.
		HUD_ProcessPlayerState(&dst, &src);
		// For player 5, AddEntity leaves origin equal to curstate.origin (42) rather than
		// interpolating. Player 64 keeps 0.
		HUD_AddEntity(1, &rider, "models/player.mdl");
		// Player 64 is never written to the 64-entry table, and never read from it.
		EXPECT_EQ(rider.origin[0], number == 5 ? 42.0f : 0.0f) << "player " << number;
	}
}

// For entity 1, the observer fields go to the globals, and the team number comes from
// g_PlayerExtraInfo[1].
TEST_F(EntityHooks, ProcessPlayerStateCopiesObserverStateOfTheLocalPlayer)
{
	entity_state_t src{};
	src.number = 1;  // the local player
	src.iuser[0] = 4;
	src.iuser[1] = 7;
	src.iuser[2] = 9;
	src.origin[2] = 64;
	src.fuser[1] = 3.5f;
	for (int i = 0; i < 4; ++i)
		src.blending[i] = static_cast<uint8_t>(10 + i);
	entity_state_t dst{};
	dst.number = 1;
	// These presets show that only the first two blend values are copied from src; the last two
	// keep dst's.
	dst.blending[2] = 200;
	dst.blending[3] = 201;
	g_PlayerExtraInfo[1].teamnumber = 2;
	HUD_ProcessPlayerState(&dst, &src);
	EXPECT_EQ(g_iUser1, 4);
	EXPECT_EQ(g_iUser2, 7);
	EXPECT_EQ(g_iUser3, 9);
	EXPECT_EQ(dst.iuser[1], 7);
	EXPECT_EQ(g_iTeamNumber, 2);
	EXPECT_EQ(dst.origin[2], 64.0f);
	EXPECT_EQ(dst.fuser[1], 3.5f);
	EXPECT_EQ(dst.blending[0], 10);
	EXPECT_EQ(dst.blending[1], 11);
	EXPECT_EQ(dst.blending[2], 200);
	EXPECT_EQ(dst.blending[3], 201);
}

// When spectate_only is set, the current observer fields come from the globals (3, 4, 5).
// Otherwise they stay at the previous data's 1. Both ways, fov, oldbuttons and weapon data come
// from the previous side.
TEST_F(EntityHooks, PredictionDataTakesObserverStateFromGlobalsWhenSpectateOnly)
{
	for (bool spectateOnly : {true, false})
	{
		host::ClientEngine().spectate_only = spectateOnly;
		g_iUser1 = 3;
		g_iUser2 = 4;
		g_iUser3 = 5;
		clientdata_t previous{};
		previous.iuser1 = 1;
		previous.iuser2 = 1;
		previous.iuser3 = 1;
		previous.fov = 90;
		clientdata_t current{};
		entity_state_t ps{}, pps{};
		pps.oldbuttons = 6;
		weapon_data_t wd[32] = {}, pwd[32] = {};
		// The last of the 32 entries, index 31, is carried over as well.
		pwd[31].m_iClip = 30;
		HUD_TxferPredictionData(&ps, &pps, &current, &previous, wd, pwd);
		EXPECT_EQ(current.iuser1, spectateOnly ? 3 : 1);
		EXPECT_EQ(current.iuser2, spectateOnly ? 4 : 1);
		EXPECT_EQ(current.iuser3, spectateOnly ? 5 : 1);
		EXPECT_EQ(current.fov, 90.0f);
		EXPECT_EQ(ps.oldbuttons, 6);
		EXPECT_EQ(wd[31].m_iClip, 30);
	}
}

class MuzzleFlash : public EffectsTest
{
protected:
	void SetUp() override
	{
		EffectsTest::SetUp();
		// Each flash and smoke sprite gets 4 frames to animate through.
		for (const char *sprite : {"sprites/muzzleflash.spr", "sprites/muzzleflash1.spr", "sprites/muzzleflash2.spr",
				 "sprites/muzzleflash3.spr", "sprites/pistol_smoke1.spr", "sprites/pistol_smoke2.spr",
				 "sprites/rifle_smoke1.spr", "sprites/rifle_smoke2.spr", "sprites/rifle_smoke3.spr"})
			host::Engine().models.Get(host::Engine().models.Add(sprite))->numframes = 4;
		// The flash's lifetime scales with this delta: die = 1.0 + 1.5 × 0.02 = 1.03.
		gHUD.m_flTimeDelta = 0.02;
		// Must be zero. NothingWhileSelectingAWeapon shows that a running counter suppresses the
		// flash.
		g_weaponselect_frames = 0;
	}

	// Newly made temporary entities head the active list.
	TEMPENTITY *Newest() { return *host::EventEngine().tempents.ActiveList(); }
};

TEST_F(MuzzleFlash, KindPicksSpriteScaleAndRoll)
{
	cl_entity_t *player = host::Entities().LocalPlayer();
	// Kind 23 uses muzzleflash.spr at scale 0.2 and takes the roll draw, 200, as its angle.
	Answers({2, 200});  // frame, roll
	CL_MuzzleFlash(player, {1, 2, 3}, 23);
	TEMPENTITY *te = Newest();
	ASSERT_NE(te, nullptr);
	EXPECT_STREQ(te->entity.model->name, "sprites/muzzleflash.spr");
	EXPECT_FLOAT_EQ(te->entity.curstate.scale, 0.2f);
	EXPECT_EQ(te->entity.angles[2], 200.0f);
	EXPECT_EQ(te->entity.curstate.rendermode, kRenderTransAdd);
	EXPECT_EQ(te->flags, TEFLAG_ANIMATE | TEFLAG_ANIMATE_LOOP);
	EXPECT_FLOAT_EQ(te->die, 1.0f + 1.5f * 0.02f);

	// Kind 0 uses muzzleflash1.spr. Its scale is 0.5 × 0.55 = 0.275, and three quarter turns give
	// a roll of 270.
	Answers({1, 0.55, 3});  // frame, scale draw, quarter turns
	CL_MuzzleFlash(player, {1, 2, 3}, 0);
	te = Newest();
	EXPECT_STREQ(te->entity.model->name, "sprites/muzzleflash1.spr");
	EXPECT_FLOAT_EQ(te->entity.curstate.scale, 0.5f * 0.55f);
	EXPECT_EQ(te->entity.angles[2], 270.0f);
}

TEST_F(MuzzleFlash, NothingWhileSelectingAWeapon)
{
	// With the selection counter running, the flash adds no temporary entity.
	g_weaponselect_frames = 2;
	const int before = host::EventEngine().tempents.ActiveCount();
	CL_MuzzleFlash(host::Entities().LocalPlayer(), {}, 23);
	EXPECT_EQ(host::EventEngine().tempents.ActiveCount(), before);
}

TEST_F(MuzzleFlash, PistolKindAddsThreePuffsForTheLocalPlayer)
{
	host::Engine().cvars.Find("cl_gunsmoke")->value = 1.0f;
	// Kind 11 with cl_gunsmoke on gives the local player three pistol smoke puffs.
	CL_MuzzleFlash(host::Entities().LocalPlayer(), {}, 11);
	std::vector<TEMPENTITY *> puffs;
	for (TEMPENTITY *te = Newest(); te; te = te->next)
		if (std::strstr(te->entity.model->name, "smoke"))
			puffs.insert(puffs.begin(), te);
	ASSERT_EQ(puffs.size(), 3u);
	const float scales[] = {0.1f, 0.2f, 0.1f};
	const int greys[] = {7, 10, 13};
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_STRNE(std::strstr(puffs[i]->entity.model->name, "pistol_smoke"), nullptr);
		EXPECT_FLOAT_EQ(puffs[i]->entity.curstate.scale, scales[i]);
		EXPECT_EQ(puffs[i]->entity.curstate.rendercolor[0], greys[i]);
		EXPECT_TRUE(puffs[i]->flags & TEFLAG_HIT_ALL);
	}
}

class StudioEvents : public EffectsTest
{
protected:
	static mstudioevent_t Event(int number, const char *options)
	{
		mstudioevent_t event{};
		event.event = number;
		// If the text fills the buffer, strncpy leaves it unterminated.
		std::strncpy(event.options, options, sizeof(event.options));
		return event;
	}
	cl_entity_t &Gun()
	{
		cl_entity_t &gun = host::Entities().Make(12);
		// Attachment a gets x = a + 1, so [1 0 0] marks attachment 0 and [3 0 0] marks attachment
		// 2.
		for (int a = 0; a < 4; ++a)
			gun.attachment[a][0] = static_cast<float>(a + 1);
		return gun;
	}
};

TEST_F(StudioEvents, MuzzleFlashesAndSparksAtAttachments)
{
	cl_entity_t &gun = Gun();
	struct Case
	{
		int event;
		const char *options;
		const char *effect;
	};
	// Event 5001 flashes at attachment 0 and 5021 at attachment 2, both with the option 3. Event
	// 5002 sparks at attachment 0.
	for (const Case c : {Case{5001, "3", "R_MuzzleFlash [1 0 0] 3"}, Case{5021, "3", "R_MuzzleFlash [3 0 0] 3"},
			 Case{5002, "7", "R_SparkEffect [1 0 0] 7 -100 100"}})
	{
		Clear();
		const mstudioevent_t event = Event(c.event, c.options);
		HUD_StudioEvent(&event, &gun);
		EXPECT_EQ(Effects(), std::vector<std::string>{c.effect}) << c.event;
	}
}

TEST_F(StudioEvents, SoundByNameOnTheViewModelElseAtTheAttachment)
{
	const mstudioevent_t event = Event(5004, "weapons/boltpull.wav");
	HUD_StudioEvent(&event, gEngfuncs.GetViewModel());
	// On the view model the sound plays with no position. On any other entity it plays at
	// attachment 0, (1 0 0).
	HUD_StudioEvent(&event, &Gun());
	ASSERT_EQ(Sounds().size(), 2u);
	EXPECT_EQ(Sounds()[0], "weapons/boltpull.wav 1");
	EXPECT_EQ(Sounds()[1], "weapons/boltpull.wav 1 at 1 0 0");
}

TEST_F(StudioEvents, UnterminatedOptionsAreReadAsSixtyFourCharacters)
{
	mstudioevent_t event{};
	event.event = 5004;
	// All 64 option bytes are non-zero. The sound name comes out as exactly those 64 characters,
	// and a flash event given all '9's still makes one flash.
	std::memset(event.options, 'a', sizeof(event.options));
	HUD_StudioEvent(&event, gEngfuncs.GetViewModel());
	ASSERT_EQ(Sounds().size(), 1u);
	EXPECT_EQ(Sounds()[0], std::string(64, 'a') + " 1");
	std::memset(event.options, '9', sizeof(event.options));
	event.event = 5001;
	Clear();
	HUD_StudioEvent(&event, &Gun());
	EXPECT_EQ(Lines(Effects(), "R_MuzzleFlash").size(), 1u);
}

}  // namespace
