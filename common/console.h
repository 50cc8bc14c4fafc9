// The console a program talks through: the window model, the key queue and
// the front end that shows the one and feeds the other (a terminal, or a
// script in tests). Both programs use only this for the screen and keyboard.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/key_queue.h"
#include "common/window.h"

namespace common {

/// Shows the window and delivers keys. Implemented by the terminal front end
/// and by the scripted front end of the tests.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  /// Shows the window as it is now. `urgent` is false for the updates made
  /// while the program is busy, which a front end may skip to save time.
  virtual void show(const Window& window, bool urgent) = 0;
  /// Waits at most `timeout` for input and puts the keys that arrived into
  /// the queue (a key that finds the queue full is lost).
  virtual void wait_for_input(KeyQueue& keys, std::chrono::milliseconds timeout) = 0;
  /// True once the user asked to close the window.
  virtual bool close_requested() const = 0;
  /// The error dialog over the window: title "Unhandled Error #N", three text
  /// lines. Returns true for Yes.
  virtual bool error_dialog(const Window& window, int number, std::string_view text) = 0;
};

class Console {
 public:
  /// Installs the console's error dialog for its lifetime.
  explicit Console(FrontEnd& front_end);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Window& window() { return window_; }
  const Window& window() const { return window_; }
  KeyQueue& keys() { return keys_; }

  // The window operations, each followed by a (non-urgent) update of the front end.
  void set_title(std::string_view title);
  void set_palette(int entry, std::uint32_t value);
  void set_text_colour(int foreground);
  void clear();
  void print_item(std::string_view text);
  void print_number_item(float value);
  void print_number_item(std::int64_t value);
  void line_end();
  void print_prompt(std::string_view text);
  /// One print item followed by a line end: the common "print a line".
  void print_line(std::string_view text);
  /// Each text as a line of its own (print_line).
  void print_lines(std::initializer_list<std::string_view> lines);
  /// The texts as print items of one line, then a line end.
  void print_items_line(std::initializer_list<std::string_view> items);
  /// A message of phrases as one line: each phrase a print item that carries
  /// the blank behind it, so the fit rule moves a phrase that does not fit the
  /// row whole to the next one; then a line end.
  void print_phrases_line(const std::vector<std::string>& phrases);
  void place_cursor(int row, int column);
  int cursor_row() const { return window_.cursor_row(); }

  /// Key poll: the oldest pending key or the empty text; never waits (but
  /// takes in what the front end has already received). A close request ends the program.
  std::string key_poll();
  /// The next key, waiting (asleep) until one arrives: what a polling loop
  /// over key_poll() that drops the empty results would return. A close
  /// request ends the program (throws ProgramEnd).
  std::string next_key();
  /// Shows the window now (before a long piece of work, for example).
  void refresh();
  /// End program: ends at once (throws ProgramEnd).
  [[noreturn]] void end_program();

  /// Makes the console operations of its lifetime one statement of the
  /// program, as a question is one however many keys, polls and echoes it
  /// takes: the error dialog's line number then names the same statement
  /// whatever the user typed before and however long it took. Statements
  /// may nest; only the outermost counts.
  class Statement {
   public:
    explicit Statement(Console& console) : console_(console) { ++console_.open_statements_; }
    ~Statement() {
      --console_.open_statements_;
      console_.statement_done();
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

   private:
    Console& console_;
  };

 private:
  /// Counts a statement done, unless it is part of one still open.
  void statement_done();
  /// Shows the change to the front end; a close request ends the program here.
  void changed();
  /// Takes in the input of at most `timeout`, then polls the queue.
  std::string take_key(std::chrono::milliseconds timeout);
  /// Throws ProgramEnd once the user asked to close the window.
  void end_on_close_request() const;
  bool show_error_dialog(int number);

  FrontEnd& front_end_;
  Window window_;
  KeyQueue keys_;
  /// The statements done so far: every console operation, a Statement as
  /// one. The error dialog names the one running now (the next) after "Line: ".
  std::uint32_t statements_done_ = 0;
  int open_statements_ = 0;
  ScopedErrorDialog dialog_;
};

}  // namespace common
