// The engine's model table and event queue, which every area that loads a model or plays
// an event shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/alias.h"
#include "host/alias/alias_file.h"
#include "host/core/engine.h"
#include "host/core/events.h"
#include "host/core/models.h"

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
