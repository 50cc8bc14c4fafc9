/*
 * Checks how a window of 25 rows and 80 columns becomes terminal output, and how an error box is
 * laid over it. The drawing tests print into a Window, let a ScreenDrawer turn it into bytes and
 * feed these to an EmulatedTerminal, whose glyphs, colours, title and cursor are then compared. A
 * drawer remembers what it has sent, so its output must reach the same terminal in order, until
 * forget() makes the next drawing complete again.
 */
#include "common/screen_drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "common/error_box.h"
#include "support/terminal_fixture.h"

namespace {

using common::DrawOptions;
using common::ScreenDrawer;
using common::Window;
using testing_support::EmulatedTerminal;

// The second member is the terminal's size, rows before columns. Left empty, it makes the drawer
// send the whole window without the hint about a small terminal.
constexpr DrawOptions kTrueColour{true, {}};
constexpr DrawOptions k256Colours{false, {}};

std::uint32_t rgb_only(std::uint32_t value) { return value & 0xFFFFFF; }

/// True when no byte of `bytes` is a control byte other than the ESC that begins a sequence.
bool only_escapes_as_control_bytes(const std::string& bytes) {
  // The byte has to be unsigned: UTF-8 bytes from 0x80 up would be negative as signed char and
  // count as below 0x20. Line feed and BEL are refused too, so the output may not use them to
  // change rows or to end a title.
  for (unsigned char c : bytes) {
    if ((c < 0x20 && c != 0x1b) || c == 0x7f) return false;
  }
  return true;
}

TEST(ScreenDrawing, ShowsEachCellInItsPaletteColoursAs24BitColour) {
  Window window;
  // Colour 1 is blue by default, so the test fails if the drawer ignores the changed palette. The
  // last cell is never printed to and shows the default grey on black.
  window.set_palette(1, Window::rgb(0x12, 0x34, 0x56));
  window.set_text_colour(1, 2);
  window.print_prompt("Hi");
  EmulatedTerminal terminal;
  terminal.write(ScreenDrawer().draw(window, kTrueColour));
  EXPECT_EQ(terminal.glyph(1, 1), U'H');
  EXPECT_EQ(terminal.glyph(1, 2), U'i');
  EXPECT_EQ(terminal.foreground(1, 1), 0x123456u);
  EXPECT_EQ(terminal.background(1, 2), rgb_only(Window::rgb(0, 170, 0)));
  EXPECT_EQ(terminal.glyph(25, 80), U' ');
  EXPECT_EQ(terminal.foreground(25, 80), rgb_only(Window::rgb(170, 170, 170)));
  EXPECT_EQ(terminal.background(25, 80), 0u);
}

TEST(ScreenDrawing, FallsBackToTheNearestOf256Colours) {
  Window window;
  window.set_text_colour(15, 1);
  window.print_prompt("x");
  EmulatedTerminal terminal;
  terminal.write(ScreenDrawer().draw(window, k256Colours));
  // The colour cube starts at 16 and has six levels, 0, 95, 135, 175, 215 and 255. White is 16 + 5
  // * 36 + 5 * 6 + 5 = 231, and blue 170 is nearest to level 3, 16 + 3 = 19. The grey ramp from
  // 232 holds 8 + 16 * 10 = 168 at 248, nearer to 170 than the cube's 175.
  EXPECT_EQ(terminal.foreground_index(1, 1), 231);  // white
  EXPECT_EQ(terminal.background_index(1, 1), 19);   // 0, 0, 170 -> 0, 0, 175
  EXPECT_EQ(terminal.foreground_index(1, 2), 248);  // grey 170 -> grey 168
  EXPECT_EQ(terminal.background_index(1, 2), 16);
  EXPECT_EQ(common::nearest_256_colour(Window::rgb(255, 0, 0)), 196);
}

TEST(ScreenDrawing, ShowsControlCodesAndTheUpperHalfAsCodePage437Glyphs) {
  Window window;
  std::string codes;
  // Starting at 1 puts each control code into the column of its own number, so ESC, code 27, is
  // found in column 27.
  for (int code = 1; code < 32; ++code) codes += static_cast<char>(code);
  codes += "\x7f\xdb\xb0\xe1\xff";
  window.place_cursor(3, 1);
  window.print_prompt(codes);
  window.place_cursor(4, 1);
  window.print_prompt("after");
  const std::string bytes = ScreenDrawer().draw(window, kTrueColour);
  EXPECT_TRUE(only_escapes_as_control_bytes(bytes));
  EmulatedTerminal terminal;
  terminal.write(bytes);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(codes[i]);
    EXPECT_EQ(terminal.glyph(3, static_cast<int>(i) + 1), common::cp437_glyph(code)) << int{code};
  }
  EXPECT_EQ(terminal.glyph(3, 27), U'\u2190');  // ESC shows as its arrow, not as a sequence
  // The 31 control codes and the five others end in column 36, so this cell is still blank. The
  // row above is checked as well, since codes such as line feed and carriage return must not move
  // the cursor.
  EXPECT_EQ(terminal.glyph(3, 38), U' ');
  EXPECT_EQ(terminal.glyph(4, 1), U'a');
  EXPECT_EQ(terminal.glyph(2, 1), U' ');
}

TEST(ScreenDrawing, SetsTheTitleWithoutPassingItsControlBytes) {
  Window window;
  EmulatedTerminal terminal;
  ScreenDrawer drawer;
  terminal.write(drawer.draw(window, kTrueColour));
  EXPECT_EQ(terminal.properties().title, "Untitled");
  // The title contains a whole title sequence, which a terminal would carry out if it arrived
  // unchanged. ESC and BEL have to come out as their code page 437 glyphs, an arrow and a bullet.
  window.set_title("Reelstow \x1b]0;x\x07");
  const std::string bytes = drawer.draw(window, kTrueColour);
  EXPECT_TRUE(only_escapes_as_control_bytes(bytes));
  terminal.write(bytes);
  EXPECT_EQ(terminal.properties().title, "Reelstow \u2190]0;x\u2022");
}

TEST(ScreenDrawing, SendsOnlyWhatChangedUntilItForgets) {
  Window window;
  window.print_prompt("one");
  EmulatedTerminal terminal;
  ScreenDrawer drawer;
  terminal.write(drawer.draw(window, kTrueColour));
  EXPECT_EQ(drawer.draw(window, kTrueColour), "");
  window.place_cursor(10, 5);
  window.print_prompt("two");
  const std::string change = drawer.draw(window, kTrueColour);
  // Three letters and the cursor movement fit into 80 bytes, whereas a complete drawing has 25 *
  // 80 = 2000 cells and needs more than 2000 bytes.
  EXPECT_LT(change.size(), 80u);
  terminal.write(change);
  EXPECT_EQ(terminal.glyph(1, 1), U'o');
  EXPECT_EQ(terminal.glyph(10, 5), U't');
  drawer.forget();
  EXPECT_GT(drawer.draw(window, kTrueColour).size(), 2000u);
}

TEST(ScreenDrawing, ShowsTheCursorOnlyWhileTheWindowShowsIt) {
  Window window;
  EmulatedTerminal terminal;
  ScreenDrawer drawer;
  terminal.write(drawer.draw(window, kTrueColour));
  EXPECT_FALSE(terminal.properties().cursor_visible);
  window.place_cursor(12, 7);
  window.set_cursor_visible(true);
  terminal.write(drawer.draw(window, kTrueColour));
  EXPECT_TRUE(terminal.properties().cursor_visible);
  EXPECT_EQ(terminal.cursor_row(), 12);
  EXPECT_EQ(terminal.cursor_column(), 7);
  // The cursor's place and visibility are remembered like the cells, so an unchanged cursor sends
  // nothing.
  EXPECT_EQ(drawer.draw(window, kTrueColour), "");
  window.set_cursor_visible(false);
  terminal.write(drawer.draw(window, kTrueColour));
  EXPECT_FALSE(terminal.properties().cursor_visible);
}

TEST(ScreenDrawing, OnAShortTerminalShowsTheRowsThatEndWithTheCursorsRow) {
  // The first row shown is cursor_row - rows + 1, but at least 1: 24 rows with the cursor in row
  // 25 begin at 2, and a single row with the cursor in row 24 shows just that row. Fewer columns
  // only cut the rows off on the right.
  const struct {
    int rows, columns, cursor_row, first_shown;
  } cases[] = {{24, 80, 23, 1}, {24, 80, 24, 1}, {24, 80, 25, 2}, {20, 80, 20, 1}, {20, 80, 21, 2},
               {20, 80, 24, 5}, {20, 60, 12, 1}, {20, 60, 24, 5}, {1, 80, 24, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) + ", cursor row " +
                 std::to_string(c.cursor_row));
    Window window;
    window.set_title("Reelstow");
    for (int row = 1; row <= Window::kRows; ++row) {
      window.place_cursor(row, 1);
      // The text has at most 6 + 2 + 70 + 1 = 79 characters, so no row runs on into the next one.
      window.print_prompt("Zeile " + std::to_string(row) + std::string(70, '.') + "|");
    }
    window.set_cursor_visible(true);
    const DrawOptions options{true, {c.rows, c.columns}};
    EmulatedTerminal terminal(c.rows, c.columns);
    ScreenDrawer drawer;
    // First the top of the window, then the rows shown move with the cursor.
    window.place_cursor(1, 1);
    terminal.write(drawer.draw(window, options));
    window.place_cursor(c.cursor_row, 9);
    terminal.write(drawer.draw(window, options));
    for (int row = 1; row <= c.rows; ++row) {
      const std::string text = "Zeile " + std::to_string(c.first_shown + row - 1) + std::string(70, '.') + "|";
      EXPECT_EQ(terminal.row_text(row, c.columns), text.substr(0, static_cast<std::size_t>(c.columns))) << row;
    }
    EXPECT_TRUE(terminal.properties().cursor_visible);
    // The cursor's row counts from the first row shown: window row 24 with rows from 5 on is
    // terminal row 24 - 5 + 1 = 20.
    EXPECT_EQ(terminal.cursor_row(), c.cursor_row - c.first_shown + 1);
    EXPECT_EQ(terminal.cursor_column(), 9);
    // The title gives columns before rows, the other way round from DrawOptions.
    EXPECT_EQ(terminal.properties().title, "Reelstow - Terminal zu klein / too small: 80 x 25 (" +
                                               std::to_string(c.columns) + " x " + std::to_string(c.rows) + ")");
  }
}

TEST(ScreenDrawing, PutsTheHintBelowTheWindowOnANarrowTallTerminalAndDropsItWhenThereIsRoom) {
  Window window;
  window.place_cursor(25, 1);
  window.print_prompt(std::string(80, 'w'));
  EmulatedTerminal terminal(30, 60);
  ScreenDrawer drawer;
  // With 30 rows there is space below the 25 of the window, so the hint also appears in the last
  // row. The full row 25 must be cut at column 60 and not wrap into row 26.
  terminal.write(drawer.draw(window, DrawOptions{true, {30, 60}}));
  EXPECT_EQ(terminal.glyph(25, 60), U'w');
  EXPECT_EQ(terminal.row_text(30, 60), "Terminal zu klein / too small: 80 x 25 (60 x 30)");
  EXPECT_EQ(terminal.properties().title, "Untitled - Terminal zu klein / too small: 80 x 25 (60 x 30)");
  // The second terminal starts blank while the drawer still remembers the first one. Without
  // forget() it would leave out cells that it takes to be on the screen already.
  drawer.forget();
  EmulatedTerminal enlarged;
  enlarged.write(drawer.draw(window, kTrueColour));
  EXPECT_EQ(enlarged.properties().title, "Untitled");
  EXPECT_EQ(enlarged.row_text(25, 80), std::string(80, 'w'));
}

TEST(ErrorBox, ShowsTitleTextAndButtonsOverTheWindow) {
  Window window;
  window.place_cursor(12, 1);
  window.print_prompt(std::string(80, '#'));
  const std::string text = "Line: 12 (in main module)\nSubscript out of range\nContinue?";
  // The box is drawn into a new Window. The row of # signs shows that the box leaves the edge of
  // that row free and that the original window is unchanged.
  const Window boxed = common::with_error_box(window, 9, text, true);
  std::string all;
  for (int row = 1; row <= Window::kRows; ++row) all += boxed.row_text(row) + "\n";
  EXPECT_NE(all.find("Unhandled Error #9 "), std::string::npos);
  EXPECT_NE(all.find(" Line: 12 (in main module) "), std::string::npos);
  EXPECT_NE(all.find(" Subscript out of range "), std::string::npos);
  EXPECT_NE(all.find(" Continue? "), std::string::npos);
  const auto yes = all.find("[ Yes ]"), no = all.find("[ No ]");
  ASSERT_NE(yes, std::string::npos);
  ASSERT_NE(no, std::string::npos);
  // Each row adds 80 characters and a line feed to `all`, so an offset is split by 81: 1002 would
  // be row 1002 / 81 + 1 = 13 and column 1002 % 81 + 1 = 31.
  const int button_row = static_cast<int>(yes / 81) + 1;
  const int yes_column = static_cast<int>(yes % 81) + 1, no_column = static_cast<int>(no % 81) + 1;
  EXPECT_NE(boxed.cell(button_row, yes_column).attribute, boxed.cell(button_row, no_column).attribute);
  const Window no_chosen = common::with_error_box(window, 9, text, false);
  EXPECT_EQ(boxed.row_text(12).substr(0, 2), "##");
  EXPECT_EQ(window.row_text(12), std::string(80, '#'));
  // The last argument says which button is chosen. Changing it must swap the two attributes and
  // leave the buttons where they are.
  EXPECT_EQ(no_chosen.cell(button_row, yes_column).attribute, boxed.cell(button_row, no_column).attribute);
  EXPECT_EQ(no_chosen.cell(button_row, no_column).attribute, boxed.cell(button_row, yes_column).attribute);
}

}  // namespace
