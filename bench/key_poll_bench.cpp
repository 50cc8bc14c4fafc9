// What waiting for a key costs in the terminal: a loop of key polls, as the
// one-key questions and the end step run it, and a question that waits for
// its key, each for a few seconds on a pseudo-terminal where nobody types.
// Prints each as a share of one core; both should stay under 1 %.
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/console.h"
#include "common/terminal_front_end.h"
#include "support/processor_share.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kWait = 3s;

/// Throws away what the program draws, so the pseudo-terminal never fills up.
void drain(int master) {
  char buffer[4096];
  while (::read(master, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

int main() {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  int terminal = -1;
  if (openpty(&master, &terminal, nullptr, nullptr, &size) != 0) return 1;
  std::thread drainer(drain, master);
  double polling = 0;
  double waiting = 0;
  {
    common::TerminalFrontEnd front_end(terminal, terminal, true);
    common::Console console(front_end);
    console.print_line("Press a key");
    polling = testing_support::processor_share([&] {
      const auto start = std::chrono::steady_clock::now();
      while (std::chrono::steady_clock::now() - start < kWait) {
        if (!console.key_poll().empty()) std::exit(1);
      }
    });
    std::thread typist([master] {
      std::this_thread::sleep_for(kWait);
      if (::write(master, "k", 1) != 1) std::exit(1);
    });
    waiting = testing_support::processor_share([&] { console.next_key(); });
    typist.join();
  }
  ::close(terminal);  // the drainer's read ends
  drainer.join();
  ::close(master);
  std::printf("key poll loop %.2f %% of a core, question waiting %.2f %% of a core (target under 1 %%)\n",
              polling * 100, waiting * 100);
  return 0;
}
