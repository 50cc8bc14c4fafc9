#include "common/terminal_front_end.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "common/error_box.h"
#include "common/key_decoder.h"
#include "common/terminal_control.h"

namespace common {
namespace {

using std::chrono::milliseconds;

// Drawing is sent at most once a frame unless it is urgent (the program waits).
constexpr milliseconds kFrame{30};
// How long the rest of an escape sequence may take before a lone ESC is Esc.
constexpr milliseconds kSequencePause{50};
// A key poll that keeps finding nothing sleeps this long, so a polling loop costs no processor time;
// never while a key is waiting in the queue.
constexpr milliseconds kIdleNap{5};
constexpr milliseconds kDialogWait{100};
// How long after its last wait for a key the program still counts as waiting:
// the echo of a line entry and the next question come well within it, and
// nobody types 15 keys in it.
constexpr milliseconds kWaitLingers{250};

ScreenSize terminal_size(int output) {
  winsize size{};
  // An unknown or zero size falls back to the ScreenSize defaults, the full size of the window.
  if (ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return {size.ws_row, size.ws_col};
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(int input, int output, bool true_colour)
    : input_(input), output_(output), options_{true_colour, terminal_size(output)} {
  take_over_terminal(input, output);
}

TerminalFrontEnd::~TerminalFrontEnd() { restore_terminal(); }

void TerminalFrontEnd::show(const Window& window, bool urgent) {
  const bool unchanged = &window == last_window_ && drawn_version_ == window.version() && !full_redraw_due();
  last_window_ = &window;
  if (!unchanged) shown_since_look_ = true;
  if (!urgent && std::chrono::steady_clock::now() - last_draw_ < kFrame) {
    frame_waiting_ = true;
    return;
  }
  if (!unchanged) draw_program_window();
  keep(read_keys(milliseconds{0}), still_waiting());
}

// Which keys reach the queue. A key typed while the program is busy (it asks
// for no key) finds the queue as the program left it and is lost when 15 keys
// are pending before it. Keys that arrive while the program waits for a key
// (a timed wait, a polling loop, the error dialog, and for kWaitLingers after
// any of them, which covers a line entry's echo between two keys) and every
// key of a paste all arrive: they are held here and handed on, in order, as
// the queue takes them. A busy key read while drawing is decided at the next
// look, as the program takes no key between the two.
void TerminalFrontEnd::wait_for_input(KeyQueue& keys, milliseconds timeout) {
  if (last_window_ && (frame_waiting_ || full_redraw_due())) draw_program_window();
  // A timed wait, or a poll that follows an empty one with nothing shown
  // between (a polling loop), is the program waiting for a key.
  const bool asking = timeout.count() > 0 || (idle_ && !shown_since_look_);
  sort_in(keys);
  if (held_.empty()) {
    // A key already waiting in the queue is the program's at once: no nap, no wait.
    const milliseconds wait = !keys.empty() ? milliseconds{0} : timeout.count() == 0 && idle_ ? kIdleNap : timeout;
    keep(read_keys(wait), asking || still_waiting());
    sort_in(keys);
  }
  if (last_window_ && full_redraw_due()) draw_program_window();
  idle_ = held_.empty();
  shown_since_look_ = false;
  while (!held_.empty() && keys.push(held_.front())) held_.pop_front();
  if (asking) waiting_until_ = std::chrono::steady_clock::now() + kWaitLingers;
}

bool TerminalFrontEnd::close_requested() const { return close_requested_ || close_signalled(); }

bool TerminalFrontEnd::error_dialog(const Window& window, int number, std::string_view text) {
  bool yes_chosen = true;
  std::optional<bool> answer;
  while (!answer) {
    draw(with_error_box(window, number, text, yes_chosen));
    if (close_requested()) answer = false;
    std::vector<ReadKey> keys = read_keys(kDialogWait);
    auto key = keys.begin();
    while (!answer && key != keys.end()) answer = dialog_answer((key++)->key, yes_chosen);
    // The keys typed after the answer are for the questions that follow.
    keys.erase(keys.begin(), key);
    keep(keys, true);
  }
  draw(window);
  waiting_until_ = std::chrono::steady_clock::now() + kWaitLingers;
  return *answer;
}

std::optional<bool> TerminalFrontEnd::dialog_answer(Key key, bool& yes_chosen) {
  switch (key.code) {
    case 'y': case 'Y': case 'j': case 'J': return true;
    case 'n': case 'N': return false;
    case 13: return yes_chosen;
    case 9: yes_chosen = !yes_chosen; return std::nullopt;
    case 0: break;
    default: return std::nullopt;
  }
  if (key.scan == scan::kLeft || key.scan == scan::kRight || key.scan == scan::kUp || key.scan == scan::kDown ||
      key.scan == scan::kShiftTab) {
    yes_chosen = !yes_chosen;
  }
  return std::nullopt;
}

void TerminalFrontEnd::draw_program_window() {
  draw(*last_window_);
  // Must follow draw(), which empties drawn_version_.
  drawn_version_ = last_window_->version();
}

void TerminalFrontEnd::draw(const Window& window) {
  drawn_version_.reset();
  if (full_redraw_due()) note_resize();
  write_out(drawer_.draw(window, options_));
  last_draw_ = std::chrono::steady_clock::now();
  frame_waiting_ = false;
}

void TerminalFrontEnd::note_resize() {
  clear_full_redraw();
  options_.size = terminal_size(output_);
  drawer_.forget();
}

void TerminalFrontEnd::write_out(const std::string& bytes) const { write_all(output_, bytes.data(), bytes.size()); }

bool TerminalFrontEnd::wait_readable(milliseconds timeout) {
  pollfd input{input_, POLLIN, 0};
  // A timeout and an interruption by a signal both count as nothing to read.
  if (poll(&input, 1, static_cast<int>(timeout.count())) <= 0) return false;
  if (input.revents & POLLIN) return true;
  close_requested_ = true;  // the terminal hung up
  return false;
}

std::vector<TerminalFrontEnd::ReadKey> TerminalFrontEnd::read_keys(milliseconds timeout) {
  std::vector<ReadKey> keys;
  bool suspend = false;
  const auto take = [&](bool paused) {
    DecodedInput decoded = decode_keys(unread_, paused);
    auto mark = decoded.paste_marks.begin();
    for (std::size_t i = 0; i <= decoded.keys.size(); ++i) {
      for (; mark != decoded.paste_marks.end() && mark->before == i; ++mark) pasting_ = mark->starts;
      if (i < decoded.keys.size()) keys.push_back({decoded.keys[i], pasting_});
    }
    close_requested_ = close_requested_ || decoded.close_request;
    suspend = suspend || decoded.suspend_request;
    unread_.erase(0, decoded.used);
  };
  if (!wait_readable(timeout)) return keys;
  while (true) {
    char buffer[4096];
    const ssize_t length = ::read(input_, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) {
      close_requested_ = true;  // the terminal is gone
      break;
    }
    unread_.append(buffer, static_cast<std::size_t>(length));
    take(false);
    if (unread_.empty()) break;
    if (!wait_readable(kSequencePause)) {
      take(true);
      break;
    }
  }
  if (suspend) stop_on_request();
  return keys;
}

bool TerminalFrontEnd::still_waiting() const { return std::chrono::steady_clock::now() < waiting_until_; }

void TerminalFrontEnd::keep(const std::vector<ReadKey>& keys, bool waiting) {
  for (const ReadKey& read : keys) arrived_.push_back({read.key, !waiting && !read.pasted});
}

void TerminalFrontEnd::sort_in(const KeyQueue& queue) {
  for (const ArrivedKey& arrived : arrived_) {
    // A key typed while the program is busy finds the queue as the program
    // left it: with 15 keys pending before it, it is lost.
    if (arrived.typed_while_busy && queue.size() + held_.size() >= KeyQueue::kSlots - 1) continue;
    held_.push_back(arrived.key);
  }
  arrived_.clear();
}

}  // namespace common
