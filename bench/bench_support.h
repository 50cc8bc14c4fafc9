// What the benchmarks share: the alternating rounds that time a work against
// its floor. (The temporary working folder and file writing are the tests'
// own, tests/support/temp_folder.h.)
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bench {

/// One timed side of a benchmark: an untimed preparation, then the timed run.
struct Timed {
  std::function<void()> prepare;
  std::function<void()> run;
};

/// The time that counts of each side.
struct SideTimes {
  double floor_seconds = 1e9;
  double work_seconds = 1e9;
};

/// Runs floor and work in alternating rounds, so both meet the same load of
/// the machine; the best of each counts.
SideTimes best_of_rounds(int rounds, const Timed& floor, const Timed& work);

/// The same, but the median of each side counts: for works whose best time
/// depends on luck with the scheduler (whole processes).
SideTimes median_of_rounds(int rounds, const Timed& floor, const Timed& work);

/// "floor X s, <work> Y s, ratio R (target at most T)".
std::string ratio_text(const char* work_name, const SideTimes& times, double target);

}  // namespace bench
