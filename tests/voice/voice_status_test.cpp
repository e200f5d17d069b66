// The voice status: what it tells the server ("VModEnable" reliably, "vban" unreliably)
// and when, the masks the engine's talk reports change, and the mute list's life from
// Init to unload.
#include <cstring>

#include "tests/voice/voice_fixture.h"

namespace {

using voice_test::VoiceTest;
using weapon_test::Msg;

using Sent = std::vector<std::string>;

TEST_F(VoiceTest, MutingSendsTheUnreliableMaskAtOnce)
{
	Exports()->MutePlayerGameVoice(5);
	// Player 5 is bit 4 of the mask: 1 << 4 is 0x10, which is sent in hexadecimal as "10".
	// VModEnable goes reliably and vban unreliably.
	EXPECT_EQ(TakeCommands(), (Sent{"server: VModEnable 1", "server-unreliable: vban 10"}));
	EXPECT_TRUE(Exports()->IsPlayerGameVoiceMuted(5));
	EXPECT_FALSE(Exports()->IsPlayerGameVoiceMuted(4));
}

TEST_F(VoiceTest, TheServersMuteMaskStopsFurtherReportsUntilTheListChanges)
{
	Exports()->MutePlayerGameVoice(5);
	TakeCommands();
	// The message carries three fields: the audible mask 0x1f, which is players 1 to 5 and so
	// covers 5 but not 6; the server's ban mask 0x10, which equals the client's own; and the
	// enable byte 1. Because they match, the later frames send nothing.
	ASSERT_EQ(Send("VoiceMask", Msg().Long(0x1f).Long(0x10).Byte(1)), 1);
	VoiceFrame(3.0);
	VoiceFrame(5.0);
	EXPECT_EQ(TakeCommands(), Sent{}) << "the server knows the mask";
	EXPECT_TRUE(GetClientVoice()->IsPlayerAudible(5));
	EXPECT_FALSE(GetClientVoice()->IsPlayerAudible(6));

	Exports()->UnmutePlayerGameVoice(5);
	// Unmuting sends the new, empty mask at once, without waiting for a frame.
	EXPECT_EQ(TakeCommands(), Sent{"server-unreliable: vban 0"});
}

TEST_F(VoiceTest, ReqStateSendsBothCommandsEvenWhenNothingChanged)
{
	ASSERT_EQ(Send("VoiceMask", Msg().Long(0).Long(0).Byte(1)), 1);
	VoiceFrame(3.0);
	TakeCommands();
	ASSERT_EQ(Send("ReqState", Msg()), 1);
	// Even though the masks the server already knows match the local ones, ReqState sends both
	// commands.
	EXPECT_EQ(TakeCommands(), (Sent{"server: VModEnable 1", "server-unreliable: vban 0"}));
}

TEST_F(VoiceTest, TurningVoiceOffIsReportedAtTheFirstFrameMoreThanASecondLater)
{
	ASSERT_EQ(Send("ReqState", Msg()), 1);  // a report at time 1
	TakeCommands();
	Cmd("voice_modenable 0");
	VoiceFrame(2.0);
	// The last report was at time 1, and a change is only sent once more than a second has passed.
	// So 2.0 is too early and 2.01 sends it.
	EXPECT_EQ(TakeCommands(), Sent{}) << "exactly one second is not more than one";
	VoiceFrame(2.01);
	EXPECT_EQ(TakeCommands(), Sent{"server: VModEnable 0"});
}

TEST_F(VoiceTest, AMissingSettingByteInVoiceMaskMakesTheNextReportSendTheSettingAgain)
{
	ASSERT_EQ(Send("VoiceMask", Msg().Long(0).Long(0)), 1);
	// The missing byte leaves 255, which matches neither 0 nor 1. The next frame therefore sends
	// the setting again.
	EXPECT_EQ(GetClientVoice()->m_bServerModEnable, 255);
	VoiceFrame(3.0);
	EXPECT_EQ(TakeCommands(), Sent{"server: VModEnable 1"});
}

TEST_F(VoiceTest, WithoutALevelNothingIsSentAndNoTalkIsTaken)
{
	host::ClientEngine().level_name.clear();
	Exports()->MutePlayerGameVoice(5);
	ASSERT_EQ(Send("ReqState", Msg()), 1);
	VoiceFrame(5.0);
	Talk(3, true);
	EXPECT_EQ(TakeCommands(), Sent{});
	EXPECT_EQ(GetClientVoice()->m_VoicePlayers.GetDWord(0), 0u);
	EXPECT_TRUE(Exports()->IsPlayerGameVoiceMuted(5)) << "the list itself still changes";
}

TEST_F(VoiceTest, APlayerWithoutAnIdCannotBeMutedAndStaysOutOfTheMask)
{
	// An empty ID and an ID that is not hexadecimal are both refused. The list does not change, so
	// no report is sent.
	host::PlayerTable().At(6).id[0] = '\0';
	std::strcpy(host::PlayerTable().At(7).id, "not hexadecimal at all, 32 chars");
	Exports()->MutePlayerGameVoice(6);
	Exports()->MutePlayerGameVoice(7);
	EXPECT_FALSE(Exports()->IsPlayerGameVoiceMuted(6));
	EXPECT_FALSE(Exports()->IsPlayerGameVoiceMuted(7));
	EXPECT_EQ(TakeCommands(), Sent{}) << "no report at all";
}

TEST_F(VoiceTest, TalkReportsReachTheMasksOfPlayersOneToThirtyTwoOnly)
{
	CVoiceStatus *voice = GetClientVoice();
	Talk(3, true);
	Talk(32, true);
	// Entindex N sets bit N - 1: player 3 sets 1 << 2 and player 32 sets 1 << 31. Player 40 lies
	// outside the 32 bits and changes nothing.
	EXPECT_EQ(voice->m_VoicePlayers.GetDWord(0), (1u << 2) | (1u << 31));
	Talk(3, false);
	EXPECT_EQ(voice->m_VoicePlayers.GetDWord(0), 1u << 31);
	EXPECT_EQ(voice->m_VoiceEnabledPlayers.GetDWord(0), (1u << 2) | (1u << 31)) << "3 has talked";

	const int labels = GetClientVoiceHud()->m_Labels.Count();
	Talk(40, true);
	EXPECT_EQ(voice->m_VoicePlayers.GetDWord(0), 1u << 31);
	EXPECT_EQ(GetClientVoiceHud()->m_Labels.Count(), labels) << "no label for 40";
	EXPECT_FALSE(voice->IsPlayerAudible(0));
	EXPECT_FALSE(voice->IsPlayerAudible(33));
}

TEST_F(VoiceTest, APlayerFortyIsStillLaidOutAgain)
{
	Talk(3, true);
	CVoiceLabel *label = GetClientVoiceHud()->FindVoiceLabel(2);
	ASSERT_NE(label, nullptr);
	gHUD.m_scrinfo.iHeight = 400;  // the labels follow the screen at the next layout
	Talk(40, true);
	// The label's y is half the screen height: 480 / 2 gave 240, and after the change 400 / 2
	// gives 200. The layout reruns even for player 40, who gets no label.
	EXPECT_EQ(label->y, 200);
}

TEST_F(VoiceTest, ALocalPlayerAboveThirtyTwoChangesNoMask)
{
	CVoiceStatus *voice = GetClientVoice();
	host::Entities().SetLocalPlayer(40);
	Talk(-1, true);
	EXPECT_TRUE(voice->IsTalking());
	EXPECT_EQ(voice->m_VoicePlayers.GetDWord(0), 0u);
	EXPECT_EQ(voice->m_VoiceEnabledPlayers.GetDWord(0), 0u);
	// The local talk still counts as talking and sends voice_modenable 1, but player 40 has no
	// bit. Player 4 later sets 1 << 3.
	EXPECT_EQ(TakeCommands(), Sent{"client: voice_modenable 1"});

	host::Entities().SetLocalPlayer(4);
	Talk(-1, true);
	EXPECT_EQ(voice->m_VoicePlayers.GetDWord(0), 1u << 3);
}

TEST_F(VoiceTest, MinusTwoIsTheServersAcknowledgement)
{
	Talk(-2, true);
	EXPECT_TRUE(GetClientVoice()->ServerAcked());
	Talk(-2, false);
	EXPECT_FALSE(GetClientVoice()->ServerAcked());
}

TEST_F(VoiceTest, SpeakerStatusOfKnownUnknownMutedAndSilentPlayers)
{
	CVoiceStatus *voice = GetClientVoice();
	Talk(2, true);
	Talk(3, true);
	Talk(3, false);
	Talk(4, true);
	Exports()->MutePlayerGameVoice(4);
	// GetSpeakerStatus takes the player's number minus one, so index 1 is player 2. An index out
	// of range, such as 40, gives unknown.
	EXPECT_EQ(voice->GetSpeakerStatus(0), VOICE_SPEAKER_UNKNOWN) << "player 1 never talked";
	EXPECT_EQ(voice->GetSpeakerStatus(1), VOICE_SPEAKER_TALKING);
	EXPECT_EQ(voice->GetSpeakerStatus(2), VOICE_SPEAKER_SILENT);
	EXPECT_EQ(voice->GetSpeakerStatus(3), VOICE_SPEAKER_BANNED);
	EXPECT_EQ(voice->GetSpeakerStatus(40), VOICE_SPEAKER_UNKNOWN);
}

TEST_F(VoiceTest, ShowBannedListsEachIdWithItsBytesSigned)
{
	std::strcpy(host::PlayerTable().At(5).id, "80000000000000000000000000000001");
	Exports()->MutePlayerGameVoice(5);
	Cmd("voice_showbanned");
	EXPECT_TRUE(ConsoleHas("------- BANNED PLAYERS -------"));
	// Each byte of the ID is printed as a signed value in hexadecimal. So 0x80 becomes -128, which
	// prints as ffffff80, while 0x01 prints as 1.
	EXPECT_TRUE(ConsoleHas("Ban 0: ffffff80 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1"));
}

TEST_F(VoiceTest, TheListIsSavedAtUnloadEvenUnchanged)
{
	GetClientVoice()->SaveBanList();
	std::FILE *file = std::fopen((game_dir / "voice_ban.dt").c_str(), "rb");
	ASSERT_NE(file, nullptr);
	unsigned char bytes[8] = {};
	// With no mute the file is only its 4-byte head, and its first byte is 1. After one mute the
	// two-run test reads 20 bytes.
	EXPECT_EQ(std::fread(bytes, 1, sizeof(bytes), file), 4u);
	EXPECT_EQ(bytes[0], 1);
	std::fclose(file);
}

TEST_F(VoiceTest, DebugLinesFollowVoiceClientDebug)
{
	Cmd("voice_clientdebug 1");
	Exports()->MutePlayerGameVoice(5);
	EXPECT_TRUE(ConsoleHas("CVoiceStatus::SetPlayerBlockedState: setting player 5 ban to 1"));
	EXPECT_TRUE(ConsoleHas("CVoiceStatus::UpdateServerState: Sending 'vban 10'"));
	ASSERT_EQ(Send("VoiceMask", Msg().Long(3).Long(0x10).Byte(1)), 1);
	// The ban mask 0x10 is printed in decimal as 16.
	EXPECT_TRUE(ConsoleHas("    - m_ServerBannedPlayers[0] = 16"));
}

}  // namespace
