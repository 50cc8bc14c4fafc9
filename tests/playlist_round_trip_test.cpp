#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reelstow/steps.h"
#include "support/listquill_run.h"
#include "support/mainroad_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::StepBench;
using testing_support::TempFolder;
using testing_support::write_file;

// The playlist that Listquill writes for frame pictures is read back by
// Reelstow's playlist reading as the same entries, for Koala pictures of the
// same base names.
TEST(PlaylistRoundTrip, ReelstowReadsTheEntriesListquillWrote) {
  TempFolder folder;
  const std::vector<std::string> bases = {"0001", "0002", "0005", "0006", "0010"};
  for (const std::string& base : bases) {
    write_file(base + ".bmp", "");
    write_file(base + ".kla", "");
  }
  testing_support::run_listquill();
  const std::vector<float> expected = {0, 1, 1, 1, 2, 3, 3, 3, 3, 4};

  StepBench bench;
  reelstow::State& s = bench.in("en");
  reelstow::folder_analysis(s);
  reelstow::playlist_reading(s);
  EXPECT_EQ(s.ANZAHL_KLA, 5);
  EXPECT_EQ(s.PLAYLIST_VORH, 1);
  ASSERT_EQ(s.ANZAHL_PL_EINTRAEGE, static_cast<float>(expected.size()));
  EXPECT_EQ(std::vector<float>(s.PLAYLIST.begin() + 1, s.PLAYLIST.begin() + 1 + expected.size()), expected);
  EXPECT_TRUE(bench.front_end.errors_shown().empty());
}

}  // namespace
