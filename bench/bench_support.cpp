/*
 * Times a floor and a work side in turn, round after round, and reduces each side's seconds to one
 * number, its minimum or its median, from which the ratio is formed.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {
namespace {

double seconds_of(const Timed& side) {
  side.prepare();
  // The clock starts after prepare returns, so setup stays out of the result.
  const auto start = std::chrono::steady_clock::now();
  side.run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy and needs at least one value: 3, 1, 2 gives 2, while 4, 1, 2, 3 gives (2 + 3)
// / 2 = 2.5.
double median_of(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  const std::size_t middle = seconds.size() / 2;
  return seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

}  // namespace

SideTimes best_of_rounds(int rounds, const Timed& floor, const Timed& work) {
  SideTimes best;
  for (int round = 0; round < rounds; ++round) {
    // The first round replaces the 1e9 start value, which zero rounds would return unchanged.
    best.floor_seconds = std::min(best.floor_seconds, seconds_of(floor));
    best.work_seconds = std::min(best.work_seconds, seconds_of(work));
  }
  return best;
}

SideTimes median_of_rounds(int rounds, const Timed& floor, const Timed& work) {
  std::vector<double> floor_seconds;
  std::vector<double> work_seconds;
  for (int round = 0; round < rounds; ++round) {
    floor_seconds.push_back(seconds_of(floor));
    work_seconds.push_back(seconds_of(work));
  }
  return {median_of(floor_seconds), median_of(work_seconds)};
}

std::string ratio_text(const char* work_name, const SideTimes& times, double target) {
  char text[160];
  std::snprintf(text, sizeof text, "floor %.3f s, %s %.3f s, ratio %.2f (target at most %g)", times.floor_seconds,
                work_name, times.work_seconds, times.work_seconds / times.floor_seconds, target);
  return text;
}

}  // namespace bench
