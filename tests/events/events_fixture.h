// The client library linked in and bound to the stand-in engine, with a local player,
// the shell models, a materials file and the box world, for the event handlers to run
// against; events are played through the engine's hooks.
#pragma once

#include <string>
#include <vector>

#include "cl_dll/events/ev_bullets.h"
#include "cl_dll/events/events.h"
#include "cl_dll/hud.h"
#include "cl_dll/player_info.h"
#include "cl_dll/prediction_globals.h"
#include "host/core/engine.h"
#include "host/entities/entities.h"
#include "host/events/event_engine.h"
#include "host/pmove/box_world.h"
#include "host/pmove/pmove_engine.h"
#include "host/weapons/weapons_engine.h"
#include "tests/client/client_fixture.h"

class EventsTest : public ClientTest
{
protected:
	void SetUp() override
	{
		host::Engine().files.Put("sound/materials.txt", "C concrete\nW wood\nM metal\n");
		rshell = host::Engine().models.Add("models/rshell.mdl");
		pshell = host::Engine().models.Add("models/pshell.mdl");
		shotgun_shell = host::Engine().models.Add("models/shotgunshell.mdl");
		for (const char *puff : {"sprites/wall_puff1.spr", "sprites/wall_puff2.spr", "sprites/wall_puff3.spr",
				 "sprites/wall_puff4.spr", "sprites/black_smoke1.spr", "sprites/black_smoke2.spr",
				 "sprites/black_smoke3.spr", "sprites/black_smoke4.spr"})
			host::Engine().models.Add(puff);
		host::ClientEngine().game_directory = GameDirectory();
		Start();
		g_iRShell = rshell;
		g_iPShell = pshell;
		g_iShotgunShell = shotgun_shell;
		g_iUser1 = g_iUser2 = 0;
		g_iWeaponFlags = 0;
		host::Entities().SetLocalPlayer(1);
		host::WeaponEngine().view_height[2] = 17.0f;
		host::World().Clear();
		host::RefreshEntityLists();
		Clear();
	}

	virtual std::string GameDirectory() const { return "bmark"; }

	// Forgets what was recorded so far.
	void Clear()
	{
		host::EventEngine().effects.clear();
		host::ClientEngine().sounds.clear();
	}

	static void Answers(std::initializer_list<double> answers)
	{
		for (double answer : answers)
			host::Engine().random.Script(answer);
	}

	static void Wall(float x1, float x2, const char *texture, int entity = 0)
	{
		host::Brush brush;
		brush.mins = {x1, -500, -500};
		brush.maxs = {x2, 500, 500};
		brush.texture = texture;
		ASSERT_EQ(host::World().AddBrush(brush, entity, 0), "");
		host::RefreshEntityLists();
	}

	static event_args_t Args(int entindex = 1)
	{
		event_args_t args{};
		args.flags = 1;
		args.entindex = entindex;
		return args;
	}

	// Plays the event through the engine's hooks, as a frame does.
	static void Play(const char *script, const event_args_t &args)
	{
		host::EventEngine().pending.emplace_back(script, args);
		host::DispatchEvents();
	}

	static const std::vector<std::string> &Effects() { return host::EventEngine().effects; }
	static const std::vector<std::string> &Sounds() { return host::ClientEngine().sounds; }

	// The recorded lines that start with `prefix`.
	static std::vector<std::string> Lines(const std::vector<std::string> &record, const std::string &prefix)
	{
		std::vector<std::string> lines;
		for (const std::string &line : record)
		{
			if (line.compare(0, prefix.size(), prefix) == 0)
				lines.push_back(line);
		}
		return lines;
	}

	int rshell = 0, pshell = 0, shotgun_shell = 0;
};
