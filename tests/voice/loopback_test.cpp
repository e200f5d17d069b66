// The client and the server's voice manager talking to each other through the stand-in
// engine: the client's own commands reach the manager as client 1's, and the mask the
// manager sends back reaches the client's hook.
#include "dlls/player.h"
#include "dlls/server_engine.h"
#include "game_shared/voice_gamemgr.h"
#include "host/server/server_side.h"
#include "tests/voice/voice_fixture.h"

namespace {

class LoopBack : public voice_test::VoiceTest
{
protected:
	void SetUp() override
	{
		VoiceTest::SetUp();
		client_engfuncs_ = g_engfuncs;
		host::ResetServer();
		g_engfuncs = host::MakeServerEngineTable();
		local_.pev = &host::Server().Edict(1)->v;
		mgr_.Init(&rules_, 8);
		host::Engine().cvars.Set("sv_alltalk", "1");
		mgr_.ClientConnected(host::Server().Edict(1));
	}
	void TearDown() override { g_engfuncs = client_engfuncs_; }

	// Every command the client sent to the server, handed to the manager as client 1's.
	void ServerReadsCommands()
	{
		for (const std::string &line : TakeCommands())
		{
			const size_t colon = line.find(": ");
			if (line.compare(0, 6, "server") != 0 || colon == std::string::npos)
				continue;
			host::Server().SetCommand(line.substr(colon + 2));
			mgr_.ClientCommand(&local_, host::Server().Args().at(0).c_str());
		}
	}
	// Every VoiceMask the server sent to client 1, delivered to the client.
	static void ClientReadsMasks()
	{
		for (const host::SentMessage &message : host::Server().SentTo("VoiceMask", 1))
		{
			weapon_test::Msg payload;
			for (int value : message.longs)
				payload.Long(value);
			ASSERT_EQ(Send("VoiceMask", payload), 1);
		}
		host::Server().ClearSent();
	}

private:
	class AllowAll : public IVoiceGameMgrHelper
	{
		bool CanPlayerHearPlayer(CBasePlayer *, CBasePlayer *) override { return true; }
	} rules_;
	CVoiceGameMgr mgr_;
	CBasePlayer local_;
	enginefuncs_t client_engfuncs_{};

protected:
	void ServerUpdate() { mgr_.Update(0.3); }
};

TEST_F(LoopBack, TheClientsMuteReachesTheServerAndTheMaskComesBack)
{
	Exports()->MutePlayerGameVoice(5);
	ServerReadsCommands();
	EXPECT_TRUE(g_PlayerModEnable[0]);
	EXPECT_EQ(g_BanMasks[0].GetDWord(0), 0x10u);

	ServerUpdate();
	EXPECT_FALSE(host::Server().Listening(1, 5));
	EXPECT_TRUE(host::Server().Listening(1, 4));
	ClientReadsMasks();
	EXPECT_TRUE(GetClientVoice()->IsPlayerAudible(5)) << "audible by all-talk, muted on our side";
	EXPECT_EQ(GetClientVoice()->m_ServerBannedPlayers.GetDWord(0), 0x10u);

	VoiceFrame(5.0);
	for (const std::string &line : TakeCommands())
		EXPECT_EQ(line.find("vban"), std::string::npos) << "no further vban, got " << line;
}

}  // namespace
