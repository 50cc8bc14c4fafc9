/*
 * Checks a text window of 25 rows by 80 columns, in which a cell holds a character code and a
 * colour attribute. Each test builds its own window, drives it by printing, moving the cursor or
 * changing colours, then reads back cells, rows and the cursor. Much of it turns on the pending
 * line end: filling column 80 leaves the cursor there, and the move to the next row waits for more
 * text or a line end. Rows 1 to 24 scroll, while row 25 keeps its text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/window.h"
#include "support/window_fixture.h"

namespace {

using common::Window;
using testing_support::trimmed_row;

// Records the errors raised while it lives; every dialog is answered Yes.
struct ErrorLog {
  std::vector<int> numbers;
  // The handler captures this, so a log has to stay where it was built. Being declared after
  // numbers, the dialog is destroyed first and the handler's target outlives it.
  common::ScopedErrorDialog dialog{[this](int number) {
    numbers.push_back(number);
    return true;
  }};
};

struct CursorPlace {
  int row;
  int column;
  // True while the cursor rests on column 80 of a filled row; row and column alone can't tell this
  // from a cursor placed there.
  bool pending;
};

void expect_cursor(const Window& window, CursorPlace place) {
  EXPECT_EQ(window.row(), place.row);
  EXPECT_EQ(window.column(), place.column);
  EXPECT_EQ(window.line_end_pending(), place.pending);
}

}  // namespace

TEST(TextWindow, StartsBlankInSevenOnZeroWithStandardPaletteAndUntitled) {
  const Window window;
  EXPECT_EQ(window.cell(1, 1), (common::Cell{32, 7}));
  EXPECT_EQ(window.cell(25, 80), (common::Cell{32, 7}));
  EXPECT_EQ(window.palette(0), 0xFF000000u);
  EXPECT_EQ(window.palette(6), Window::rgb(170, 85, 0));
  EXPECT_EQ(window.palette(9), Window::rgb(85, 85, 255));
  EXPECT_EQ(window.palette(15), 0xFFFFFFFFu);
  EXPECT_EQ(window.title(), "Untitled");
  EXPECT_FALSE(window.cursor_visible());
  expect_cursor(window, {1, 1, false});
}

TEST(TextWindow, RgbValueClampsEachComponent) {
  // 300 is cut to 255 and -5 raised to 0, giving FF, 00 and 10 below an alpha byte of FF.
  EXPECT_EQ(Window::rgb(300, -5, 16), 0xFFFF0010u);
  EXPECT_EQ(Window::rgb(1, 2, 3), 0xFF010203u);
}

TEST(TextWindow, EightyCharactersHoldTheCursorAtColumnEightyWithLineEndPending) {
  Window window;
  window.print_item(std::string(80, 'x'));
  expect_cursor(window, {1, 80, true});
  // row() still says 1 here; cursor_row() already counts the pending move.
  EXPECT_EQ(window.cursor_row(), 2);
  // Uses up the pending move instead of adding to it, so the cursor lands on row 2, not row 3.
  window.line_end();
  expect_cursor(window, {2, 1, false});
  window.print_item("y");
  EXPECT_EQ(trimmed_row(window, 2), "y");
}

TEST(TextWindow, PendingLineEndMovesOnlyWhenMoreIsPrinted) {
  Window window;
  window.print_item(std::string(80, 'x'));
  // An empty text prints no character, so the line end stays pending.
  window.print_prompt("");
  expect_cursor(window, {1, 80, true});
  window.print_prompt("z");
  expect_cursor(window, {2, 2, false});
  EXPECT_EQ(trimmed_row(window, 2), "z");
}

TEST(TextWindow, LineEndAtColumnOneLeavesAnEmptyLine) {
  Window window;
  window.line_end();
  window.line_end();
  expect_cursor(window, {3, 1, false});
}

TEST(TextWindow, TextWithLineEndEndingAtColumnEightyMovesDownOnce) {
  Window window;
  window.print(std::string(80, 'x'), true);
  expect_cursor(window, {2, 1, false});
}

TEST(TextWindow, FitRuleStartsAnItemThatWouldPassColumnEightyOnANewLine) {
  struct Case {
    int column;
    std::size_t length;
    CursorPlace start;  // where the item's first character lands
    CursorPlace after;
  };
  // An item moves down first if column + length - 1 passes 80, unless it already starts at column
  // 1. From column 75, length 10 would reach 84 and moves, while length 6 ends exactly at 80 and
  // stays. Length 85 from column 5 moves to row 2, fills it and leaves 5 characters on row 3, so
  // the cursor stops at column 6.
  const Case cases[] = {
      {75, 10, {2, 1, false}, {2, 11, false}},
      {75, 6, {1, 75, false}, {1, 80, true}},
      {1, 80, {1, 1, false}, {1, 80, true}},
      {5, 85, {2, 1, false}, {3, 6, false}},
      {1, 85, {1, 1, false}, {2, 6, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + ", length " + std::to_string(c.length));
    Window window;
    window.place_cursor(1, c.column);
    std::string item(c.length, 'a');
    item[0] = 'F';
    window.print_item(item);
    EXPECT_EQ(window.cell(c.start.row, c.start.column).code, 'F');
    expect_cursor(window, c.after);
  }
}

// Columns 75 to 80 take "012345"; the other four characters go to row 2, leaving the cursor at
// column 5.
TEST(TextWindow, PrintPromptWrapsWithoutTheFitRule) {
  Window window;
  window.place_cursor(1, 75);
  window.print_prompt("0123456789");
  EXPECT_EQ(window.cell(1, 75).code, '0');
  EXPECT_EQ(window.cell(2, 1).code, '6');
  expect_cursor(window, {2, 5, false});
}

TEST(TextWindow, NumberItemIsFittedWithItsTrailingBlank) {
  Window window;
  window.place_cursor(1, 77);
  // 12 prints as four characters, with a blank before and after: from column 77 they end at 80,
  // from 78 they would reach 81 and so start a new row.
  window.print_number_item(std::int64_t{12});
  expect_cursor(window, {1, 80, true});
  window.place_cursor(1, 78);
  window.print_number_item(std::int64_t{12});
  expect_cursor(window, {2, 5, false});
  EXPECT_EQ(trimmed_row(window, 2), " 12");
}

TEST(TextWindow, LineEndAtRowTwentyFourScrollsAndRowTwentyFiveStays) {
  Window window;
  window.place_cursor(25, 1);
  window.print_prompt("status");
  window.place_cursor(1, 1);
  window.print_prompt("top");
  window.place_cursor(2, 1);
  window.print_prompt("second");
  window.place_cursor(24, 1);
  window.print("first", true);
  window.print("next", true);
  // Two line ends on row 24 scroll twice: "top" and "second" are pushed off, and "first" climbs
  // from 24 to 22.
  EXPECT_EQ(trimmed_row(window, 1), "");
  EXPECT_EQ(trimmed_row(window, 22), "first");
  EXPECT_EQ(trimmed_row(window, 23), "next");
  EXPECT_EQ(trimmed_row(window, 24), "");
  EXPECT_EQ(trimmed_row(window, 25), "status");
  expect_cursor(window, {24, 1, false});
}

TEST(TextWindow, ScrollingFillsRowTwentyFourWithTheCurrentColours) {
  Window window;
  window.set_text_colour(15, 1);
  window.place_cursor(24, 1);
  window.line_end();
  // 0x1F is background 1 times 16 plus foreground 15. Only the row that scrolling opens gets it;
  // cells already there keep attribute 7.
  EXPECT_EQ(window.cell(24, 40), (common::Cell{32, 0x1F}));
  EXPECT_EQ(window.cell(23, 40), (common::Cell{32, 7}));
}

TEST(TextWindow, PrintingPastColumnEightyOfRowTwentyFiveContinuesOnRowTwentyFour) {
  Window window;
  window.place_cursor(25, 1);
  window.print_prompt(std::string(80, 'b') + "c");
  EXPECT_EQ(window.row_text(25), std::string(80, 'b'));
  EXPECT_EQ(trimmed_row(window, 24), "c");
  expect_cursor(window, {24, 2, false});
}

TEST(TextWindow, CursorRowWithPendingLineEndNeverPassesTwentyFour) {
  Window window;
  window.place_cursor(24, 1);
  window.print_item(std::string(80, 'x'));
  // A line end on row 24 scrolls instead of reaching row 25, so the pending move isn't counted
  // here.
  EXPECT_EQ(window.cursor_row(), 24);
  window.place_cursor(25, 1);
  EXPECT_EQ(window.cursor_row(), 25);
}

TEST(TextWindow, PlacingTheCursorClearsThePendingLineEnd) {
  Window window;
  window.print_item(std::string(80, 'x'));
  window.place_cursor(5, 10);
  window.print_item("p");
  EXPECT_EQ(window.cell(5, 10).code, 'p');
  expect_cursor(window, {5, 11, false});
}

TEST(TextWindow, ClearKeepsThePendingLineEnd) {
  Window window;
  window.set_text_colour(2);
  window.print_item(std::string(80, 'x'));
  window.clear();
  // The blanks take the current colour, 2, rather than the starting 7.
  EXPECT_EQ(window.cell(1, 80), (common::Cell{32, 2}));
  window.print_item("q");
  EXPECT_EQ(window.cell(2, 1).code, 'q');
}

TEST(TextWindow, CharactersTakeTheCurrentColoursAndBlinkAboveFifteen) {
  struct Case {
    int foreground;
    int background;
    std::uint8_t attribute;
  };
  // The low four bits hold the foreground modulo 16, the next three the background modulo 8, and
  // the top bit is set for foregrounds above 15. For 20 on 9 that is 4 + 0x10 + 0x80 = 0x94.
  const Case cases[] = {{15, 0, 0x0F}, {3, 6, 0x63}, {20, 9, 0x94}, {31, 15, 0xFF}};
  for (const Case& c : cases) {
    Window window;
    window.set_text_colour(c.foreground, c.background);
    window.print_item("k");
    EXPECT_EQ(window.cell(1, 1).attribute, c.attribute) << c.foreground << " on " << c.background;
  }
}

TEST(TextWindow, ValuesOutOfRangeRaiseIllegalFunctionCallAndChangeNothing) {
  ErrorLog log;
  Window window;
  window.place_cursor(3, 4);
  window.place_cursor(0, 1);
  window.place_cursor(1, 81);
  window.place_cursor(26, 1);
  window.set_text_colour(32);
  // Foreground 1 is valid by itself, yet it must not be applied when the background is refused;
  // the check for 7 below relies on that.
  window.set_text_colour(1, 16);
  window.set_palette(256, 0);
  window.set_palette(-1, 0);
  EXPECT_EQ(log.numbers, std::vector<int>(7, common::kIllegalFunctionCall));
  expect_cursor(window, {3, 4, false});
  EXPECT_EQ(window.foreground(), 7);
  EXPECT_EQ(window.background(), 0);
  window.set_palette(255, 42);
  EXPECT_EQ(window.palette(255), 42u);
}

TEST(TextWindow, RestoreBringsBackCellsAndCursor) {
  Window window;
  window.place_cursor(24, 71);
  window.print_item("0123456789");
  const Window::Snapshot copy = window.snapshot();
  // The first z carries out the pending line end and the 81st wraps again, so the saved row
  // scrolls up twice before the restore.
  window.print_prompt(std::string(100, 'z'));
  window.restore(copy);
  EXPECT_EQ(trimmed_row(window, 24), std::string(70, ' ') + "0123456789");
  expect_cursor(window, {24, 80, true});
}

TEST(TextWindow, EveryChangeCountsAsANewVersion) {
  Window window;
  std::uint64_t version = window.version();
  // Stores the version after each check, so every step is compared with the one just before it.
  const auto changes_version = [&](const char* what) {
    EXPECT_GT(window.version(), version) << what;
    version = window.version();
  };
  window.set_title("Reelstow");
  changes_version("title");
  window.set_palette(1, 5);
  changes_version("palette");
  window.set_text_colour(15);
  changes_version("colour");
  window.print_item("a");
  changes_version("print");
  window.line_end();
  changes_version("line end");
  window.place_cursor(2, 2);
  changes_version("place cursor");
  window.set_cursor_visible(true);
  changes_version("cursor shown");
  window.clear();
  changes_version("clear");
  // Restoring an identical picture must still raise the version, not bring back an earlier one.
  window.restore(window.snapshot());
  changes_version("restore");
}
