// The client bound to the stand-in engine on a 640 x 480 HUD (16-pixel characters 8 wide,
// 24-pixel digits) with its game folder in a fresh temporary folder, a level loaded and
// unique IDs for players 1 to 8; helpers to talk, mute and read what was sent and drawn.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common/interface.h"
#include "engine/game_client_exports.h"
#include "game_shared/voice_status.h"
#include "game_shared/voice_status_hud.h"
#include "host/client/client_engine.h"
#include "host/entities/entities.h"
#include "host/players/players.h"
#include "tests/client-hud/hud_fixture.h"
#include "tests/support/temp_dir.h"

namespace voice_test {

class VoiceTest : public hud_test::HudTest
{
protected:
	void SetUp() override
	{
		host::ClientEngine().game_directory = game_dir.path();
		host::ClientEngine().level_name = "maps/de_x.bsp";
		for (int player = 1; player <= 8; ++player)
			GiveId(player);
		BeforeBinding();
		hud_test::HudTest::SetUp();
		host::ClientEngine().commands.clear();
	}
	virtual void BeforeBinding() {}

	// Player N's ID: 32 hexadecimal digits, the last two N.
	static void GiveId(int player)
	{
		std::snprintf(host::PlayerTable().At(player).id, sizeof(host::HostPlayer::id), "00112233445566778899aabbccddee%02x",
			player);
	}

	static IGameClientExports *Exports()
	{
		return static_cast<IGameClientExports *>(CreateInterface(GAMECLIENTEXPORTS_INTERFACE_VERSION, nullptr));
	}
	static void Talk(int entindex, bool talking) { HUD_VoiceStatus(entindex, talking ? 1 : 0); }
	static void VoiceFrame(double time)
	{
		host::Engine().clock.Set(time);
		host::ClientFrame();
	}
	static std::vector<std::string> TakeCommands()
	{
		std::vector<std::string> sent = host::ClientEngine().commands;
		host::ClientEngine().commands.clear();
		return sent;
	}

	qorv_test::TempDir game_dir;
};

}  // namespace voice_test
