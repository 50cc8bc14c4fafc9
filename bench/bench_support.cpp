/*
 * Times the two sides of a benchmark in turn with a steady clock, keeps the smallest time of each
 * and formats both with their quotient as one line.
 */
#include "bench/bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {
namespace {

double seconds_of(const Timed& side) {
  side.prepare();
  const auto start = std::chrono::steady_clock::now();
  side.run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

BestTimes best_of_rounds(int rounds, const Timed& floor, const Timed& work) {
  BestTimes best;
  for (int round = 0; round < rounds; ++round) {
    // The fields start at 1e9, so the first round replaces them; with zero rounds both stay there
    // and the ratio reads 1.00.
    best.floor_seconds = std::min(best.floor_seconds, seconds_of(floor));
    best.work_seconds = std::min(best.work_seconds, seconds_of(work));
  }
  return best;
}

std::string ratio_text(const char* work_name, const BestTimes& times, double target) {
  char text[160];
  std::snprintf(text, sizeof text, "floor %.3f s, %s %.3f s, ratio %.2f (target at most %g)", times.floor_seconds,
                work_name, times.work_seconds, times.work_seconds / times.floor_seconds, target);
  return text;
}

}  // namespace bench
