// The engine's model table and event queue, which every area that loads a model or plays
// an event shares.
#include <gtest/gtest.h>

#include <string>

#include "host/core/events.h"
#include "host/core/models.h"

namespace {

TEST(Models, NumberedFromOneByNameUnknownNamesGiveNothing) {
  host::Models models;
  EXPECT_EQ(models.Add("models/v_knife.mdl"), 1);
  EXPECT_EQ(models.Add("sprites/muzzle.spr"), 2);
  EXPECT_EQ(models.Add("models/v_knife.mdl"), 1) << "a name keeps its index";
  EXPECT_EQ(models.Find("models/v_knife.mdl"), 1);
  EXPECT_EQ(models.Find("models/v_c4.mdl"), 0);
  ASSERT_NE(models.Get(1), nullptr);
  EXPECT_STREQ(models.Get(1)->name, "models/v_knife.mdl");
  EXPECT_EQ(models.Get(1)->type, mod_studio);
  EXPECT_EQ(models.Get(2)->type, mod_sprite);
  EXPECT_EQ(models.Get(0), nullptr);
  EXPECT_EQ(models.Get(3), nullptr);
  EXPECT_EQ(models.Add(std::string(64, 'm')), 0) << "longer than the record's name";
  EXPECT_EQ(models.Add(""), 0);
  EXPECT_EQ(models.Count(), 2u);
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
