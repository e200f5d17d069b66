// The engine's model table and event queue, which every area that loads a model or plays
// an event shares.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/alias.h"
#include "host/alias/alias_file.h"
#include "host/core/engine.h"
#include "host/core/events.h"
#include "host/core/models.h"
#include "host/loader/library.h"
#include "host/ref/renderer.h"
#include "host/studio/studio_engine.h"
#include "host/studio/studio_generator.h"

namespace {

TEST(Models, TheWorldFirstThenNumberedByNameUnknownNamesGiveNothing) {
  host::Models models;
  ASSERT_NE(models.Get(1), nullptr);
  EXPECT_STREQ(models.Get(1)->name, "maps/world.bsp");
  EXPECT_EQ(models.Get(1)->type, mod_brush);
  EXPECT_EQ(models.Add("models/v_knife.mdl"), 2);
  EXPECT_EQ(models.Add("sprites/muzzle.spr"), 3);
  EXPECT_EQ(models.Add("models/v_knife.mdl"), 2) << "a name keeps its index";
  EXPECT_EQ(models.Find("models/v_knife.mdl"), 2);
  EXPECT_EQ(models.Find("models/v_c4.mdl"), 0);
  EXPECT_STREQ(models.Get(2)->name, "models/v_knife.mdl");
  EXPECT_EQ(models.Get(2)->type, mod_studio);
  EXPECT_EQ(models.Get(3)->type, mod_sprite);
  EXPECT_EQ(models.Get(0), nullptr);
  EXPECT_EQ(models.Get(4), nullptr);
  EXPECT_EQ(models.Add(std::string(64, 'm')), 0) << "longer than the record's name";
  EXPECT_EQ(models.Add(""), 0);
  EXPECT_EQ(models.Count(), 3u);
}

TEST(Models, TheClientRecordsListShowsTheOneTable) {
  host::Models models;
  models.Add("models/p_gun.mdl");
  std::vector<model_t *> list(host::Models::kCapacity + 1, nullptr);
  int count = 0;
  models.ShareWith(list.data(), &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(list[1], models.Get(1));
  EXPECT_EQ(list[2], models.Get(2));
  // Added and adopted records appear in the list under the table's index.
  EXPECT_EQ(models.Add("models/player.mdl"), 3);
  model_t sprite{};
  EXPECT_EQ(models.Adopt(&sprite), 4);
  EXPECT_EQ(models.Adopt(&sprite), 4) << "a record keeps its index";
  EXPECT_EQ(count, 5);
  EXPECT_EQ(list[3], models.Get(3));
  EXPECT_EQ(list[4], &sprite);
  EXPECT_EQ(models.Adopt(nullptr), 0);
  // The table holds as many models as the list.
  for (size_t i = models.Count(); i < host::Models::kCapacity; ++i) models.Add("m" + std::to_string(i));
  EXPECT_EQ(models.Add("models/one_too_many.mdl"), 0);
  EXPECT_EQ(count, static_cast<int>(host::Models::kCapacity) + 1);
}

// The engine loads a freed model anew when its name comes again, from the file as it is
// then: a changed file, a file the loader once refused, a file of another kind.
TEST(Models, AFreedModelIsLoadedAnewByTheNextAddOfItsName) {
  host::EngineState &engine = host::Engine();
  const auto put = [&](const std::vector<uint8_t> &file) {
    engine.files.Put("models/thing.mdl", std::string(file.begin(), file.end()));
  };
  const auto skins = [&](int index) {
    const auto *header = static_cast<const aliashdr_t *>(engine.models.Get(index)->cache.data);
    return header != nullptr ? header->numskins : 0;
  };
  host::alias::AliasSpec refused = *host::alias::Preset("alias_box");
  refused.numframes = -1;

  put(host::alias::Write(*host::alias::Preset("alias_box")));
  const int index = engine.models.Add("models/thing.mdl");
  ASSERT_NE(index, 0);
  EXPECT_EQ(skins(index), 1);
  put(host::alias::Write(*host::alias::Preset("alias_skins")));
  EXPECT_EQ(engine.models.Add("models/thing.mdl"), index);
  EXPECT_EQ(skins(index), 1) << "a model held is not loaded again";

  engine.models.Free(engine.models.Get(index));
  EXPECT_EQ(skins(index), 0);
  EXPECT_EQ(engine.models.Add("models/thing.mdl"), index) << "a name keeps its index";
  EXPECT_EQ(skins(index), 3) << "the file as it is now";

  engine.models.Free(engine.models.Get(index));
  put(host::alias::Write(refused));
  EXPECT_EQ(engine.models.Add("models/thing.mdl"), index);
  EXPECT_EQ(skins(index), 0);
  EXPECT_TRUE(engine.console.Contains("Mod_LoadAliasModel: models/thing.mdl is refused"));
  engine.models.Free(engine.models.Get(index));
  put(host::alias::Write(*host::alias::Preset("alias_box")));
  EXPECT_EQ(engine.models.Add("models/thing.mdl"), index);
  EXPECT_EQ(skins(index), 1) << "a refused model, freed, is read again";

  engine.models.Free(engine.models.Get(index));
  put({'Q', 'S', 'T', 'D'});
  EXPECT_EQ(engine.models.Add("models/thing.mdl"), index);
  EXPECT_EQ(engine.models.Get(index)->type, mod_studio) << "the kind comes from the file as it is now";
  EXPECT_EQ(skins(index), 0);
}

// A renderer that only keeps count of what the engine reports about each model.
struct ModelReports {
  int creates = 0;
  int releases = 0;
  int create_after_create = 0;  // a load reported while the last one was never released
};
std::map<const model_t *, ModelReports> g_reports;

qboolean CountReport(model_t *model, qboolean create, const byte *, size_t) {
  ModelReports &reports = g_reports[model];
  if (create) {
    if (reports.creates > reports.releases) ++reports.create_after_create;
    ++reports.creates;
  } else {
    ++reports.releases;
  }
  return true;
}

qboolean StartCounting() { return true; }

int CountingRefAPI(int version, ref_interface_t *funcs, ref_api_t *, ref_globals_t *) {
  if (version != REF_API_VERSION) return 0;
  funcs->R_Init = StartCounting;
  funcs->Mod_ProcessRenderData = CountReport;
  return REF_API_VERSION;
}

// A model the renderer draws after the engine freed it is loaded again into its record;
// the next Add of its name must keep that load, so that the next Free releases it.
TEST(Models, AModelLoadedAgainAfterFreeIsReleasedOnceByTheNextFree) {
  host::EngineState &engine = host::Engine();
  ASSERT_TRUE(
      host::BindRenderer(host::Library::Linked("counting", {{"GetRefAPI", reinterpret_cast<void *>(&CountingRefAPI)}}))
          .Bound());
  const char path[] = "models/thing.mdl";
  const std::vector<uint8_t> file = host::studio::Write(*host::studio::Preset("twobone"), path).model;
  engine.files.Put(path, std::string(file.begin(), file.end()));
  const auto pools_named = [&] {
    size_t named = 0;
    for (const auto &pool : engine.pools.Pools()) named += pool.name == path;
    return named;
  };

  const int index = engine.models.Add(path);
  model_t *model = engine.models.Get(index);
  ASSERT_NE(host::StudioModelData(model), nullptr);
  engine.models.Free(model);
  // A draw finds the freed record by name and loads it again.
  ASSERT_EQ(host::StudioModelForName(path), model);
  ASSERT_NE(host::StudioModelData(model), nullptr);
  EXPECT_EQ(engine.models.Add(path), index);
  ASSERT_NE(host::StudioModelData(model), nullptr);
  engine.models.Free(model);

  const ModelReports &reports = g_reports[model];
  EXPECT_EQ(reports.creates, 2);
  EXPECT_EQ(reports.releases, reports.creates) << "every load reported is released once";
  EXPECT_EQ(reports.create_after_create, 0);
  EXPECT_EQ(pools_named(), 0u) << "the model's pool went with it";
  host::UnbindRenderer();
}

TEST(Events, ScriptsAreNumberedFromOneAndPlaybacksQueueWithTheirScript) {
  host::Events events;
  EXPECT_EQ(events.Precache("events/knife.sc"), 1);
  EXPECT_EQ(events.Precache("events/ak47.sc"), 2);
  EXPECT_EQ(events.Precache("events/knife.sc"), 1);
  EXPECT_EQ(events.Precache(nullptr), 0);
  EXPECT_EQ(events.Precache(""), 0);

  host::PlayedEvent knife;
  knife.index = 1;
  knife.flags = 1;
  knife.iparam1 = 6;
  knife.origin[2] = 17.5f;
  events.Play(knife);
  host::PlayedEvent unknown;
  unknown.index = 9;
  events.Play(unknown);
  ASSERT_EQ(events.Queue().size(), 2u);
  EXPECT_EQ(events.Queue()[0].Describe(),
            "events/knife.sc flags 1 invoker null delay 0 origin [0 0 17.5] angles [0 0 0] fparam1 0 fparam2 0 "
            "iparam1 6 iparam2 0 bparam1 0 bparam2 0");
  EXPECT_EQ(events.Queue()[1].script, "") << "no script under that index";
  events.ClearQueue();
  EXPECT_TRUE(events.Queue().empty());
}

}  // namespace
