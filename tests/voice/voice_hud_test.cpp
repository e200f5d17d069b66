// What players see of voice: the labels at the right edge, the talk icon, the head icons
// handed to the engine, and nothing drawn through the render interface without the
// extended engine.
#include <cstring>

#include "cl_dll/input/camera.h"
#include "cl_dll/localize/localize.h"
#include "cl_dll/player_info.h"
#include "host/core/engine.h"
#include "tests/client-localize/localize_test_util.h"
#include "tests/voice/voice_fixture.h"

namespace {

using voice_test::VoiceTest;

// Stands in for RenderGetParm: parameters 1 and 2 answer 32 and any other parameter answers 0,
// whatever the texture. With it in place the talk icon comes out 32 pixels on each side, from 598
// to 630 and from 370 to 402.
intptr_t IconOf32(int parm, int texture) { return parm == 1 || parm == 2 ? 32 : 0; }

class VoiceHud : public VoiceTest
{
protected:
	// VoiceTest::SetUp calls this hook just before HudTest::SetUp binds the client, so the
	// localization file and the three names are already in place when the client loads.
	void BeforeBinding() override
	{
		host::Engine().files.Put("resource/moreld_english.txt", localize_test::ResourceText({{"Loc_Tower", "Tower"}}));
		Name(3, "Bob");
		Name(4, "Alice");
		Name(5, "Carol");
	}
	void SetUp() override
	{
		VoiceTest::SetUp();
		// Player 3 on team 1 and player 4 on team 2 give the band colours the tests expect: 255 64
		// 64 for team 1 and 153 204 255 for team 2.
		g_PlayerExtraInfo[3].teamnumber = 1;
		g_PlayerExtraInfo[4].teamnumber = 2;
	}
	// Draws from the voice HUD's own frame.
	static std::vector<std::string> DrawVoice()
	{
		// Draws() is one shared log, so it is emptied first and only this frame's calls come back.
		Draws().clear();
		GetClientVoiceHud()->Draw(1.0f);
		return Draws();
	}
	static bool Has(const std::vector<std::string> &draws, const std::string &line)
	{
		for (const std::string &draw : draws)
		{
			if (draw == line)
				return true;
		}
		return false;
	}
	static int Count(const std::vector<std::string> &draws, const std::string &prefix)
	{
		int n = 0;
		// compare returns 0 only when the draw starts with the prefix, so each match adds 1 to the
		// count.
		for (const std::string &draw : draws)
			n += draw.compare(0, prefix.size(), prefix) == 0;
		return n;
	}
	// The quad Draw2DQuad makes: its four corners, in its order.
	static bool HasQuad(const std::vector<std::string> &draws, int x1, int y1, int x2, int y2)
	{
		const std::string corners[4] = {
			"Tri Vertex3f " + std::to_string(x1) + " " + std::to_string(y1) + " 0",
			"Tri Vertex3f " + std::to_string(x1) + " " + std::to_string(y2) + " 0",
			"Tri Vertex3f " + std::to_string(x2) + " " + std::to_string(y2) + " 0",
			"Tri Vertex3f " + std::to_string(x2) + " " + std::to_string(y1) + " 0",
		};
		// The corners sit on every other entry, and the entries between them are not checked. The
		// bound keeps draws[i + 6] inside the log, and with fewer than 7 entries the loop does not
		// run at all.
		for (size_t i = 0; i + 7 <= draws.size(); ++i)
		{
			if (draws[i] == corners[0] && draws[i + 2] == corners[1] && draws[i + 4] == corners[2] &&
				draws[i + 6] == corners[3])
				return true;
		}
		return false;
	}
};

TEST_F(VoiceHud, ATalkersLabelIsATeamBandWithTheIconAndTheName)
{
	Talk(3, true);
	const auto draws = DrawVoice();
	// The band's right edge is 640 - 8 = 632. Its width is the 30-pixel icon plus "Bob   " at 6
	// characters of 8 pixels: 30 + 48 = 78, so the band starts at 632 - 78 = 554. It sits at y
	// 240, half of the 480-pixel height.
	EXPECT_TRUE(Has(draws, "FillRGBABlend 554 240 78 32 255 64 64 180"));
	EXPECT_TRUE(HasQuad(draws, 554, 241, 584, 271)) << "the speaker icon";
	// Labels are found by the player's number minus one, so player 3's label is index 2. The name
	// is followed by three spaces.
	EXPECT_STREQ(GetClientVoiceHud()->FindVoiceLabel(2)->m_buf, "Bob   ");
	// Character 66 is drawn at x 585, one pixel past the icon's edge at 584. Its y of 248 centres
	// the 16-pixel text in the 32-pixel band: 240 + 8.
	EXPECT_TRUE(Has(draws, "DrawCharacter 585 248 66 255 255 255")) << "the text starts after the icon";
}

TEST_F(VoiceHud, ASecondTalkersBandIsBelowTheFirst)
{
	Talk(3, true);
	Talk(4, true);
	const auto draws = DrawVoice();
	// "Alice   " is 8 characters, so the band is 30 + 64 = 94 wide and starts at 632 - 94 = 538.
	// Its y of 274 is 240 + 32 + 2, just below the first band.
	EXPECT_TRUE(Has(draws, "FillRGBABlend 538 274 94 32 153 204 255 180")) << "Alice   , team 2";
}

TEST_F(VoiceHud, FreedLabelsKeepTheirSlotsAndTheNextTalkerTakesTheTopmost)
{
	Talk(3, true);
	Talk(4, true);
	Talk(5, true);
	Talk(3, false);
	Talk(4, false);
	Talk(5, false);
	// After all three stop talking nothing is drawn, yet all three labels remain. A new talk then
	// reuses the topmost slot at y 240 rather than adding a fourth label.
	EXPECT_EQ(Count(DrawVoice(), "FillRGBABlend"), 0);
	EXPECT_EQ(GetClientVoiceHud()->m_Labels.Count(), 3);
	Talk(4, true);
	EXPECT_TRUE(Has(DrawVoice(), "FillRGBABlend 538 240 94 32 153 204 255 180"));
	EXPECT_EQ(GetClientVoiceHud()->m_Labels.Count(), 3);
}

TEST_F(VoiceHud, WithTheBoardHeldOpenANewTalkersLabelStaysHidden)
{
	// A label that appears while the board is held stays hidden even after the board is released.
	// Only a fresh start of talking shows it.
	gHUD.m_Scoreboard.m_bShowscoresHeld = true;
	Talk(3, true);
	EXPECT_EQ(Count(DrawVoice(), "FillRGBABlend"), 0);
	gHUD.m_Scoreboard.m_bShowscoresHeld = false;
	EXPECT_EQ(Count(DrawVoice(), "FillRGBABlend"), 0) << "until the player starts talking again";
	Talk(3, false);
	Talk(3, true);
	EXPECT_EQ(Count(DrawVoice(), "FillRGBABlend"), 1);
}

TEST_F(VoiceHud, LocationsGoThroughTheirOwnSubstitution)
{
	struct Case
	{
		const char *what;
		const char *format;  // "#Voice_Location"; null for none
		const char *location;
		const char *text;
	};
	const Case cases[] = {
		{"no translation of the format", nullptr, "#Loc_Tower", "Bob @ Tower   "},
		{"%s1 is the name and a 1", "%s1", "#Loc_Tower", "Bob1"},
		{"%1s and %2s take the arguments in order", "%2s at %1s", "#Loc_Tower", "Bob at Tower"},
		{"a third %s and other % stay text", "%s %d%% %s %s", "#Loc_Tower", "Bob %d%% Tower %s"},
		{"an untranslated key with # clears the location", "%s @ %s", "#Loc_Nowhere", "Bob   "},
	};
	// Each case reloads the resource file, with or without Voice_Location. It sets the known
	// location before the case's own, so the last case shows that an unknown "#" key removes
	// "Tower" rather than keeping it.
	for (const Case &c : cases)
	{
		CVoiceLabel label;
		label.SetPlayerName("Bob");
		Localize_Free();
		host::Engine().files.Put("resource/moreld_english.txt",
			c.format ? localize_test::ResourceText({{"Loc_Tower", "Tower"}, {"Voice_Location", c.format}})
					 : localize_test::ResourceText({{"Loc_Tower", "Tower"}}));
		Localize_Init();
		label.SetLocation("#Loc_Tower");
		label.SetLocation(c.location);
		EXPECT_STREQ(label.m_buf, c.text) << c.what;
	}
}

TEST_F(VoiceHud, APlainLocationWithoutTranslationKeepsThePreviousOne)
{
	CVoiceLabel label;
	label.SetPlayerName("Bob");
	label.SetLocation("#Loc_Tower");
	// Without a "#" the text is not looked up, and the earlier "Tower" stays. An empty string
	// clears the location to null, and the text falls back to the name and three spaces.
	label.SetLocation("Somewhere");
	EXPECT_STREQ(label.m_locationString, "Tower");
	label.SetLocation("");
	EXPECT_EQ(label.m_locationString, nullptr);
	EXPECT_STREQ(label.m_buf, "Bob   ");
}

TEST_F(VoiceHud, ALongNameIsCutTo511Characters)
{
	CVoiceLabel label;
	const std::string name(600, 'n');
	label.SetPlayerName(name.c_str());
	// The 600 characters are cut to 511 in m_buf, which leaves no room for the trailing spaces.
	// The second name shows that "%" sequences in a name are copied as they stand.
	EXPECT_EQ(std::strlen(label.m_buf), 511u);
	label.SetPlayerName("%s%n%x");
	EXPECT_STREQ(label.m_buf, "%s%n%x   ") << "a name is never a format";
}

TEST_F(VoiceHud, TheTalkIconShowsWhileTheLocalPlayerTalks)
{
	gRenderAPI.RenderGetParm = IconOf32;
	host::Entities().SetLocalPlayer(1);
	// Entindex -1 reports the local player, here player 1.
	Talk(-1, true);
	EXPECT_TRUE(HasQuad(DrawVoice(), 598, 370, 630, 402));
	Talk(-1, false);
	EXPECT_EQ(Count(DrawVoice(), "Tri Begin"), 0);
}

class HeadIcons : public VoiceTest
{
protected:
	void BeforeBinding() override { host::Engine().files.Put("scripts/voicemodel.txt", height_file); }
	void SetUp() override
	{
		VoiceTest::SetUp();
		host::Entities().SetLocalPlayer(1);
		for (int player = 1; player <= 4; ++player)
		{
			// Players 1 to 4 stand at x 10, 20, 30 and 40. A messagenum of 7 counts as updated
			// this frame; a record set to 6 gets no icon.
			cl_entity_t &record = host::Entities().Make(player);
			record.origin[0] = 10.0f * player;
			record.curstate.messagenum = 7;
		}
	}
	static std::vector<std::string> Icons()
	{
		// The visible list is cleared first, so only the entities added by this call of
		// HUD_CreateEntities come back.
		host::Entities().ClearVisible();
		HUD_CreateEntities();
		return host::Entities().Visible();
	}
	// BeforeBinding puts this text into scripts/voicemodel.txt. A subclass changes it in its
	// constructor, which runs before SetUp.
	const char *height_file = "60";
};

TEST_F(HeadIcons, EachTalkerUpdatedThisFrameGetsOneIconAboveItsHead)
{
	Talk(2, true);
	Talk(3, true);
	Talk(4, true);
	host::Entities().Make(3).curstate.effects = 128;
	host::Entities().Make(4).curstate.messagenum = 6;
	const std::string icon = " rendermode 5 renderamt 255 renderfx 14 scale 0.5";
	// Player 3's effects value of 128 and player 4's stale messagenum each rule out an icon. Only
	// player 2's icon is left, at x 20 and at height 60 from the file.
	EXPECT_EQ(Icons(), std::vector<std::string>{"0 model sprites/voiceicon.spr origin 20 0 60" + icon});
	EXPECT_EQ(GetClientVoiceHud()->m_VoiceHeadModels[0].baseline.renderamt, 255);
	EXPECT_EQ(GetClientVoiceHud()->m_VoiceHeadModels[0].curstate.framerate, 1.0f);
}

TEST_F(HeadIcons, TheLocalPlayerGetsOneOnlyInThirdPerson)
{
	Talk(1, true);
	EXPECT_TRUE(Icons().empty());
	cam_thirdperson = 1;
	EXPECT_EQ(Icons().size(), 1u);
	// cam_thirdperson is a global, so it is put back to 0 for the tests that follow.
	cam_thirdperson = 0;
}

TEST_F(HeadIcons, MutedAndSilentPlayersGetNone)
{
	Talk(2, true);
	// Player 2 is muted while talking, and player 3 has stopped. Neither gets an icon.
	Exports()->MutePlayerGameVoice(2);
	Talk(3, true);
	Talk(3, false);
	EXPECT_TRUE(Icons().empty());
}

class HeadIconsWithoutNumber : public HeadIcons
{
protected:
	HeadIconsWithoutNumber() { height_file = "abc"; }
};

TEST_F(HeadIconsWithoutNumber, KeepTheHeightOf45)
{
	Talk(2, true);
	ASSERT_EQ(Icons().size(), 1u);
	EXPECT_EQ(GetClientVoiceHud()->m_VoiceHeadModels[0].origin[2], 45.0f);
	// When "abc" does not read as a number, the height stays at 45. The file buffer is still
	// released.
	EXPECT_EQ(host::Engine().file_buffers.Open(), 0u) << "the file was freed";
}

// Without the extended engine (no build number) nothing goes through the render interface.
int g_renderCalls = 0;
// Every render entry point below adds to g_renderCalls, so any call at all leaves the count above
// 0.
int CountLoad(const char *, const byte *, size_t, int) { return ++g_renderCalls; }
void CountSelect(int) { ++g_renderCalls; }
void CountBind(int, unsigned int) { ++g_renderCalls; }
void CountFree(unsigned int) { ++g_renderCalls; }
intptr_t CountParm(int, int) { return ++g_renderCalls; }

class WithoutExtendedEngine : public VoiceHud
{
protected:
	void BeforeBinding() override
	{
		VoiceHud::BeforeBinding();
		// An empty host_ver gives no build number, and g_iQorv stays 0.
		host::Engine().cvars.FullSet("host_ver", "", 0);
	}
};

TEST_F(WithoutExtendedEngine, LabelsAndTalkingMakeNoRenderInterfaceCall)
{
	ASSERT_EQ(g_iQorv, 0);
	EXPECT_EQ(GetClientVoiceHud()->m_pLocalPlayerTalkIcon, 0) << "Init loaded no texture";
	EXPECT_EQ(g_VoiceLabelIcon, 0);
	// The counting functions are installed only after binding. The two checks above are what cover
	// Init, while Shutdown is called after installation and so falls inside the count.
	gRenderAPI.GL_LoadTexture = CountLoad;
	gRenderAPI.GL_SelectTexture = CountSelect;
	gRenderAPI.GL_Bind = CountBind;
	gRenderAPI.GL_FreeTexture = CountFree;
	gRenderAPI.RenderGetParm = CountParm;
	host::Entities().SetLocalPlayer(1);
	Talk(-1, true);
	Talk(3, true);
	const auto draws = DrawVoice();
	GetClientVoiceHud()->Shutdown();
	EXPECT_EQ(g_renderCalls, 0);
	EXPECT_TRUE(Has(draws, "FillRGBABlend 554 240 78 32 255 64 64 180")) << "the band";
	EXPECT_TRUE(Has(draws, "DrawCharacter 585 248 66 255 255 255")) << "the text";
	EXPECT_EQ(Count(draws, "Tri Begin"), 0) << "no icon";
}

}  // namespace
