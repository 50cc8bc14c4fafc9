// Drawing the window in a terminal: the bytes that bring an xterm-compatible
// terminal from what it showed to what the window holds now. Every cell is
// drawn as its code page 437 glyph in UTF-8 and its palette colours as 24-bit
// colour or the nearest of the 256-colour set, so no byte of the content ever
// reaches the terminal as a control byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/window.h"

namespace common {

/// The size of the terminal in character cells.
struct ScreenSize {
  int rows = Window::kRows;
  int columns = Window::kColumns;
  bool operator==(const ScreenSize&) const = default;
};

/// How to draw.
struct DrawOptions {
  bool true_colour = true;  ///< 24-bit colour; else the nearest of the 256-colour set
  ScreenSize size;          ///< the terminal's size: what does not fit is left out (see ScreenDrawer::draw)
};

/// The index (16 to 255) of the colour of the 256-colour set nearest to a palette value.
int nearest_256_colour(std::uint32_t value);

/// Draws windows one after another, sending only what changed since the last.
class ScreenDrawer {
 public:
  /// The bytes that make the terminal show `window`: the changed cells, the
  /// title when it changed, and the cursor (shown at its place only while
  /// the window's cursor is visible). A terminal smaller than the window
  /// shows the columns from the left and the rows that end with the cursor's
  /// row, so the question asked and its answer stay in sight; the hint to
  /// enlarge it goes into the title (and below the window when there is room).
  std::string draw(const Window& window, const DrawOptions& options);
  /// Forgets what the terminal shows, so the next draw clears it and draws everything.
  void forget() { valid_ = false; }

 private:
  /// A cell as the terminal shows it: glyph and colours as palette values.
  struct Shown {
    std::uint8_t code = 0;
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    bool operator==(const Shown&) const = default;
  };

  /// The window row shown on the terminal's first row: on a terminal of fewer
  /// than 25 rows, the rows shown end with the cursor's row (or are the first ones).
  static int first_shown_row(const Window& window, const ScreenSize& size);
  static bool too_small(const ScreenSize& size);
  static std::string small_screen_hint(const ScreenSize& size);
  void set_pen(const Shown& cell, bool true_colour, std::string& out);
  void draw_small_screen_hint(const ScreenSize& size, std::string& out);
  void draw_cells(const Window& window, const DrawOptions& options, std::string& out);
  void draw_row_span(int row, int first, int last, bool true_colour, std::string& out);
  void draw_title(const Window& window, const DrawOptions& options, std::string& out);
  void draw_cursor(const Window& window, const DrawOptions& options, std::string& out);

  std::array<std::array<Shown, Window::kColumns>, Window::kRows> shown_{};
  int top_ = 1;  ///< the window row on the terminal's first row
  std::string title_;  ///< the terminal's title as drawn
  bool cursor_shown_ = false;
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  bool valid_ = false;
  /// The colours the terminal draws with now (within one draw).
  std::uint32_t pen_foreground_ = 0;
  std::uint32_t pen_background_ = 0;
  bool pen_known_ = false;
};

}  // namespace common
