#include "common/terminal_control.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <span>
#include <string_view>

namespace common {
namespace {

// Save the title and enter the alternate screen; no line wrap at the right
// edge, cursor hidden, pastes marked as such (bracketed paste); and back.
constexpr std::string_view kEnterScreen = "\x1b[22;0t\x1b[?1049h";
constexpr std::string_view kScreenModes = "\x1b[?7l\x1b[?25l\x1b[?2004h";
constexpr std::string_view kGiveBack = "\x1b[0m\x1b[?2004l\x1b[?25h\x1b[?7h\x1b[?1049l\x1b[23;0t";

void send(int output, std::string_view bytes) { write_all(output, bytes.data(), bytes.size()); }

// What restore_terminal() needs, kept where a signal handler can reach it.
struct TakenOver {
  int input = -1;
  int output = -1;
  termios modes{};  ///< as the program found them
  termios raw{};    ///< the program's own
  bool has_modes = false;
};
TakenOver taken_over;
volatile std::sig_atomic_t terminal_taken = 0;
volatile std::sig_atomic_t close_signal = 0;
volatile std::sig_atomic_t resize_signal = 0;
volatile std::sig_atomic_t continue_signals = 0;  ///< SIGCONTs received

void enter_raw_mode(int input) {
  taken_over.has_modes = tcgetattr(input, &taken_over.modes) == 0;
  if (!taken_over.has_modes) return;
  termios& raw = taken_over.raw;
  raw = taken_over.modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // Ctrl+C arrives as a byte, which the key decoder makes the close request.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(input, TCSANOW, &raw);
}

/// False while the terminal, the program's controlling terminal, has another
/// process group in the foreground: the program runs behind the shell.
bool in_foreground() {
  const pid_t foreground = tcgetpgrp(taken_over.input);
  return foreground == -1 || foreground == getpgrp();
}

/// Stops the program's whole process group as signal `number` (SIGTSTP,
/// SIGTTIN, SIGTTOU) stops it, as a shell stops a job: a script or subshell
/// that started the program stops with it, so that the shell gets the
/// terminal back and its fg continues them all. Also from that signal's
/// handler; returns once continued.
void stop_job_as(int number) {
  sigset_t only;
  sigset_t mask;
  sigemptyset(&only);
  sigaddset(&only, number);
  // Blocked while the default action is put in place, the signal the group
  // sends stops the program once, when let through: together with one that
  // came from elsewhere meanwhile, it is still one stop.
  sigprocmask(SIG_BLOCK, &only, &mask);
  struct sigaction stop {};
  struct sigaction previous {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(number, &stop, &previous);
  kill(0, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  sigaction(number, &previous, nullptr);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
}

/// Continued behind the shell (bg, kill -CONT), the terminal is the shell's:
/// the program stops again with its job, as one that touches the terminal
/// from behind is stopped (SIGTTOU), until it is continued in the
/// foreground; there fg continues it (a shell's fg sends no continue to a
/// job that runs). A stop that nothing could continue does not happen, and
/// the program goes on. Where SIGCONT waits (in its own handler), one stop
/// is made: the continue that ends it runs the handler again.
void stop_while_behind_the_shell() {
  while (!in_foreground()) {
    const std::sig_atomic_t continued = continue_signals;
    stop_job_as(SIGTTOU);
    if (continue_signals == continued) break;
  }
}

/// Puts the program's own modes back after a stop, the terminal's and the
/// screen's (a shell's line editor turns marked pastes off), and has the
/// window drawn in full: the size may have changed meanwhile, and the screen
/// was the shell's.
void retake_modes() {
  if (taken_over.has_modes) tcsetattr(taken_over.input, TCSANOW, &taken_over.raw);
  send(taken_over.output, kScreenModes);
  resize_signal = 1;
}

/// After a stop the program did not see (SIGSTOP), or any continue: in the
/// foreground, takes the terminal's modes again and has the window drawn in
/// full; behind the shell, leaves the terminal alone and stops until fg.
void note_continue_signal() {
  continue_signals = continue_signals + 1;
  // Given back by a stop's handler, which takes it again itself.
  if (!terminal_taken) return;
  const int saved_errno = errno;
  stop_while_behind_the_shell();
  if (in_foreground()) retake_modes();
  errno = saved_errno;
}

extern "C" void on_close_signal(int) { close_signal = 1; }
extern "C" void on_resize_signal(int) { note_resize_signal(); }
extern "C" void on_stop_signal(int number) { stop_with_terminal_given_back(number); }
extern "C" void on_continue_signal(int) { note_continue_signal(); }

// A signal that ends the process (a crash among them) puts the terminal back
// first, then ends it as it would have.
extern "C" void on_ending_signal(int number) {
  restore_terminal();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

// The signals whose default action ends the process, apart from the close
// requests (SIGINT, SIGHUP, SIGTERM) and SIGXFSZ.
constexpr int kEndingSignals[] = {SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
                                  SIGPIPE, SIGALRM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR, SIGSYS};
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

/// Installs `handler` for signal `number`; the signals `blocked` wait while it runs.
void handle(int number, void (*handler)(int), int flags, std::span<const int> blocked = {}) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  for (int waiting : blocked) sigaddset(&action.sa_mask, waiting);
  sigaction(number, &action, nullptr);
}

}  // namespace

void take_over_terminal(int input, int output) {
  close_signal = 0;
  resize_signal = 0;
  taken_over.input = input;
  taken_over.output = output;
  enter_raw_mode(input);
  terminal_taken = 1;
  send(output, kEnterScreen);
  send(output, kScreenModes);
}

void restore_terminal() {
  if (!terminal_taken) return;
  terminal_taken = 0;
  send(taken_over.output, kGiveBack);
  if (taken_over.has_modes) tcsetattr(taken_over.input, TCSANOW, &taken_over.modes);
}

void install_signal_handlers() {
  for (int number : {SIGINT, SIGHUP, SIGTERM}) handle(number, on_close_signal, 0);
  handle(SIGWINCH, on_resize_signal, 0);
  // One stop at a time: a second stop signal waits until the first has been continued.
  for (int number : kStopSignals) handle(number, on_stop_signal, SA_RESTART, kStopSignals);
  handle(SIGCONT, on_continue_signal, SA_RESTART);
  // A write past the file size limit then fails, and the step reports it as a failed write.
  handle(SIGXFSZ, SIG_IGN, 0);
  for (int number : kEndingSignals) handle(number, on_ending_signal, SA_RESETHAND);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) handle(number, on_ending_signal, SA_RESETHAND);
  std::atexit(restore_terminal);
}

void stop_with_terminal_given_back(int number) {
  const int saved_errno = errno;
  const bool taken = terminal_taken;
  restore_terminal();
  stop_job_as(number);
  if (taken) {
    stop_while_behind_the_shell();
    send(taken_over.output, kEnterScreen);
    retake_modes();
    terminal_taken = 1;
  }
  errno = saved_errno;
}

void stop_on_request() {
  if (getsid(0) != getpid()) stop_with_terminal_given_back(SIGTSTP);
}

bool close_signalled() { return close_signal; }
void note_resize_signal() { resize_signal = 1; }
bool full_redraw_due() { return resize_signal; }
void clear_full_redraw() { resize_signal = 0; }

void write_all(int output, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(output, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace common
