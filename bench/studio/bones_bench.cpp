// Bone setup for 32 players per frame, each a 50-bone skeleton aimed by the 9-blend grid,
// cross-fading from its previous sequence, with the gait overlay on the legs and a
// weapon whose bones merge with the hand: the skeleton work of a full server's frame.
// Figures per bone sample (one bone's rotation and position from one pose); the floor,
// in the same run, is a bare loop of as many QuaternionSlerp + QuaternionMatrix calls.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "cl_dll/studio/game_studio_model_renderer.h"
#include "cl_dll/studio/studio_binding.h"
#include "cl_dll/studio/studio_util.h"
#include "host/client/client_engine.h"
#include "host/core/engine.h"
#include "host/studio/studio_generator.h"

namespace {

constexpr int kPlayers = 32;
constexpr int kExtraBones = 44;  // 50 bones in all
constexpr int kBones = 6 + kExtraBones;
constexpr int kWeaponBones = 3;
// The grid's four corners, the previous sequence, the gait, the weapon's own pose.
constexpr int kSamplesPerPlayer = 4 * kBones + kBones + kBones + kWeaponBones;
constexpr int kSamples = kPlayers * kSamplesPerPlayer;

struct Scene {
  std::vector<uint8_t> player_file, weapon_file;
  model_t player{}, weapon{};
  cl_entity_t entities[kPlayers]{};
  player_info_t infos[kPlayers]{};
  float bones[MAXSTUDIOBONES][3][4]{}, lights[MAXSTUDIOBONES][3][4]{}, rotation[3][4]{}, alias[3][4]{};

  Scene() {
    player_file = host::studio::Write(host::studio::PlayerSpec(kExtraBones), "models/player.mdl").model;
    weapon_file = host::studio::Write(*host::studio::Preset("weapon"), "models/p_gun.mdl").model;
    player.type = weapon.type = mod_studio;
    player.cache.data = player_file.data();
    weapon.cache.data = weapon_file.data();
    for (int i = 0; i < 3; ++i) rotation[i][i] = 1.0f;

    // The stand-in engine's studio table, counting its calls.
    host::Engine().calls.SetRecording(false);
    IEngineStudio = host::MakeClientStudioTable();
    CGameStudioModelRenderer &r = g_StudioRenderer;
    r.m_pbonetransform = &bones;
    r.m_plighttransform = &lights;
    r.m_protationmatrix = &rotation;
    r.m_paliastransform = &alias;
    r.m_fDoInterp = 1;
    for (int i = 0; i < kPlayers; ++i) {
      cl_entity_t &e = entities[i];
      e.index = i + 1;
      e.player = 1;
      e.curstate.sequence = 1;  // the aim grid
      e.curstate.framerate = 1;
      e.curstate.blending[0] = static_cast<byte>(40 + i * 5);
      e.curstate.blending[1] = static_cast<byte>(200 - i * 3);
      e.latched.prevsequence = 0;
      e.latched.prevseqblending[0] = 128;
      infos[i].gaitsequence = 2;
      infos[i].gaitframe = static_cast<float>(i % 10);
    }
  }

  void Frame(double time) {
    CGameStudioModelRenderer &r = g_StudioRenderer;
    r.m_clTime = time;
    for (int i = 0; i < kPlayers; ++i) {
      cl_entity_t &e = entities[i];
      e.latched.sequencetime = static_cast<float>(time - 0.1);  // mid cross-fade
      r.m_pCurrentEntity = &e;
      r.m_pRenderModel = &player;
      r.m_pStudioHeader = static_cast<studiohdr_t *>(player.cache.data);
      r.m_pPlayerInfo = &infos[i];
      r.StudioSetupBones();
      r.StudioSaveBones();
      r.m_pPlayerInfo = nullptr;
      r.m_pStudioHeader = static_cast<studiohdr_t *>(weapon.cache.data);
      r.StudioMergeBones(&weapon);
    }
  }
};

void BM_PlayerBones(benchmark::State &state) {
  Scene scene;
  double time = 10.0;
  for (auto _ : state) {
    scene.Frame(time);
    time += 0.01;
    benchmark::DoNotOptimize(scene.bones);
  }
  state.counters["per_sample"] =
      benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerBones);

// The floor: as many slerps and matrices, over quaternions of the same spread.
void BM_SlerpMatrixFloor(benchmark::State &state) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
  std::vector<std::array<float, 4>> q(kSamples + 1);
  for (auto &quat : q) {
    const float a[3] = {angle(random), angle(random), angle(random)};
    AngleQuaternion(a, quat.data());
  }
  float out[4], matrix[3][4] = {};
  for (auto _ : state) {
    for (int i = 0; i < kSamples; ++i) {
      float other[4];
      std::memcpy(other, q[i + 1].data(), sizeof(other));
      QuaternionSlerp(q[i].data(), other, 0.3f, out);
      QuaternionMatrix(out, matrix);
      benchmark::DoNotOptimize(matrix);
    }
  }
  state.counters["per_sample"] =
      benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SlerpMatrixFloor);

}  // namespace

BENCHMARK_MAIN();
