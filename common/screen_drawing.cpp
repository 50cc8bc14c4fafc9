/*
 * Turns a window into escape sequences and glyph bytes, comparing it with the state remembered
 * from the previous draw. Cells go first, then the title, then the cursor, all appended to one
 * string that the caller has to deliver. The remembered cells, title and cursor are updated while
 * the bytes are built, so a string that never reaches the terminal leaves them out of step until
 * forget() is called.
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
  // The greys run in steps of 10: entry 232 has level 8 and entry 255 has level 238.
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  static constexpr std::uint32_t kLevels[] = {0, 95, 135, 175, 215, 255};
  // The cube index is read as three base-6 digits, red first: entry 110 gives 94, digits 2, 3, 4,
  // so levels 135, 175, 215.
  const int cube = index - 16;
  return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

// Squared distance orders colours as the true distance would, and its largest value, 3 * 255 * 255
// = 195075, fits an int.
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

// Tries entries 16 to 255; the strict comparison keeps the lowest index on a tie. Entries 0 to 15
// are left out because terminals let users redefine them.
int nearest_256_colour(std::uint32_t value) {
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    if (distance(colour_of_256(index), value) < distance(colour_of_256(best), value)) best = index;
  }
  return best;
}

std::string ScreenDrawer::draw(const Window& window, const DrawOptions& options) {
  std::string out;
  // The pen is remembered within one draw only, so the first cell sent always carries its colours.
  pen_known_ = false;
  if (!valid_) out += "\x1b[0m\x1b[2J";
  // The order matters: draw_cells sets top_, which draw_cursor needs, and draw_cursor must see all
  // earlier output to know whether the cursor was moved. valid_ changes last because each step
  // reads it.
  draw_cells(window, options, out);
  draw_title(window, options, out);
  draw_cursor(window, options, out);
  valid_ = true;
  return out;
}

void ScreenDrawer::set_pen(const Shown& cell, bool true_colour, std::string& out) {
  if (pen_known_ && pen_foreground_ == cell.foreground && pen_background_ == cell.background) return;
  // The leading 0 clears other attributes, such as the reverse video of the hint, before both
  // colours are set.
  out += "\x1b[0;38";
  append_colour(out, cell.foreground, true_colour);
  out += ";48";
  append_colour(out, cell.background, true_colour);
  out += 'm';
  pen_foreground_ = cell.foreground;
  pen_background_ = cell.background;
  pen_known_ = true;
}

int ScreenDrawer::first_shown_row(const Window& window, const ScreenSize& size) {
  const int rows = std::max(1, size.rows);
  if (rows >= Window::kRows) return 1;
  // With 10 rows and the cursor in row 20 this gives 11, so rows 11 to 20 show; with the cursor in
  // row 5 the lower bound gives 1.
  return std::clamp(window.row() - rows + 1, 1, Window::kRows - rows + 1);
}

bool ScreenDrawer::too_small(const ScreenSize& size) {
  return size.rows < Window::kRows || size.columns < Window::kColumns;
}

void ScreenDrawer::draw_cells(const Window& window, const DrawOptions& options, std::string& out) {
  const int top = first_shown_row(window, options.size);
  // After the window rows shown have moved, every cell is drawn again.
  const bool all = !valid_ || top != top_;
  top_ = top;
  const int bottom = std::min(Window::kRows, top + options.size.rows - 1);
  const int columns = std::min(Window::kColumns, options.size.columns);
  for (int row = top; row <= bottom; ++row) {
    // Columns count from 1, so 0 means no change in this row. One span covers everything from the
    // first to the last change: changes in columns 5 and 9 resend 5 to 9.
    int first = 0, last = 0;
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = window.cell(row, column);
      // The low four bits choose the foreground and the next three the background; the top bit is
      // ignored. 0x1E gives palette entries 14 and 1.
      const Shown now{cell.code, window.palette(cell.attribute & 0x0F), window.palette((cell.attribute >> 4) & 0x07)};
      if (!all && shown_[row - 1][column - 1] == now) continue;
      // Must be stored before draw_row_span, which takes its cells from shown_.
      shown_[row - 1][column - 1] = now;
      if (first == 0) first = column;
      last = column;
    }
    if (first != 0) draw_row_span(row, first, last, options.true_colour, out);
  }
  // A narrow terminal with rows below the window's shows the hint there too.
  if (too_small(options.size) && options.size.rows > Window::kRows) draw_small_screen_hint(options.size, out);
}

void ScreenDrawer::draw_row_span(int row, int first, int last, bool true_colour, std::string& out) {
  move_to(out, row - top_ + 1, first);
  for (int column = first; column <= last; ++column) {
    const Shown& cell = shown_[row - 1][column - 1];
    set_pen(cell, true_colour, out);
    append_utf8(out, cp437_glyph(cell.code));
  }
}

std::string ScreenDrawer::small_screen_hint(const ScreenSize& size) {
  return "Terminal zu klein / too small: 80 x 25 (" + std::to_string(size.columns) + " x " +
         std::to_string(size.rows) + ")";
}

void ScreenDrawer::draw_small_screen_hint(const ScreenSize& size, std::string& out) {
  std::string hint = small_screen_hint(size);
  // Pads or cuts the hint to the full width. It is plain ASCII, so bytes equal columns, and max
  // keeps a negative width from becoming a huge size.
  hint.resize(static_cast<std::size_t>(std::max(0, size.columns)), ' ');
  move_to(out, size.rows, 1);
  out += "\x1b[0;7m";
  out += hint;
  pen_known_ = false;
}

void ScreenDrawer::draw_title(const Window& window, const DrawOptions& options, std::string& out) {
  // On a small terminal the title carries the hint to enlarge it, where it covers nothing.
  std::string title = window.title();
  if (too_small(options.size)) title += " - " + small_screen_hint(options.size);
  // The hint contains the size, so resizing a small terminal also changes the title and sends it
  // again.
  if (valid_ && title_ == title) return;
  title_ = title;
  out += "\x1b]2;";
  for (char c : title_) append_utf8(out, cp437_glyph(static_cast<std::uint8_t>(c)));
  out += "\x1b\\";
}

void ScreenDrawer::draw_cursor(const Window& window, const DrawOptions& options, std::string& out) {
  // Converts to a terminal row; the result can lie outside the terminal, and the cursor is then
  // hidden.
  const int row = window.row() - top_ + 1;
  const bool visible = window.cursor_visible() && row >= 1 && row <= options.size.rows &&
                       window.column() <= options.size.columns;
  // Drawing cells moves the terminal's cursor, so it goes back to its place after any output.
  const bool moved = row != cursor_row_ || window.column() != cursor_column_;
  if (visible && (!out.empty() || moved || !valid_)) move_to(out, row, window.column());
  cursor_row_ = row;
  cursor_column_ = window.column();
  // While valid_ is false the terminal's cursor state is unknown, so show or hide is sent
  // regardless.
  if (valid_ && visible == cursor_shown_) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursor_shown_ = visible;
}

}  // namespace common
