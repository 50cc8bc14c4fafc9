/*
 * Scripts keystrokes through a `ScriptedFrontEnd`, runs the entry and question functions on a
 * console and checks both the returned value and what is left on the screen. Number entry refuses
 * a key that would make the text invalid, so screen and value must agree about what was taken. A
 * script that runs out of keys acts as a close request and ends the entry with `ProgramEnd`;
 * several tests use this to look at the window in the middle of an entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/console.h"
#include "common/errors.h"
#include "common/line_entry.h"
#include "common/scripted_front_end.h"
#include "support/window_fixture.h"

namespace {

using common::ScriptedFrontEnd;

// Remembers whether the cursor was shown each time the program waited.
class CursorWatch : public ScriptedFrontEnd {
 public:
  // Urgent calls are the ones counted as waits; the others return before touching the counters.
  void show(const common::Window& window, bool urgent) override {
    if (!urgent) return;
    ++waits_shown;
    if (window.cursor_visible()) ++waits_with_cursor;
  }
  int waits_shown = 0;
  int waits_with_cursor = 0;
};

struct LineEntryTest : ::testing::Test {
  // Must stay above `console`, which is built with a reference to it: members are constructed in
  // the order they are declared.
  CursorWatch front_end;
  common::Console console{front_end};

  std::string row(int number) const { return testing_support::trimmed_row(console.window(), number); }
};

struct NumberCase {
  const char* typed;
  const char* shown;  // what stays on the screen: the refused keys are gone
  float value;
};

// Each key is judged against the text so far. In "1.E5" the E is refused right after the point and
// the 5 is still taken, giving 1.5. In "3.402824E38" the 8 would pass the largest float, so
// 3.402824E3 remains and the value is 3402.824. An unfinished text such as "1E-" may be entered
// and counts as 1.
const NumberCase kNumberCases[] = {
    {"", "", 0.0f},
    {"12.5", "12.5", 12.5f},
    {"05", "0", 0.0f},
    {"00", "0", 0.0f},
    {"0E1", "0", 0.0f},
    {"-0", "-0", 0.0f},
    {"+1", "1", 1.0f},
    {" 1", "1", 1.0f},
    {"1 ", "1", 1.0f},
    {"1.E5", "1.5", 1.5f},
    {"0.0E5", "0.05", 0.05f},
    {"0.5E1", "0.5E1", 5.0f},
    {"E5", "5", 5.0f},
    {"-E5", "-5", -5.0f},
    {"1D5", "15", 15.0f},
    {"1d5", "15", 15.0f},
    {"1E05", "1E0", 1.0f},
    {"1E-0", "1E-0", 1.0f},
    {"1E+-5", "1E+5", 1e5f},
    {"1.5e5", "1.5e5", 1.5e5f},
    {"1,5", "15", 15.0f},
    {"1.2.3", "1.23", 1.23f},
    {"1E5E", "1E5", 1e5f},
    {"-", "-", 0.0f},
    {".", ".", 0.0f},
    {"-.", "-.", 0.0f},
    {"-.5", "-.5", -0.5f},
    {"--1", "-1", -1.0f},
    {"1-", "1", 1.0f},
    {"1E", "1E", 1.0f},
    {"1E-", "1E-", 1.0f},
    {"&", "&", 0.0f},
    {"&H", "&H", 0.0f},
    {"&HF", "&HF", 15.0f},
    {"&hff", "&hff", 255.0f},
    {"&HG", "&H", 0.0f},
    {"&O17", "&O17", 15.0f},
    {"&o18", "&o1", 1.0f},
    {"&B1", "&", 0.0f},
    {"-&H1", "-1", -1.0f},
    {"12345678.0", "12345678.0", 12345678.0f},
    {"12345678.01", "12345678.0", 12345678.0f},
    {"1234567.89", "1234567.8", 1234567.8f},
    {"0.123456789", "0.12345678", 0.12345678f},
    {"0.00123456789", "0.0012345678", 0.0012345678f},
    {"123456789012", "123456789012", 123456789012.0f},
    {"3.402823E38", "3.402823E38", 3.402823e38f},
    {"3.402824E38", "3.402824E3", 3402.824f},
    {"4E39", "4E3", 4000.0f},
    {"1E-45", "1E-45", 1.401298e-45f},
    {"1.401298E-45", "1.401298E-45", 1.401298e-45f},
    {"1.401297E-45", "1.401297E-4", 1.401297e-4f},
    {"9E-46", "9E-4", 9e-4f},
    {"\"12\"", "\"12\"", 12.0f},
    {"\"12\"3", "\"12\"", 12.0f},
    {"\"1,2", "\"12", 12.0f},
    {"1\"", "1", 1.0f},
    {"\x1b" "1", "1", 1.0f},
    {"1\t2", "12", 12.0f},
    {"12\b3", "13", 13.0f},
    {"\b\b7", "7", 7.0f},
};

}  // namespace

TEST_F(LineEntryTest, NumberEntryRefusesEveryKeystrokeThatMakesItInvalid) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(std::string("typed ") + c.typed);
    // A fresh script and console for each case, so the entry starts in row 1 and no keys are left
    // from the case before.
    ScriptedFrontEnd script;
    common::Console entry_console(script);
    script.type_line(c.typed);
    EXPECT_EQ(common::enter_number(entry_console), c.value);
    EXPECT_EQ(testing_support::trimmed_row(entry_console.window(), 1), c.shown);
    EXPECT_EQ(entry_console.window().row(), 2);
  }
}

// Sixteen F digits fill 64 bits and the seventeenth is refused. In octal a leading 1 leaves room
// for 21 more digits, while a leading 2 leaves room for 20, as 2 and 21 sevens would need 65 bits.
TEST_F(LineEntryTest, BasedNumbersStopAtSixtyFourBits) {
  struct Case {
    std::string typed;
    std::string shown;
    float value;
  };
  // The value held is 2^64 - 1, which a float rounds up to 2^64. Likewise octal 2 with 20 sevens
  // is 3 * 2^60 - 1 and becomes 3 * 2^60.
  const float two_to_64 = std::ldexp(1.0f, 64);
  const Case cases[] = {
      {"&H" + std::string(17, 'F'), "&H" + std::string(16, 'F'), two_to_64},
      {"&O1" + std::string(22, '7'), "&O1" + std::string(21, '7'), two_to_64},
      {"&O2" + std::string(21, '7'), "&O2" + std::string(20, '7'), std::ldexp(3.0f, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedFrontEnd script;
    common::Console entry_console(script);
    script.type_line(c.typed);
    EXPECT_EQ(common::enter_number(entry_console), c.value);
    EXPECT_EQ(testing_support::trimmed_row(entry_console.window(), 1), c.shown);
  }
}

TEST_F(LineEntryTest, FortyFourthZeroAfterThePointIsRefused) {
  // 44 zeros are typed but 43 stay, so the 1 lands in the 44th decimal place and the value is
  // 1E-44.
  front_end.type_line("." + std::string(44, '0') + "1");
  EXPECT_EQ(common::enter_number(console), 1e-44f);
  EXPECT_EQ(row(1), "." + std::string(43, '0') + "1");
}

TEST_F(LineEntryTest, KeysWithoutACharacterDoNothing) {
  front_end.type("1").press(common::keys::kUp).press(common::keys::kF1).type_line("2");
  EXPECT_EQ(common::enter_number(console), 12.0f);
  // The two keys must be taken from the script, not just left waiting.
  EXPECT_EQ(front_end.keys_left(), 0u);
}

TEST_F(LineEntryTest, TextEntryKeepsQuotedCommasAndBlanks) {
  struct Case {
    const char* typed;
    const char* value;
  };
  // A comma is refused unless the text opened with a quote; a quote in the middle is ordinary
  // text. Tab fills with blanks up to the next multiple of eight: after "abc" it adds five, after
  // "abcdefgh" eight.
  const Case cases[] = {
      {"a,b", "ab"},
      {"\"a,b\"", "a,b"},
      {"\"a,b\"c", "a,b"},
      {"\"open", "open"},
      {"  x  ", "  x  "},
      {"x\"y", "x\"y"},
      {"\tz", "        z"},
      {"abc\td", "abc     d"},
      {"abcdefgh\ti", "abcdefgh        i"},
      {"\x1b", "\x1b"},
      {"x\x07\n\x0b\x0c\x1c\x1d\x1e\x1fy", "xy"},
      {"ab\b\bc", "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed ") + c.typed);
    ScriptedFrontEnd script;
    common::Console entry_console(script);
    script.type_line(c.typed);
    EXPECT_EQ(common::enter_text(entry_console), c.value);
  }
}

TEST_F(LineEntryTest, WholeLineEntryTakesCommasAndQuotesAsTyped) {
  // The same quotes and commas that a text entry would strip or refuse come back unchanged here.
  front_end.type_line("\"a\",b, \"c");
  EXPECT_EQ(common::enter_whole_line(console), "\"a\",b, \"c");
}

TEST_F(LineEntryTest, EscInATextEntryShowsItsGlyph) {
  front_end.type_line("\x1b");
  common::enter_text(console);
  EXPECT_EQ(console.window().cell(1, 1).code, 27);
}

TEST_F(LineEntryTest, TheTwoHundredFiftySixthCharacterIsIgnored) {
  front_end.type_line(std::string(256, 'w'));
  EXPECT_EQ(common::enter_whole_line(console), std::string(255, 'w'));
  // 255 characters are three full rows of 80 and 15 more, so the text ends in row 4 and Enter
  // leads to row 5.
  EXPECT_EQ(row(4), std::string(15, 'w'));
  EXPECT_EQ(console.window().row(), 5);
}

TEST_F(LineEntryTest, BackspaceAfterAScrollRestoresTheWindowAndShowsTheShortEntry) {
  console.print_prompt("top line");
  console.place_cursor(23, 1);
  console.print_prompt("above");
  console.place_cursor(24, 1);
  console.print_prompt("? ");
  // After "? " row 24 has room for 78 characters, so the last two of the 80 force a scroll. Three
  // backspaces leave 77, which fit again, and the rows that moved up must come back.
  front_end.type(std::string(80, 'x')).type("\b\b\b");
  // The script holds no Enter, so the entry ends by exception and the window stays as the last
  // backspace left it.
  EXPECT_THROW(common::enter_text(console), common::ProgramEnd);
  EXPECT_EQ(row(1), "top line");
  EXPECT_EQ(row(23), "above");
  EXPECT_EQ(row(24), "? " + std::string(77, 'x'));
  EXPECT_EQ(console.window().column(), 80);
}

TEST_F(LineEntryTest, RefusedKeyThatScrolledLeavesTheWindowAsBefore) {
  console.print_prompt("top line");
  console.place_cursor(24, 80);
  // The 1 fills column 80 of row 24. Showing the comma needs a new line and scrolls, so refusing
  // it has to undo the scroll as well.
  front_end.type("1,");
  EXPECT_THROW(common::enter_number(console), common::ProgramEnd);
  EXPECT_EQ(row(1), "top line");
  EXPECT_EQ(row(24), std::string(79, ' ') + "1");
  // The cursor must again be waiting behind column 80, as it was before the comma.
  EXPECT_TRUE(console.window().line_end_pending());
}

TEST_F(LineEntryTest, EnterOnAnEntryEndingInColumnEightyMovesDownOnce) {
  console.print_prompt("? ");
  // The prompt and 78 characters fill the row exactly. The line end still pending there and the
  // Enter must count as one move, or a blank row would appear.
  front_end.type_line(std::string(78, 'e'));
  common::enter_text(console);
  EXPECT_EQ(console.window().row(), 2);
  EXPECT_EQ(console.window().column(), 1);
}

TEST_F(LineEntryTest, CursorIsShownOnlyWhileTheEntryWaits) {
  front_end.type_line("ab");
  common::enter_text(console);
  // Without this check the next one would also pass with no waits at all, as 0 equals 0.
  EXPECT_GT(front_end.waits_shown, 0);
  EXPECT_EQ(front_end.waits_with_cursor, front_end.waits_shown);
  EXPECT_FALSE(console.window().cursor_visible());
}

TEST_F(LineEntryTest, NumericQuestionAsksAgainOnTheNextLineUntilInRange) {
  struct Case {
    float low;
    const char* answers;
    float value;
    int asked;
  };
  // Both limits are included and fractions are kept, so 14.5 is accepted. In the fourth case -1
  // and -0.5 are below 0, and the empty third answer counts as 0, which makes three prompts.
  const Case cases[] = {
      {0, "16\r15\r", 15.0f, 2},
      {0, "0\r", 0.0f, 1},
      {0, "14.5\r", 14.5f, 1},
      {0, "-1\r-0.5\r\r", 0.0f, 3},
      {2, "2\r", 2.0f, 1},
      {3, "2\r3\r", 3.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    ScriptedFrontEnd script;
    common::Console question_console(script);
    script.type(c.answers);
    EXPECT_EQ(common::numeric_question(question_console, "Colour", c.low, 15.0f), c.value);
    // Each refused answer leaves its prompt on a row of its own; 8 is the length of "Colour? ".
    for (int asked = 1; asked <= c.asked; ++asked)
      EXPECT_EQ(question_console.window().row_text(asked).substr(0, 8), "Colour? ");
    EXPECT_EQ(question_console.window().row(), c.asked + 1);
  }
}

TEST_F(LineEntryTest, QuestionsPrintTheirPromptMarks) {
  front_end.type_line("name").type_line("a, b");
  // The caller gives the bare prompt: a text question adds "? " and a line question ": ".
  EXPECT_EQ(common::text_question(console, "Output"), "name");
  EXPECT_EQ(common::line_question(console, "Title"), "a, b");
  EXPECT_EQ(row(1), "Output? name");
  EXPECT_EQ(row(2), "Title: a, b");
}

TEST_F(LineEntryTest, CloseRequestWhileTheEntryWaitsEndsTheProgram) {
  // 12 would be in range, but without Enter it must not be taken as the answer.
  front_end.type("12");
  EXPECT_THROW(common::numeric_question(console, "Speed", 3, 255), common::ProgramEnd);
}
