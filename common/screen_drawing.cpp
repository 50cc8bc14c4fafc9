/*
 * Turns a window into terminal output by comparing its cells with a stored copy of what the
 * terminal was last sent. draw() builds one string: an optional clear, then cells, title and
 * cursor. The cursor comes last because writing cells moves it. The three steps read valid_, which
 * becomes true only after them, so the first draw after forget() ignores the stored state. That
 * state holds for one terminal size only, so a caller that changes the size has to call forget()
 * first.
 */
#include "common/screen_drawing.h"

#include <algorithm>
#include <string_view>

#include "common/cp437.h"

namespace common {
namespace {

constexpr std::string_view kEscape = "\x1b";

int red(std::uint32_t value) { return static_cast<int>((value >> 16) & 0xFF); }
int green(std::uint32_t value) { return static_cast<int>((value >> 8) & 0xFF); }
int blue(std::uint32_t value) { return static_cast<int>(value & 0xFF); }

/// The colour value of entry 16 to 255 of the 256-colour set: a 6 x 6 x 6
/// cube from 16, then 24 greys from 232.
std::uint32_t colour_of_256(int index) {
  // The greys run from 8 for entry 232 to 238 for entry 255, in steps of 10.
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  static constexpr std::uint32_t kLevels[] = {0, 95, 135, 175, 215, 255};
  // Red changes slowest and blue fastest: entry 196 gives cube 180, so levels 5, 0 and 0, which is
  // 0xFF0000.
  const int cube = index - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

// The squared distance is enough for comparing, and its maximum, 3 * 255 * 255 = 195075, fits an
// int.
int distance(std::uint32_t a, std::uint32_t b) {
  const int dr = red(a) - red(b), dg = green(a) - green(b), db = blue(a) - blue(b);
  return dr * dr + dg * dg + db * db;
}

void append_number(std::string& out, int number) { out += std::to_string(number); }

/// ";2;r;g;b" or ";5;n" after 38 or 48.
void append_colour(std::string& out, std::uint32_t value, bool true_colour) {
  if (true_colour) {
    out += ";2;";
    append_number(out, red(value));
    out += ';';
    append_number(out, green(value));
    out += ';';
    append_number(out, blue(value));
  } else {
    out += ";5;";
    append_number(out, nearest_256_colour(value));
  }
}

void move_to(std::string& out, int row, int column) {
  out += kEscape;
  out += '[';
  append_number(out, row);
  out += ';';
  append_number(out, column);
  out += 'H';
}

}  // namespace

int nearest_256_colour(std::uint32_t value) {
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    // Strictly less, so the lower index wins a tie. 0x808080 gives 244, a grey of exactly 128,
    // while the best cube entry has 135 in each channel and a distance of 147.
    if (distance(colour_of_256(index), value) < distance(colour_of_256(best), value)) best = index;
  }
  return best;
}

std::string ScreenDrawer::draw(const Window& window, const DrawOptions& options) {
  std::string out;
  pen_known_ = false;
  if (!valid_) out += "\x1b[0m\x1b[2J";
  draw_cells(window, options, out);
  draw_title(window, out);
  draw_cursor(window, options, out);
  valid_ = true;
  return out;
}

void ScreenDrawer::set_pen(const Shown& cell, bool true_colour, std::string& out) {
  if (pen_known_ && pen_foreground_ == cell.foreground && pen_background_ == cell.background) return;
  // The leading 0 clears other attributes, such as the reverse video of the small-screen hint.
  out += "\x1b[0;38";
  append_colour(out, cell.foreground, true_colour);
  out += ";48";
  append_colour(out, cell.background, true_colour);
  out += 'm';
  pen_foreground_ = cell.foreground;
  pen_background_ = cell.background;
  pen_known_ = true;
}

void ScreenDrawer::draw_cells(const Window& window, const DrawOptions& options, std::string& out) {
  const bool small = options.size.rows < Window::kRows || options.size.columns < Window::kColumns;
  // On a small terminal its last row holds the hint instead of a window row.
  const int rows = std::min(Window::kRows, small ? options.size.rows - 1 : options.size.rows);
  const int columns = std::min(Window::kColumns, options.size.columns);
  for (int row = 1; row <= rows; ++row) {
    int first = 0, last = 0;
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = window.cell(row, column);
      // Bits 0 to 3 choose the foreground and bits 4 to 6 the background: 0x1F gives palette
      // entries 15 and 1. Bit 7 is ignored.
      const Shown now{cell.code, window.palette(cell.attribute & 0x0F), window.palette((cell.attribute >> 4) & 0x07)};
      if (valid_ && shown_[row - 1][column - 1] == now) continue;
      shown_[row - 1][column - 1] = now;
      if (first == 0) first = column;
      last = column;
    }
    // Changes at columns 3 and 10 send columns 3 to 10 after one cursor move. The unchanged cells
    // between them are already correct in shown_, which is where draw_row_span() reads.
    if (first != 0) draw_row_span(row, first, last, options.true_colour, out);
  }
  if (small) draw_small_screen_hint(options.size, out);
}

void ScreenDrawer::draw_row_span(int row, int first, int last, bool true_colour, std::string& out) {
  move_to(out, row, first);
  for (int column = first; column <= last; ++column) {
    const Shown& cell = shown_[row - 1][column - 1];
    set_pen(cell, true_colour, out);
    append_utf8(out, cp437_glyph(cell.code));
  }
}

void ScreenDrawer::draw_small_screen_hint(const ScreenSize& size, std::string& out) {
  std::string hint = "Terminal zu klein / too small: 80 x 25 (" + std::to_string(size.columns) + " x " +
                     std::to_string(size.rows) + ")";
  // Cut or padded to the exact width, so the hint fills its row and cannot run past it; the text
  // is ASCII, so bytes equal columns.
  hint.resize(static_cast<std::size_t>(std::max(0, size.columns)), ' ');
  move_to(out, std::max(1, size.rows), 1);
  out += "\x1b[0;7m";
  out += hint;
  // The hint changed the terminal's colours behind set_pen(), so the next cell must send its own
  // again.
  pen_known_ = false;
}

void ScreenDrawer::draw_title(const Window& window, std::string& out) {
  if (valid_ && title_ == window.title()) return;
  title_ = window.title();
  out += "\x1b]2;";
  for (char c : title_) append_utf8(out, cp437_glyph(static_cast<std::uint8_t>(c)));
  out += "\x1b\\";
}

void ScreenDrawer::draw_cursor(const Window& window, const DrawOptions& options, std::string& out) {
  const bool visible = window.cursor_visible() && window.row() <= options.size.rows &&
                       window.column() <= options.size.columns;
  // Drawing cells moves the terminal's cursor, so it goes back to its place after any output.
  const bool moved = window.row() != cursor_row_ || window.column() != cursor_column_;
  if (visible && (!out.empty() || moved || !valid_)) move_to(out, window.row(), window.column());
  cursor_row_ = window.row();
  cursor_column_ = window.column();
  if (valid_ && visible == cursor_shown_) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursor_shown_ = visible;
}

}  // namespace common
