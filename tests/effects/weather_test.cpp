// The weather: its messages and records, the wind, and the spawning of drops, puffs and
// flakes, with the bounds a server's messages cannot push past.
#include <algorithm>
#include <cmath>

#include "cl_dll/weather/weather_particles.h"
#include "tests/effects/effects_fixture.h"

namespace {

// SetUp turns the weather on at level 1, starts the environment afresh and empties the world, so
// no point has sky above it until a test adds some.
class Weather : public EffectsTest
{
protected:
	void SetUp() override
	{
		EffectsTest::SetUp();
		SetCvar("cl_weather", 1);
		g_Environment.Initialize();
		host::World().Clear();
		host::RefreshEntityLists();
	}

	static void SetCvar(const char *name, float value) { gEngfuncs.Cvar_SetValue(name, value); }

	// "Rain" head: index, flags, intensity, period in hundredths, distance and heights.
	static Payload RainHead(int index, int flags, int intensity = 10, int period = 30)
	{
		Payload p;
		// The last three fields are the distance and the two heights, and every test uses the same
		// values.
		p.Long(index).Short(flags).Short(intensity).Short(period).Short(400).Short(100).Short(300);
		return p;
	}

	static size_t Attempts()
	{
		// Counts the random draws logged with the prefix "long 0 5 = ", which the tests treat as
		// one draw per spawn attempt.
		const auto &draws = host::Engine().random.Draws();
		return static_cast<size_t>(std::count_if(
			draws.begin(), draws.end(), [](const std::string &d) { return d.rfind("long 0 5 = ", 0) == 0; }));
	}

	static size_t Live(const char *classname)
	{
		size_t n = 0;
		// Counts live particles by exact class name, across every particle the particle memory
		// holds.
		for (const CBaseParticle *p : CMiniMem::Instance()->Particles())
			n += std::strcmp(p->m_szClassname, classname) == 0;
		return n;
	}

	static void OpenSky()
	{
		host::Brush sky;
		// The sky brush covers the whole play area at z 2000, above any spawn point the tests use.
		sky.mins = {-5000, -5000, 2000};
		sky.maxs = {5000, 5000, 2016};
		sky.texture = "sky";
		ASSERT_EQ(host::World().AddBrush(sky, 0, 0), "");
		host::RefreshEntityLists();
	}
};

TEST_F(Weather, RainWithoutTheOnFlagRemovesItsRecordAndReadsNoMore)
{
	RainHead(7, 1).Send("Rain");
	ASSERT_EQ(g_Environment.m_rains.size(), 1u);
	Payload off;
	off.Long(7).Short(0).Short(-5);  // what follows would be refused if it were read
	// Flags of 0 lack the on bit, so the record for index 7 is removed and the message counts as
	// handled without the -5 being read.
	EXPECT_EQ(off.Send("Rain"), 1);
	EXPECT_TRUE(g_Environment.m_rains.empty());
}

TEST_F(Weather, TruncatedRainKeepsItsListedValues)
{
	Payload rain = RainHead(3, 1);
	rain.Short(4).Short(60);  // drop size and length, then the message ends
	// Only the size and length are present; every later field is expected to keep its default.
	rain.Send("Rain");
	ASSERT_EQ(g_Environment.m_rains.size(), 1u);
	const RainData &r = g_Environment.m_rains[0];
	EXPECT_EQ(r.raindropParticleParams.minSize, 4.0f);
	EXPECT_EQ(r.raindropStretchY, 15.0f);
	EXPECT_EQ(r.raindropParticleParams.renderMode, 255);
	EXPECT_EQ(r.raindropParticleParams.brightness, 255);
	EXPECT_EQ(r.raindropParticleParams.color, Vector(255, 255, 255));
	EXPECT_EQ(r.raindropParticleParams.lightFlag, 0);
	EXPECT_EQ(r.raindropMinSpeed, -1.0f);
	EXPECT_EQ(r.raindropMaxSpeed, -1.0f);
	EXPECT_EQ(r.raindropLife, 1.0f);
	EXPECT_NE(r.rainSprite, nullptr) << "an empty sprite name takes the default";
}

TEST_F(Weather, DropLightByte)
{
	struct Case
	{
		int byte;
		int flag;
	};
	// Bytes 0 and 1 both give 16, 2 gives 32 and 3 gives 64; byte 4, outside these, gives no flag.
	for (const Case c : {Case{0, 16}, Case{1, 16}, Case{2, 32}, Case{3, 64}, Case{4, 0}})
	{
		g_Environment.Clear();
		Payload rain = RainHead(1, 1);
		// After the size of 2 and the length of 80, five bytes come before the light byte, so
		// c.byte lands in the light field.
		rain.Short(2).Short(80).Byte(4).Byte(128).Byte(0).Byte(0).Byte(0).Byte(c.byte);
		rain.Send("Rain");
		ASSERT_EQ(g_Environment.m_rains.size(), 1u);
		EXPECT_EQ(g_Environment.m_rains[0].raindropParticleParams.lightFlag, c.flag) << "byte " << c.byte;
	}
}

TEST_F(Weather, DefaultRainTwiceIsReportedOnce)
{
	Payload().Byte(1).Send("ReceiveW");
	// The second default rain repeats index 0 and is refused with a single console line; byte 0
	// then removes the record.
	Payload().Byte(1).Send("ReceiveW");
	const auto lines = ConsoleLines();
	EXPECT_EQ(std::count(lines.begin(), lines.end(), "Rain with index 0 already exists!"), 1);
	EXPECT_EQ(g_Environment.m_rains.size(), 1u);
	Payload().Byte(0).Send("ReceiveW");
	EXPECT_TRUE(g_Environment.m_rains.empty());
}

TEST_F(Weather, WeatherPosWithOnlyAnIndex)
{
	RainHead(9, 1 | WEATHER_VOLUME).Send("Rain");
	// A message with only an index leaves the volume bounds at their unset value of -1 on every
	// axis.
	Payload().Long(9).Send("WeatherPos");
	const RainData &r = g_Environment.m_rains[0];
	EXPECT_EQ(r.absmin, Vector(-1, -1, -1));
	EXPECT_EQ(r.absmax, Vector(-1, -1, -1));
}

TEST_F(Weather, ServerCannotKeepMoreThanSixtyFourAreas)
{
	// Seventy areas are sent: indices 0 to 63 fill the 64 records, and index 64 is the first one
	// refused.
	for (int i = 0; i < 70; ++i)
		RainHead(i, 1).Send("Rain");
	EXPECT_EQ(g_Environment.m_rains.size(), CEnvironment::kMaxRecords);
	const auto lines = ConsoleLines();
	EXPECT_NE(std::find(lines.begin(), lines.end(), "Rain with index 64 ignored: 64 areas already"), lines.end());
}

TEST_F(Weather, SpriteNamesAreRelativeGameNamesOnly)
{
	struct Case
	{
		const char *name;
		bool kept;
	};
	for (const Case c : {Case{"sprites/effects/ripple.spr", true}, Case{"../../etc/passwd", false},
			 Case{"sprites\\rain.spr", false}, Case{"c:/rain.spr", false}, Case{"/etc/rain.spr", false}})
	{
		g_Environment.Clear();
		Payload rain = RainHead(1, 1 | WEATHER_NO_PUFFS | WEATHER_NO_SPLASHES | WEATHER_NO_RIPPLES);
		// Drop, puff, splash and ripple fields, all zero: each keeps its default.
		rain.Short(0).Short(0);
		for (int i = 0; i < 6; ++i)
			rain.Byte(0);
		rain.Short(0).Short(0).Short(0).Short(0).Short(0);
		for (int i = 0; i < 6; ++i)
			rain.Byte(0);
		rain.Short(0).Short(0).Short(0);
		for (int i = 0; i < 6; ++i)
			rain.Byte(0);
		rain.Short(0);
		for (int i = 0; i < 6; ++i)
			rain.Byte(0);
		// The drop sprite name comes first. A name with "..", a backslash, a drive or a leading
		// slash is expected to give way to the default, so the sprite is never null.
		rain.Str(c.name).Str("").Str("").Str("");
		rain.Send("Rain");
		ASSERT_EQ(g_Environment.m_rains.size(), 1u);
		const model_t *sprite = g_Environment.m_rains[0].rainSprite;
		ASSERT_NE(sprite, nullptr) << c.name;
		EXPECT_EQ(std::string(sprite->name) == c.name, c.kept) << c.name;
	}
}

TEST_F(Weather, WeatherAboveThreeIsSetBackAndScalesAttempts)
{
	SetCvar("cl_weather", 5);
	// WEATHER_INDOORS removes the need for sky; intensity 10 at the clamped level of 3 gives 30
	// attempts, and each one lives.
	RainHead(1, 1 | WEATHER_INDOORS, 10).Send("Rain");
	g_Environment.Update();
	EXPECT_EQ(gEngfuncs.pfnGetCvarFloat("cl_weather"), 3.0f);
	EXPECT_EQ(Attempts(), 30u);
	EXPECT_EQ(Live("particle_rain"), 30u);
}

TEST_F(Weather, DropsOnlyUnderOpenSky)
{
	RainHead(1, 1, 40).Send("Rain");
	g_Environment.Update();
	// All 40 attempts are made, but none turns into a drop.
	EXPECT_EQ(Attempts(), 40u);
	EXPECT_EQ(Live("particle_rain"), 0u) << "nothing above: no sky";
	OpenSky();
	// Moving the time forward lets the next update spawn again, and now each attempt has sky above
	// it.
	SetTime(2.0f);
	g_Environment.Update();
	EXPECT_EQ(Live("particle_rain"), 40u);
}

TEST_F(Weather, PuffsAreTriedOnTheSixteenthDropAndEveryFifteenthAfter)
{
	OpenSky();
	host::Brush floor;
	floor.mins = {-5000, -5000, -16};
	floor.maxs = {5000, 5000, 0};
	floor.texture = "concrete";
	// The concrete floor at z 0 lies under every spawn point.
	ASSERT_EQ(host::World().AddBrush(floor, 0, 0), "");
	host::RefreshEntityLists();
	struct Case
	{
		int intensity;
		size_t puffs;
	};
	// Puffs are tried at drops 16, 31 and 46: intensity 15 tries none, 16 and 30 try one, 31 tries
	// two and 46 tries three.
	for (const Case c : {Case{15, 0}, Case{16, 1}, Case{30, 1}, Case{31, 2}, Case{46, 3}})
	{
		// The particle memory and the records are emptied so that each intensity is counted on its
		// own.
		CMiniMem::Instance()->Reset();
		g_Environment.Clear();
		RainHead(1, 1, c.intensity).Send("Rain");
		g_Environment.Update();
		EXPECT_EQ(Live("wind_particle"), c.puffs) << "intensity " << c.intensity;
	}
}

TEST_F(Weather, NoHardwareNoWeather)
{
	// With hardware at 0, the update makes no attempt and creates no particle.
	host::StudioEngine().hardware = 0;
	RainHead(1, 1 | WEATHER_INDOORS, 10).Send("Rain");
	g_Environment.Update();
	EXPECT_EQ(Attempts(), 0u);
	EXPECT_EQ(CMiniMem::Instance()->Count(), 0u);
}

TEST_F(Weather, WindTurnsAtMostFiveDegreesASecond)
{
	RainHead(1, 1, 0).Send("Rain");
	g_Environment.m_vecWind = Vector(50, 0, 0);
	g_Environment.m_flNextWindChangeTime = 1.0f;
	g_Environment.m_flOldTime = 1.0f;
	Answers({0, 60, 20});  // desired direction (0, 60): 90 degrees away; next change in 20 s
	g_Environment.UpdateWind();
	EXPECT_EQ(g_Environment.m_flIdealYaw, 90.0f);
	SetTime(3.0f);
	// Setting the old time back makes the update see 2 s pass; at five degrees a second the wind
	// turns from 0 to 10 degrees, while its length goes straight to 60.
	g_Environment.m_flOldTime = 1.0f;
	g_Environment.UpdateWind();
	const float yaw = std::atan2(g_Environment.m_vecWind.y, g_Environment.m_vecWind.x) * 180.0f / static_cast<float>(M_PI);
	EXPECT_NEAR(yaw, 10.0f, 1e-3) << "two seconds turn it ten degrees";
	EXPECT_NEAR(g_Environment.m_vecWind.Length(), 60.0f, 1e-3) << "the speed jumps at once";
}

TEST_F(Weather, UnboundedIntensityStaysWithinTheLimits)
{
	SetCvar("cl_weather", 3);
	// Intensity 32767 with a period of one hundredth asks for far more than any update may do;
	// puffs are off, so only drops count.
	RainHead(1, 1 | WEATHER_INDOORS | WEATHER_NO_PUFFS, 32767, 1).Send("Rain");
	for (int frame = 0; frame < 6; ++frame)
	{
		const size_t before = Attempts();
		SetTime(1.0f + 0.02f * static_cast<float>(frame));
		g_Environment.Update();
		// Each update is held to kMaxAttempts attempts and the memory to kMaxParticles, and six
		// updates are enough to fill it.
		EXPECT_LE(Attempts() - before, static_cast<size_t>(CEnvironment::kMaxAttempts));
		EXPECT_LE(CMiniMem::Instance()->Count(), CMiniMem::kMaxParticles);
	}
	EXPECT_EQ(CMiniMem::Instance()->Count(), CMiniMem::kMaxParticles);
}

TEST_F(Weather, DefaultSnowKeepsItsNineThousandFlakes)
{
	SetCvar("cl_weather", 3);
	OpenSky();
	Payload().Byte(2).Send("ReceiveW");
	ASSERT_EQ(g_Environment.m_snows.size(), 1u);
	// 512 x 3 attempts every half second, each flake living 3 s: about six updates' worth.
	for (int frame = 0; frame <= 40; ++frame)
	{
		// Each step moves the time forward 0.1 s and ages the particles before spawning, over 4 s
		// in all.
		SetTime(1.0f + 0.1f * static_cast<float>(frame));
		g_pParticleMan->Update();
		g_Environment.Update();
	}
	EXPECT_GT(Live("snow_particle"), 8000u);
	EXPECT_LT(Live("snow_particle"), 10000u);
}

TEST_F(Weather, DropIntoWaterRipplesOnceAndDies)
{
	// The water fills z -100 to 0, so its surface is at z 0.
	ASSERT_EQ(host::World().AddLiquid({-500, -500, -100}, {500, 500, 0}, CONT_WATER), "");
	host::RefreshEntityLists();
	RainHead(1, 1 | WEATHER_INDOORS, 1).Send("Rain");
	CPartRainDrop *drop = g_Environment.CreateRaindrop(Vector(0, 0, 5), g_Environment.m_rains[0]);
	ASSERT_NE(drop, nullptr);
	drop->m_vVelocity = Vector(0, 0, -100);
	// With the old time at 1.0, Think at 1.1 moves the drop for 0.1 s at -100 units per second.
	g_flOldTime = 1.0f;
	drop->Think(1.1f);  // from z 5 to z -5: into the water
	EXPECT_TRUE(drop->m_bInWater);
	EXPECT_EQ(drop->m_flDieTime, 1.0f) << "dies at the client time";
	EXPECT_TRUE(drop->m_playedRipple);
	EXPECT_FALSE(drop->m_playedSplash);
	// In water the drop plays a ripple but no splash and dies at once; the ripple is the second
	// particle and lasts until 3.0.
	EXPECT_EQ(CMiniMem::Instance()->Count(), 2u) << "the drop and one ripple";
	const CBaseParticle *ripple = CMiniMem::Instance()->Particles()[1];
	EXPECT_NEAR(ripple->m_vOrigin.z, 0.0f, 4.0f) << "at the surface";
	EXPECT_EQ(ripple->m_flDieTime, 3.0f);
}

TEST_F(Weather, LandedFlakeStopsAndFadesInHalfASecond)
{
	Payload().Byte(2).Send("ReceiveW");
	g_Environment.CreateSnowFlake(Vector(0, 0, 50), g_Environment.m_snows[0]);
	ASSERT_EQ(CMiniMem::Instance()->Count(), 1u);
	auto *flake = static_cast<CPartSnowFlake *>(CMiniMem::Instance()->Particles()[0]);
	flake->m_flBrightness = 200.0f;
	// Landing at the client time of 1.0 stops the flake and sets its death half a second later, at
	// 1.5.
	flake->Touch(Vector(0, 0, 0), Vector(0, 0, 1), 0, false);
	EXPECT_EQ(flake->m_vVelocity, Vector());
	EXPECT_TRUE(flake->m_bTouched);
	EXPECT_EQ(flake->m_flDieTime, 1.5f);
	SetTime(1.25f);
	// At 1.25 the fade is half done, so a brightness of 200 falls to 100, and the stopped flake
	// stays at z 50.
	flake->Think(1.25f);
	EXPECT_NEAR(flake->m_flBrightness, 100.0f, 1e-3) << "half way through a linear fade";
	EXPECT_EQ(flake->m_vOrigin, Vector(0, 0, 50));
}

}  // namespace
