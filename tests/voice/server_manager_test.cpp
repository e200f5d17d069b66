// The server's voice mask manager, with the tests as the server-side game module over the
// stand-in engine's small server side: registration, the masks and requests it sends,
// whom each client listens to, "vban" and "VModEnable", and a table with no entries.
#include <gtest/gtest.h>

#include "dlls/player.h"
#include "dlls/server_engine.h"
#include "game_shared/voice_gamemgr.h"
#include "host/core/engine.h"
#include "host/server/server_side.h"

namespace {

// Answers every CanPlayerHearPlayer with `hear`, which is false until a test sets it.
class Rules : public IVoiceGameMgrHelper
{
public:
	bool CanPlayerHearPlayer(CBasePlayer *, CBasePlayer *) override { return hear; }
	bool hear = false;
};

class VoiceServer : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// g_engfuncs is swapped for the server's table here and put back in TearDown, so tests
		// that overwrite entries or the whole table do not affect the tests after them.
		saved_ = g_engfuncs;
		host::ResetServer();
		g_engfuncs = host::MakeServerEngineTable();
		// Players 1 to 3 point at edicts 1 to 3; players_[0] stays unused so that a client number
		// indexes the array directly.
		for (int i = 1; i <= 3; ++i)
			players_[i].pev = &host::Server().Edict(i)->v;
	}
	void TearDown() override { g_engfuncs = saved_; }

	CBasePlayer *Player(int client) { return &players_[client]; }
	// The client command as the engine hands it to the game module.
	bool Command(int client, const std::string &text)
	{
		// The command line is set first so that Args() holds its words; the manager gets the first
		// word as the command name.
		host::Server().SetCommand(text);
		return mgr.ClientCommand(Player(client), host::Server().Args().at(0).c_str());
	}
	static size_t SentTo(const char *name, int client) { return host::Server().SentTo(name, client).size(); }
	static bool Listening(int receiver, int sender) { return host::Server().Listening(receiver, sender); }
	static bool ConsoleHas(const std::string &text) { return host::Engine().console.Contains(text); }

	Rules rules;
	CVoiceGameMgr mgr;
	CBasePlayer players_[4];

private:
	enginefuncs_t saved_{};
};

TEST_F(VoiceServer, InitManagesAtMost32ClientsAndRegistersItsMessages)
{
	// Asking for 40 clients leaves 32 managed; Init also registers both messages, precaches the
	// voice icon and creates the two cvars.
	ASSERT_TRUE(mgr.Init(&rules, 40));
	EXPECT_EQ(mgr.m_nMaxPlayers, 32);
	EXPECT_EQ(mgr.m_msgPlayerVoiceMask, host::Server().MessageNumber("VoiceMask"));
	EXPECT_EQ(host::Server().MessageSize("VoiceMask"), 8);
	EXPECT_EQ(host::Server().MessageSize("ReqState"), 0);
	EXPECT_EQ(host::Server().precached, std::vector<std::string>{"sprites/voiceicon.spr"});
	ASSERT_NE(host::Engine().cvars.Find("sv_alltalk"), nullptr);
	EXPECT_EQ(host::Engine().cvars.Find("sv_alltalk")->flags, 4);
	EXPECT_NE(host::Engine().cvars.Find("voice_serverdebug"), nullptr);
}

TEST_F(VoiceServer, AClientThatNeverSentVModEnableHearsNobodyAndIsAskedAtEveryUpdate)
{
	rules.hear = true;
	mgr.Init(&rules, 4);
	mgr.ClientConnected(host::Server().Edict(1));
	// Even with rules.hear true, a client that never sent VModEnable listens to no sender; the
	// server counts one listening call per receiver and sender, 4 * 4 = 16 for four clients.
	mgr.Update(0.3);
	EXPECT_EQ(SentTo("ReqState", 1), 1u);
	EXPECT_EQ(SentTo("ReqState", 2), 0u) << "2 never connected";
	for (int sender = 1; sender <= 4; ++sender)
		EXPECT_FALSE(Listening(1, sender));
	EXPECT_EQ(host::Server().ListeningCalls(), 16) << "every pair of the four clients";

	// Update times add up across calls: after the first 0.3, two calls of 0.1 send no request, and
	// the third sends the second one.
	mgr.Update(0.1);
	mgr.Update(0.1);
	EXPECT_EQ(SentTo("ReqState", 1), 1u) << "0.2 s is no update";
	mgr.Update(0.1);
	EXPECT_EQ(SentTo("ReqState", 1), 2u);
}

TEST_F(VoiceServer, VbanStoresTheFirstMaskAndReportsTheOthersAsInvalid)
{
	mgr.Init(&rules, 32);
	host::Engine().cvars.Set("voice_serverdebug", "1");
	// The mask is read as hex, so "10" is bit 4, client 5. Only the first mask is stored, the
	// second is reported as invalid index 2, and client 2's masks sit at index 1 of g_BanMasks.
	EXPECT_TRUE(Command(2, "vban 10 20"));
	EXPECT_EQ(g_BanMasks[1].GetDWord(0), 0x10u);
	EXPECT_TRUE(ConsoleHas("CVoiceGameMgr::ClientCommand: vban (0x10) from 1"));
	EXPECT_TRUE(ConsoleHas("CVoiceGameMgr::ClientCommand: invalid index (2)"));
	EXPECT_TRUE(mgr.PlayerHasBlockedPlayer(Player(2), nullptr) == false);
	// Giving player 3 edict 5 makes bit 4 of client 2's mask name it.
	players_[3].pev = &host::Server().Edict(5)->v;
	EXPECT_TRUE(mgr.PlayerHasBlockedPlayer(Player(2), Player(3)));

	// The command name is matched without regard to case, and text that does not parse as hex
	// stores 0.
	EXPECT_TRUE(Command(2, "VBAN zz"));
	EXPECT_EQ(g_BanMasks[1].GetDWord(0), 0u) << "unreadable is 0";
	// Digits past the eighth are dropped, so 123456789 keeps 12345678.
	EXPECT_TRUE(Command(2, "vban 123456789"));
	EXPECT_EQ(g_BanMasks[1].GetDWord(0), 0x12345678u) << "at most eight digits";
	// The manager returns false for commands it does not consume, and "vban" with no argument is
	// one of them.
	EXPECT_FALSE(Command(2, "vban")) << "no argument: not ours";
	EXPECT_FALSE(Command(2, "say hi"));
}

TEST_F(VoiceServer, VModEnableSetsTheClientsBitAndStopsTheRequests)
{
	mgr.Init(&rules, 32);
	mgr.ClientConnected(host::Server().Edict(1));
	// VModEnable sets client 1's bit in g_PlayerModEnable and clears its bit in g_bWantModEnable,
	// which stops the ReqState messages of the test before; "0" clears the bit again.
	EXPECT_TRUE(Command(1, "vmodenable 1"));
	EXPECT_TRUE(g_PlayerModEnable[0]);
	EXPECT_FALSE(g_bWantModEnable[0]);
	EXPECT_TRUE(Command(1, "VModEnable 0"));
	EXPECT_FALSE(g_PlayerModEnable[0]);
}

TEST_F(VoiceServer, WithAllTalkAPlayerThatMutedAnotherStillDoesNotListenToIt)
{
	mgr.Init(&rules, 8);
	host::Engine().cvars.Set("sv_alltalk", "1");
	Command(1, "VModEnable 1");
	// Client 1's mask 0x10 mutes client 5, so even with sv_alltalk at 1 it listens to client 4 but
	// not to client 5.
	Command(1, "vban 10");
	mgr.Update(0.3);
	EXPECT_FALSE(Listening(1, 5));
	EXPECT_TRUE(Listening(1, 4));
	const auto masks = host::Server().SentTo("VoiceMask", 1);
	ASSERT_EQ(masks.size(), 1u);
	// With eight clients managed, the first long is 0xff; the second is the mask 0x10 that client
	// 1 sent.
	EXPECT_EQ(masks[0].longs, (std::vector<int>{0xff, 0x10}));

	mgr.Update(0.3);
	EXPECT_EQ(SentTo("VoiceMask", 1), 1u) << "unchanged masks are not sent again";
}

TEST_F(VoiceServer, TheGameRulesDecideWithoutAllTalk)
{
	mgr.Init(&rules, 4);
	Command(1, "VModEnable 1");
	mgr.Update(0.3);
	// Without sv_alltalk the rules' answer decides, so the first update, with hear false, leaves
	// client 1 not listening to client 2.
	EXPECT_FALSE(Listening(1, 2));
	rules.hear = true;
	mgr.Update(0.3);
	EXPECT_TRUE(Listening(1, 2));
	EXPECT_EQ(SentTo("VoiceMask", 1), 1u) << "the first mask, all zero, was what the client had";
}

TEST_F(VoiceServer, AnEdictBeyondTheManagedClientsChangesNothing)
{
	mgr.Init(&rules, 32);
	// Every edict maps to index 40, reported as client 39, beyond the 32 managed: ClientConnected
	// sets no want bit, and vban is consumed without storing a mask.
	g_engfuncs.pfnIndexOfEdict = [](const edict_t *) { return 40; };
	mgr.ClientConnected(host::Server().Edict(1));
	EXPECT_EQ(g_bWantModEnable.GetDWord(0), 0u);
	host::Engine().cvars.Set("voice_serverdebug", "1");
	EXPECT_TRUE(Command(1, "vban 10")) << "consumed, from an invalid client";
	EXPECT_TRUE(ConsoleHas("CVoiceGameMgr::ClientCommand: cmd vban from invalid client (39)"));
	for (const CPlayerBitVec &mask : g_BanMasks)
		EXPECT_EQ(mask.GetDWord(0), 0u);
}

TEST_F(VoiceServer, ACommandTextIsNeverAFormat)
{
	mgr.Init(&rules, 32);
	host::Engine().cvars.Set("voice_serverdebug", "1");
	// Index 0 makes the client number -1, and the command name "%s%n%x" must reach the console
	// exactly as written.
	g_engfuncs.pfnIndexOfEdict = [](const edict_t *) { return 0; };
	host::Server().SetCommand("x");
	EXPECT_TRUE(mgr.ClientCommand(Player(1), "%s%n%x"));
	EXPECT_TRUE(ConsoleHas("cmd %s%n%x from invalid client (-1)"));
}

TEST_F(VoiceServer, WithAnEmptyTableEveryOperationRunsAndCallsNothing)
{
	// Every engine function is null, yet Init still succeeds with both message numbers 0, and no
	// message, listening call or cvar reaches the host.
	g_engfuncs = enginefuncs_t{};
	ASSERT_TRUE(mgr.Init(&rules, 32));
	EXPECT_EQ(mgr.m_msgPlayerVoiceMask, 0);
	EXPECT_EQ(mgr.m_msgRequestState, 0);
	mgr.ClientConnected(host::Server().Edict(1));
	// With no edict index the client number cannot be found, so "vban" is consumed as coming from
	// an invalid client even without an argument.
	EXPECT_TRUE(mgr.ClientCommand(Player(1), "vban")) << "no client number: an invalid client, consumed";
	EXPECT_FALSE(mgr.PlayerHasBlockedPlayer(Player(1), Player(2)));
	mgr.Update(1.0);
	EXPECT_TRUE(host::Server().Sent().empty());
	EXPECT_EQ(host::Server().ListeningCalls(), 0);
	EXPECT_EQ(host::Engine().cvars.Find("sv_alltalk"), nullptr) << "the static records stand alone";
}

}  // namespace
