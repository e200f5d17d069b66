// The studio model generator writes the engine's layout: records where the header says,
// streams where their records say, the length of the whole file.
#include <gtest/gtest.h>

#include <cstring>

#include "host/studio/studio_generator.h"

namespace {

using host::studio::StudioFile;

TEST(StudioGenerator, TwoBoneFileHoldsItsRecordsAndRuns) {
  auto files = host::studio::Write(*host::studio::Preset("twobone"), "models/twobone.mdl");
  StudioFile file(files.model);
  EXPECT_EQ(file.Header().length, static_cast<int>(files.model.size()));
  EXPECT_STREQ(file.Header().name, "models/twobone.mdl");
  ASSERT_EQ(file.Header().numbones, 2);
  EXPECT_STREQ(file.Bone(1).name, "child");
  EXPECT_EQ(file.Bone(1).parent, 0);
  EXPECT_EQ(file.Sequence(0).numframes, 6);
  EXPECT_EQ(file.Sequence(1).numblends, 2);
  EXPECT_EQ(file.Sequence(3).animindex, file.Sequence(0).animindex) << "the looping copy shares the block";
  EXPECT_TRUE(files.group.empty());

  const mstudioanimvalue_t *root = &file.Stream(0, 0, 0, 5);
  EXPECT_EQ(root[0].num.valid, 2);
  EXPECT_EQ(root[0].num.total, 5);
  EXPECT_EQ(root[1].value, 0);
  EXPECT_EQ(root[2].value, 1000);
  EXPECT_EQ(root[3].num.valid, 1);
  EXPECT_EQ(root[4].value, 2000);
  EXPECT_EQ(file.Anim(0, 0, 0).offset[0], 0) << "no stream for the root's position";
  const mstudioanimvalue_t *child = &file.Stream(0, 0, 1, 0);
  EXPECT_EQ(child[0].num.total, 3);
  EXPECT_EQ(child[3].value, 20);
  EXPECT_EQ(child[5].value, 30);

  ASSERT_EQ(file.Header().numbodyparts, 1);
  EXPECT_EQ(file.Header().numtextures, 1);
}

TEST(StudioGenerator, GroupOneSequenceGoesToItsOwnFile) {
  auto files = host::studio::Write(*host::studio::Preset("grouped"), "models/grouped.mdl");
  StudioFile file(files.model);
  ASSERT_EQ(file.Header().numseqgroups, 2);
  EXPECT_STREQ(file.Group(1).name, "models/grouped01.mdl");
  EXPECT_EQ(file.Sequence(5).seqgroup, 1);
  ASSERT_FALSE(files.group.empty());
  studioseqhdr_t group;
  std::memcpy(&group, files.group.data(), sizeof(group));
  EXPECT_EQ(group.length, static_cast<int>(files.group.size()));
  EXPECT_GE(file.Sequence(5).animindex, static_cast<int>(sizeof(studioseqhdr_t)));
}

TEST(StudioGenerator, PlayerHasItsNamedBonesAndAimGrid) {
  auto files = host::studio::Write(host::studio::PlayerSpec(44), "models/player/p/p.mdl");
  StudioFile file(files.model);
  EXPECT_EQ(file.Header().numbones, 50);
  EXPECT_EQ(file.Header().numseq, 210);
  EXPECT_STREQ(file.Bone(4).name, "Bip01 Spine3");
  EXPECT_EQ(file.Sequence(1).numblends, 9);
  EXPECT_FLOAT_EQ(file.Sequence(2).linearmovement[0], 100);
}

}  // namespace
