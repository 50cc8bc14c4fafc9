/*
 * Drives the info_screen step with scripted keys and checks what it leaves behind: 1000 bytes of
 * screen codes in the image, the texts in infoscreen.txt, and the dialogue in the window. The keys
 * are queued before the call, in the order of the questions: yes or no, three colours, the reuse
 * question if infoscreen.txt exists, then three header texts and ten text lines. A script that
 * runs out ends the step with ProgramEnd, which several tests use to stop at a chosen prompt.
 * Parameterised suites cover the computed rows, and the last test checks the screen's place in a
 * whole run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/errors.h"
#include "common/scripted_front_end.h"
#include "reelstow/screen_codes.h"
#include "reelstow/state.h"
#include "reelstow/steps.h"
#include "support/mainroad_fixture.h"
#include "support/temp_folder.h"

namespace reelstow {
namespace {

using testing_support::read_file;
using testing_support::write_file;

// This is where the screen lands in the whole run at the end of the tests, with ten pictures and
// no audio: 80 bytes of header records and ten index entries of 4 bytes give 120.
constexpr std::int32_t kInfoScreenStart = 120;

/// The lines of a text file as the programs write them, each ending in CR LF.
std::string crlf_lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) (text += line) += "\r\n";
  return text;
}

/// One row of the info screen as it must stand in the image: the text padded
/// to 40 characters, in screen codes.
std::string text_row(std::string_view text) {
  // The resize below would silently cut a longer text and so hide a mistake in the expectation.
  // The check must be an EXPECT, since an ASSERT cannot be used in a function that returns a
  // value.
  EXPECT_LE(text.size(), 40u) << text;
  std::string row(text);
  // Padding comes before the conversion, so the filling blanks are turned into screen codes too.
  row.resize(40, ' ');
  return ASCII2SCREENCODE(row);
}

/// infoscreen.txt as a German run writes it.
const std::string kGermanReuseFile =
    crlf_lines({" Titel : Der Film", " Author: Zolvarin", " Datum : 2024", "Zeile eins", " eingerueckt", "", "",
                "", "", "", "", "", "Zeile zehn", "line 14 is ignored"});

/// The info screen step on a small image in a fresh folder, answered from a script.
class InfoScreen : public ::testing::Test {
 protected:
  // Stands in for the steps that run earlier: ten pictures without a playlist, so ten entries, in
  // format 1 at speed 3. Tests change single values before they call info_screen.
  InfoScreen() {
    s.SPRACHE = "en";
    s.ANZAHL_KLA = 10;
    s.ANZAHL_PL_EINTRAEGE = 10;
    s.BILDTYP = "1";
    s.GESCHWINDIGKEIT = 3;
    s.INFOSCREENSTART = kInfoScreenStart;
    s.image.emplace("video.reu");
  }

  /// Yes to the info screen and the colours 14, 6 and 14.
  void want_info_screen() { keys.type("y").type_line("14").type_line("6").type_line("14"); }
  /// Yes to the info screen, then the texts taken from a reuse file of these bytes.
  void reuse(const std::string& file) {
    // The file has to exist before the step runs, because its presence brings up the reuse
    // question that the last key answers. Without the file the first text is asked for right after
    // the colours, and a key queued for that question would end up in the title.
    write_file("infoscreen.txt", file);
    want_info_screen();
    keys.type("y");
  }
  /// The title, author and date, then the ten info text lines.
  void type_texts(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) keys.type_line(text);
  }
  void type_empty_texts() {
    // Three header texts and ten text lines make 13 answers.
    for (int i = 0; i < 13; ++i) keys.type_line("");
  }

  // A screen is 25 rows of 40 characters, which makes 1000 bytes.
  std::string screen() { return s.image->read_run(kInfoScreenStart, 1000); }
  // Rows count from 1, so row 2 starts at byte 40 and row 25 at byte 960.
  std::string row(int number) { return screen().substr(static_cast<std::size_t>(number - 1) * 40, 40); }
  /// The window's text down to its last printed row.
  std::string window_text() const {
    std::string text = testing_support::screen_text(console.window());
    // On a window without text the search gives npos, and adding 1 wraps it to 0, so the whole
    // string is erased.
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
  }

  // The order of these members matters. The folder must be in place before the constructor opens
  // video.reu under its bare name, the console reads from keys, and the state prints through the
  // console; destruction runs the other way round.
  testing_support::TempFolder folder;
  common::ScriptedFrontEnd keys;
  common::Console console{keys};
  State s{console};
};

TEST_F(InfoScreen, NoAsksNothingMoreLeavesTheFileAndTheImageAlone) {
  write_file("infoscreen.txt", kGermanReuseFile);
  // x is no answer and is passed over. N counts as no, and A keeps it in the case it was typed.
  keys.type("x").type("N");
  info_screen(s);
  EXPECT_EQ(s.INFOSCREEN_VORH, 0);
  EXPECT_EQ(s.A, "N");
  // The test sets no colours, so 14, 6 and 14 are the values that hold when the questions are not
  // asked.
  EXPECT_EQ(s.INFOSCREEN_RAHMENFARBE, 14);
  EXPECT_EQ(s.INFOSCREEN_HINTERGRUNDFARBE, 6);
  EXPECT_EQ(s.INFOSCREEN_TEXTFARBE, 14);
  EXPECT_EQ(read_file("infoscreen.txt"), kGermanReuseFile);
  EXPECT_EQ(s.image->length(), 0);
  // The image is still empty, and reading beyond its end gives zero bytes.
  EXPECT_EQ(screen(), std::string(1000, '\0'));
  EXPECT_EQ(window_text(), "\nDo you want an info screen to be displayed before the video starts (y/n) ?");
}

TEST_F(InfoScreen, ColoursAreStoredAsTypedWithinTheirRange) {
  // j means yes in an English run as well. Four lines serve three colours: 16 is refused and 15
  // takes its place, 14.5 keeps its fraction, and 0 is the lower limit.
  keys.type("j").type_line("16").type_line("15").type_line("14.5").type_line("0");
  type_empty_texts();
  info_screen(s);
  EXPECT_EQ(s.INFOSCREEN_VORH, 1);
  EXPECT_EQ(s.INFOSCREEN_RAHMENFARBE, 15);
  EXPECT_EQ(s.INFOSCREEN_HINTERGRUNDFARBE, 14.5f);
  EXPECT_EQ(s.INFOSCREEN_TEXTFARBE, 0);
  EXPECT_EQ(keys.keys_left(), 0u);
}

TEST_F(InfoScreen, OutOfRangeColourAsksAgainOnTheNextLine) {
  // 15 settles the border colour, and the script runs out at the background colour, so the window
  // ends with that prompt.
  keys.type("y").type_line("16").type_line("15");
  EXPECT_THROW(info_screen(s), common::ProgramEnd);
  EXPECT_NE(window_text().find("Border color of the info screen (0-15) ? 16\n"
                               "Border color of the info screen (0-15) ? 15\n"
                               "Background color of the info screen (0-15) ?"),
            std::string::npos)
      << window_text();
}

TEST_F(InfoScreen, WholeScreenOfATypedGermanRunLandsInTheImage) {
  // With 1000 entries at speed 4, the rate is 50 / 4 = 12.5 pictures a second and the length 1000
  // / 12.5 = 80 seconds, shown as 01:20.
  s.SPRACHE = "de";
  s.ANZAHL_KLA = 250;
  s.ANZAHL_PL_EINTRAEGE = 1000;
  s.PLAYLIST_VORH = 1;
  s.BILDTYP = "4";
  s.GESCHWINDIGKEIT = 4;
  want_info_screen();
  type_texts({"Mein Film", "Zolvarin", "1.1.2024", "Erste Zeile", "", "[Dritte] @home_x\\y ~`", "", "", "", "", "",
              "", "Zehnte Zeile"});
  info_screen(s);

  // The screen is built from the top: row 1 is blank, rows 2 to 9 hold the header, row 10 a line,
  // rows 12 to 21 the text, row 23 another line and row 24 the key prompt. Rows 11, 22 and 25 are
  // blank.
  std::string expected = std::string(40, ' ');
  for (std::string_view text : {" Titel : Mein Film", " Author: Zolvarin", " Datum : 1.1.2024", " Laenge: 01:20",
                                " fps   : max. 12.5", " Bilder: 250, Playlisteintraege: 1000",
                                " Format: 320x136 / 160x136 (2,35:1)", " Codec : Vandorelix v06 by Zolvarin"}) {
    expected += text_row(text);
  }
  // 0x6f and 0x77 are already screen codes, so these two rows must not go through text_row.
  expected += std::string(40, '\x6f') + std::string(40, ' ');
  // The step puts one blank before each text line, which is why 39 characters fit into a row of
  // 40.
  for (std::string_view text : {" Erste Zeile", "", " [Dritte] @home_x\\y ~`", "", "", "", "", "", "", " Zehnte Zeile"}) {
    expected += text_row(text);
  }
  expected += std::string(40, ' ') + std::string(40, '\x77');
  expected += text_row("  - druecke eine Taste zum Abspielen -  ") + std::string(40, ' ');
  ASSERT_EQ(expected.size(), 1000u);
  EXPECT_EQ(screen(), expected);
  EXPECT_EQ(s.image->length(), kInfoScreenStart + 1000);
  // The header lines are stored with their labels, the text lines as typed, without the blank that
  // the screen puts before them.
  EXPECT_EQ(read_file("infoscreen.txt"),
            crlf_lines({" Titel : Mein Film", " Author: Zolvarin", " Datum : 1.1.2024", "Erste Zeile", "",
                        "[Dritte] @home_x\\y ~`", "", "", "", "", "", "", "Zehnte Zeile"}));
  EXPECT_EQ(s.INFOSCREEN_TXT, 0);
}

TEST_F(InfoScreen, TypedEntriesStandBelowTheirRulers) {
  want_info_screen();
  type_texts({"T", "A", "D", "first"});
  EXPECT_THROW(info_screen(s), common::ProgramEnd);
  EXPECT_NE(window_text().find("\n         <----- max. 31 characters ---->\n"
                               " title : T\n"
                               " author: A\n"
                               " date  : D\n"
                               "\n"
                               "Info text: max. 10 lines with 39 characters each (looks better if only 38\n"
                               "are used). Lines you do not need can be skipped by just pressing the enter\n"
                               "key (which leaves them empty).\n"
                               "          <--------- max. 39 characters -------->\n"
                               " line  1: first\n"
                               " line  2:"),
            std::string::npos)
      << window_text();
}

TEST_F(InfoScreen, GermanPromptsForTheTexts) {
  s.SPRACHE = "de";
  want_info_screen();
  // Twelve answers leave the tenth text line open. Its prompt shows that the number is padded to
  // two places, with a blank before 1 and none before 10.
  type_texts({"T", "A", "D", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  EXPECT_THROW(info_screen(s), common::ProgramEnd);
  const std::string text = window_text();
  EXPECT_NE(text.find("         <------ max. 31 Zeichen ------>\n Titel : T\n Author: A\n Datum : D\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("          <---------- max. 39 Zeichen ---------->\nZeile  1: 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Zeile  9: 9\nZeile 10:"), std::string::npos) << text;
}

// The first two members are typed; the other two are the full rows of 40 characters expected in
// the image.
struct CutCase {
  std::string title;
  std::string info_line;
  std::string title_row;
  std::string info_row;
};

// GoogleTest prints a failing parameter through this operator, which it finds because it shares a
// namespace with the type. The lengths say more than long runs of one letter.
std::ostream& operator<<(std::ostream& out, const CutCase& c) {
  return out << c.title.size() << "-character title, " << c.info_line.size() << "-character info line";
}

class InfoScreenCut : public InfoScreen, public ::testing::WithParamInterface<CutCase> {};

TEST_P(InfoScreenCut, RowsAreCutAt40WhileTheFileKeepsTheWholeAnswer) {
  want_info_screen();
  type_texts({GetParam().title, "", "", GetParam().info_line, "", "", "", "", "", "", "", "", ""});
  info_screen(s);
  EXPECT_EQ(row(2), ASCII2SCREENCODE(GetParam().title_row));
  EXPECT_EQ(row(12), ASCII2SCREENCODE(GetParam().info_row));
  // The label takes 9 characters and the line end 2, so the first line is 11 characters longer
  // than the title. A title of 35 characters stands whole in the file, although its row has room
  // for 31.
  EXPECT_EQ(read_file("infoscreen.txt").substr(0, 11 + GetParam().title.size()), " title : " + GetParam().title + "\r\n");
  EXPECT_NE(read_file("infoscreen.txt").find("\r\n" + GetParam().info_line + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    TitleAndInfoLines, InfoScreenCut,
    ::testing::Values(
        CutCase{std::string(31, 'T'), std::string(39, 'i'), " title : " + std::string(31, 'T'),
                " " + std::string(39, 'i')},
        CutCase{std::string(31, 'T') + "CUTS", std::string(39, 'i') + "X", " title : " + std::string(31, 'T'),
                " " + std::string(39, 'i')},
        CutCase{"", "", " title : " + std::string(31, ' '), std::string(40, ' ')}));

// The file comes from a German run and is reused in an English one: its three header lines keep
// their German labels, while the rows computed in this run are English.
TEST_F(InfoScreen, ReusedFileGivesTheRowsAsWrittenAndStaysUnchanged) {
  reuse(kGermanReuseFile);
  info_screen(s);
  EXPECT_EQ(s.INFOSCREEN_TXT, 1);
  EXPECT_EQ(keys.keys_left(), 0u);
  EXPECT_EQ(row(2), text_row(" Titel : Der Film"));
  EXPECT_EQ(row(3), text_row(" Author: Zolvarin"));
  EXPECT_EQ(row(4), text_row(" Datum : 2024"));
  // Ten entries at speed 3 last 0.6 seconds, and the fraction is dropped.
  EXPECT_EQ(row(5), text_row(" length: 00:00"));
  EXPECT_EQ(row(7), text_row(" frames: 10"));
  EXPECT_EQ(row(8), text_row(" format: 320x200 / 160x200 (16:10)"));
  EXPECT_EQ(row(9), text_row(" codec : Vandorelix v06 by Zolvarin"));
  EXPECT_EQ(row(12), text_row(" Zeile eins"));
  // One blank comes from the file and one from the step.
  EXPECT_EQ(row(13), text_row("  eingerueckt"));
  EXPECT_EQ(row(14), std::string(40, ' '));
  EXPECT_EQ(row(21), text_row(" Zeile zehn"));
  EXPECT_EQ(row(24), text_row("  - press any key to start the video -  "));
  EXPECT_EQ(read_file("infoscreen.txt"), kGermanReuseFile);
  // The tail is 45 characters long, so the reuse question must be the last thing in the window,
  // with no prompt for a text after it.
  EXPECT_EQ(window_text().substr(window_text().size() - 45), "\ninstead of reentering the infoscreen (y/n) ?");
  EXPECT_TRUE(keys.errors_shown().empty());
}

// infoscreen.txt is only replaced once all its texts are typed: a run that
// ends in the middle (the window closed) keeps the old file whole.
TEST_F(InfoScreen, AnEndWhileTheTextsAreTypedKeepsTheOldReuseFile) {
  write_file("infoscreen.txt", kGermanReuseFile);
  want_info_screen();
  // The old file brings up the reuse question, and n leads on to typing the texts.
  keys.type("n");
  type_texts({"New"});
  EXPECT_THROW(info_screen(s), common::ProgramEnd);
  // video.reu is read here and thus compared with itself. What counts is that the old texts are
  // unchanged and that no third file is left in the folder.
  const std::map<std::string, std::string> kept = {{"infoscreen.txt", kGermanReuseFile},
                                                    {"video.reu", read_file("video.reu")}};
  EXPECT_EQ(testing_support::folder_files(), kept);
}

TEST_F(InfoScreen, ShortReuseFileIsToldAndTheTextsAreTyped) {
  // Four lines are fewer than the 13 needed. The step says so and goes on to the typed texts
  // without another question.
  reuse(crlf_lines({" Titel : Der Film", " Author: Zolvarin", " Datum : 2024", "eins"}));
  type_texts({"Typed"});
  EXPECT_THROW(info_screen(s), common::ProgramEnd);
  EXPECT_NE(window_text().find("infoscreen.txt has fewer than 13 lines.\nPlease enter the info screen again.\n\n"
                               "         <----- max. 31 characters ---->\n"
                               " title : Typed\n"),
            std::string::npos)
      << window_text();
  EXPECT_TRUE(keys.errors_shown().empty());
}

TEST_F(InfoScreen, ShortReuseFileIsReplacedByTheTypedTexts) {
  s.SPRACHE = "de";
  reuse(crlf_lines({" Titel : Der Film"}));
  type_texts({"Neu", "", "", "Zeile", "", "", "", "", "", "", "", "", ""});
  info_screen(s);
  // The yes to the reuse question does not last: the flag is back at 0, and both the rows and the
  // new file come from the typed texts.
  EXPECT_EQ(s.INFOSCREEN_TXT, 0);
  EXPECT_EQ(row(2), text_row(" Titel : Neu"));
  EXPECT_EQ(row(12), text_row(" Zeile"));
  EXPECT_EQ(read_file("infoscreen.txt"),
            crlf_lines({" Titel : Neu", " Author: ", " Datum : ", "Zeile", "", "", "", "", "", "", "", "", ""}));
  EXPECT_TRUE(keys.errors_shown().empty());
}

TEST_F(InfoScreen, UnwritableReuseFileIsToldAndTheTypedTextsStillGoIntoTheImage) {
  // A folder of this name cannot be opened for writing. It brings up no reuse question either: the
  // script has no answer for one, and all its keys are used up at the end.
  std::filesystem::create_directory("infoscreen.txt");
  want_info_screen();
  type_texts({"Title", "", "", "Line one", "", "", "", "", "", "", "", "", ""});
  info_screen(s);
  // The notice stands above the first ruler, so the step finds out before it asks for a text.
  EXPECT_NE(window_text().find("infoscreen.txt cannot be written.\nThe info screen still goes into the image.\n\n"
                               "         <----- max. 31 characters ---->\n"),
            std::string::npos)
      << window_text();
  EXPECT_EQ(row(2), text_row(" title : Title"));
  EXPECT_EQ(row(12), text_row(" Line one"));
  EXPECT_TRUE(keys.errors_shown().empty());
  EXPECT_EQ(keys.keys_left(), 0u);
}

struct LengthCase {
  float entries;
  float speed;
  const char* length;
};

std::ostream& operator<<(std::ostream& out, const LengthCase& c) {
  return out << c.entries << " entries at speed " << c.speed;
}

class InfoScreenLength : public InfoScreen, public ::testing::WithParamInterface<LengthCase> {};

// The expected rows fit dividing the entries by 50 / speed in single precision and cutting the
// result. 150 entries at speed 39 would be exactly 117 seconds, but the quotient falls just short
// of it and gives 01:56. Only the last two digits of the minutes are shown: 9000 entries at speed
// 50 last 150 minutes and read 50:00.
TEST_P(InfoScreenLength, LengthRowShowsMinutesAndSecondsOfTheFloatQuotient) {
  s.ANZAHL_PL_EINTRAEGE = GetParam().entries;
  s.GESCHWINDIGKEIT = GetParam().speed;
  reuse(kGermanReuseFile);
  info_screen(s);
  EXPECT_EQ(row(5), text_row(std::string(" length: ") + GetParam().length));
}

INSTANTIATE_TEST_SUITE_P(Examples, InfoScreenLength,
                         ::testing::Values(LengthCase{1000, 3, "01:00"}, LengthCase{150, 39, "01:56"},
                                           LengthCase{5000, 39, "64:59"}, LengthCase{9000, 50, "50:00"},
                                           LengthCase{65535, 255, "70:28"}));

struct FrameRateCase {
  float speed;
  float playlist;
  const char* rate;
};

std::ostream& operator<<(std::ostream& out, const FrameRateCase& c) {
  return out << "speed " << c.speed << (c.playlist == 1 ? " with playlist" : "");
}

class InfoScreenFrameRate : public InfoScreen, public ::testing::WithParamInterface<FrameRateCase> {};

// The rate is 50 / speed, cut and not rounded to five characters, the decimal point included: 50 /
// 3 gives 16.66 and 50 / 51 gives .9803, without a leading zero. With a playlist "max. " is put in
// front and does not count towards the five.
TEST_P(InfoScreenFrameRate, FrameRateRowKeepsFiveCharactersBehindTheSign) {
  s.GESCHWINDIGKEIT = GetParam().speed;
  s.PLAYLIST_VORH = GetParam().playlist;
  reuse(kGermanReuseFile);
  info_screen(s);
  EXPECT_EQ(row(6), text_row(std::string(" fps   : ") + GetParam().rate));
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, InfoScreenFrameRate,
    ::testing::Values(FrameRateCase{2, 0, "25"}, FrameRateCase{3, 0, "16.66"}, FrameRateCase{3, 1, "max. 16.66"},
                      FrameRateCase{3.5f, 0, "14.28"}, FrameRateCase{4, 0, "12.5"}, FrameRateCase{5, 0, "10"},
                      FrameRateCase{6, 0, "8.333"}, FrameRateCase{7, 0, "7.142"}, FrameRateCase{10, 0, "5"},
                      FrameRateCase{50, 0, "1"}, FrameRateCase{51, 0, ".9803"}, FrameRateCase{100, 0, ".5"},
                      FrameRateCase{255, 0, ".1960"}));

TEST_F(InfoScreen, FrameRateRowAtSpeed3InScreenCodes) {
  reuse(kGermanReuseFile);
  info_screen(s);
  // text_row converts its expectation with ASCII2SCREENCODE, so a fault there could go unseen.
  // This row is spelled out in numbers instead: f, p and s become 6, 16 and 19, while blanks,
  // digits and the point keep their ASCII values. The 14 codes and 26 blanks fill the row.
  std::string expected = {32, 6, 16, 19, 32, 32, 32, 58, 32, 49, 54, 46, 54, 54};
  expected += std::string(26, ' ');
  EXPECT_EQ(row(6), expected);
}

TEST_F(InfoScreen, PictureCountRowNamesThePlaylistEntries) {
  s.SPRACHE = "de";
  s.ANZAHL_KLA = 250;
  s.ANZAHL_PL_EINTRAEGE = 1000;
  s.PLAYLIST_VORH = 1;
  reuse(kGermanReuseFile);
  info_screen(s);
  // Four-digit entries leave three blanks. Even 3000 pictures with 65535 entries take 39
  // characters and still fit.
  EXPECT_EQ(row(7), text_row(" Bilder: 250, Playlisteintraege: 1000   "));
}

TEST_F(InfoScreen, PictureCountRowWithoutPlaylistInEnglish) {
  s.ANZAHL_KLA = 250;
  // The entry count differs from the picture count on purpose: without a playlist it must not
  // appear in the row.
  s.ANZAHL_PL_EINTRAEGE = 1000;
  reuse(kGermanReuseFile);
  info_screen(s);
  EXPECT_EQ(row(7), text_row(" frames: 250"));
}

struct FormatCase {
  const char* language;
  const char* format;
  const char* row;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c) { return out << c.format << " in " << c.language; }

class InfoScreenFormat : public InfoScreen, public ::testing::WithParamInterface<FormatCase> {};

// Besides the label, the language changes the decimal sign in format 4: 2,35 in German and 2.35 in
// English.
TEST_P(InfoScreenFormat, FormatRowNamesThePictureFormat) {
  s.SPRACHE = GetParam().language;
  s.BILDTYP = GetParam().format;
  reuse(kGermanReuseFile);
  info_screen(s);
  EXPECT_EQ(row(8), text_row(GetParam().row));
}

INSTANTIATE_TEST_SUITE_P(Formats, InfoScreenFormat,
                         ::testing::Values(FormatCase{"de", "1", " Format: 320x200 / 160x200 (16:10)"},
                                           FormatCase{"en", "2", " format: 320x184 / 160x184 (16:9)"},
                                           FormatCase{"en", "3", " format: 256x192 / 128x192 (4:3)"},
                                           FormatCase{"de", "4", " Format: 320x136 / 160x136 (2,35:1)"},
                                           FormatCase{"en", "4", " format: 320x136 / 160x136 (2.35:1)"}));

TEST(InfoScreenInARun, LandsAtInfoScreenStartAndFeedsTheInfoScrRecord) {
  testing_support::TempFolder folder;
  testing_support::write_koala_pictures(10);
  common::ScriptedFrontEnd keys;
  keys.type("e").type_line("clip").type("1").type_line("3").type("1").type_line("0").type("y").type_line("14.5").type_line("6").type_line("1");
  keys.type_line("Clip").type_line("").type_line("");
  for (int i = 0; i < 10; ++i) keys.type_line("");
  keys.type("n").type("x");
  testing_support::run_reelstow(keys);
  const std::string image = read_file("clip.reu");
  ASSERT_EQ(image.size(), 16777216u);
  // The first byte joins the mark for a present info screen, 0x80, with border colour 14, so the
  // typed 14.5 has lost its fraction. The last three bytes give the start, high byte first: 0x78
  // is 120. The explicit length is needed because the text contains zero bytes.
  EXPECT_EQ(image.substr(39, 6), std::string("\x8E\x06\x01\x00\x00\x78", 6)) << "present, colours 14, 6, 1, at 120";
  EXPECT_EQ(image.substr(120, 40), std::string(40, ' '));
  // Row 2 follows 40 bytes after the start at 120, and row 3 another 40 bytes on.
  EXPECT_EQ(image.substr(160, 40), text_row(" title : Clip"));
  EXPECT_EQ(image.substr(200, 40), text_row(" author: "));
  EXPECT_EQ(keys.keys_left(), 0u);
}

}  // namespace
}  // namespace reelstow
