// The event interface's traces over the box world: hull 2 stops on the surface, the
// trace flags pass through what they name, the entity to ignore, what a trace hit (its
// entity number, physics record and texture), point contents, and the prediction states
// pushed and popped around the traces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/cdll_int.h"
#include "engine/event_api.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/events/event_engine.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"

namespace {

// With hull 2 set, traces stop exactly on brush surfaces, so hit positions equal the brush faces.
constexpr int kPointHull = 2;

host::Brush Box(host::Vec3 mins, host::Vec3 maxs, const char *texture)
{
	host::Brush brush;
	brush.mins = mins;
	brush.maxs = maxs;
	brush.texture = texture;
	return brush;
}

class EventTracesTest : public ::testing::Test
{
protected:
	// Resets the world, the event engine state and the call record, so each test starts empty.
	// RefreshEntityLists runs again after the brushes are added, so traces see them.
	void SetUp() override
	{
		host::World().Clear();
		host::EventEngine() = host::EventEngineState{};
		host::Engine().calls.Clear();
		host::RefreshEntityLists();
		table = host::MakeClientEngineTable();
		events = table.pEventAPI;
		// Along +x from the origin: a glass pane (render mode 2) at 40, a player at 60, a
		// door (entity 5, class 1) at 80, the world's wall at 100.
		host::EntityKeys glass;
		glass.rendermode = 2;
		// AddBrush answers an empty string on success. The second argument is the entity number
		// that EV_IndexFromTrace later reports.
		ASSERT_EQ(host::World().AddBrush(Box({40, -50, -50}, {42, 50, 50}, "glass"), 3, 0, glass), "");
		// The player box spans x 60 to 92, so it also covers part of the door's range behind it.
		ASSERT_EQ(host::World().AddBrush(Box({60, -16, -36}, {92, 16, 36}, "player"), 2, 1), "");
		host::EntityKeys door;
		door.classnumber = 1;
		door.movetype = 7;
		ASSERT_EQ(host::World().AddBrush(Box({95, -50, -50}, {97, 50, 50}, "door"), 5, 0, door), "");
		ASSERT_EQ(host::World().AddBrush(Box({100, -500, -500}, {108, 500, 500}, "+0concrete"), 0, 0), "");
		host::RefreshEntityLists();
		// The hull is chosen before each test's traces, since every trace uses the hull set last.
		events->EV_SetTraceHull(kPointHull);
	}

	// Traces from the origin along +x, with flags and ignore passed straight to EV_PlayerTrace.
	// Ignore defaults to -1, which passes nothing.
	pmtrace_t Trace(float x_end, int flags, int ignore = -1)
	{
		float start[3] = {0, 0, 0}, end[3] = {x_end, 0, 0};
		pmtrace_t trace{};
		events->EV_PlayerTrace(start, end, flags, ignore, &trace);
		return trace;
	}

	cl_enginefunc_t table{};
	event_api_t *events = nullptr;
};

// Going along +x, each flag lets the trace pass one more layer. Glass ignore moves the hit from 40
// to the player at 60, and adding studio ignore moves it to the door at 95. World only reaches the
// wall at 100. Fraction is hit_x / 200, so 40 gives 0.2.
TEST_F(EventTracesTest, TraceFlagsPassThroughWhatTheyName)
{
	const struct
	{
		const char *what;
		int flags;
		float hit_x;
		int entity;  // the entity number hit
	} cases[] = {
		{"nothing passed", 0, 40, 3},
		{"studio boxes answer as plain traces", PM_STUDIO_BOX, 40, 3},
		{"glass passed", PM_GLASS_IGNORE, 60, 2},
		{"glass and players passed", PM_GLASS_IGNORE | PM_STUDIO_IGNORE, 95, 5},
		{"world only", PM_WORLD_ONLY, 100, 0},
	};
	for (const auto &c : cases)
	{
		pmtrace_t trace = Trace(200, c.flags);
		EXPECT_FLOAT_EQ(trace.endpos[0], c.hit_x) << c.what << ": a point trace stops on the surface";
		EXPECT_FLOAT_EQ(trace.fraction, c.hit_x / 200) << c.what;
		EXPECT_FLOAT_EQ(trace.plane.normal[0], -1) << c.what;
		EXPECT_EQ(events->EV_IndexFromTrace(&trace), c.entity) << c.what;
		EXPECT_FALSE(trace.startsolid) << c.what;
	}
}

TEST_F(EventTracesTest, TheIgnoredEntityAndTheUnsolidShooterArePassed)
{
	// The glass trace's ent is given as the entity to ignore, so the second trace passes the glass
	// and stops on the player.
	pmtrace_t glass = Trace(200, 0);
	pmtrace_t past_glass = Trace(200, 0, glass.ent);
	EXPECT_EQ(events->EV_IndexFromTrace(&past_glass), 2) << "the player behind the ignored glass";

	// Player 2 (entity number 2) shoots: its own box is no solid player.
	events->EV_SetUpPlayerPrediction(0, 1);
	// The push comes before SetSolidPlayers, so the pop below can restore players as solid.
	events->EV_PushPMStates();
	events->EV_SetSolidPlayers(1);
	pmtrace_t shot = Trace(200, PM_GLASS_IGNORE);
	EXPECT_EQ(events->EV_IndexFromTrace(&shot), 5) << "the shooter's own box is passed";
	events->EV_PopPMStates();
	pmtrace_t after = Trace(200, PM_GLASS_IGNORE);
	EXPECT_EQ(events->EV_IndexFromTrace(&after), 2) << "players are solid again after the pop";

	// The effects record keeps the prediction calls in the order they were made.
	EXPECT_EQ(host::EventEngine().effects,
		(std::vector<std::string>{"EV_SetUpPlayerPrediction 0 1", "EV_PushPMStates", "EV_SetSolidPlayers 1",
			"EV_PopPMStates"}));
	EXPECT_TRUE(host::Engine().calls.TakeFaults().empty());
	// This pop has no push left to match, so the call record counts it as one fault.
	events->EV_PopPMStates();
	EXPECT_EQ(host::Engine().calls.TakeFaults().size(), 1u) << "a pop without a push is a fault";
}

TEST_F(EventTracesTest, WhatATraceHitIsAnsweredFromTheWorld)
{
	pmtrace_t door = Trace(200, PM_GLASS_IGNORE | PM_STUDIO_IGNORE);
	// The physent for a trace's ent carries the entity number in info, the brush solid type 4, and
	// the class and move type from the door's keys. Indices -1 and 99 answer null.
	const physent_t *pe = events->EV_GetPhysent(door.ent);
	ASSERT_NE(pe, nullptr);
	EXPECT_EQ(pe->info, 5);
	EXPECT_EQ(pe->solid, 4) << "brushes are solid type 4";
	EXPECT_EQ(pe->classnumber, 1);
	EXPECT_EQ(pe->movetype, 7);
	EXPECT_EQ(events->EV_GetPhysent(-1), nullptr);
	EXPECT_EQ(events->EV_GetPhysent(99), nullptr);

	pmtrace_t player = Trace(200, PM_GLASS_IGNORE);
	ASSERT_NE(events->EV_GetPhysent(player.ent), nullptr);
	EXPECT_EQ(events->EV_GetPhysent(player.ent)->solid, 3) << "players are sliding boxes";
	EXPECT_EQ(events->EV_GetPhysent(player.ent)->player, 1);

	pmtrace_t wall = Trace(200, PM_WORLD_ONLY);
	float start[3] = {0, 0, 0}, end[3] = {200, 0, 0};
	// The texture comes back with its prefix intact, "+0concrete"; entity 77 does not exist and
	// yields null.
	ASSERT_NE(events->EV_TraceTexture(wall.ent, start, end), nullptr);
	EXPECT_STREQ(events->EV_TraceTexture(wall.ent, start, end), "+0concrete");
	EXPECT_EQ(events->EV_TraceTexture(77, start, end), nullptr) << "no such entity: no texture";

	// A trace toward -x meets nothing: fraction stays 1 and EV_IndexFromTrace answers -1.
	pmtrace_t open = Trace(-200, 0);
	EXPECT_FLOAT_EQ(open.fraction, 1.0f);
	EXPECT_EQ(events->EV_IndexFromTrace(&open), -1) << "nothing hit";
}

TEST_F(EventTracesTest, PointContentsAndTracesStartingInSolid)
{
	// x = 104 lies inside the wall from 100 to 108. The origin stays empty until the water volume
	// added below surrounds it.
	float inside[3] = {104, 0, 0}, open[3] = {0, 0, 0};
	EXPECT_EQ(table.PM_PointContents(inside, nullptr), CONT_SOLID);
	EXPECT_EQ(table.PM_PointContents(open, nullptr), CONT_EMPTY);
	ASSERT_EQ(host::World().AddLiquid({-10, -10, -10}, {10, 10, 10}, CONT_WATER), "");
	EXPECT_EQ(table.PM_PointContents(open, nullptr), CONT_WATER);

	float start[3] = {104, 0, 0}, end[3] = {0, 0, 0};
	pmtrace_t trace{};
	// Starting inside the wall, the trace reports startsolid with fraction 0, never moving.
	events->EV_PlayerTrace(start, end, PM_WORLD_ONLY, -1, &trace);
	EXPECT_TRUE(trace.startsolid);
	EXPECT_FLOAT_EQ(trace.fraction, 0.0f);
}

}  // namespace
