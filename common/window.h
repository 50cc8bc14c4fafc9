// The window model: 80 x 25 cells with colours, palette, cursor with the
// pending line end, the printing and fit rules, scrolling of rows 1 to 24,
// the title, and a copy of the whole window for the line entry. Pure data and
// logic; a front end shows it.
//
// Error contract: a colour, palette entry or cursor place outside its range
// raises error 5 and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

/// One character cell: a code page 437 code and an attribute byte
/// (foreground in bits 0-3, background 0-7 in bits 4-6, blink in bit 7).
struct Cell {
  std::uint8_t code = 32;
  std::uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;
};

class Window {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  using Grid = std::array<std::array<Cell, kColumns>, kRows>;

  /// Everything a line entry copies and restores.
  struct Snapshot {
    Grid cells;
    int row;
    int column;
    bool line_end_pending;
  };

  /// Blank cells in 7 on 0, the standard palette, cursor hidden at 1,1, title "Untitled".
  Window();

  /// A palette value: 255 in the top byte, then red, green, blue (each clamped to 0..255).
  static std::uint32_t rgb(int red, int green, int blue);

  /// Sets the window title.
  void set_title(std::string_view title);
  /// The window title.
  const std::string& title() const { return title_; }
  /// Sets palette entry 0..255 to a colour value.
  void set_palette(int entry, std::uint32_t value);
  /// The colour value of a palette entry.
  std::uint32_t palette(int entry) const { return palette_[entry]; }
  /// Sets the foreground (0..31) for later printing.
  void set_text_colour(int foreground);
  /// Sets foreground (0..31) and background (0..15, low three bits kept).
  void set_text_colour(int foreground, int background);
  /// The current foreground number.
  int foreground() const { return foreground_; }
  /// The current background number.
  int background() const { return background_; }

  /// Every cell a blank in the current colours; cursor to 1,1; the pending line end stays.
  void clear();
  /// Print item: the fit rule, then the printing rule without a line end.
  void print_item(std::string_view text);
  /// Print number item: the number item as one print item.
  void print_number_item(float value);
  void print_number_item(std::int64_t value);
  /// Line end by the printing rule.
  void line_end();
  /// Print prompt: the printing rule without the fit rule and without a line end.
  void print_prompt(std::string_view text);
  /// The printing rule itself (no fit rule).
  void print(std::string_view text, bool with_line_end);
  /// Sets the cursor (row 1..25, column 1..80) and clears the pending line end.
  void place_cursor(int row, int column);
  /// The row where the next printed character will go (never more than 24 when a line end is pending).
  int cursor_row() const;

  /// The cursor row, column and pending line end as they stand.
  int row() const { return row_; }
  int column() const { return column_; }
  bool line_end_pending() const { return pending_; }
  /// Whether the cursor is shown.
  bool cursor_visible() const { return cursor_visible_; }
  /// Shows or hides the cursor (shown only while a line entry waits).
  void set_cursor_visible(bool visible);

  /// Cell at row 1..25, column 1..80.
  const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  /// The 80 character codes of a row as a byte string (for tests and checks).
  std::string row_text(int row) const;
  /// Counts every change, so a front end can tell whether to redraw.
  std::uint64_t version() const { return version_; }

  /// A copy of the cells and the cursor.
  Snapshot snapshot() const;
  /// Puts cells and cursor back as copied.
  void restore(const Snapshot& snapshot);

 private:
  void new_line();
  /// The attribute byte of the current colours.
  std::uint8_t attribute() const;
  /// Fills a row with blanks in the current colours.
  void blank_row(int row);

  Grid cells_{};
  std::array<std::uint32_t, 256> palette_{};
  std::string title_ = "Untitled";
  int foreground_ = 7;
  int background_ = 0;
  int row_ = 1;
  int column_ = 1;
  bool pending_ = false;
  bool cursor_visible_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace common
