// Cost of the game screens against an engine that answers with fixed data and counts its
// calls: activating the saved games over 1,000 saves, and one redraw of the multiplayer
// settings at 1920 x 1080 with the model rendered into its pane every frame. Each reports
// its engine calls and its time as a ratio to the main menu's redraw in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/menu/counting_engine.h"
#include "menu/screens/main_menu.h"
#include "menu/screens/multiplayer_config.h"
#include "menu/screens/saves_menu.h"

namespace {

using bench_menu::count;

constexpr int kSaves = 1000;

// The engine's answers, made once: the save names with their comment records, and the
// last files list, kept as the engine keeps its own.
struct Saves {
  std::vector<std::string> names;
  std::vector<std::array<char, 256>> records;

  // Save i was made at a time that does not follow its name, so that the rows must be
  // sorted.
  Saves() {
    for (int i = 0; i < kSaves; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "save/s%04d.sav", i);
      names.emplace_back(name);
      std::array<char, 256> record{};
      const int minute = (i * 7919) % (kSaves * 2);
      std::memset(record.data(), ' ', 63);
      std::memcpy(record.data(), "valley01", 8);
      std::snprintf(record.data() + 64, 16, "2024-05-%02d", 1 + minute / 1440);
      std::snprintf(record.data() + 80, 16, "%02d:%02d", minute / 60 % 24, minute % 60);
      records.push_back(record);
    }
  }
};
Saves &saves() {
  static Saves made;
  return made;
}

std::vector<std::string> g_files;
std::vector<char *> g_pointers;
cl_entity_s g_entity{};
int g_next_picture = 1000;

char **files_list(const char *pattern, int *found, int) {
  count("pfnGetFilesList");
  g_files.clear();
  g_pointers.clear();
  if (std::strcmp(pattern, "save/*.sav") == 0) {
    for (std::string &name : saves().names) g_pointers.push_back(name.data());
  } else if (std::strcmp(pattern, "logos/*.*") == 0) {
    g_files = {"logos/lambda.bmp", "logos/remapped.png", "logos/skull.png"};
  } else if (std::strcmp(pattern, "models/player/*") == 0) {
    g_files = {"models/player/m"};
  }
  for (std::string &file : g_files) g_pointers.push_back(file.data());
  *found = static_cast<int>(g_pointers.size());
  return g_pointers.data();
}

// "save/sNNNN.sav": the record of save NNNN.
int save_comment(const char *path, char *record) {
  count("pfnGetSaveComment");
  int i = 0;
  for (const char *digit = path + 6; *digit >= '0' && *digit <= '9'; ++digit) i = i * 10 + (*digit - '0');
  if (i >= kSaves) return 0;
  std::memcpy(record, saves().records[static_cast<size_t>(i)].data(), 256);
  return 1;
}

// No model has a preview picture: the engine renders the entity.
HIMAGE pic_load(const char *path, const uint8_t *, int, int) {
  count("pfnPIC_Load");
  return std::strncmp(path, "models/", 7) == 0 ? 0 : g_next_picture++;
}
int file_exists(const char *, int) {
  count("pfnFileExists");
  return 1;
}
const char *cvar_string(const char *name) {
  if (std::strcmp(name, "cl_logofile") == 0) return "skull";
  if (std::strcmp(name, "cl_logocolor") == 0) return "Trans";
  if (std::strcmp(name, "model") == 0) return "m";
  return "";
}
cl_entity_s *player_model() {
  count("pfnGetPlayerModel");
  return &g_entity;
}
void set_model(cl_entity_s *, const char *) { count("pfnSetModel"); }
void clear_scene() { count("pfnClearScene"); }
void render_scene(const ref_viewpass_s *) { count("pfnRenderScene"); }
int visible_entity(int, cl_entity_s *) {
  count("CL_CreateVisibleEntity");
  return 1;
}
void process_image(HIMAGE, float, int, int) { count("pfnProcessImage"); }

struct GamesEngine : bench_menu::CountingEngine {
  GamesEngine() {
    funcs.pfnGetFilesList = files_list;
    funcs.pfnGetSaveComment = save_comment;
    funcs.pfnPIC_Load = pic_load;
    funcs.pfnFileExists = file_exists;
    funcs.pfnGetCvarString = cvar_string;
    funcs.pfnGetPlayerModel = player_model;
    funcs.pfnSetModel = set_model;
    funcs.pfnClearScene = clear_scene;
    funcs.pfnRenderScene = render_scene;
    funcs.CL_CreateVisibleEntity = visible_entity;
    funcs.pfnProcessImage = process_image;
    bind();
  }
};

void BM_MainMenuRedraw1080p(benchmark::State &state) {
  bench_menu::CountingEngine engine;
  bench_menu::measure_redraw(state, engine, [] { return std::make_unique<menu::screens::MainMenu>(); });
}
BENCHMARK(BM_MainMenuRedraw1080p)->Unit(benchmark::kMicrosecond);

// The list is read and sorted on every activation.
void BM_SavesActivation1000Saves(benchmark::State &state) {
  GamesEngine engine;
  menu::screens::SavesMenu screen(false);
  bench_menu::measure(state, engine, [&] { screen.active(); });
  state.counters["rows"] = static_cast<double>(screen.table.items.size());
}
BENCHMARK(BM_SavesActivation1000Saves)->Unit(benchmark::kMicrosecond);

// The logo in five bands and the model rendered into its pane.
void BM_MultiplayerRedrawWithModel1080p(benchmark::State &state) {
  GamesEngine engine;
  bench_menu::measure_redraw(state, engine, [] { return std::make_unique<menu::screens::MultiplayerConfig>(); });
}
BENCHMARK(BM_MultiplayerRedrawWithModel1080p)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
