#include "support/program_on_pseudo_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace testing_support {
namespace {

constexpr auto kPatience = std::chrono::seconds(10);

/// The child's side: the pseudo-terminal as its standard streams, then the program.
[[noreturn]] void start_program(int terminal, ProgramOnPseudoTerminal::Start start,
                                const std::function<void()>& prepare) {
  if (start == ProgramOnPseudoTerminal::Start::kAsSessionLeader) {
    setsid();
    ioctl(terminal, TIOCSCTTY, 0);
  } else {
    setpgid(0, 0);
  }
  for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, stream);
  if (terminal > STDERR_FILENO) close(terminal);
  setenv("TERM", "xterm-256color", 1);
  setenv("COLORTERM", "truecolor", 1);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (prepare) prepare();
  execl("./program", "./program", static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

ProgramOnPseudoTerminal::ProgramOnPseudoTerminal(const std::string& program, Start start,
                                                 const std::function<void()>& prepare) {
  std::filesystem::create_symlink(program, "program");
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master_, &terminal_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  modes_at_start_ = modes();
  child_ = fork();
  if (child_ == 0) {
    close(master_);
    start_program(terminal_, start, prepare);
  }
}

ProgramOnPseudoTerminal::~ProgramOnPseudoTerminal() {
  if (!ended_ && child_ > 0) {
    kill(-child_, SIGKILL);  // with whatever a script started
    waitpid(child_, nullptr, 0);
  }
  close(master_);
  close(terminal_);
}

bool ProgramOnPseudoTerminal::read_output(int wait_ms) {
  pollfd readable{master_, POLLIN, 0};
  if (poll(&readable, 1, wait_ms) <= 0 || !(readable.revents & POLLIN)) return false;
  char buffer[4096];
  const ssize_t length = read(master_, buffer, sizeof buffer);
  if (length <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(length));
  shown_.write(std::string_view(buffer, static_cast<std::size_t>(length)));
  return true;
}

template <typename Done>
bool ProgramOnPseudoTerminal::waits(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    read_output(20);
  }
  return true;
}

bool ProgramOnPseudoTerminal::writes(std::string_view bytes) {
  return waits([&] {
    const std::size_t at = output_.find(bytes, found_);
    if (at == std::string::npos) return false;
    found_ = at + bytes.size();
    return true;
  });
}

bool ProgramOnPseudoTerminal::shows(std::string_view text) {
  return waits([&] { return screen().find(text) != std::string::npos; });
}

void ProgramOnPseudoTerminal::type(std::string_view bytes) const {
  if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("typing failed");
}

void ProgramOnPseudoTerminal::signal(int number) const { kill(child_, number); }

void ProgramOnPseudoTerminal::continue_job() const { kill(-child_, SIGCONT); }

void ProgramOnPseudoTerminal::shell_takes_over() const {
  tcsetattr(terminal_, TCSANOW, &modes_at_start_);
  constexpr char kPrompt[] = "\x1b[?2004l\x1b[H\x1b[2Jshell$ ";
  if (write(terminal_, kPrompt, sizeof kPrompt - 1) != sizeof kPrompt - 1) throw std::runtime_error("the prompt was not written");
}

bool ProgramOnPseudoTerminal::stops() {
  int status = 0;
  if (!waits([&] { return waitpid(child_, &status, WNOHANG | WUNTRACED) == child_; })) return false;
  ended_ = !WIFSTOPPED(status);
  while (read_output(20)) {
  }
  return WIFSTOPPED(status);
}

std::optional<int> ProgramOnPseudoTerminal::ends() {
  int status = 0;
  if (!waits([&] { return waitpid(child_, &status, WNOHANG) == child_; })) return std::nullopt;
  ended_ = true;
  while (read_output(20)) {
  }
  return status;
}

termios ProgramOnPseudoTerminal::modes() const {
  termios modes{};
  tcgetattr(terminal_, &modes);
  return modes;
}

std::string ProgramOnPseudoTerminal::screen() const {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += shown_.row_text(row, 80) + "\n";
  return text;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace testing_support
