/*
 * Checks the three fills that build the table from an 8-bit sample to its output byte. Single
 * entries are tested as parameters, then the shape of each table, then that a fill leaves nothing
 * of an earlier one behind. Each test starts from a zeroed table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "reelstow/audio_tables.h"

namespace {

using reelstow::ConversionTable;

struct Entry {
  void (*fill)(ConversionTable&);
  int sample;
  float output;
};

class AudioTables : public ::testing::TestWithParam<Entry> {};

TEST_P(AudioTables, MapsSampleToOutputByte) {
  ConversionTable LUP{};
  GetParam().fill(LUP);
  EXPECT_EQ(LUP[GetParam().sample], GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AudioTables,
    ::testing::Values(Entry{reelstow::TABELLE_6581, 0, 159}, Entry{reelstow::TABELLE_8580, 0, 159},
                      Entry{reelstow::TABELLE_LINEAR, 0, 128}, Entry{reelstow::TABELLE_6581, 128, 0},
                      Entry{reelstow::TABELLE_8580, 128, 55}, Entry{reelstow::TABELLE_LINEAR, 128, 0},
                      Entry{reelstow::TABELLE_6581, 255, 47}, Entry{reelstow::TABELLE_8580, 255, 15},
                      Entry{reelstow::TABELLE_LINEAR, 255, 127}, Entry{reelstow::TABELLE_LINEAR, 127, 255},
                      Entry{reelstow::TABELLE_6581, 100, 244}, Entry{reelstow::TABELLE_8580, 163, 240}));

TEST(AudioTables, Sid6581HoldsItsRunOf159AndItsExtremes) {
  ConversionTable LUP{};
  reelstow::TABELLE_6581(LUP);
  // The range ends before index 19, so it covers the samples 0 to 18.
  EXPECT_TRUE(std::all_of(LUP.begin(), LUP.begin() + 19, [](float v) { return v == 159; }));
  EXPECT_NE(LUP[19], 159);
  // Both searches return the first of equal values, so these are the first places of the extremes.
  EXPECT_EQ(std::max_element(LUP.begin(), LUP.end()) - LUP.begin(), 100);
  EXPECT_EQ(std::min_element(LUP.begin(), LUP.end()) - LUP.begin(), 128);
}

TEST(AudioTables, Sid8580HasItsMaximumAt163AndItsMinimumAt169To171) {
  ConversionTable LUP{};
  reelstow::TABELLE_8580(LUP);
  EXPECT_EQ(*std::max_element(LUP.begin(), LUP.end()), 240);
  // A count of 1 makes the maximum at sample 163 unique.
  EXPECT_EQ(std::count(LUP.begin(), LUP.end(), 240.0f), 1);
  EXPECT_EQ(*std::min_element(LUP.begin(), LUP.end()), 1);
  for (int sample = 0; sample < 256; ++sample)
    EXPECT_EQ(LUP[sample] == 1, sample >= 169 && sample <= 171) << sample;
}

TEST(AudioTables, LinearInvertsTheTopBitOfEverySample) {
  ConversionTable LUP{};
  reelstow::TABELLE_LINEAR(LUP);
  // Flipping the top bit turns unsigned samples into two's complement: 0 gives 128, 127 gives 255,
  // 128 gives 0.
  for (int sample = 0; sample < 256; ++sample) EXPECT_EQ(LUP[sample], sample ^ 0x80) << sample;
}

TEST(AudioTables, EachFillReplacesTheWholeTable) {
  ConversionTable LUP{};
  reelstow::TABELLE_8580(LUP);
  reelstow::TABELLE_LINEAR(LUP);
  reelstow::TABELLE_6581(LUP);
  // An entry skipped by the last fill would be 0 here but keep an older value in LUP.
  ConversionTable fresh{};
  reelstow::TABELLE_6581(fresh);
  EXPECT_EQ(LUP, fresh);
}

}  // namespace
