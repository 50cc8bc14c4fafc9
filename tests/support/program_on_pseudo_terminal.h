// Test support: a built program run as a user starts it in a terminal, on a
// pseudo-terminal of 25 x 80 cells; the test types on the other side, sends
// signals, and reads what the program wrote and what a terminal would show.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "support/terminal_fixture.h"

namespace testing_support {

class ProgramOnPseudoTerminal {
 public:
  /// How the program is started: by a shell (in a process group of its own
  /// within the test's session, so that a stop can be continued), or straight
  /// from a terminal window (the leader of its own session, the terminal its
  /// controlling terminal).
  enum class Start { kByAShell, kAsSessionLeader };

  /// Starts `program` through a symbolic link "program" in the current folder,
  /// with TERM=xterm-256color, 24-bit colour and no core files; `prepare` runs
  /// in the new process just before the start (to change its environment or limits).
  ProgramOnPseudoTerminal(const std::string& program, Start start, const std::function<void()>& prepare = {});
  /// Kills the program's process group when the program still runs.
  ~ProgramOnPseudoTerminal();
  ProgramOnPseudoTerminal(const ProgramOnPseudoTerminal&) = delete;
  ProgramOnPseudoTerminal& operator=(const ProgramOnPseudoTerminal&) = delete;

  /// Waits until the program writes `bytes` after what an earlier call found; true when it did.
  bool writes(std::string_view bytes);
  /// Waits until the terminal shows `text` on one row; true when it does.
  bool shows(std::string_view text);
  /// Types `bytes` on the keyboard side.
  void type(std::string_view bytes) const;
  /// Sends the signal `number` to the program.
  void signal(int number) const;
  /// Continues the program's whole process group, as a shell's fg does.
  void continue_job() const;
  /// Does what a shell does while the program is stopped: sets the terminal's
  /// modes back to those the program found, turns marked pastes off (as a
  /// line editor does when a line is done) and prints its prompt over the window.
  void shell_takes_over() const;
  /// The process started: the program, or the script that runs it.
  pid_t process() const { return child_; }
  /// Waits until the program has stopped; true when it did.
  bool stops();
  /// Waits until the program has ended; its wait status, nothing when it did not end.
  std::optional<int> ends();
  /// The terminal's modes as the program found them, and as it leaves them now.
  const termios& modes_at_start() const { return modes_at_start_; }
  termios modes() const;
  /// Everything the program wrote so far.
  const std::string& output() const { return output_; }
  /// What the terminal shows now.
  const EmulatedTerminal& terminal() const { return shown_; }
  /// The rows the terminal shows now, as text ('~' for a glyph beyond ASCII).
  std::string screen() const;

 private:
  /// Takes in what the program wrote; true when it wrote something.
  bool read_output(int wait_ms);
  /// Reads output until `done` holds or 10 s have passed.
  template <typename Done>
  bool waits(Done done);

  int master_ = -1;
  int terminal_ = -1;
  termios modes_at_start_{};
  pid_t child_ = -1;
  bool ended_ = false;
  std::string output_;
  std::size_t found_ = 0;
  EmulatedTerminal shown_;
};

/// True when two sets of terminal modes are the same in every flag and control character.
bool same_modes(const termios& a, const termios& b);

}  // namespace testing_support
