// The whole frame against what a server can send at any time: a hundred frames with
// seeded random user messages, entity states with out-of-range model indices, sequences,
// frames, bodies and skins, and temporary-entity requests mixed in, over the client and
// the GL renderer. Each seed runs qorv-host on its own scenario (under the sanitizers in
// the native preset): no crash, the memory pools hold no more blocks at the end than after
// the level started (what the renderer keeps once made aside; the level's decals taken
// back first), and no Host_Error but the one a missing texture calls for.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/folders.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kFrames = 100;

const char *const kMessages[] = {
	"Health", "Battery", "Damage", "DeathMsg", "SayText", "TextMsg", "Money", "RoundTime",
	"Radar", "CurWeapon", "WeaponList", "AmmoX", "ScoreInfo", "TeamInfo", "StatusIcon", "ReceiveW",
	"ResetHUD", "HudText", "ShowMenu", "SetFOV", "ScreenShake", "ScreenFade", "BarTime", "Crosshair",
	"AmmoPickup", "WeapPickup", "ItemPickup", "StatusText", "StatusValue", "Account", "HealthInfo", "TeamScore",
	"GameMode", "InitHUD", "ArmorType", "BombDrop", "Brass", "Fog", "ShadowIdx", "Spectator"};

const char *const kModels[] = {"models/player/rig/rig.mdl", "models/rshell.mdl", "models/missing.mdl", "*1"};

class Script
{
public:
	explicit Script(unsigned seed) : random_(seed) {}

	int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
	double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
	template <typename T, size_t N>
	const T &Pick(const T (&list)[N])
	{
		return list[Int(0, static_cast<int>(N) - 1)];
	}

	// A message of random bytes, sometimes cut short of what it says.
	std::string Message()
	{
		std::ostringstream line;
		line << "msg " << Pick(kMessages);
		const int bytes = Int(0, 24);
		for (int i = 0; i < bytes; ++i)
			line << " byte " << Int(0, 255);
		if (bytes > 0 && Int(0, 3) == 0)
			line << " cut " << Int(0, bytes - 1);
		return line.str();
	}

	// An entity of the scene whose state points anywhere.
	std::string EntityState()
	{
		const int number = Int(2, 40);
		std::ostringstream line;
		line << "world entity " << number << " " << Pick(kModels) << " index " << number << " curstate.number " << number
			 << " player " << Int(0, 1) << " curstate.modelindex " << Int(-100, 100000) << " curstate.sequence "
			 << Int(-100, 100000) << " curstate.gaitsequence " << Int(-100, 100000) << " curstate.frame "
			 << Real(-1e6, 1e6) << " curstate.body " << Int(-100, 100000) << " curstate.skin " << Int(-32768, 32767)
			 << " origin [" << Int(-300, 300) << " " << Int(-300, 300) << " " << Int(0, 200) << "]";
		return line.str();
	}

	// A request that makes temporary entities: a shot, a muzzle flash, a studio event, a
	// particle of any colour.
	std::string TempEntityRequest()
	{
		std::ostringstream line;
		switch (Int(0, 3))
		{
		case 0: line << "event events/ak47.sc entindex " << Int(0, 64) << " flags " << Int(0, 3); break;
		case 1:
			line << "muzzleflash 1 " << Int(-300, 300) << " " << Int(-300, 300) << " " << Int(0, 200)
				 << " " << Int(-5, 100);
			break;
		case 2: line << "studioevent viewmodel " << Int(4990, 5100) << " \"" << Int(-99, 99999) << "\""; break;
		default:
			line << "efx particle org [" << Int(-300, 300) << " " << Int(-300, 300) << " " << Int(0, 200) << "] color "
				 << Int(0, 255) << " die 1000 type " << Int(0, 8);
			break;
		}
		return line.str();
	}

private:
	std::mt19937 random_;
};

std::string HostileScenario(unsigned seed)
{
	Script script(seed);
	std::ostringstream text;
	text << "window 320 240\n"
			"generate sprites\n"
			"file sound/materials.txt \"C concrete\\n\"\n"
			"make model rig models/player/rig/rig.mdl\n"
			"make model box models/rshell.mdl\n"
			"model models/player/rig/rig.mdl\n"
			"model models/rshell.mdl\n"
			"model models/missing.mdl\n"
			"random 0 0 0 0\n"
			"load glrender\n"
			"load client\n"
			"world file standard.world\n"
			"world build\n"
			"world view client\n"
			"maxclients 8\n"
			"localplayer 1 3\n"
			"pmove set origin [-180 0 36.03125]\n"
			"msg ResetHUD\n"
			"msg ReceiveW byte 1\n"
			"time 1\n"
			"frame 5 0.02\n"
			"print pools\n";
	for (int frame = 0; frame < kFrames; ++frame)
	{
		const int requests = script.Int(0, 4);
		for (int i = 0; i < requests; ++i)
		{
			switch (script.Int(0, 2))
			{
			case 0: text << script.Message() << "\n"; break;
			case 1: text << script.EntityState() << "\n"; break;
			default: text << script.TempEntityRequest() << "\n"; break;
			}
		}
		text << "frame 1 0.02\n";
	}
	// Decals stay on the walls until the level ends; its end takes them back.
	text << "decal clear 1\nprint pools\nprint errors\n";
	return text.str();
}

// Each "print pools" report as the count of live blocks by where they were allocated.
std::vector<std::map<std::string, int>> PoolReports(const std::string &transcript)
{
	std::vector<std::map<std::string, int>> reports;
	std::istringstream lines(transcript);
	std::string line;
	bool in_pools = false;
	const std::string kBlock = "live block of ";
	while (std::getline(lines, line))
	{
		if (line.rfind("> ", 0) == 0)
		{
			in_pools = line == "> print pools";
			if (in_pools)
				reports.emplace_back();
		}
		else if (in_pools && line.find(kBlock) != std::string::npos)
		{
			const size_t from = line.find(" from ");
			++reports.back()[from != std::string::npos ? line.substr(from + 6) : line];
		}
	}
	return reports;
}

// What the renderer keeps once made, not leaks: the GL emulation's program for each
// combination of states that needed one, and the decal clipper's two scratch buffers.
int MostKept(const std::string &where)
{
	if (where.find("gl2_progs.cpp") != std::string::npos)
		return 64;
	if (where.find("r_decal_clip.cpp") != std::string::npos)
		return 2;
	return 0;
}

class HostileFrames : public ::testing::TestWithParam<unsigned>
{};

TEST_P(HostileFrames, SurviveWithoutLeakOrUnexpectedError)
{
	qorv_test::TempDir dir;
	ASSERT_TRUE(qorv_test::WriteFile(dir / "standard.world",
		qorv_test::ReadFile(qorv_test::SourceDir() + "/host/demo/standard.world")));
	ASSERT_TRUE(qorv_test::WriteFile(dir / "hostile.scenario", HostileScenario(GetParam())));
	const qorv_test::RunResult result = qorv_test::RunHost(dir / "hostile.scenario", {{"QORV_OUTPUT_DIR", dir.path().c_str()}});
	ASSERT_EQ(result.status, 0) << result.err << result.out.substr(result.out.size() > 4000 ? result.out.size() - 4000 : 0);

	const std::vector<std::map<std::string, int>> pools = PoolReports(result.out);
	ASSERT_EQ(pools.size(), 2u);
	for (const auto &[where, blocks] : pools[1])
	{
		const auto before = pools[0].find(where);
		const int grown = blocks - (before != pools[0].end() ? before->second : 0);
		EXPECT_LE(grown, MostKept(where)) << grown << " more live blocks from " << where;
	}

	std::istringstream lines(result.out);
	std::string line;
	while (std::getline(lines, line))
	{
		if (line.find("Host_Error: ") == std::string::npos)
			continue;
		EXPECT_NE(line.find("Cannot load Sniper Scope arcs"), std::string::npos) << line;
	}
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileFrames, ::testing::Range(1u, 11u));

}  // namespace
