/*
 * Drives a console from scripted keys and dialog answers, then checks what it returns, what stands
 * on its window and what its error dialogs say. Keys and answers are queued on the front end
 * before the console call that consumes them. An error goes through a dialog on that same front
 * end, and the program's end reaches the test as a ProgramEnd exception. The line number in a
 * dialog counts console statements, so adding or removing a call in a test shifts the expected
 * number.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/console.h"
#include "common/errors.h"
#include "common/line_entry.h"
#include "common/scripted_front_end.h"
#include "support/window_fixture.h"

namespace {

// Members are initialised in declaration order, so front_end must stay above the console that is
// built on it.
struct ConsoleTest : ::testing::Test {
  common::ScriptedFrontEnd front_end;
  common::Console console{front_end};
};

}  // namespace

TEST_F(ConsoleTest, KeysTypedAheadAnswerThePollsInOrder) {
  front_end.type("ab").press(common::keys::kUp);
  EXPECT_EQ(console.key_poll(), "a");
  EXPECT_EQ(console.next_key(), "b");
  // The braces make a two-character string, a zero byte and then 72; parentheses would mean zero
  // copies of character 72, an empty string.
  EXPECT_EQ(console.key_poll(), (std::string{'\0', 72}));
  EXPECT_EQ(console.key_poll(), "");
}

// Once the script has run dry the console stays ended: printing throws as well.
TEST_F(ConsoleTest, WaitingForAKeyTheScriptLacksEndsTheProgram) {
  front_end.type("x");
  EXPECT_EQ(console.next_key(), "x");
  EXPECT_THROW(console.next_key(), common::ProgramEnd);
  EXPECT_THROW(console.print_item("after close"), common::ProgramEnd);
}

TEST_F(ConsoleTest, ErrorDialogNamesTheStatementAndTheCondition) {
  console.set_title("Test");
  console.print_item("one");
  console.line_end();
  // The fourth statement after title, item and line end; row 30 is refused, and with no answer
  // scripted the program goes on.
  console.place_cursor(30, 1);
  EXPECT_EQ(front_end.last_dialog_text(), "Line: 4 (in main module)\nIllegal function call\nContinue?");
  console.print_item("two");
  // Counts as statement 6, after the fifth, which printed "two".
  common::raise_error(common::kSubscriptOutOfRange);
  EXPECT_EQ(front_end.last_dialog_text(), "Line: 6 (in main module)\nSubscript out of range\nContinue?");
}

TEST(ConsoleStatements, AQuestionIsOneStatementHoweverItWasAnswered) {
  using Script = void (*)(common::ScriptedFrontEnd&);
  const struct {
    const char* what;
    Script script;
  } cases[] = {
      {"at once", [](common::ScriptedFrontEnd& f) { f.type("k").type_line("name").type_line("5"); }},
      {"slowly",
       [](common::ScriptedFrontEnd& f) {
         f.idle(7).type("k").idle(30).type("na").idle(3).type_line("me").idle(12).type_line("5");
       }},
      {"with corrections and a number out of range",
       [](common::ScriptedFrontEnd& f) {
         // Backspace takes back the X, so "n" and "ame" give "name"; 16 lies above the limit 15
         // and is asked again.
         f.type("k").type("nX").press(common::keys::kBackspace).type_line("ame").type_line("16").type_line("5");
       }},
  };
  for (const auto& c : cases) {
    common::ScriptedFrontEnd front_end;
    c.script(front_end);
    common::Console console(front_end);
    console.print_line("start");
    console.next_key();
    EXPECT_EQ(common::text_question(console, "Name"), "name") << c.what;
    EXPECT_EQ(common::numeric_question(console, "Colour", 0, 15), 5) << c.what;
    // Start line, key, text question and numeric question make four statements, so the error is at
    // 5.
    common::raise_error(common::kOverflow);
    EXPECT_EQ(front_end.last_dialog_text(), "Line: 5 (in main module)\nOverflow\nContinue?") << c.what;
  }
}

TEST_F(ConsoleTest, YesInTheErrorDialogGoesOnAndNoEndsTheProgram) {
  // The first answer is for the refused row 0, the second for colour 99.
  front_end.answer_dialogs({true, false});
  console.place_cursor(0, 1);
  console.print_item("goes on");
  EXPECT_EQ(testing_support::trimmed_row(console.window(), 1), "goes on");
  EXPECT_THROW(console.set_text_colour(99), common::ProgramEnd);
  EXPECT_EQ(front_end.errors_shown(), (std::vector<int>{5, 5}));
}

TEST_F(ConsoleTest, PrintLineEndsTheLine) {
  console.print_line("Hello");
  console.print_line("World");
  EXPECT_EQ(testing_support::trimmed_row(console.window(), 2), "World");
  EXPECT_EQ(console.cursor_row(), 3);
}

// The blank between two phrases goes with the first: a phrase that would end
// past column 80, or whose blank would, starts the next row; nothing breaks
// inside a phrase, and the line end follows the last phrase.
TEST_F(ConsoleTest, PhrasesLineMovesAPhraseThatDoesNotFitWholeToTheNextRow) {
  const std::string seventy_four(74, 'x');
  // With its blank, the first phrase fills 75 columns; "abcde" would end at 80 but its blank at
  // 81, so it moves down. The z, being last, needs no blank and may end in column 80.
  console.print_phrases_line({seventy_four, "abcde", "fgh", std::string(78, 'y'), "z"});
  EXPECT_EQ(testing_support::trimmed_row(console.window(), 1), seventy_four);
  EXPECT_EQ(testing_support::trimmed_row(console.window(), 2), "abcde fgh");
  EXPECT_EQ(testing_support::trimmed_row(console.window(), 3), std::string(78, 'y') + " z");
  EXPECT_EQ(console.cursor_row(), 4);
}

TEST_F(ConsoleTest, EndProgramEndsAtOnce) {
  EXPECT_THROW(console.end_program(), common::ProgramEnd);
}
