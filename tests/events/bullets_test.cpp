// Bullets traced again on the client: penetration with decreasing power, holes on the
// way in and out, the material's sound, dust colour and sparks, sky, the switches that
// turn sparks and puffs off, shots into open space, and the texture names the engine
// gives (null, long, a bare prefix).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/events/events_fixture.h"

namespace {

using ::testing::IsEmpty;

class BulletsTest : public EventsTest
{
protected:
	// One AK47 bullet from the local player along +x, the muzzle at (0, 0, 17).
	void Shoot()
	{
		Clear();
		Play("events/ak47.sc", Args(1));
	}
	static std::vector<std::string> Holes() { return Lines(Effects(), "R_DecalShoot"); }
	static std::vector<std::string> Puffs() { return Lines(Effects(), "R_DefaultSprite"); }
	static std::vector<std::string> Sparks() { return Lines(Effects(), "R_StreakSplash"); }
	// The material sounds: played on channel 6 by the world (entity 0).
	static std::vector<std::string> MaterialSounds()
	{
		std::vector<std::string> lines;
		for (const std::string &line : Sounds())
		{
			if (line.find("channel 6") != std::string::npos && line.find("entity 0 ") != std::string::npos)
				lines.push_back(line);
		}
		return lines;
	}
	static std::string Colour(const TEMPENTITY *te)
	{
		const auto &c = te->entity.curstate.rendercolor;
		return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
	}
};

TEST_F(BulletsTest, AThinConcreteWallIsPassedWithAHoleOnEachSide)
{
	Wall(100, 108, "concrete");
	Shoot();
	const auto holes = Holes();
	ASSERT_EQ(holes.size(), 2u);
	EXPECT_NE(holes[0].find("[100 0 17]"), std::string::npos) << holes[0];
	EXPECT_NE(holes[1].find("[108 0 17]"), std::string::npos) << holes[1] << ": power 39 x 0.25 = 9 reaches 109";
	EXPECT_EQ(MaterialSounds().size(), 1u);
	ASSERT_EQ(Puffs().size(), 2u);
	for (const TEMPENTITY *te = *host::EventEngine().tempents.ActiveList(); te != nullptr; te = te->next)
	{
		if (te->entity.model != nullptr && std::string(te->entity.model->name).find("wall_puff") != std::string::npos)
		{
			EXPECT_EQ(Colour(te), "65 65 65");
		}
	}
}

TEST_F(BulletsTest, AWallThickerThanThePowerLeftKeepsTheBullet)
{
	Wall(100, 110, "concrete");
	Shoot();
	EXPECT_EQ(Holes().size(), 1u);
}

TEST_F(BulletsTest, WoodGivesBrownDustAndNoSparks)
{
	Wall(100, 200, "wood");
	Shoot();
	ASSERT_EQ(Holes().size(), 1u);
	EXPECT_THAT(Sparks(), IsEmpty());
	ASSERT_EQ(Puffs().size(), 1u);
	const TEMPENTITY *puff = *host::EventEngine().tempents.ActiveList();
	ASSERT_NE(puff, nullptr);
	EXPECT_EQ(Colour(puff), "75 42 15");
	EXPECT_EQ(puff->entity.curstate.rendermode, kRenderTransAdd);
	EXPECT_EQ(puff->flags & (TEFLAG_HIT_ALL | TEFLAG_CUSTOM_THINK), TEFLAG_HIT_ALL | TEFLAG_CUSTOM_THINK);
}

TEST_F(BulletsTest, SkyOnlySounds)
{
	Wall(100, 200, "sky");
	Shoot();
	EXPECT_EQ(MaterialSounds().size(), 1u);
	EXPECT_THAT(Holes(), IsEmpty());
	EXPECT_THAT(Sparks(), IsEmpty());
	EXPECT_THAT(Puffs(), IsEmpty());
	EXPECT_THAT(Lines(Effects(), "R_BulletImpactParticles"), IsEmpty());
}

TEST_F(BulletsTest, SparksAndPuffsHaveTheirSwitches)
{
	Wall(100, 200, "metal");
	Shoot();
	EXPECT_EQ(Sparks().size(), 1u);
	EXPECT_EQ(Puffs().size(), 1u);
	host::Engine().cvars.Set("cl_weapon_sparks", "0");
	host::Engine().cvars.Set("cl_weapon_wallpuff", "0");
	Shoot();
	EXPECT_EQ(Holes().size(), 1u);
	EXPECT_THAT(Sparks(), IsEmpty());
	EXPECT_THAT(Puffs(), IsEmpty());
}

TEST_F(BulletsTest, AShotIntoOpenSpaceLeavesNothing)
{
	Shoot();
	EXPECT_THAT(MaterialSounds(), IsEmpty());
	EXPECT_THAT(Holes(), IsEmpty());
	EXPECT_THAT(Lines(Effects(), "R_BulletImpactParticles"), IsEmpty());
	EXPECT_THAT(Puffs(), IsEmpty());
}

TEST_F(BulletsTest, DecalsFollowTheHitEntity)
{
	// A breakable brush entity gives "{break", a drawn-through one "{bproof1".
	host::Brush glass;
	glass.mins = {100, -500, -500};
	glass.maxs = {101, 500, 500};
	glass.texture = "concrete";
	host::EntityKeys breakable;
	breakable.classnumber = 1;
	ASSERT_EQ(host::World().AddBrush(glass, 4, 0, breakable), "");
	host::RefreshEntityLists();
	Shoot();
	ASSERT_FALSE(Holes().empty());
	EXPECT_EQ(Holes()[0].rfind("R_DecalShoot {break", 0), 0u) << Holes()[0];
	EXPECT_NE(Holes()[0].find(" 4 0 [100 0 17]"), std::string::npos) << "on entity 4: " << Holes()[0];

	host::Engine().cvars.Set("r_decals", "0");
	Shoot();
	EXPECT_THAT(Holes(), IsEmpty()) << "r_decals 0 puts no decal";
}

// Texture names as the engine may give them.
const char *g_engine_texture = nullptr;
const char *GivenTexture(int, const float *, const float *) { return g_engine_texture; }

TEST_F(BulletsTest, TextureNamesFromTheEngineAreReadWithinTheirBounds)
{
	Wall(100, 200, "concrete");
	gEngfuncs.pEventAPI->EV_TraceTexture = GivenTexture;
	// A long name is cut to its first 16 characters, which name no material here.
	const std::string long_name = "wood" + std::string(200, 'x');
	const struct
	{
		const char *name;
		bool brown;  // wood's dust
	} cases[] = {{nullptr, false}, {"+", false}, {"-", false}, {"", false}, {"+0wood", true}, {"{wood", true},
		{long_name.c_str(), false}};
	for (const auto &c : cases)
	{
		g_engine_texture = c.name;
		Shoot();
		ASSERT_EQ(MaterialSounds().size(), 1u) << (c.name ? c.name : "null");
		EXPECT_EQ(MaterialSounds()[0].rfind("debris/wood", 0) == 0, c.brown) << (c.name ? c.name : "null");
	}
}

}  // namespace
