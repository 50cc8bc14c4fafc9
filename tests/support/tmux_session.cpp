/*
 * Drives a program inside tmux by shell commands: run() yields a command's status, output() its
 * text. Both name the session's own socket, which keeps it apart from other tmux servers. What the
 * program shows is polled through waits() with a new capture each time, so a test needs no fixed
 * delays.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace testing_support {
namespace {

/// The window's rows without their trailing blanks, blank rows at the bottom dropped.
std::vector<std::string> printed_rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  // A final newline adds no row: "a\n\nb\n" gives "a", "" and "b".
  while (start < screen.size()) {
    std::size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    std::string row = screen.substr(start, end - start);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
    start = end + 1;
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// Keeps empty rows, also one after a final newline. As printed_rows() drops blank rows at the
// bottom, lines that end in a blank row never match in ends_with_rows().
std::vector<std::string> split_lines(const std::string& lines) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(lines.substr(start, end - start));
  rows.push_back(lines.substr(start));
  return rows;
}

bool ends_with_rows(const std::string& screen, const std::vector<std::string>& wanted) {
  const std::vector<std::string> rows = printed_rows(screen);
  if (rows.size() < wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    std::string want = wanted[i];
    want.erase(want.find_last_not_of(' ') + 1);
    // Aligns both lists at their ends: with 5 rows and 2 wanted, rows[3] and rows[4] are compared.
    if (rows[rows.size() - wanted.size() + i] != want) return false;
  }
  return true;
}

// Tells apart the sessions of one process; the process id in the socket name tells apart test
// programs running side by side.
int next_session_number() {
  static int number = 0;
  return ++number;
}

}  // namespace

bool TmuxSession::available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, int rows)
    : socket_("reelstow-e2e-" + std::to_string(getpid()) + "-" + std::to_string(next_session_number())) {
  // The command stands in single quotes for the shell, so it must not contain one itself. Being
  // detached (-d), the session needs no terminal of its own.
  run("new-session -d -x 80 -y " + std::to_string(rows) + " -s video '" + command + "'");
}

TmuxSession::~TmuxSession() { run("kill-server"); }

std::string TmuxSession::screen() const { return output("capture-pane -p -t video"); }

template <typename Done>
bool TmuxSession::waits(Done done) const {
  // Checks before it sleeps, so a condition that already holds costs no delay. 300 sleeps of 50 ms
  // make the 15 s; the time the checks take comes on top.
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

::testing::AssertionResult TmuxSession::shows(const std::string& text) const {
  // Searches the whole window, so text left over from an earlier step matches at once.
  if (waits([&] { return screen().find(text) != std::string::npos; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the window never showed\n" << text << "\nit shows\n" << screen();
}

::testing::AssertionResult TmuxSession::asks(const std::string& lines) const {
  const std::vector<std::string> wanted = split_lines(lines);
  if (waits([&] { return ends_with_rows(screen(), wanted); })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the window's last lines never read\n"
                                       << lines << "\nit shows\n"
                                       << screen();
}

::testing::AssertionResult TmuxSession::runs(const std::vector<Exchange>& exchanges) const {
  for (const Exchange& exchange : exchanges) {
    ::testing::AssertionResult shown = shows(exchange.shown);
    // Stops before sending, so no keys go to a program that has not shown the expected text.
    if (!shown) return shown;
    if (!exchange.keys.empty()) keys(exchange.keys);
  }
  return ::testing::AssertionSuccess();
}

bool TmuxSession::ended() const {
  // The session goes when the program in its only window ends, and has-session then fails. False
  // means it was still there when the wait ran out.
  return waits([&] { return run("has-session -t video") != 0; });
}

// The quotes keep the shell from reading # as the start of a comment. Without output the result is
// 0.
int TmuxSession::window_process() const { return std::atoi(output("display-message -p -t video '#{pane_pid}'").c_str()); }

bool TmuxSession::on_alternate_screen() const {
  return output("display-message -p -t video '#{alternate_on}'") == "1\n";
}

// Left unquoted so that the shell splits "1 6 Enter" into three keys.
void TmuxSession::keys(const std::string& keys) const { run("send-keys -t video " + keys); }

void TmuxSession::pastes(const std::string& text, bool marked) const {
  run("set-buffer -b pasted -- '" + text + "'");
  // Without -r tmux sends each newline of the buffer as a carriage return; -d deletes the buffer
  // afterwards.
  run(std::string("paste-buffer -d -b pasted ") + (marked ? "-p " : "") + "-t video");
}

::testing::AssertionResult TmuxSession::types(const std::string& text) const {
  // A quote would end the shell's quoting, and tmux takes a semicolon at the end of an argument as
  // a command separator.
  if (text.find('\'') != std::string::npos || text.find(';') != std::string::npos)
    return ::testing::AssertionFailure() << "cannot type quotes or semicolons: " << text;
  constexpr std::size_t kGroup = 8;
  for (std::size_t typed = 0; typed < text.size();) {
    // 20 characters go as 8, 8 and 4, each group well within the 15-key queue.
    const std::size_t group = std::min(kGroup, text.size() - typed);
    run("send-keys -t video -l -- '" + text.substr(typed, group) + "'");
    typed += group;
    std::string echo = text.substr(0, typed);
    // Captured rows have lost their trailing blanks, so the expected echo must lose them too.
    echo.erase(echo.find_last_not_of(' ') + 1);
    // Only the end of the last row is compared, so a prompt may stand before the entry, but all
    // text typed so far must fit on that row.
    const bool echoed = waits([&] {
      const std::vector<std::string> rows = printed_rows(screen());
      return !rows.empty() && rows.back().size() >= echo.size() &&
             rows.back().compare(rows.back().size() - echo.size(), echo.size(), echo) == 0;
    });
    if (!echoed) return ::testing::AssertionFailure() << "the entry never echoed\n" << echo << "\nit shows\n" << screen();
  }
  keys("Enter");
  return ::testing::AssertionSuccess();
}

// Gives the status as std::system returns it: 0 for success, otherwise not the plain exit code.
int TmuxSession::run(const std::string& arguments) const {
  return std::system(("tmux -L " + socket_ + " " + arguments + " >/dev/null 2>&1").c_str());
}

std::string TmuxSession::output(const std::string& arguments) const {
  std::string text;
  if (FILE* pipe = popen(("tmux -L " + socket_ + " " + arguments + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    // Reads until the pipe ends, so the text may be longer than the buffer.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

}  // namespace testing_support
