#include "common/terminal_front_end.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/line_entry.h"
#include "common/terminal_control.h"
#include "support/processor_share.h"
#include "support/terminal_fixture.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using common::TerminalFrontEnd;
using common::Window;
using testing_support::EmulatedTerminal;

/// Everything readable from `fd` until it stays quiet for `quiet`.
std::string read_until_quiet(int fd, std::chrono::milliseconds quiet = 30ms) {
  // The timeout starts again after each read, so output arriving in bursts less than `quiet` apart
  // is collected as one.
  std::string bytes;
  pollfd readable{fd, POLLIN, 0};
  char buffer[4096];
  while (poll(&readable, 1, static_cast<int>(quiet.count())) > 0) {
    const ssize_t length = read(fd, buffer, sizeof buffer);
    // A closed terminal side makes poll return at once and read fail; without this exit the loop
    // would spin.
    if (length <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(length));
  }
  return bytes;
}

/// A pseudo-terminal of 25 x 80 cells: the front end works on its terminal
/// side, the test types and reads on the other.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master_, &terminal_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
  }
  ~PseudoTerminal() {
    close(master_);
    close(terminal_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int terminal() const { return terminal_; }
  void type(std::string_view bytes) const { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  /// Waits until what was typed can be read on the terminal side.
  void wait_until_typed() const {
    pollfd readable{terminal_, POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 5000), 1);
  }
  /// Passes what the program wrote on to the emulated terminal.
  void show_on(EmulatedTerminal& emulated) const { emulated.write(read_until_quiet(master_)); }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

/// Takes keys as a waiting program does until `count` keys are taken, a
/// close is requested or `patience` has passed, and returns the key poll texts.
std::vector<std::string> take_keys(TerminalFrontEnd& front_end, std::size_t count,
                                   std::chrono::milliseconds patience = 1s) {
  common::KeyQueue queue;
  std::vector<std::string> texts;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (texts.size() < count && !front_end.close_requested() && std::chrono::steady_clock::now() < deadline) {
    front_end.wait_for_input(queue, 20ms);
    while (!queue.empty()) texts.push_back(queue.poll());
  }
  return texts;
}

// The front end lives in an inner block, so that its destructor has run before the second half
// compares the terminal with its state at the start.
TEST(TerminalFrontEnd, TakesOverTheTerminalAndGivesItBackAsItWas) {
  PseudoTerminal pty;
  termios before{};
  tcgetattr(pty.terminal(), &before);
  EmulatedTerminal emulated;
  {
    TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
    termios raw{};
    tcgetattr(pty.terminal(), &raw);
    // With these flags off, keys arrive at once and without echo, and Ctrl+C comes as a byte
    // instead of a signal.
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
    Window window;
    window.set_title("Listquill");
    // Colour 15 gets a grey of its own, so the check below proves that the window's palette
    // reaches the terminal.
    window.set_palette(15, Window::rgb(0x95, 0x95, 0x95));
    window.set_text_colour(15);
    // Byte DB is the full block in the PC code page and must come out as U+2588; after the six
    // characters of "Hallo " it stands in column 7.
    window.print_prompt("Hallo \xdb");
    front_end.show(window, true);
    pty.show_on(emulated);
    EXPECT_TRUE(emulated.properties().alternate_screen);
    EXPECT_FALSE(emulated.properties().cursor_visible);
    EXPECT_EQ(emulated.properties().title, "Listquill");
    EXPECT_EQ(emulated.glyph(1, 1), U'H');
    EXPECT_EQ(emulated.glyph(1, 7), U'\u2588');
    EXPECT_EQ(emulated.foreground(1, 7), 0x959595u);
  }
  // Reads what the destructor wrote; the same emulator is used on, so its modes show the change
  // back.
  pty.show_on(emulated);
  EXPECT_FALSE(emulated.properties().alternate_screen);
  EXPECT_TRUE(emulated.properties().cursor_visible);
  termios after{};
  tcgetattr(pty.terminal(), &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST(TerminalFrontEnd, QueuesTheKeysTypedInTheTerminal) {
  PseudoTerminal pty;
  TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
  // Eleven bytes make six keys: cursor up, F1, "D", a two-byte UTF-8 letter, Backspace (sent as
  // 7F) and Enter.
  pty.type("\x1b[A\x1bOPD\xc3\xa4\x7f\r");
  // Up and F1 are expected as a zero byte plus a code, hence the explicit lengths; the letter
  // a-umlaut becomes the single code page byte 84.
  EXPECT_EQ(take_keys(front_end, 6),
            (std::vector<std::string>{std::string("\0H", 2), std::string("\0;", 2), "D", "\x84", "\b", "\r"}));
  // A lone Esc is also the start of a cursor key sequence. It is sent by itself, so the front end
  // has to settle for Esc when nothing follows.
  pty.type("\x1b");
  EXPECT_EQ(take_keys(front_end, 1), std::vector<std::string>{"\x1b"});
  EXPECT_FALSE(front_end.close_requested());
}

/// Sets the erase character of the terminal's modes, as `stty erase` does.
void set_erase(const PseudoTerminal& pty, cc_t erase) {
  termios modes{};
  tcgetattr(pty.terminal(), &modes);
  modes.c_cc[VERASE] = erase;
  tcsetattr(pty.terminal(), TCSANOW, &modes);
}

// The erase characters of most terminals (^?) and of those set to send ^H.
constexpr cc_t kErases[] = {0x7F, 0x08};

TEST(TerminalFrontEnd, BothEraseBytesAreBackspaceWhateverTheEraseCharacterOfTheTerminalModes) {
  for (const cc_t erase : kErases) {
    PseudoTerminal pty;
    set_erase(pty, erase);
    TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
    pty.type("\b\x7f");
    EXPECT_EQ(take_keys(front_end, 2), (std::vector<std::string>{"\b", "\b"})) << int{erase};
  }
}

TEST(TerminalFrontEnd, BothEraseBytesEraseInALineEntryAndNeitherReachesIt) {
  for (const cc_t erase : kErases) {
    PseudoTerminal pty;
    set_erase(pty, erase);
    TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
    common::Console console(front_end);
    pty.type("clipx\by\x7f" "2\r");
    EXPECT_EQ(common::text_question(console, "Dateiname"), "clip2") << int{erase};
  }
}

TEST(TerminalFrontEnd, KeepsOnlyFifteenKeysTypedWhileTheProgramIsBusy) {
  PseudoTerminal pty;
  TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
  common::Console console(front_end);
  pty.type("x");
  EXPECT_EQ(console.next_key(), "x");  // the answer to a question; then the program is busy
  std::this_thread::sleep_for(400ms);
  pty.type("abcdefghijklmnop");
  pty.wait_until_typed();
  console.print_line("busy");  // the busy program prints; the keys are read meanwhile
  console.refresh();
  std::string keys;
  for (int i = 0; i < 15; ++i) keys += console.next_key();
  EXPECT_EQ(keys, "abcdefghijklmno");
  EXPECT_TRUE(take_keys(front_end, 1, 100ms).empty()) << "the sixteenth key is lost";
}

TEST(TerminalFrontEnd, KeysThatArriveWhileTheProgramWaitsAllArriveInOrder) {
  const std::string name = "Ein_Name_von_vierzig_Zeichen_0123456789_";
  ASSERT_EQ(name.size(), 40u);
  PseudoTerminal pty;
  TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
  common::Console console(front_end);
  console.print_prompt("Dateiname");
  std::thread typist([&pty, &name] {
    std::this_thread::sleep_for(200ms);
    pty.type(name + "\rnext");  // at once, as a paste into a terminal that does not mark it
  });
  const std::string entry = common::text_question(console, "Dateiname");
  typist.join();
  EXPECT_EQ(entry, name);
  std::string after;
  for (int i = 0; i < 4; ++i) after += console.next_key();
  EXPECT_EQ(after, "next");
}

TEST(TerminalFrontEnd, AMarkedPasteArrivesWholeEvenWhileTheProgramIsBusy) {
  const std::string pasted = "Zeile, die man aus einem Text kopiert hat";
  PseudoTerminal pty;
  TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
  common::Console console(front_end);
  pty.type("\x1b[200~" + pasted + "\x1b[201~" + "abcdefghijklmnop");
  pty.wait_until_typed();
  console.refresh();  // busy: the paste and the keys typed after it are read meanwhile
  std::string keys;
  for (std::size_t i = 0; i < pasted.size(); ++i) keys += console.next_key();
  EXPECT_EQ(keys, pasted);
  EXPECT_TRUE(take_keys(front_end, 1, 100ms).empty()) << "typed behind a paste that fills the queue";
}

TEST(TerminalFrontEnd, CtrlCAndAltF4AskToClose) {
  // The second text is the xterm sequence for F4 with the Alt modifier. A new front end per case
  // keeps the first close request from satisfying the second.
  for (const std::string keys : {"\x03", "\x1b[1;3S"}) {
    PseudoTerminal pty;
    TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
    pty.type(keys);
    // take_keys() stops at the close request, and the key that caused it must not be queued as
    // well.
    EXPECT_TRUE(take_keys(front_end, 1).empty());
    EXPECT_TRUE(front_end.close_requested()) << testing::PrintToString(keys);
  }
}

TEST(TerminalFrontEnd, KeysTypedAfterTheErrorDialogsAnswerAreForTheQuestionsThatFollow) {
  PseudoTerminal pty;
  TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
  pty.type("xjabcdefghijklmnopqrst");
  EXPECT_TRUE(front_end.error_dialog(Window(), 62, "Line: 1 (in main module)\nInput past end of file\nContinue?"));
  std::string keys;
  for (const std::string& key : take_keys(front_end, 20)) keys += key;
  EXPECT_EQ(keys, "abcdefghijklmnopqrst");
}

TEST(TerminalFrontEnd, ErrorDialogAnswersFromTheKeysAndShowsTheWindowAgain) {
  const struct {
    std::string keys;
    bool yes;
  } cases[] = {{"y", true}, {"J", true}, {"\r", true}, {"n", false}, {"\t\r", false},
               {"\x1b\r", true}, {"\x1b\x1b\ty", true}, {"\x1bNj", true},  // Esc and Alt+N do nothing
               {"\x1b[C\x1b[D\r", true}, {"\x1b[B\r", false}, {"\x1b[A\x1b[A\r", true},
               {"\x1b[Z\r", false}, {"\x03", false}};
  for (const auto& c : cases) {
    PseudoTerminal pty;
    EmulatedTerminal emulated;
    TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
    Window window;
    window.place_cursor(12, 1);
    window.print_prompt(std::string(80, 'x'));
    pty.type(c.keys);
    EXPECT_EQ(front_end.error_dialog(window, 53, "Line: 1 (in main module)\nFile not found\nContinue?"), c.yes)
        << testing::PrintToString(c.keys);
    pty.show_on(emulated);
    EXPECT_EQ(emulated.glyph(12, 40), U'x');
    EXPECT_EQ(emulated.glyph(10, 40), U' ');
  }
}

/// Gives the pseudo-terminal a new size, as a user dragging the window does,
/// and notes the resize as the SIGWINCH handler would.
void resize(const PseudoTerminal& pty, unsigned short rows, unsigned short columns) {
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  ASSERT_EQ(ioctl(pty.terminal(), TIOCSWINSZ, &size), 0);
  // This pseudo-terminal is not the controlling terminal of the test process, so no SIGWINCH
  // arrives and the resize is noted by hand.
  common::note_resize_signal();
}

TEST(TerminalFrontEnd, RedrawsInFullWhenResizedWhileWaiting) {
  PseudoTerminal pty;
  TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
  Window window;
  window.print_prompt(std::string(80, 'w'));
  window.place_cursor(25, 1);
  window.print_prompt("z");
  front_end.show(window, true);
  EmulatedTerminal discarded;
  pty.show_on(discarded);
  common::KeyQueue queue;

  resize(pty, 20, 60);
  front_end.wait_for_input(queue, 10ms);
  EmulatedTerminal small(20, 60);
  pty.show_on(small);
  EXPECT_EQ(small.glyph(20, 1), U'z');  // the rows that end with the cursor's
  EXPECT_EQ(small.glyph(15, 60), U' ');
  EXPECT_NE(small.properties().title.find("too small: 80 x 25 (60 x 20)"), std::string::npos);

  resize(pty, 25, 80);
  front_end.wait_for_input(queue, 10ms);
  EmulatedTerminal full;
  pty.show_on(full);
  EXPECT_EQ(full.glyph(1, 80), U'w');
  EXPECT_EQ(full.glyph(25, 1), U'z');
  EXPECT_EQ(full.glyph(25, 2), U' ');
}

TEST(TerminalFrontEnd, WaitingAtAKeyPollSleepsRatherThanSpins) {
  // A spinning loop costs about a whole core; a sleeping one next to nothing.
  // Half a core tells the two apart on a loaded machine and under the
  // sanitizers; the precise figure is key_poll_bench's.
  constexpr double kSpinning = 0.5;
  PseudoTerminal pty;
  TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
  common::Console console(front_end);
  console.print_line("Press a key");
  const double polling = testing_support::processor_share([&] {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 1s) EXPECT_EQ(console.key_poll(), "");
  });
  EXPECT_LT(polling, kSpinning) << "a loop of key polls sleeps between its polls";

  std::thread typist([&pty] {
    std::this_thread::sleep_for(1s);
    pty.type("k");
  });
  std::string key;
  const double waiting = testing_support::processor_share([&] { key = console.next_key(); });
  typist.join();
  EXPECT_EQ(key, "k");
  EXPECT_LT(waiting, kSpinning) << "a question waiting for its key sleeps";
}

TEST(TerminalFrontEnd, KeysTypedAheadAreTakenWithoutANap) {
  PseudoTerminal pty;
  TerminalFrontEnd front_end(pty.terminal(), pty.terminal(), true);
  common::Console console(front_end);
  console.print_line("Typed ahead");
  // Each round queues 15 keys, then takes them with key polls. A poll that
  // napped while keys were waiting would sleep at least 5 ms for each; the
  // fastest round counts, so rounds slowed by a loaded machine do not.
  constexpr int kRounds = 20;
  constexpr milliseconds kNaps = 14 * 5ms;
  auto fastest = std::chrono::steady_clock::duration::max();
  for (int round = 0; round < kRounds; ++round) {
    pty.type("abcdefghijklmno");
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (console.keys().size() < 15 && std::chrono::steady_clock::now() < deadline)
      front_end.wait_for_input(console.keys(), 20ms);
    ASSERT_EQ(console.keys().size(), 15u);
    const auto start = std::chrono::steady_clock::now();
    std::string keys;
    for (int i = 0; i < 15; ++i) keys += console.key_poll();
    fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
    ASSERT_EQ(keys, "abcdefghijklmno");
  }
  EXPECT_LT(fastest, kNaps / 2) << "no key poll naps while a key is waiting";

  // A wait for input with a key already queued returns at once, whatever its timeout.
  pty.type("k");
  while (console.keys().empty()) front_end.wait_for_input(console.keys(), 20ms);
  const auto start = std::chrono::steady_clock::now();
  front_end.wait_for_input(console.keys(), 10s);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(console.key_poll(), "k");
}

}  // namespace
