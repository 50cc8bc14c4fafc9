// What the benchmarks share: a temporary working folder, files written whole,
// and the alternating rounds that time a work against its floor.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bench {

/// A fresh temporary folder made the working folder; on leaving, the old
/// working folder comes back and the temporary one is removed.
class BenchFolder {
 public:
  BenchFolder();
  ~BenchFolder();
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

 private:
  std::string previous_;
  std::string folder_;
};

/// Writes the bytes as the whole file; ends the benchmark when that fails.
void write_whole_file(const std::string& name, std::string_view bytes);

/// One timed side of a benchmark: an untimed preparation, then the timed run.
struct Timed {
  std::function<void()> prepare;
  std::function<void()> run;
};

/// The best time of each side.
struct BestTimes {
  double floor_seconds = 1e9;
  double work_seconds = 1e9;
};

/// Runs floor and work in alternating rounds, so both meet the same load of
/// the machine; the best of each counts.
BestTimes best_of_rounds(int rounds, const Timed& floor, const Timed& work);

/// "floor X s, <work> Y s, ratio R (target at most T)".
std::string ratio_text(const char* work_name, const BestTimes& times, double target);

}  // namespace bench
