#include "common/terminal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <string>

#include "common/terminal_front_end.h"

namespace common {
namespace {

bool is_program_file(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

/// The folder in PATH that holds a program started by its bare name; empty when none does.
std::string folder_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    // An empty entry of PATH is the current folder.
    const std::string folder = end == start ? std::string(".") : folders.substr(start, end - start);
    if (is_program_file(folder + "/" + name)) return folder;
    start = end + 1;
  }
  return "";
}

/// The folder of the real program file, for a start that names no file.
std::string folder_of_real_file() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string file(path, static_cast<std::size_t>(length));
  return file.substr(0, std::max<std::size_t>(file.rfind('/'), 1));
}

std::string program_folder(const std::string& argv0) {
  const std::size_t slash = argv0.rfind('/');
  if (slash == 0) return "/";
  if (slash != std::string::npos) return argv0.substr(0, slash);
  const std::string found = folder_on_path(argv0);
  return found.empty() ? folder_of_real_file() : found;
}

extern "C" void on_close_signal(int) { note_close_signal(); }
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

bool announces_true_colour() {
  const char* colour = std::getenv("COLORTERM");
  return colour && (std::strcmp(colour, "truecolor") == 0 || std::strcmp(colour, "24bit") == 0);
}

/// True when TERM names a terminal that can show the window: set, and not "dumb".
bool terminal_can_show_window() {
  const char* term = std::getenv("TERM");
  return term && *term && std::strcmp(term, "dumb") != 0;
}

void run_on_terminal(const std::function<void(Console&)>& program) {
  TerminalFrontEnd front_end(STDIN_FILENO, STDOUT_FILENO, announces_true_colour());
  Console console(front_end);
  try {
    program(console);
  } catch (const ProgramEnd&) {
  }
}

}  // namespace

void enter_working_folder(const char* argv0) {
  const std::string folder = program_folder(argv0 ? argv0 : "");
  if (folder.empty() || chdir(folder.c_str()) != 0) {
    std::string message = "cannot enter the program's folder ";
    message += folder;
    message += ": ";
    message += std::strerror(errno);
    throw std::runtime_error(message);
  }
}

int run_in_terminal(const char* argv0, const std::function<void(Console&)>& program) {
  const char* name = argv0 ? argv0 : "program";
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: needs a terminal: start it in a terminal window, with standard input and output not redirected.\n", name);
    return 1;
  }
  if (!terminal_can_show_window()) {
    std::fprintf(stderr,
                 "%s: needs a terminal that can show its window: TERM is not set or is \"dumb\"; "
                 "start it in a terminal window such as xterm.\n",
                 name);
    return 1;
  }
  try {
    enter_working_folder(argv0);
    install_signal_handlers();
    run_on_terminal(program);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: Out of memory\n", name);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", name, error.what());
    return 1;
  }
  return 0;
}

}  // namespace common
