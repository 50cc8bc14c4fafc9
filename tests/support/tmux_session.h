// Test support for runs of a built program as a user meets it: a tmux server
// of its own with one window (80 x 25 unless told), its screen read back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

/// A tmux server of its own, with one window running a program.
class TmuxSession {
 public:
  /// True when tmux is installed.
  static bool available();
  /// Starts `command` in a fresh window of 80 columns and `rows` rows; the server ends with the session.
  explicit TmuxSession(const std::string& command, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  /// The window's text as tmux shows it.
  std::string screen() const;
  /// Waits until the window shows `text` anywhere; fails with the screen.
  ::testing::AssertionResult shows(const std::string& text) const;
  /// Waits until the last lines of the window that are not blank read
  /// `lines` (rows joined by "\n", trailing blanks of each row ignored):
  /// the program has printed exactly that and waits below it.
  ::testing::AssertionResult asks(const std::string& lines) const;
  /// One step of a dialogue: wait until the window shows `shown`, then send `keys` (none when empty).
  struct Exchange {
    std::string shown;
    std::string keys;
  };
  /// Runs the exchanges in order; fails at the first text that does not appear.
  ::testing::AssertionResult runs(const std::vector<Exchange>& exchanges) const;
  /// Waits until the program has ended.
  bool ended() const;
  /// The process id of the program the window runs.
  int window_process() const;
  /// True while the window shows the terminal's alternate screen.
  bool on_alternate_screen() const;
  /// Sends keys by their tmux names ("e", "Enter", "1 6 Enter").
  void keys(const std::string& keys) const;
  /// Pastes `text` at once, as the terminal's paste does; `marked` puts the
  /// paste markers around it when the program asked for them.
  void pastes(const std::string& text, bool marked) const;
  /// Types `text` a few characters at a time, each group echoed before the
  /// next goes (the key queue holds 15 keys), then presses Enter.
  ::testing::AssertionResult types(const std::string& text) const;

 private:
  int run(const std::string& arguments) const;
  std::string output(const std::string& arguments) const;
  /// Polls `done` on the screen for up to 15 s.
  template <typename Done>
  bool waits(Done done) const;
  std::string socket_;
};

}  // namespace testing_support
