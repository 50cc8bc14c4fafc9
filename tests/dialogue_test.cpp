/*
 * Tests the start of the program, its key questions, the colour row and the closing message, each
 * on a fresh bench with its own console and key script. Keys are queued before a step is called,
 * and the result is read from the state, the window or the keys that are left. The last test runs
 * the whole program to show how a stop leads to the closing message. Screen texts are compared as
 * 25 rows joined by 24 line breaks, so blank rows count too.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "reelstow/dialogue.h"
#include "reelstow/steps.h"
#include "support/mainroad_fixture.h"
#include "support/temp_folder.h"

using testing_support::StepBench;

namespace {

TEST(StartUp, SetsTitleC64PaletteAndTextColour15) {
  StepBench bench;
  reelstow::start_up(*bench.state);
  const common::Window& window = bench.console.window();
  EXPECT_EQ(window.title(), "Reelstow");
  EXPECT_EQ(window.palette(0), common::Window::rgb(0, 0, 0));
  EXPECT_EQ(window.palette(2), common::Window::rgb(129, 51, 56));
  EXPECT_EQ(window.palette(14), common::Window::rgb(112, 109, 235));
  EXPECT_EQ(window.palette(15), common::Window::rgb(178, 178, 178));
  EXPECT_EQ(window.foreground(), 15);
  EXPECT_EQ(window.background(), 0);
}

TEST(LanguageChoice, IgnoresOtherKeysAndPrintsTheBannerOnce) {
  struct Case {
    const char* keys;
    const char* language;
  };
  // Keys before the valid one are dropped, and capital and small letters give the same language
  // code.
  for (const Case& c : {Case{"xqE", "en"}, Case{"1e", "en"}, Case{"zD", "de"}, Case{"d", "de"}}) {
    StepBench bench;
    bench.front_end.type(c.keys);
    reelstow::banner_and_language(*bench.state);
    EXPECT_EQ(bench.state->SPRACHE, c.language) << c.keys;
    EXPECT_EQ(bench.screen(),
              "Reelstow - REU-Videos aus Koala-Bildern / REU videos from Koala pictures\n"
              "Bitte D fuer Deutsch oder E fuer Englisch druecken.\n"
              "Please press D for Deutsch or E for English." +
                  std::string(22, '\n'));
  }
}

TEST(YesNoQuestion, TakesTheSixKeysInEitherLanguage) {
  struct Case {
    const char* keys;
    float answer;
    const char* key;
  };
  for (const char* language : {"de", "en"}) {
    // All six keys work in both languages, so "j" is a yes in English too. The last case shows
    // that other characters, the space included, are skipped.
    for (const Case& c : {Case{"j", 1, "j"}, Case{"J", 1, "J"}, Case{"y", 1, "y"}, Case{"Y", 1, "Y"},
                          Case{"n", 0, "n"}, Case{"N", 0, "N"}, Case{"x1 N", 0, "N"}}) {
      StepBench bench;
      bench.front_end.press(common::keys::kF1).type(c.keys);
      reelstow::State& s = bench.in(language);
      EXPECT_EQ(reelstow::yes_no_question(s), c.answer) << c.keys;
      // The state keeps the key exactly as typed, so code reading A afterwards has to expect both
      // cases.
      EXPECT_EQ(s.A, c.key);
      EXPECT_EQ(bench.screen(), std::string(24, '\n')) << "nothing is echoed";
    }
  }
}

TEST(OneKeyQuestion, DropsKeysOutsideTheAllowedSet) {
  StepBench bench;
  // Only the 3 is in the set. Digits, letters, Enter and the arrow key before it are consumed
  // without ending the question, which is why no key is left.
  bench.front_end.type("05a").press(common::keys::kEnter).press(common::keys::kUp).type("3");
  EXPECT_EQ(reelstow::one_key_question(*bench.state, {"1", "2", "3"}), "3");
  EXPECT_EQ(bench.front_end.keys_left(), 0u);
}

TEST(ColourChooserRow, ShowsEachNumberInColour15AndTwoBlocksInItsColour) {
  StepBench bench;
  reelstow::start_up(*bench.state);
  reelstow::c64_farbpalette(*bench.state);
  const common::Window& window = bench.console.window();
  std::string expected;
  for (int c = 0; c < 16; ++c) {
    expected += (c < 10 ? " " + std::to_string(c) : std::to_string(c)) + "\xDB\xDB ";
    // Each colour takes five cells: a number two wide, two blocks and a space. Colour 9 therefore
    // starts at column 46, and sixteen colours fill the 80 columns exactly.
    const int column = 5 * c + 1;
    // The low four bits of the attribute hold the text colour; masking them keeps the background
    // out of the comparison.
    EXPECT_EQ(window.cell(1, column).attribute & 15, 15);
    EXPECT_EQ(window.cell(1, column + 1).attribute & 15, 15);
    EXPECT_EQ(window.cell(1, column + 2).attribute & 15, c);
    EXPECT_EQ(window.cell(1, column + 3).attribute & 15, c);
  }
  EXPECT_EQ(window.row_text(1), expected);
  EXPECT_EQ(window.row(), 2) << "the 80 characters and the line end make one row";
  EXPECT_EQ(window.column(), 1);
  EXPECT_EQ(window.foreground(), 15);
}

TEST(Ende, PrintsTheClosingMessageAndEndsOnAnyKey) {
  for (const char* language : {"de", "en"}) {
    StepBench bench;
    // Two keys are queued and one must remain, which proves that F1 alone was enough.
    bench.front_end.press(common::keys::kF1).type("q");
    EXPECT_THROW(reelstow::ende(bench.in(language)), common::ProgramEnd);
    EXPECT_EQ(bench.front_end.keys_left(), 1u) << "a key without a character ends it too";
    const std::string closing = std::string(language) == "de" ? "Dieses Fenster kann nun geschlossen werden."
                                                               : "You can close this window now.";
    EXPECT_EQ(bench.screen(), "\n" + closing + std::string(23, '\n'));
  }
}

TEST(StepTable, StopEndsInTheClosingMessageWithoutFurtherSteps) {
  testing_support::TempFolder folder;
  common::ScriptedFrontEnd front_end;
  // After the language, the name and one more answer, the final x is the key the closing message
  // waits for. The folder holds no pictures, so the run stops before later questions and no image
  // file appears.
  front_end.type("e").type_line("clip").type("1x");
  const std::string screen = testing_support::run_reelstow(front_end);
  EXPECT_NE(screen.find("No Koala images found in the folder! Video file cannot be created.\n"
                        "\n"
                        "You can close this window now."),
            std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("File name"), std::string::npos);
  EXPECT_FALSE(testing_support::exists("clip.reu"));
}

}  // namespace
