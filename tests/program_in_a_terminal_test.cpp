// The built programs in a pseudo-terminal, started as a user starts them:
// whatever ends or stops them, the terminal is given back as it was found.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/program_on_pseudo_terminal.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace {

using testing_support::ProgramOnPseudoTerminal;
using Start = ProgramOnPseudoTerminal::Start;

constexpr char kLanguageQuestion[] = "Please press D for Deutsch or E for English.";

/// The terminal is as the program found it: the same modes, the main screen,
/// the cursor shown, the title put back and pastes no longer marked, after
/// the last take-over.
::testing::AssertionResult given_back(const ProgramOnPseudoTerminal& program) {
  if (!testing_support::same_modes(program.modes(), program.modes_at_start()))
    return ::testing::AssertionFailure() << "the terminal's modes are not those the program found";
  const std::string& output = program.output();
  const auto left = output.rfind("\x1b[?1049l");
  if (left == std::string::npos || left < output.rfind("\x1b[?1049h"))
    return ::testing::AssertionFailure() << "the alternate screen was not left";
  if (output.find("\x1b[23;0t", left) == std::string::npos)
    return ::testing::AssertionFailure() << "the title was not put back";
  const auto marked = output.rfind("\x1b[?2004h");
  if (marked == std::string::npos || output.rfind("\x1b[?2004l") < marked)
    return ::testing::AssertionFailure() << "pastes are still marked (bracketed paste is on)";
  if (program.terminal().properties().alternate_screen || !program.terminal().properties().cursor_visible)
    return ::testing::AssertionFailure() << "the terminal shows the alternate screen or hides the cursor";
  return ::testing::AssertionSuccess();
}

bool exited_with(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

TEST(ProgramInATerminal, EndsWithStatusZeroAndRestoresTheTerminal) {
  testing_support::TempFolder folder;
  testing_support::write_file("0001.bmp", "");
  testing_support::write_file("0002.bmp", "");
  ProgramOnPseudoTerminal program(LISTQUILL_BIN, Start::kAsSessionLeader);
  ASSERT_TRUE(program.shows("Playlist created.")) << program.screen();
  program.type(" ");
  EXPECT_TRUE(exited_with(program.ends(), 0));
  EXPECT_TRUE(given_back(program));
  EXPECT_TRUE(testing_support::exists("playlist.txt"));  // written in the folder of the link
}

TEST(ProgramInATerminal, SaysSoAndFailsWithoutATerminal) {
  testing_support::TempFolder folder;
  const std::string command = std::string(LISTQUILL_BIN) + " </dev/null >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(testing_support::read_file("err.txt").find("needs a terminal"), std::string::npos);
  EXPECT_EQ(testing_support::read_file("out.txt"), "");
}

TEST(ProgramInATerminal, SaysSoAndFailsOnATerminalThatCannotShowTheWindow) {
  for (const char* term : {static_cast<const char*>(nullptr), "dumb", ""}) {
    SCOPED_TRACE(term ? std::string("TERM=") + term : "TERM unset");
    testing_support::TempFolder folder;
    testing_support::write_file("0001.bmp", "");
    ProgramOnPseudoTerminal program(LISTQUILL_BIN, Start::kAsSessionLeader, [term] {
      if (term) setenv("TERM", term, 1); else unsetenv("TERM");
    });
    EXPECT_TRUE(exited_with(program.ends(), 1));
    EXPECT_NE(program.output().find("needs a terminal that can show its window"), std::string::npos);
    EXPECT_EQ(program.output().find('\x1b'), std::string::npos) << "the terminal was taken over";
    EXPECT_FALSE(testing_support::exists("dir.txt")) << "the program ran";
  }
}

TEST(ProgramInATerminal, GivesTheTerminalBackWhenASignalEndsIt) {
  for (const int number : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS, SIGTRAP, SIGPIPE,
                           SIGABRT, SIGRTMIN}) {
    SCOPED_TRACE(strsignal(number));
    testing_support::TempFolder folder;
    ProgramOnPseudoTerminal program(REELSTOW_BIN, Start::kByAShell);
    ASSERT_TRUE(program.shows(kLanguageQuestion)) << program.screen();
    program.signal(number);
    const std::optional<int> status = program.ends();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == number) << "it ends as the signal's default would";
    EXPECT_TRUE(given_back(program));
  }
}

TEST(ProgramInATerminal, GivesTheTerminalBackWhileStoppedAndTakesItAgainWhenContinued) {
  // 0: Ctrl+Z typed in the program's window.
  for (const int number : {SIGTSTP, SIGTTIN, SIGTTOU, 0}) {
    SCOPED_TRACE(number ? strsignal(number) : "Ctrl+Z");
    testing_support::TempFolder folder;
    ProgramOnPseudoTerminal program(REELSTOW_BIN, Start::kByAShell);
    ASSERT_TRUE(program.writes("\x1b[?1049h"));
    ASSERT_TRUE(program.shows(kLanguageQuestion)) << program.screen();
    if (number) program.signal(number); else program.type("\x1a");
    ASSERT_TRUE(program.stops());
    EXPECT_TRUE(given_back(program));

    program.signal(SIGCONT);
    EXPECT_TRUE(program.writes("\x1b[?1049h"));
    EXPECT_TRUE(program.writes("\x1b[2J")) << "the window is drawn in full";
    EXPECT_TRUE(program.shows(kLanguageQuestion)) << program.screen();
    EXPECT_EQ(program.modes().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";
    program.type("e");
    EXPECT_TRUE(program.shows("Files are beeing analyzed.")) << program.screen();
    program.type(" ");
    EXPECT_TRUE(exited_with(program.ends(), 0));
    EXPECT_TRUE(given_back(program));
  }
}

/// The process that `parent` started last, as a shell starts a command.
pid_t child_of(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = 0;
  for (pid_t read; children >> read;) child = read;
  return child;
}

/// Waits up to 10 s until process `id` comes to a state that `wanted` accepts:
/// its state letter in /proc (T stopped, Z ended but not yet reaped), or 0
/// once it is gone; true when it does.
bool comes_to(pid_t id, const std::function<bool(char)>& wanted) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string number, name, state;
    if (wanted(stat >> number >> name >> state ? state.front() : 0)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool is_stopped(pid_t id) {
  return comes_to(id, [](char state) { return state == 'T'; });
}

bool has_ended(pid_t id) {
  return comes_to(id, [](char state) { return state == 0 || state == 'Z'; });
}

// Continued behind the shell (bg, kill -CONT), a stopped program leaves the
// terminal to the shell and stops again, so that fg continues it; it then
// takes the terminal and draws its window, and the first key answers. So
// also after a stop it cannot see (SIGSTOP), which leaves the window on the
// screen and the shell's modes in the terminal.
TEST(ProgramInATerminal, ContinuedBehindTheShellItLeavesTheTerminalAloneUntilBroughtBack) {
  if (!testing_support::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  for (const int stop : {0, SIGTSTP, SIGSTOP}) {  // 0: Ctrl+Z
    SCOPED_TRACE(stop ? strsignal(stop) : "Ctrl+Z");
    testing_support::TempFolder folder;
    std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
    testing_support::TmuxSession shell("env PS1=shell: bash --norc --noprofile -i");
    ASSERT_TRUE(shell.shows("shell:"));
    shell.keys(folder.path() + "/reelstow Enter");
    ASSERT_TRUE(shell.shows(kLanguageQuestion));
    const pid_t program = child_of(shell.window_process());
    ASSERT_GT(program, 0);
    if (stop) kill(program, stop); else shell.keys("C-z");
    ASSERT_TRUE(shell.shows("Stopped"));
    kill(program, SIGCONT);
    EXPECT_TRUE(is_stopped(program)) << "it goes on behind the shell";
    if (stop != SIGSTOP) {
      EXPECT_FALSE(shell.on_alternate_screen()) << shell.screen();
    }
    shell.keys("clear Enter fg Enter");
    EXPECT_TRUE(shell.shows(kLanguageQuestion));
    EXPECT_TRUE(shell.on_alternate_screen());
    shell.keys("e");
    EXPECT_TRUE(shell.shows("Files are beeing analyzed."));
    // The program ends while the shell still runs. Hung up together, the
    // shell could end first; the kernel then sends the orphaned job SIGHUP and
    // SIGCONT, and under the sanitizers that SIGCONT can catch the program in
    // its leak check at exit and hold it there, spinning, after the test.
    kill(program, SIGTERM);
    EXPECT_TRUE(has_ended(program));
  }
}

/// A wrapper script "wrapper" in the current folder, as users write one: it
/// runs Reelstow through the link "reelstow" beside it (not by exec), then goes on.
void write_wrapper_script() {
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  testing_support::write_file("wrapper", "#!/bin/bash\n\"$(dirname \"$0\")/reelstow\"\necho the script goes on\n");
  std::filesystem::permissions("wrapper", std::filesystem::perms::owner_all);
}

// Started by a script, a stop stops the whole job: the script stops with the
// program, so the shell that started the script gets the terminal back.
TEST(ProgramInATerminal, StartedByAScriptAStopStopsTheScriptWithItAndFgContinuesBoth) {
  for (const int number : {SIGTSTP, 0}) {  // 0: Ctrl+Z typed in the program's window
    SCOPED_TRACE(number ? strsignal(number) : "Ctrl+Z");
    testing_support::TempFolder folder;
    write_wrapper_script();
    ProgramOnPseudoTerminal job(folder.path() + "/wrapper", Start::kByAShell);
    ASSERT_TRUE(job.writes("\x1b[?1049h"));
    ASSERT_TRUE(job.shows(kLanguageQuestion)) << job.screen();
    const pid_t program = child_of(job.process());
    ASSERT_GT(program, 0);
    if (number) kill(program, number); else job.type("\x1a");
    ASSERT_TRUE(job.stops()) << "the script goes on waiting";
    EXPECT_TRUE(is_stopped(program));
    EXPECT_TRUE(given_back(job));

    job.continue_job();
    EXPECT_TRUE(job.writes("\x1b[?1049h"));
    EXPECT_TRUE(job.writes("\x1b[2J")) << "the window is drawn in full";
    EXPECT_EQ(job.modes().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";
    job.type("e");
    EXPECT_TRUE(job.shows("Files are beeing analyzed.")) << job.screen();
    job.type(" ");
    EXPECT_TRUE(exited_with(job.ends(), 0));
    EXPECT_NE(job.output().find("the script goes on"), std::string::npos);
    EXPECT_TRUE(given_back(job));
  }
}

// A stop the program cannot see (SIGSTOP) leaves the terminal to the shell;
// continued in the foreground, the program takes it again and draws its window
// at once, without waiting for a key, and the next key answers its question.
TEST(ProgramInATerminal, ContinuedInTheForegroundAfterSIGSTOPItDrawsItsWindowAgainWithoutAKey) {
  testing_support::TempFolder folder;
  ProgramOnPseudoTerminal program(REELSTOW_BIN, Start::kByAShell);
  ASSERT_TRUE(program.shows(kLanguageQuestion)) << program.screen();
  program.signal(SIGSTOP);
  ASSERT_TRUE(program.stops());
  program.shell_takes_over();
  ASSERT_TRUE(program.shows("shell$")) << program.screen();
  const std::size_t before_continue = program.output().size();

  program.signal(SIGCONT);
  EXPECT_TRUE(program.shows(kLanguageQuestion)) << program.screen();
  EXPECT_EQ(program.screen().find("shell$"), std::string::npos) << program.screen();
  EXPECT_EQ(program.modes().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";
  EXPECT_NE(program.output().find("\x1b[?2004h", before_continue), std::string::npos)
      << "pastes are marked again, which the shell's line editor turned off";
  program.type("e");
  EXPECT_TRUE(program.shows("Files are beeing analyzed.")) << program.screen();
  program.signal(SIGTERM);
  EXPECT_TRUE(exited_with(program.ends(), 0));
  EXPECT_TRUE(given_back(program));
}

// With a job-control shell: Ctrl+Z in a program started by a script or in a
// subshell gives the shell its prompt back with the job stopped, and fg
// brings the window back.
TEST(ProgramInATerminal, CtrlZStopsTheJobOfAScriptOrASubshellAndFgBringsItBack) {
  if (!testing_support::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  for (const bool subshell : {false, true}) {
    testing_support::TempFolder folder;
    write_wrapper_script();
    const std::string command =
        subshell ? "(" + folder.path() + "/reelstow; echo the subshell goes on)" : folder.path() + "/wrapper";
    SCOPED_TRACE(command);
    testing_support::TmuxSession shell("env PS1=shell: bash --norc --noprofile -i");
    ASSERT_TRUE(shell.shows("shell:"));
    shell.keys("'" + command + "' Enter");
    ASSERT_TRUE(shell.shows(kLanguageQuestion));
    const pid_t job = child_of(shell.window_process());
    const pid_t program = child_of(job);
    ASSERT_GT(program, 0);
    shell.keys("C-z");
    EXPECT_TRUE(shell.shows("Stopped"));
    EXPECT_TRUE(is_stopped(job));
    EXPECT_FALSE(shell.on_alternate_screen()) << shell.screen();
    shell.keys("clear Enter jobs Enter");
    EXPECT_TRUE(shell.shows("Stopped")) << "jobs lists the job as stopped";
    shell.keys("fg Enter");
    EXPECT_TRUE(shell.shows(kLanguageQuestion));
    EXPECT_TRUE(shell.on_alternate_screen());
    shell.keys("e");
    EXPECT_TRUE(shell.shows("Files are beeing analyzed."));
    kill(program, SIGTERM);  // ended while the shell still runs, as in the test above
    EXPECT_TRUE(has_ended(program));
  }
}

TEST(ProgramInATerminal, CtrlZIsNoKeyAndDoesNothingWhereNoShellCouldContinueTheProgram) {
  testing_support::TempFolder folder;
  testing_support::write_file("a.kla", testing_support::koala_picture(1));
  ProgramOnPseudoTerminal program(REELSTOW_BIN, Start::kAsSessionLeader);
  ASSERT_TRUE(program.shows(kLanguageQuestion)) << program.screen();
  program.type("\x1a");
  program.type("e");
  ASSERT_TRUE(program.shows("(wihtout .reu extension) ?")) << program.screen();
  program.type("a\x1a" "b");
  EXPECT_TRUE(program.shows("(wihtout .reu extension) ? ab")) << program.screen();
  program.signal(SIGTERM);
  EXPECT_TRUE(exited_with(program.ends(), 0));
  EXPECT_TRUE(given_back(program));
}

TEST(ProgramInATerminal, AWritePastTheFileSizeLimitFailsAndIsReportedByItsStep) {
  testing_support::TempFolder folder;
  testing_support::write_file("0001.bmp", "");
  ProgramOnPseudoTerminal program(LISTQUILL_BIN, Start::kByAShell, [] {
    const rlimit no_file_bytes{0, 0};
    setrlimit(RLIMIT_FSIZE, &no_file_bytes);
  });
  // The listing cannot be written, and the listing step says so.
  EXPECT_TRUE(program.shows("Error : the folder listing dir.txt cannot be made or read !")) << program.screen();
  program.type(" ");
  EXPECT_TRUE(exited_with(program.ends(), 0));
  EXPECT_TRUE(given_back(program));
}

}  // namespace
