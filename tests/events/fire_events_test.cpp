// The fire events: the scripts hooked by game directory, the shape every firearm shares
// (view model, shot count, shell, gunfire, bullets), who counts as the shooter, and what
// differs per weapon.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "cl_dll/events/ev_handlers.h"
#include "tests/events/events_fixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Collects the hooked script names in the order the hooks are stored, which the tests below check
// by index.
std::vector<std::string> HookedScripts()
{
	std::vector<std::string> scripts;
	for (const auto &hook : host::EventEngine().hooks)
		scripts.push_back(hook.first);
	return scripts;
}

// The default directory "bmark" hooks 30 scripts, starting with ak47, ending with xm1014, with m3
// at index 16.
TEST_F(EventsTest, EveryGameHooksItsThirtyScriptsInOrder)
{
	const std::vector<std::string> scripts = HookedScripts();
	ASSERT_EQ(scripts.size(), 30u);
	EXPECT_EQ(scripts.front(), "events/ak47.sc");
	EXPECT_EQ(scripts.back(), "events/xm1014.sc");
	EXPECT_EQ(scripts[16], "events/m3.sc");
}

// SetUp calls GameDirectory before Start, so this override makes the client start in "BMCAMP". The
// upper case checks that the directory matches whatever its case.
class CampaignEventsTest : public EventsTest
{
protected:
	std::string GameDirectory() const override { return "BMCAMP"; }
};

// 45 = 30 + 15: the campaign's scripts follow the common 30, starting at index 30 with m60.
TEST_F(CampaignEventsTest, TheCampaignDirectoryAddsFifteenWhateverItsCase)
{
	const std::vector<std::string> scripts = HookedScripts();
	ASSERT_EQ(scripts.size(), 45u);
	EXPECT_EQ(scripts.front(), "events/ak47.sc");
	EXPECT_EQ(scripts[30], "events/m60.sc");
	EXPECT_EQ(scripts.back(), "events/explosion.sc");
}

TEST_F(EventsTest, TheLocalPlayersShotAnimatesCountsEjectsAndSounds)
{
	const int shots = g_iShotsFired;
	// The leading 4 is drawn only for the local player (the other-player test queues no such
	// value) and shows up as animation sequence 4. The 60, 100, 100 reappear as the shell velocity
	// [100 60 100].
	Answers({4, 60, 100, 100, 5, 1});
	Play("events/ak47.sc", Args(1));
	EXPECT_THAT(Effects(), Contains("EV_WeaponAnimation 4 2"));
	EXPECT_THAT(Effects(), Contains("R_TempModel [20 -10 9] [100 60 100] [0 0 0] 2.5 models/rshell.mdl 1"));
	EXPECT_THAT(Sounds(),
		ElementsAre("weapons/ak47-2.wav 1 channel 1 attenuation 0.8 flags 0 pitch 99 entity 1 at [0 0 0]"));
	// Only the local player's shot advances g_iShotsFired.
	EXPECT_EQ(g_iShotsFired, shots + 1);
	// Bit 2 on the view model's effects is the muzzle flash.
	EXPECT_EQ(engine.GetViewModel()->curstate.effects & 2, 2) << "the muzzle flash";
	// No faults means every prediction push in the handler was matched by a pop.
	EXPECT_TRUE(host::Engine().calls.TakeFaults().empty()) << "prediction states pushed and popped in pairs";
}

// Another player's shell leaves from [20 -4 5] rather than the local [20 -10 9], and neither the
// shot count nor the view model changes.
TEST_F(EventsTest, AnotherPlayersShotOnlyEjectsSoundsAndTraces)
{
	const int shots = g_iShotsFired;
	Answers({60, 100, 100, 5, 1});
	Play("events/ak47.sc", Args(2));
	EXPECT_THAT(Lines(Effects(), "EV_WeaponAnimation"), IsEmpty());
	EXPECT_THAT(Effects(), Contains("R_TempModel [20 -4 5] [100 60 100] [0 0 0] 2.5 models/rshell.mdl 1"));
	EXPECT_EQ(g_iShotsFired, shots);
	EXPECT_EQ(engine.GetViewModel()->curstate.effects & 2, 0);
}

// Setting g_iUser1 to 4 with no target in g_iUser2 keeps spectating from claiming any shot.
// Numbers 0, 33, -5 and 1 << 30 are not players, so none animates and none counts.
TEST_F(EventsTest, EntityNumbersOutsideThePlayersAreNobodysShot)
{
	const int shots = g_iShotsFired;
	g_iUser1 = 4;  // spectating in first person with no target
	g_iUser2 = 0;
	for (int entindex : {0, 33, -5, 1 << 30})
	{
		Clear();
		Answers({60, 100, 100, 5, 1});
		Play("events/ak47.sc", Args(entindex));
		EXPECT_THAT(Lines(Effects(), "EV_WeaponAnimation"), IsEmpty()) << entindex;
		EXPECT_THAT(Effects(), Contains("R_TempModel [20 -4 5] [100 60 100] [0 0 0] 2.5 models/rshell.mdl 1"))
			<< entindex << ": the muzzle 17 units up";
	}
	EXPECT_EQ(g_iShotsFired, shots);
}

TEST_F(EventsTest, WhileSpectatingInFirstPersonTheWatchedPlayersShotsAreOurs)
{
	// While in first-person spectating, player 3's shots animate the view model as if they were
	// ours.
	g_iUser1 = 4;
	g_iUser2 = 3;
	Play("events/ak47.sc", Args(3));
	EXPECT_EQ(Lines(Effects(), "EV_WeaponAnimation").size(), 1u);
	Clear();
	Play("events/ak47.sc", Args(1));
	EXPECT_THAT(Lines(Effects(), "EV_WeaponAnimation"), IsEmpty()) << "the local player's own shot is not shown";
}

TEST_F(EventsTest, LeftHandedShellsLeaveToTheLeft)
{
	// With cl_righthand at 0 the shell is mirrored: its origin's y goes from -10 to 10 and its
	// sideways speed from 60 to -60.
	host::Engine().cvars.Set("cl_righthand", "0");
	Answers({4, 60, 100, 100, 5, 1});
	Play("events/ak47.sc", Args(1));
	EXPECT_THAT(Effects(), Contains("R_TempModel [20 10 9] [100 -60 100] [0 0 0] 2.5 models/rshell.mdl 1"));
}

TEST_F(EventsTest, ShotgunsTraceTheirPelletsAtAFixedSpread)
{
	Wall(100, 108, "concrete");
	// The first pellet draws x = 1, y = 0: it lands 0.0725 x 100 to the right.
	Answers({1, 0, 0.5, 0.5, 0, 0});
	Play("events/m3.sc", Args(1));
	const auto holes = Lines(Effects(), "R_DecalShoot");
	// The M3 leaves nine holes, one per pellet, and the XM1014 further down leaves six.
	EXPECT_EQ(holes.size(), 9u) << "one hole per pellet";
	ASSERT_FALSE(holes.empty());
	EXPECT_NE(holes.front().find("[100 -7.25 17]"), std::string::npos) << holes.front();
	EXPECT_THAT(Lines(Effects(), "R_TempModel"), IsEmpty()) << "the M3 ejects no shell when it fires";

	Clear();
	Play("events/xm1014.sc", Args(1));
	EXPECT_EQ(Lines(Effects(), "R_DecalShoot").size(), 6u);
}

TEST_F(EventsTest, TheScoutsSpreadComesInThousandths)
{
	Wall(100, 200, "concrete");
	event_args_t args = Args(1);
	// fparam1 5 means a spread of 0.005, so at 100 units the hole lands 0.5 to the right, at y =
	// -0.5.
	args.fparam1 = 5;
	Play("events/scout.sc", args);
	const auto holes = Lines(Effects(), "R_DecalShoot");
	ASSERT_EQ(holes.size(), 1u);
	EXPECT_NE(holes.front().find("[100 -0.5 17]"), std::string::npos) << holes.front();
}

TEST_F(EventsTest, PerWeaponSequencesAndSounds)
{
	const struct
	{
		const char *what;
		const char *script;
		int iparam2;
		int weapon_flags;
		const char *animation;
		const char *sound;  // the start of the gunfire's record
	} cases[] = {
		{"left pistol's last shot", "events/elite_left.sc", 0, 0, "EV_WeaponAnimation 7 2", "weapons/elite_fire.wav"},
		{"right pistol's last shot", "events/elite_right.sc", 0, 0, "EV_WeaponAnimation 13 2", "weapons/elite_fire.wav"},
		{"glock in burst mode", "events/glock18.sc", 0, WPNSTATE_GLOCK18_BURST_MODE, "EV_WeaponAnimation 3 2",
			"weapons/glock18-1.wav"},
		{"glock single shots", "events/glock18.sc", 0, 0, "EV_WeaponAnimation 5 2", "weapons/glock18-2.wav"},
	};
	for (const auto &c : cases)
	{
		Clear();
		// The glock reads g_iWeaponFlags to choose between burst mode (sequence 3, glock18-1) and
		// single shots (sequence 5, glock18-2). The flags are set anew each case, before Play.
		g_iWeaponFlags = c.weapon_flags;
		event_args_t args = Args(1);
		args.iparam2 = c.iparam2;
		// With iparam2 at 0, each elite pistol plays its last-shot sequence: 7 for the left and 13
		// for the right.
		Play(c.script, args);
		EXPECT_THAT(Effects(), Contains(c.animation)) << c.what;
		ASSERT_EQ(Sounds().size(), 1u) << c.what;
		EXPECT_EQ(Sounds().front().rfind(c.sound, 0), 0u) << c.what << ": " << Sounds().front();
	}
}

TEST_F(EventsTest, AScriptWithoutAHandlerIsSaidOnce)
{
	// A script with no handler must be named exactly once on the console, not once per lookup.
	Play("events/nothing.sc", Args(1));
	const auto lines = ConsoleLines();
	EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
				  [](const std::string &line) { return line.find("events/nothing.sc") != std::string::npos; }),
		1);
}

}  // namespace
