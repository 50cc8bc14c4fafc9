#include "bench/bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace bench {
namespace {

double seconds_of(const Timed& side) {
  side.prepare();
  const auto start = std::chrono::steady_clock::now();
  side.run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

BenchFolder::BenchFolder() : previous_(std::filesystem::current_path().string()) {
  folder_ = (std::filesystem::temp_directory_path() / "reelstow-bench-XXXXXX").string();
  if (::mkdtemp(folder_.data()) == nullptr) std::exit(1);
  std::filesystem::current_path(folder_);
}

BenchFolder::~BenchFolder() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(folder_);
}

void write_whole_file(const std::string& name, std::string_view bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
  ::close(fd);
}

BestTimes best_of_rounds(int rounds, const Timed& floor, const Timed& work) {
  BestTimes best;
  for (int round = 0; round < rounds; ++round) {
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
