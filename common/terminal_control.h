// The terminal's modes and the signals around them: taking the terminal over
// (raw mode, alternate screen) and giving it back, the handlers of every
// signal a program in a terminal meets (close requests, resize, stop and
// continue, the signals that end the process), and what they note for the
// front end. Whatever a handler calls here is safe in a signal handler.
#pragma once

#include <cstddef>

namespace common {

/// Saves the modes of the terminal on `input`, puts it in raw mode and takes
/// its screen on `output` over: title saved, alternate screen, cursor hidden,
/// pastes marked.
void take_over_terminal(int input, int output);

/// Puts the terminal back as the program found it: main screen, cursor
/// shown, title restored, the saved terminal modes. Safe in a signal
/// handler; does nothing when the terminal is not taken over.
void restore_terminal();

/// Installs the handlers of the close requests, the resize, stop and
/// continue, and of every signal that ends the process; the terminal is also
/// restored at exit.
void install_signal_handlers();

/// Gives the terminal back and stops the program's whole process group (the
/// job a shell started: the program, or the script or subshell that runs it)
/// as signal `number` (SIGTSTP, SIGTTIN, SIGTTOU) stops it; once continued in
/// the foreground, takes the terminal again and has the window drawn in full
/// at the next chance. Safe in a signal handler; a process that nothing can
/// continue goes on at once.
void stop_with_terminal_given_back(int number);
/// Ctrl+Z: stops as SIGTSTP does where a shell can continue the program; a
/// session's leader (started straight from a terminal window) would never be
/// continued, so there it does nothing.
void stop_on_request();

/// True after a close request by signal (SIGINT, SIGHUP, SIGTERM).
bool close_signalled();
/// Notes that the terminal was resized (from the SIGWINCH handler).
void note_resize_signal();
/// True when the window must be drawn in full: the terminal was resized, or
/// given back and taken again.
bool full_redraw_due();
/// The full drawing is under way: clears full_redraw_due().
void clear_full_redraw();

/// Writes all of `bytes` to `output`, going on after a signal; safe in a signal handler.
void write_all(int output, const char* bytes, std::size_t length);

}  // namespace common
