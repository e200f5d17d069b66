// The client bound to the stand-in engine with the box world and shell models of the
// events' fixture, plus what the effects need: a pool of temporary entities to build by
// hand, the effects engine's records, and a clock the particles read.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cl_dll/entity/entity.h"
#include "cl_dll/particleman/minimem.h"
#include "cl_dll/particleman/particle.h"
#include "cl_dll/particleman/particleman.h"
#include "cl_dll/weather/environment.h"
#include "engine/tempent.h"
#include "host/client/client.h"
#include "host/client/match_engine.h"
#include "host/effects/effects_engine.h"
#include "host/spectator/spectator_engine.h"
#include "host/studio/studio_engine.h"
#include "host/world/world_scene.h"
#include "host/sprites/sprite_generator.h"
#include "tests/events/events_fixture.h"

// A user message's payload, little-endian as the server writes it.
class Payload
{
public:
	Payload &Byte(int v) { return Put(static_cast<uint32_t>(v), 1); }
	Payload &Short(int v) { return Put(static_cast<uint32_t>(v), 2); }
	Payload &Long(int v) { return Put(static_cast<uint32_t>(v), 4); }
	Payload &Float(float v)
	{
		uint32_t bits;
		std::memcpy(&bits, &v, 4);
		return Put(bits, 4);
	}
	Payload &Str(const std::string &text)
	{
		bytes.insert(bytes.end(), text.begin(), text.end());
		bytes.push_back(0);
		return *this;
	}
	int Send(const std::string &name) const { return host::DeliverUserMessage(name, bytes); }

	std::vector<uint8_t> bytes;

private:
	Payload &Put(uint32_t v, int n)
	{
		for (int i = 0; i < n; ++i)
			bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
		return *this;
	}
};

class EffectsTest : public EventsTest
{
protected:
	void SetUp() override
	{
		// The game's sprites are on disk before the client starts and loads its own.
		for (const auto &file : host::sprites::GeneratedFiles())
			host::Engine().files.Put(file.first, file.second);
		EventsTest::SetUp();
		host::EffectsEngine() = host::EffectsEngineState{};
		// The engine's answers the effects read, as a fresh engine gives them.
		host::ClearViewMatrices();
		host::StudioEngine().hardware = 1;
		for (dlight_t &light : host::world::Scene().dlights)
			light = dlight_t{};
		SetTime(1.0f);
	}

	static void SetTime(float now)
	{
		host::Engine().clock.Set(now);
		host::ClientEngine().client_time = now;
	}

	// Temporary entities of our own, linked as the engine's active list.
	TEMPENTITY *Make(int flags, const float origin[3] = nullptr, const float velocity[3] = nullptr)
	{
		records.emplace_back(new TEMPENTITY{});
		TEMPENTITY *te = records.back().get();
		te->flags = flags;
		te->die = 100.0f;
		te->bounceFactor = 1.0f;
		te->frameMax = 10.0f;
		te->entity.curstate.renderamt = 255;
		for (int i = 0; i < 3; ++i)
		{
			te->entity.origin[i] = origin ? origin[i] : 0.0f;
			te->entity.baseline.origin[i] = velocity ? velocity[i] : 0.0f;
		}
		te->next = active;
		active = te;
		return te;
	}

	// One update with the engine's callbacks replaced by recorders.
	void Update(double frametime, double now, double gravity = 800.0)
	{
		HUD_TempEntUpdate(frametime, now, gravity, &freeList, &active, Draw, Sound);
	}

	static int Draw(cl_entity_t *entity)
	{
		drawn.push_back(entity);
		return refuse ? 0 : 1;
	}
	static void Sound(TEMPENTITY *te, float damp) { damps.push_back(damp); }

	bool IsActive(const TEMPENTITY *te) const
	{
		for (const TEMPENTITY *p = active; p; p = p->next)
			if (p == te)
				return true;
		return false;
	}

	std::vector<std::unique_ptr<TEMPENTITY>> records;
	TEMPENTITY *active = nullptr;
	TEMPENTITY *freeList = nullptr;
	static inline std::vector<cl_entity_t *> drawn;
	static inline std::vector<float> damps;
	static inline bool refuse = false;
};
