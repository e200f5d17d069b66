// The world's events and the campaign's tools: smoke puffs and clouds, vehicles and
// trains, the round reset with the corpses it ends, the corpse slots that never point at
// a record the engine took back, and the blowtorch, medical kit and camera.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cl_dll/events/ev_handlers.h"
#include "tests/events/events_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the client's world events and the campaign tools through the events fixture, then checks
// what they leave behind: temporary entities, recorded effect and sound lines, the corpse slots
// and globals such as the round time. Newest reads the head of the engine's active temp-entity
// list, so it returns the entity the last event allocated, and the tests follow its next links
// back to the oldest. Cloud puffs are checked by calling their think callback directly with chosen
// times. One test swaps an engine function pointer and must put it back before it ends.
TEMPENTITY *Newest() { return *host::EventEngine().tempents.ActiveList(); }

// A drift of 100 along x moves the puff 50 further than the still case (2 to 52), and 10 along z
// takes z from 0 to 9.
TEST_F(EventsTest, ASmallPuffMovesAtItsSpeedPlusThePlayersDrift)
{
	event_args_t args = Args(1);
	args.bparam2 = 1;
	args.iparam1 = 250;
	args.fparam1 = 1;
	Play("events/createsmoke.sc", args);
	ASSERT_NE(Newest(), nullptr);
	EXPECT_FLOAT_EQ(Newest()->entity.baseline.origin[0], 2.0f);
	EXPECT_FLOAT_EQ(Newest()->entity.baseline.origin[2], 0.0f);

	g_vPlayerVelocity[0] = 100;
	g_vPlayerVelocity[2] = 10;
	Play("events/createsmoke.sc", args);
	EXPECT_FLOAT_EQ(Newest()->entity.baseline.origin[0], 2.0f + 50.0f);
	EXPECT_FLOAT_EQ(Newest()->entity.baseline.origin[2], 9.0f);
}

// The entities marked on the spectator's overview map.
std::vector<const cl_entity_t *> OverviewMarkers()
{
	std::vector<const cl_entity_t *> marked;
	for (const overviewEntity_t &marker : gHUD.m_Spectator.m_OverviewEntities)
	{
		if (marker.entity != nullptr)
			marked.push_back(marker.entity);
	}
	return marked;
}

// An origin x of 10 gives a first request at [10 0 30]. Twenty puffs are requested, yet the
// overview gets one marker: the oldest puff. The think callback keeps renderamt at 255 at time 10,
// lowers it to 165 at time 20 and reaches 0 by time 40.
TEST_F(EventsTest, ACloudAsksForTwentyPuffsThatFadeAfterFifteenSeconds)
{
	event_args_t args = Args(1);
	args.origin[0] = 10;
	Play("events/createsmoke.sc", args);
	const auto asked = Lines(Effects(), "CL_TempEntAllocNoModel");
	ASSERT_EQ(asked.size(), 20u);
	EXPECT_EQ(asked.front(), "CL_TempEntAllocNoModel [10 0 30]");
	ASSERT_EQ(OverviewMarkers().size(), 1u);

	// The first puff is the oldest of the active list.
	TEMPENTITY *first = nullptr;
	// The head is the newest entry, so walking to the tail finds the cloud's first puff.
	for (TEMPENTITY *te = Newest(); te != nullptr; te = te->next)
		first = te;
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(OverviewMarkers().front(), &first->entity);
	EXPECT_EQ(first->flags, 0x90020) << "no longer model-less; think, loop, hit the world";
	EXPECT_EQ(first->entity.curstate.rendermode, kRenderTransAlpha);
	EXPECT_FLOAT_EQ(first->entity.curstate.scale, 5.0f);
	EXPECT_FLOAT_EQ(first->die, 30.0f);
	ASSERT_NE(first->callback, nullptr);
	first->callback(first, 0.1f, 10.0f);
	EXPECT_EQ(first->entity.curstate.renderamt, 255) << "full for 15 s";
	first->callback(first, 0.1f, 20.0f);
	EXPECT_EQ(first->entity.curstate.renderamt, 165);
	first->callback(first, 0.1f, 40.0f);
	EXPECT_EQ(first->entity.curstate.renderamt, 0);
}

int g_allocations = 0;
TEMPENTITY *(*g_real_alloc)(float *) = nullptr;
// Returns nullptr on call zero only and forwards every later call, so a twenty-puff cloud yields
// 19 entities. g_allocations is not reset between runs.
TEMPENTITY *RefuseTheFirst(float *origin) { return g_allocations++ == 0 ? nullptr : g_real_alloc(origin); }

TEST_F(EventsTest, ACloudWhoseFirstPuffIsRefusedIsNotOnTheOverview)
{
	g_real_alloc = gEngfuncs.pEfxAPI->CL_TempEntAllocNoModel;
	gEngfuncs.pEfxAPI->CL_TempEntAllocNoModel = RefuseTheFirst;
	Play("events/createsmoke.sc", Args(1));
	EXPECT_EQ(host::EventEngine().tempents.ActiveCount(), 19);
	EXPECT_TRUE(OverviewMarkers().empty());
	gEngfuncs.pEfxAPI->CL_TempEntAllocNoModel = g_real_alloc;
}

TEST_F(EventsTest, VehiclesAndTrainsUnpackTheirSoundWord)
{
	event_args_t args = Args(5);
	// Three fields are packed here: 3 from bit 12 up, 10 in bits 6 to 11, and 20 in the low six
	// bits. Setting bparam1 switches to the train sound. With 6 in the top field the vehicle sound
	// is expected to stop.
	args.iparam1 = (3 << 12) | (10 << 6) | 20;
	Play("events/vehicle.sc", args);
	// Called directly between plays. The expected list shows it adds no sound of its own here.
	EV_TrainPitchAdjust(&args);
	args.bparam1 = 1;
	Play("events/vehicle.sc", args);
	args.bparam1 = 0;
	args.iparam1 = 6 << 12;
	Play("events/vehicle.sc", args);
	EXPECT_THAT(Sounds(),
		ElementsAre("plats/vehicle4.wav 0.5 channel 6 attenuation 0.8 flags 0 pitch 100 entity 5 at [0 0 0]",
			"plats/ttrain4.wav 0.5 channel 6 attenuation 0.8 flags 0 pitch 100 entity 5 at [0 0 0]",
			"stop plats/vehicle4.wav channel 6 entity 5"));
}

TEST_F(EventsTest, ARoundResetWipesDecalsCorpsesAndOlderCloudPuffs)
{
	host::Engine().models.Add("models/player.mdl");
	float origin[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
	host::Engine().clock.Set(1.0);
	Play("events/createsmoke.sc", Args(1));
	TEMPENTITY *puff = Newest();
	ASSERT_NE(puff, nullptr);
	for (int i = 0; i < 65; ++i)
		CreateCorpse(origin, angles, "models/player.mdl", 0, 1, 0);
	TEMPENTITY *last = Newest();
	ASSERT_NE(last, nullptr);
	for (TEMPENTITY *slot : g_DeadPlayerModels)
		EXPECT_NE(slot, last) << "a 65th corpse is not stored";

	host::Engine().clock.Set(5.0);
	// Clear drops earlier records, so the checks below see only the reset's effects.
	Clear();
	Play("events/decal_reset.sc", Args(0));
	EXPECT_THAT(Effects(), Contains("R_ClearAllDecals 0"));
	EXPECT_FLOAT_EQ(g_flRoundTime, 5.0f);
	for (TEMPENTITY *slot : g_DeadPlayerModels)
		EXPECT_EQ(slot, nullptr);
	int ended = 0;
	for (TEMPENTITY *te = Newest(); te != nullptr; te = te->next)
		ended += te->callback == RemoveBody && te->die == 0;
	EXPECT_EQ(ended, 64);
	EXPECT_GT(last->die, 0.0f) << "the unstored corpse lives on";

	// The puff was made at time 1, before the round began at 5, so its next think ends it:
	// renderamt 0 and die 0.
	puff->callback(puff, 0.1f, 6.0f);
	EXPECT_EQ(puff->entity.curstate.renderamt, 0);
	EXPECT_EQ(puff->die, 0.0f);
}

TEST_F(EventsTest, ACorpseSlotForgetsARecordTheEngineTookBack)
{
	host::Engine().models.Add("models/player.mdl");
	float origin[3] = {0, 0, 0}, angles[3] = {0, 0, 0};
	CreateCorpse(origin, angles, "models/player.mdl", 0, 1, 0);
	TEMPENTITY *corpse = g_DeadPlayerModels[0];
	ASSERT_NE(corpse, nullptr);
	EXPECT_EQ(corpse->flags, 0x1821A0);

	// The update frees the record and says so; it comes back as a shell.
	ASSERT_TRUE(host::EventEngine().tempents.Release(corpse));
	// The slot must be forgotten once the engine frees the record. The allocator then hands that
	// record to the shell, and a stale slot would let the reset end it.
	EV_ForgetCorpse(corpse);
	EXPECT_EQ(g_DeadPlayerModels[0], nullptr);
	Play("events/ak47.sc", Args(1));
	TEMPENTITY *shell = nullptr;
	for (TEMPENTITY *te = Newest(); te != nullptr; te = te->next)
	{
		if (te->entity.model == host::Engine().models.Get(rshell))
			shell = te;
	}
	ASSERT_EQ(shell, corpse) << "the freed record is the next one handed out";
	const float shell_die = shell->die;
	Play("events/decal_reset.sc", Args(0));
	EXPECT_EQ(shell->die, shell_die) << "the round reset leaves the shell alone";

	CreateCorpse(origin, angles, "models/player.mdl", 0, 1, 0);
	EXPECT_NE(g_DeadPlayerModels[0], nullptr) << "the next corpse takes the freed slot";
	// A level load runs the HUD video init, which empties every slot.
	funcs.pHudVidInitFunc();
	for (TEMPENTITY *slot : g_DeadPlayerModels)
		EXPECT_EQ(slot, nullptr) << "a level load empties every slot";
}

TEST_F(EventsTest, TheExplosionMarkerIsADeveloperLine)
{
	Play("events/createexplo.sc", Args(1));
	EXPECT_THAT(Effects(), Contains("Con_DPrintf ^3EXPUROSION !!!111\n"));
}

class CampaignToolsTest : public EventsTest
{
protected:
	// Runs the campaign-tool tests under the "bmcamp" game folder.
	std::string GameDirectory() const override { return "bmcamp"; }
};

TEST_F(CampaignToolsTest, TheBlowtorchReachesOneWallWithin36Units)
{
	Play("events/blowtorch.sc", Args(1));
	EXPECT_THAT(Lines(Effects(), "R_DecalShoot"), IsEmpty());
	EXPECT_THAT(Sounds(), IsEmpty()) << "no wall: nothing at all";
	// The firing state reaches 2 even when no wall is hit.
	EXPECT_EQ(g_iBlowTorchFiring, 2);

	Wall(30, 40, "concrete");
	Play("events/blowtorch.sc", Args(1));
	EXPECT_EQ(Lines(Effects(), "R_DecalShoot").size(), 1u);
	EXPECT_EQ(Lines(Sounds(), "player/pl_step").size(), 1u) << "one material sound";
	EXPECT_THAT(Effects(), Contains("EV_WeaponAnimation 1 2"));
}

TEST_F(CampaignToolsTest, ToolsAnimateAndSound)
{
	Answers({5});
	Play("events/medkit.sc", Args(1));
	EXPECT_THAT(Sounds(),
		ElementsAre("weapons/blowtorch-1.wav 1 channel 1 attenuation 0.8 flags 0 pitch 99 entity 1 at [0 0 0]"));
	EXPECT_THAT(Effects(), Contains("EV_WeaponAnimation 2 2"));
	Play("events/fiberopticcamera.sc", Args(1));
	EXPECT_THAT(ConsoleLines(), Contains("FIRE FIBER OPTIC CAMERA !!! !!! !!!"));
}

}  // namespace
