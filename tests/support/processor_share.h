// Test and benchmark support: how much of one core a piece of work costs.
// A loop that sleeps between its looks costs next to nothing; a loop that
// spins costs about the whole core.
#pragma once

#include <chrono>
#include <ctime>

namespace testing_support {

/// The processor time of this process while `work` runs, as a share of the
/// time that passed (1.0 is one core busy all the time).
template <typename Work>
double processor_share(Work work) {
  const std::clock_t processor_start = std::clock();
  const auto start = std::chrono::steady_clock::now();
  work();
  const double processor = static_cast<double>(std::clock() - processor_start) / CLOCKS_PER_SEC;
  const double passed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return passed > 0 ? processor / passed : 0.0;
}

}  // namespace testing_support
