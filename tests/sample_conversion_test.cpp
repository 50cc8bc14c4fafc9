/*
 * Checks that converting samples replaces each byte by its entry in a table, for three different
 * tables. The test parameter fills the table, a SampleBytes is built from it, and the same samples
 * go through convert and convert_one_by_one. The first test compares convert with the table itself
 * and the second compares the two ways with each other, so together they tie the one-by-one way to
 * the table too.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "reelstow/audio_tables.h"
#include "reelstow/sample_conversion.h"

namespace {

using reelstow::ConversionTable;
using reelstow::SampleBytes;

/// Every sample value in order, then twice 256 groups of 32 in which every
/// value meets every position of a group: more than a block of 10,000.
std::string samples_to_convert() {
  std::string samples;
  for (int value = 0; value < 256; ++value) samples += static_cast<char>(value);
  // At a fixed position the 256 groups give each value once, because the cast keeps the sum modulo
  // 256. The two steps give a value different neighbours: with 9, group 0 runs 0, 9, 18 and so on
  // to 279 - 256 = 23. The total is 256 + 2 * 256 * 32 = 16640 samples.
  for (const int step : {9, 13})
    for (int group = 0; group < 256; ++group)
      for (int position = 0; position < 32; ++position) samples += static_cast<char>(group + step * position);
  return samples;
}

struct Table {
  const char* name;
  void (*fill)(ConversionTable&);
};

class SampleConversion : public ::testing::TestWithParam<Table> {};

// Lengths around the 32-sample groups, read from and written to the start
// of a buffer and one and seven bytes into it, with guard bytes before and
// behind the output that must stay untouched.
TEST_P(SampleConversion, EverySampleBecomesItsTableEntryAndNothingAroundIsWritten) {
  ConversionTable LUP{};
  GetParam().fill(LUP);
  const SampleBytes bytes(LUP);
  const std::string samples = samples_to_convert();
  ASSERT_GT(samples.size(), 10007u);
  const std::string guard(40, '\x5a');
  for (const std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
    // A count of 0 must write nothing. The longest count still fits at the last start, 7 + 16633 =
    // 16640, and the 10007 checked above is the same sum for 10000.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32}, std::size_t{33},
                                    std::size_t{63}, std::size_t{256}, std::size_t{10000}, samples.size() - 7}) {
      std::string out = guard + std::string(start, '\x5a') + std::string(count, '\0') + guard;
      bytes.convert(samples.data() + start, out.data() + guard.size() + start, count);
      for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<unsigned char>(samples[start + i]);
        ASSERT_EQ(static_cast<unsigned char>(out[guard.size() + start + i]), LUP[value])
            << GetParam().name << ": sample " << int(value) << " at " << i << " of " << count << " from " << start;
      }
      EXPECT_EQ(out.substr(0, guard.size() + start), guard + std::string(start, '\x5a'))
          << GetParam().name << ": " << count << " from " << start;
      EXPECT_EQ(out.substr(guard.size() + start + count), guard) << GetParam().name << ": " << count << " from " << start;
    }
  }
}

TEST_P(SampleConversion, OneByOneGivesTheSameBytes) {
  ConversionTable LUP{};
  GetParam().fill(LUP);
  const SampleBytes bytes(LUP);
  const std::string samples = samples_to_convert();
  std::string wide(samples.size(), '\0');
  std::string single(samples.size(), '\0');
  bytes.convert(samples.data(), wide.data(), samples.size());
  bytes.convert_one_by_one(samples.data(), single.data(), samples.size());
  EXPECT_EQ(wide, single) << GetParam().name;
  EXPECT_EQ(static_cast<unsigned char>(bytes[128]), LUP[128]) << GetParam().name;
}

// The lambda gives each test the table's name as its ending. GoogleTest needs these endings unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllTargets, SampleConversion,
                         ::testing::Values(Table{"Sid6581", reelstow::TABELLE_6581},
                                           Table{"Sid8580", reelstow::TABELLE_8580},
                                           Table{"Linear", reelstow::TABELLE_LINEAR}),
                         [](const ::testing::TestParamInfo<Table>& table) { return std::string(table.param.name); });

}  // namespace
