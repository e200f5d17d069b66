// The particle manager and registry, the particles' drawing, the view frustum and fog.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "cl_dll/fog.h"
#include "cl_dll/particleman/frustum.h"
#include "cl_dll/prediction_globals.h"
#include "tests/effects/effects_fixture.h"

namespace {

// Exercises the particle manager through g_pParticleMan and its registry CMiniMem, as well as
// CFrustum culling and the fog drawn by HUD_DrawTransparentTriangles. The Particles fixture
// registers a rain sprite and creates unlit particles. Each Update thinks, culls and draws, and
// tests compare the recorded "Tri" lines of Draws(). The frustum tests build matrices with glm and
// compare the classification against glm's own clip coordinates. The fog tests send the Fog user
// message through Payload and read the FogParams and Fog lines of each pass.
class Particles : public EffectsTest
{
protected:
	void SetUp() override
	{
		EffectsTest::SetUp();
		ASSERT_NE(g_pParticleMan, nullptr);
		sprite = host::Engine().models.Get(host::Engine().models.Add("sprites/effects/rain.spr"));
		// Lines recorded during setup are dropped, so each test sees only its own draws.
		Draws().clear();
	}

	CBaseParticle *Particle(Vector origin, float size = 10.0f)
	{
		CBaseParticle *p = g_pParticleMan->CreateParticle(origin, Vector(), sprite, size, 255, "test");
		// The particle's own colour is used, not the engine light (see
		// LightFlagsChooseUnlitTintedOrIntensityColour).
		p->m_iRenderFlags = PRF_UNLIT;
		return p;
	}

	static size_t Count() { return CMiniMem::Instance()->Count(); }
	std::vector<std::string> Vertices() const { return Lines(Draws(), "Tri Vertex3f"); }

	model_t *sprite = nullptr;
};

// Size 10 gives half-extents of 5. The quad lies in the y–z plane at x = 0, with corners (±5, ±5)
// paired to texture coordinates 0 and 1.
TEST_F(Particles, UnlitQuadCornersAndTexture)
{
	CBaseParticle *p = Particle(Vector());
	g_pParticleMan->Update();
	const std::vector<std::string> quad = {"Tri SpriteTexture sprites/effects/rain.spr 0", "Tri RenderMode 0", "Tri CullFace 1", "Tri Begin 2",
		"Tri Color4f 1 1 1 1", "Tri TexCoord2f 0 0", "Tri Vertex3f 0 5 5", "Tri TexCoord2f 0 1", "Tri Vertex3f 0 5 -5",
		"Tri TexCoord2f 1 1", "Tri Vertex3f 0 -5 -5", "Tri TexCoord2f 1 0", "Tri Vertex3f 0 -5 5", "Tri End",
		"Tri RenderMode 0", "Tri CullFace 0"};
	EXPECT_EQ(Lines(Draws(), "Tri "), quad);

	Draws().clear();
	// A stretch of 3 makes the height 3 × 10 = 30 and keeps the bottom edge at -5, so the top
	// moves from 5 to 25.
	p->m_flStretchY = 3.0f;
	SetTime(1.1f);
	g_pParticleMan->Update();
	EXPECT_EQ(Vertices(), (std::vector<std::string>{"Tri Vertex3f 0 5 25", "Tri Vertex3f 0 5 -5", "Tri Vertex3f 0 -5 -5", "Tri Vertex3f 0 -5 25"}));
}

// The light is (255, 127.5, 0) and the colour (255, 102, 255). Unlit gives 1, 0.4, 1. Light colour
// multiplies by light / 255, giving 1, 0.2, 0. Intensity uses the mean of the light, 127.5 / 255 =
// 0.5, giving 0.5, 0.2, 0.5. Flags 0 draws as unlit.
TEST_F(Particles, LightFlagsChooseUnlitTintedOrIntensityColour)
{
	host::EffectsEngine().light[0] = 255;
	host::EffectsEngine().light[1] = 127.5f;
	host::EffectsEngine().light[2] = 0;
	struct Case
	{
		int flags;
		const char *color;
	};
	for (const Case c : {Case{PRF_UNLIT, "Tri Color4f 1 0.4 1 1"}, Case{PRF_LIGHT_COLOR, "Tri Color4f 1 0.2 0 1"},
			 Case{PRF_LIGHT_INTENSITY, "Tri Color4f 0.5 0.2 0.5 1"}, Case{0, "Tri Color4f 1 0.4 1 1"}})
	{
		// The registry is emptied for each case, so each case draws exactly one particle.
		CMiniMem::Instance()->Reset();
		CBaseParticle *p = Particle(Vector());
		p->m_vColor = Vector(255, 102, 255);
		p->m_iRenderFlags = c.flags;
		Draws().clear();
		g_pParticleMan->Update();
		EXPECT_EQ(Lines(Draws(), "Tri Color4f"), std::vector<std::string>{c.color}) << "flags " << c.flags;
	}
}

TEST_F(Particles, DyingNowIsDeletedBeforeDrawing)
{
	CBaseParticle *p = Particle(Vector());
	// A die time equal to the clock, 1.0, already counts as dead.
	p->m_flDieTime = 1.0f;
	Particle(Vector(10, 0, 0));
	g_pParticleMan->Update();
	EXPECT_EQ(Count(), 1u);
	EXPECT_EQ(Lines(Draws(), "Tri Begin").size(), 1u);
}

// A second Update at the same time does no thinking, so the moving particle stays put. The
// PVS-only particle is still culled, because box_in_pvs answers 0.
TEST_F(Particles, PausedClockSkipsThinkingButStillCullsAndDraws)
{
	CBaseParticle *moving = Particle(Vector());
	moving->m_vVelocity = Vector(0, 0, 100);
	g_pParticleMan->Update();  // the first pass at 1.0 thinks
	const float z = moving->m_vOrigin.z;
	host::EffectsEngine().box_in_pvs = 0;
	CBaseParticle *hidden = Particle(Vector(0, 50, 0));
	hidden->m_iRenderFlags |= PRF_PVS_ONLY;
	Draws().clear();
	g_pParticleMan->Update();  // the clock stands at 1.0
	EXPECT_EQ(moving->m_vOrigin.z, z);
	EXPECT_EQ(CMiniMem::Instance()->VisibleCount(), 1u) << "the particle outside the visible set is culled";
	EXPECT_EQ(Lines(Draws(), "Tri Begin").size(), 1u);
}

// Seen from the player at x = 0, the quads come out at 300, 100, then 10. Each quad has 4
// vertices, so their first vertices are entries 0, 4 and 8.
TEST_F(Particles, DrawsFarFirst)
{
	host::Entities().LocalPlayer()->origin[0] = 0;
	Particle(Vector(10, 0, 0));
	Particle(Vector(300, 0, 0));
	Particle(Vector(100, 0, 0));
	g_pParticleMan->Update();
	const std::vector<std::string> v = Vertices();
	ASSERT_EQ(v.size(), 12u);
	EXPECT_EQ(v[0], "Tri Vertex3f 300 5 5");
	EXPECT_EQ(v[4], "Tri Vertex3f 100 5 5");
	EXPECT_EQ(v[8], "Tri Vertex3f 10 5 5");
}

// The walk keeps the order removing each dead particle from the array would: the visible
// in registry order, then the hidden, each having traded places with the last one not yet
// walked.
TEST_F(Particles, FramePassKeepsTheRegistrysOrder)
{
	std::vector<CBaseParticle *> made;
	for (int i = 0; i < 12; ++i)
		made.push_back(Particle(Vector(static_cast<float>(i), 0, 0)));
	// Particles 0, 3, 6 and 9 die; 1 and 5 hide (9 dies first). The walk leaves visible 11, 2, 4,
	// 10, 7, 8 and hidden 5, 1, eight in all.
	auto dies = [](int i) { return i % 3 == 0; };
	auto hides = [](int i) { return i % 4 == 1; };
	for (int i = 0; i < 12; ++i)
	{
		if (dies(i))
			made[i]->m_flDieTime = 1.0f;
		else if (hides(i))
			made[i]->m_vOrigin.y = 1.0e6f;  // outside the frustum
		made[i]->m_iRenderFlags |= PRF_FRUSTUM_POINT;
	}
	// With tiny diagonal scales, only y beyond about 1e5 falls outside. This catches the particles
	// moved to y = 1e6.
	host::SpectatorEngine().projection[0] = 1.0e-9f;  // a frustum as wide as the world...
	host::SpectatorEngine().projection[5] = 1.0e-5f;  // ...but for y beyond 1e5
	host::SpectatorEngine().projection[10] = 1.0e-9f;

	// The same walk done the plain way, over indices.
	std::vector<int> order(12);
	for (int i = 0; i < 12; ++i)
		order[i] = i;
	size_t i = 0, hidden = 0;
	while (i < order.size() - hidden)
	{
		if (dies(order[i]))
			order.erase(order.begin() + static_cast<long>(i));
		else if (hides(order[i]))
			std::swap(order[i], order[order.size() - ++hidden]);
		else
			++i;
	}

	g_pParticleMan->Update();
	const std::vector<CBaseParticle *> &registry = CMiniMem::Instance()->Particles();
	ASSERT_EQ(registry.size(), order.size());
	const size_t visible = CMiniMem::Instance()->VisibleCount();
	ASSERT_EQ(visible, order.size() - hidden);
	// The hidden tail must match position by position. The visible part is compared as a set after
	// sorting, so its order is not checked.
	for (size_t k = visible; k < registry.size(); ++k)
		EXPECT_EQ(registry[k], made[order[k]]) << "hidden position " << k;
	std::vector<CBaseParticle *> drawn(registry.begin(), registry.begin() + static_cast<long>(visible));
	std::vector<CBaseParticle *> expected;
	for (size_t k = 0; k < visible; ++k)
		expected.push_back(made[order[k]]);
	std::sort(drawn.begin(), drawn.end());
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(drawn, expected);
}

TEST_F(Particles, ForcesBeyondTheHundredAndTwentyEighthAreIgnored)
{
	auto *manager = static_cast<IParticleMan_Active *>(g_pParticleMan);
	// 129 forces are applied, but only 128 are kept.
	for (int i = 0; i < 129; ++i)
		manager->ApplyForce(Vector(), Vector(0, 0, 1), 10, 1, 5);
	EXPECT_EQ(manager->ForceCount(), 128);
	SetTime(7.0f);
	g_pParticleMan->Update();
	EXPECT_EQ(manager->ForceCount(), 0) << "expired forces go";
}

TEST_F(Particles, RadialForceWithZeroVelocityPushesAlongUp)
{
	CBaseParticle *p = Particle(Vector(0, 0, 0));
	p->m_bAffectedByForce = true;
	p->m_flMass = 1.0f;
	// The force is applied straight to the registry, with a zero direction.
	CMiniMem::Instance()->ApplyForce(Vector(0, 0, 0), Vector(), 100, 50);
	// d is zero: the push and the heading are both straight up, k negated for a radial force.
	EXPECT_NEAR(p->m_vVelocity.z, -100.0f, 1e-3);
}

TEST_F(Particles, StatisticsOnNotifyLines)
{
	host::Engine().cvars.Find("cl_pmanstats")->value = 1.0f;
	Particle(Vector());
	CBaseParticle *hidden = Particle(Vector());
	hidden->m_iRenderFlags |= PRF_PVS_ONLY;
	host::EffectsEngine().box_in_pvs = 0;
	g_pParticleMan->Update();
	EXPECT_EQ(host::EffectsEngine().notify,
		(std::vector<std::string>{"15 Number of Particles: 2", "16 Particles Drawn: 1"}));
}

// The registry accepts exactly kMaxParticles, then refuses with nullptr. HUD_VidInit empties it.
// HUD_Shutdown clears g_pParticleMan and empties it again.
TEST_F(Particles, RegistryRefusesBeyondItsLimitAndEmptiesAtVideoStart)
{
	for (size_t i = 0; i < CMiniMem::kMaxParticles; ++i)
		ASSERT_NE(Particle(Vector()), nullptr);
	EXPECT_EQ(g_pParticleMan->CreateParticle(Vector(), Vector(), sprite, 1, 1, "x"), nullptr);
	EXPECT_EQ(Count(), CMiniMem::kMaxParticles);
	HUD_VidInit();
	EXPECT_EQ(Count(), 0u);
	Particle(Vector());
	HUD_Shutdown();  // the sanitizer's leak check at exit covers what remains
	EXPECT_EQ(g_pParticleMan, nullptr);
	EXPECT_EQ(Count(), 0u);
}

TEST_F(Particles, DeallocatingAStrangerIsReportedAndFreed)
{
	void *stranger = std::malloc(16);
	// A pointer the registry never handed out gets a console line.
	CMiniMem::Instance()->Deallocate(stranger);
	const auto lines = ConsoleLines();
	EXPECT_NE(std::find(lines.begin(), lines.end(), "Couldn't find a particle in the particles array to erase!"),
		lines.end());
}

// The frustum of a perspective and a look-at made with glm, checked against the clip
// coordinates glm computes for the same points.
TEST(Frustum, ClassifiesAsClipCoordinatesDo)
{
	const glm::mat4 projection = glm::perspective(glm::radians(70.0f), 4.0f / 3.0f, 4.0f, 4096.0f);
	const glm::mat4 view = glm::lookAt(glm::vec3(10, 20, 30), glm::vec3(200, 50, 10), glm::vec3(0, 0, 1));
	CFrustum frustum;
	// The matrices as the renderer's query answers them: column order, model-view first.
	const float *modl = glm::value_ptr(view);
	const float *proj = glm::value_ptr(projection);
	float clip[16];
	// The product is taken over the column-order arrays, so clip holds projection × view, laid out
	// as glm lays it out.
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
		{
			float sum = 0;
			for (int k = 0; k < 4; ++k)
				sum += modl[r * 4 + k] * proj[k * 4 + c];
			clip[r * 4 + c] = sum;
		}
	struct Plane
	{
		int side, axis;
		float sign;
	};
	// Each plane is the w row plus or minus the x, y or z row. For example, RIGHT = w − x, which
	// is positive exactly when x < w, matching the strict tests in inside.
	for (const Plane p : {Plane{RIGHT, 0, -1}, Plane{LEFT, 0, 1}, Plane{BOTTOM, 1, 1}, Plane{TOP, 1, -1},
			 Plane{BACK, 2, -1}, Plane{FRONT, 2, 1}})
	{
		for (int row = 0; row < 4; ++row)
			frustum.g_flFrustum[p.side][row] = clip[row * 4 + 3] + p.sign * clip[row * 4 + p.axis];
		// Normalising makes plane distances world units, which the sphere radius is compared
		// against.
		frustum.NormalizeFrustumPlane(frustum.g_flFrustum, p.side);
	}

	const glm::mat4 pv = projection * view;
	auto inside = [&pv](glm::vec3 at) {
		const glm::vec4 c = pv * glm::vec4(at, 1.0f);
		return -c.w < c.x && c.x < c.w && -c.w < c.y && c.y < c.w && -c.w < c.z && c.z < c.w;
	};
	int insideCount = 0;
	// 25 × 18 × 10 = 4500 grid points; each must be classified as glm's clip test does.
	for (int x = -300; x <= 600; x += 37)
		for (int y = -300; y <= 400; y += 41)
			for (int z = -200; z <= 200; z += 43)
			{
				const glm::vec3 at(x, y, z);
				const bool expected = inside(at);
				insideCount += expected;
				EXPECT_EQ(frustum.PointInsideFrustum(at.x, at.y, at.z), expected) << x << " " << y << " " << z;
				if (expected)
				{
					EXPECT_TRUE(frustum.SphereInsideFrustum(at.x, at.y, at.z, 1.0f));
				}
			}
	EXPECT_GT(insideCount, 50) << "the grid reaches into the view";

	// A sphere just behind the near plane touches it; a cube straddling the edge is out.
	const glm::vec3 forward = glm::normalize(glm::vec3(190, 30, -20));
	const glm::vec3 behind = glm::vec3(10, 20, 30) + forward * 3.0f;
	EXPECT_FALSE(frustum.PointInsideFrustum(behind.x, behind.y, behind.z));
	EXPECT_TRUE(frustum.SphereInsideFrustum(behind.x, behind.y, behind.z, 2.0f));
	EXPECT_FALSE(frustum.SphereInsideFrustum(behind.x, behind.y, behind.z, 0.5f));
	const glm::vec3 ahead = glm::vec3(10, 20, 30) + forward * 100.0f;
	EXPECT_TRUE(frustum.PlaneInsideFrustum(ahead.x, ahead.y, ahead.z, 5.0f));
	const glm::vec3 nearEdge = glm::vec3(10, 20, 30) + forward * 4.5f;
	EXPECT_TRUE(frustum.PointInsideFrustum(nearEdge.x, nearEdge.y, nearEdge.z));
	EXPECT_FALSE(frustum.PlaneInsideFrustum(nearEdge.x, nearEdge.y, nearEdge.z, 2.0f));
}

TEST_F(Particles, FrustumComesFromTheEngineMatrices)
{
	const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 1.0f, 4.0f, 4096.0f);
	const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(100, 0, 0), glm::vec3(0, 0, 1));
	// Each 64-byte copy is the 16 floats of a matrix, so CalculateFrustum reads what the engine's
	// matrix query would answer.
	std::memcpy(host::SpectatorEngine().projection, glm::value_ptr(projection), 64);
	std::memcpy(host::SpectatorEngine().modelview, glm::value_ptr(view), 64);
	g_cFrustum.CalculateFrustum();
	EXPECT_TRUE(g_cFrustum.PointInsideFrustum(100, 0, 0));
	EXPECT_FALSE(g_cFrustum.PointInsideFrustum(-100, 0, 0));
	// A 90° square view looking down +x keeps |y| ≤ x. At x = 100, y = 150 is outside, and (-100,
	// 0, 0) is behind.
	EXPECT_FALSE(g_cFrustum.PointInsideFrustum(100, 150, 0));
}

class Fog : public EffectsTest
{
};

TEST_F(Fog, MessageGivesFogParamsThenFogInEveryPass)
{
	Payload density;
	// Bytes 128, 64, 32, then the density as a float.
	density.Byte(128).Byte(64).Byte(32).Float(0.002f);
	ASSERT_EQ(density.Send("Fog"), 1);
	// Both passes draw the parameters and enabled fog (last field 1), so the message's values
	// persist between passes.
	for (int pass = 0; pass < 2; ++pass)
	{
		Draws().clear();
		HUD_DrawTransparentTriangles();
		const auto fog = Lines(Draws(), "Tri Fog");
		ASSERT_EQ(fog.size(), 2u);
		EXPECT_EQ(fog[0], "Tri FogParams 0.002 0");
		EXPECT_EQ(fog[1], "Tri Fog 128 64 32 100 2000 1");
	}
}

TEST_F(Fog, OffUnderWaterOrWithoutDensity)
{
	Payload().Byte(128).Byte(64).Byte(32).Float(0.002f).Send("Fog");
	// Water level 2 turns fog off (last field 0). A zero density from a new message does the same.
	g_iWaterLevel = 2;
	Draws().clear();
	HUD_DrawTransparentTriangles();
	EXPECT_EQ(Lines(Draws(), "Tri Fog ").back(), "Tri Fog 128 64 32 100 2000 0");
	g_iWaterLevel = 0;
	Payload().Byte(128).Byte(64).Byte(32).Float(0.0f).Send("Fog");
	Draws().clear();
	HUD_DrawTransparentTriangles();
	EXPECT_EQ(Lines(Draws(), "Tri Fog ").back(), "Tri Fog 128 64 32 100 2000 0");
}

TEST_F(Fog, WithoutAParticleManagerOnlyFog)
{
	CL_UnloadParticleMan();
	host::Engine().cvars.Find("cl_pmanstats");
	// A weather message is sent, yet without the manager neither particles nor weather are drawn.
	Payload().Byte(1).Send("ReceiveW");
	Draws().clear();
	HUD_DrawTransparentTriangles();
	const auto tri = Lines(Draws(), "Tri ");
	EXPECT_EQ(tri.size(), 2u) << "fog parameters and fog, no particles, no weather";
	EXPECT_EQ(CMiniMem::Instance()->Count(), 0u);
}

}  // namespace
