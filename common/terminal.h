// The terminal front end: shows the window in the terminal the program was
// started from and reads its keys. Raw mode, alternate screen, 24-bit colour
// (or the nearest of 256 colours), code page 437 glyphs as UTF-8; the
// terminal is restored on every way out.
#pragma once

#include <functional>

#include "common/console.h"

namespace common {

/// Runs a program in the terminal: enters the working folder, sets up the
/// terminal, runs `program` with a console, and restores the terminal on
/// every way out (end, close request, No in the error dialog, a crash signal,
/// an exception). Returns the process exit status (0).
int run_in_terminal(const char* argv0, const std::function<void(Console&)>& program);

}  // namespace common
