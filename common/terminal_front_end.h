// The front end that shows the window in a terminal and reads its keys:
// raw mode, alternate screen, saved title, throttled drawing, keys decoded
// as they are read, the error dialog as a box with Yes and No.
//
// Error contract: nothing here throws for a terminal that fails; a terminal
// that hangs up or cannot be read counts as a close request.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/screen_drawing.h"

namespace common {

class TerminalFrontEnd : public FrontEnd {
 public:
  /// Takes over the terminal on `input` and `output`; `true_colour` draws
  /// 24-bit colour, else the nearest of the 256-colour set.
  TerminalFrontEnd(int input, int output, bool true_colour);
  /// Restores the terminal.
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  /// Draws the changes; an update that is not urgent is left for later when
  /// the last drawing is less than a frame ago.
  void show(const Window& window, bool urgent) override;
  void wait_for_input(KeyQueue& keys, std::chrono::milliseconds timeout) override;
  bool close_requested() const override;
  /// Yes: y, Y, j, J, or Enter on Yes. No: n, N, or Enter on No; Esc does
  /// nothing, since a box of Yes and No has no cancel.
  /// Tab, Shift+Tab and the four arrows move between the buttons.
  bool error_dialog(const Window& window, int number, std::string_view text) override;

 private:
  /// Draws the window the program showed last.
  void draw_program_window();
  /// Draws `window` (the program's, or the error dialog over it).
  void draw(const Window& window);
  void write_out(const std::string& bytes) const;
  bool wait_readable(std::chrono::milliseconds timeout);
  /// A key as read from the terminal, and whether it came in a paste.
  struct ReadKey {
    Key key;
    bool pasted;
  };
  /// Reads and decodes what the terminal sends within `timeout`.
  std::vector<ReadKey> read_keys(std::chrono::milliseconds timeout);
  /// True shortly after the program waited for a key (kWaitLingers).
  bool still_waiting() const;
  /// Keeps keys read while the program waited (`waiting`) or was busy.
  void keep(const std::vector<ReadKey>& keys, bool waiting);
  /// Decides which of the keys kept since the queue was last seen reach it.
  void sort_in(const KeyQueue& queue);
  void note_resize();
  /// Answers the dialog from one key: Yes, No, or nothing (the choice may move).
  static std::optional<bool> dialog_answer(Key key, bool& yes_chosen);

  int input_;
  int output_;
  DrawOptions options_;
  ScreenDrawer drawer_;
  const Window* last_window_ = nullptr;
  std::optional<std::uint64_t> drawn_version_;  ///< the version of last_window_ the terminal shows
  bool frame_waiting_ = false;
  std::chrono::steady_clock::time_point last_draw_{};
  std::string unread_;          ///< the start of an unfinished key sequence
  bool pasting_ = false;        ///< the terminal is between the two markers of a paste
  /// A key read since the queue was last seen.
  struct ArrivedKey {
    Key key;
    bool typed_while_busy;
  };
  std::vector<ArrivedKey> arrived_;
  std::deque<Key> held_;        ///< keys for the queue, handed on as it takes them
  bool close_requested_ = false;
  bool idle_ = false;           ///< the last look for input found none
  bool shown_since_look_ = false;  ///< the window changed since the last look for input
  std::chrono::steady_clock::time_point waiting_until_{};  ///< the program counts as waiting until then
};

}  // namespace common
