// Test support: a terminal emulator (libvterm) of 25 x 80 cells that takes
// what the terminal front end writes and shows what a real terminal would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace testing_support {

/// An emulated xterm-compatible terminal with alternate screen and UTF-8.
class EmulatedTerminal {
 public:
  EmulatedTerminal(int rows = 25, int columns = 80);
  ~EmulatedTerminal();
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  /// Feeds bytes written to the terminal.
  void write(std::string_view bytes);
  /// The character shown at row, column (both from 1); 0 for an empty cell.
  char32_t glyph(int row, int column) const;
  /// The characters of a row from column 1 to `columns`, trailing blanks
  /// dropped, as text ('~' for a glyph beyond ASCII).
  std::string row_text(int row, int columns) const;
  /// The foreground / background of a cell as 0xRRGGBB.
  std::uint32_t foreground(int row, int column) const;
  std::uint32_t background(int row, int column) const;
  /// The 256-colour index of a cell's foreground / background; -1 when it is not indexed.
  int foreground_index(int row, int column) const;
  int background_index(int row, int column) const;
  /// What the terminal reports through its properties.
  struct Properties {
    std::string title;            ///< the last title set
    bool cursor_visible = true;   ///< the cursor is shown
    bool alternate_screen = false;  ///< the alternate screen is on
  };
  const Properties& properties() const { return properties_; }
  /// Cursor position (from 1).
  int cursor_row() const;
  int cursor_column() const;

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  Properties properties_;
};

}  // namespace testing_support
