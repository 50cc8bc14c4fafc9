/*
 * Checks that standard input and output can show the window, then runs the program there and
 * reports escaping standard exceptions on stderr. The checks come first, so a refused start leaves
 * the working folder, signal handlers and terminal modes untouched. The front end lives only
 * inside the inner call, so its destructor has given the screen back before a message is printed.
 */
#include "common/terminal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "common/terminal_control.h"
#include "common/terminal_front_end.h"
#include "common/working_folder.h"

namespace common {
namespace {

bool announces_true_colour() {
  const char* colour = std::getenv("COLORTERM");
  // The match is exact: "TrueColor" gives false, as an unset variable does, and the nearest of 256
  // colours are drawn.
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
  // ProgramEnd stops here as a normal end, giving status 0; other exceptions unwind through the
  // front end to the caller.
  try {
    program(console);
  } catch (const ProgramEnd&) {
  }
}

}  // namespace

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
    // Must precede the takeover, so that an ending signal during it already meets the handler that
    // restores the terminal.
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
