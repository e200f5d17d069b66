// Writes the fuzz targets' binary seeds from our own generators into SEEDS/TARGET/:
// the studio model presets, the alias model presets, the sprite presets, the sprite
// lists, a mute list and runs of user messages; and into REFUSED/TARGET/ the inputs too
// large to keep in the tree that never reach the code under test (a JSON-RPC line past
// the server's limit).
//
//   fuzz_seed_writer SEEDS REFUSED
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/alias/alias_file.h"
#include "host/sprites/sprite_generator.h"
#include "host/studio/studio_generator.h"
#include "utils/qrcon-tui/mcp.h"

namespace {

namespace fs = std::filesystem;

fs::path g_seeds, g_refused;

void WriteInto(const fs::path &root, const std::string &target, const std::string &name, const std::string &bytes) {
  const fs::path folder = root / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

void Write(const std::string &target, const std::string &name, const std::string &bytes) {
  WriteInto(g_seeds, target, name, bytes);
}

std::string Text(const std::vector<uint8_t> &bytes) { return {bytes.begin(), bytes.end()}; }

// The clock's step (0 stands still, 1 moves on, 2 steps back) and the frames' count less
// one, then every hook and the director message in turn, each with a few bytes of each kind.
std::string MessageRun(uint8_t clock, uint8_t frames, size_t length, uint8_t fill) {
  std::string run{static_cast<char>(clock), static_cast<char>(frames)};
  for (int selector = 0; selector < 160; ++selector) {
    run += static_cast<char>(selector);
    run += static_cast<char>(length);
    for (size_t i = 0; i < length; ++i) run += static_cast<char>(i % 3 == 0 ? selector : fill + i);
  }
  return run;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SEEDS REFUSED\n", argv[0]);
    return 2;
  }
  g_seeds = argv[1];
  g_refused = argv[2];

  for (const std::string &preset : host::studio::PresetNames()) {
    const std::string model = Text(host::studio::Write(*host::studio::Preset(preset), "models/seed.mdl").model);
    Write("studio_check", preset + ".mdl", model);
    Write("render_studio", preset + ".mdl", model);
    Write("client_studio", preset + ".mdl", std::string(1, '\0') + model);
  }
  // 2,000 sequences whose channels all ask for the whole of one stream of 100,000 runs.
  Write("render_studio", "shared_stream.mdl",
        Text(host::studio::Write(host::studio::SharedStreamSpec(2000, 100000), "models/seed.mdl").model));
  for (const std::string &preset : host::alias::PresetNames())
    Write("render_alias", preset + ".mdl", Text(host::alias::Write(*host::alias::Preset(preset))));
  for (const std::string &preset : host::sprites::SpritePresetNames())
    Write("sprite_files", preset + ".spr", *host::sprites::SpritePreset(preset));

  // The HUD's list (selector 0) and two weapons' lists (selector 1).
  const auto &files = host::sprites::GeneratedFiles();
  Write("client_sprite_lists", "hud.txt", std::string(1, '\0') + files.at("sprites/hud.txt"));
  for (const char *weapon : {"sprites/weapon_knife.txt", "sprites/weapon_ak47.txt"}) {
    if (auto found = files.find(weapon); found != files.end())
      Write("client_sprite_lists", fs::path(weapon).filename().string(), std::string(1, '\1') + found->second);
  }

  // Version 1 and two players' IDs.
  std::string bans("\x01\x00\x00\x00", 4);
  for (int id = 0; id < 32; ++id) bans += static_cast<char>('a' + id % 16);
  Write("voice_ban", "two_players.dt", bans);

  Write("client_messages", "short.bin", MessageRun(0, 1, 4, 0x10));
  Write("client_messages", "long.bin", MessageRun(1, 3, 24, 0x41));

  // A line one byte past the server's limit is dropped while it arrives.
  WriteInto(g_refused, "qrcon_jsonrpc", "line_past_the_limit.json", std::string(MCP_MAX_LINE + 1, ' '));
  return 0;
}
