/*
 * Scripted-key tests for two dialogue steps, one asking for chapter starts and one for audio jump
 * marks. A test queues its keys first, runs the step, then compares the state, the console text,
 * the 64-byte chapter area of the image and the text file that keeps the values. The area's first
 * 32 bytes hold the chapter starts and the next 32 the audio pages, two bytes an entry, high byte
 * first. The step tests share one set-up class; the whole-run tests build their own front end and
 * read the finished image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/scripted_front_end.h"
#include "reelstow/steps.h"
#include "support/mainroad_fixture.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::read_file;
using testing_support::write_file;

// Where the tests put the chapter area of their small image file.
constexpr std::size_t kArea = 1120;

/// Bytes from their values.
std::string bytes(std::initializer_list<int> values) {
  // Appending char by char keeps zero bytes, at which a string built from a plain literal would
  // end. Values above 127, such as 0xFA, go through the cast and still compare equal to the same
  // byte read from a file.
  std::string result;
  for (int v : values) result += static_cast<char>(v);
  return result;
}

/// 32 bytes of a table of the chapter area: the given bytes, then zeros.
std::string table(const std::string& entries) { return entries + std::string(32 - entries.size(), '\0'); }

/// The audio jump table entries of marks behind the track's start `wavpos`:
/// the number of the page that holds each, high byte first.
std::string page_entries(std::size_t wavpos, const std::vector<std::int32_t>& marks) {
  std::string entries;
  for (const std::int32_t mark : marks) {
    // The division drops the offset inside the page. With wavpos 1048576, mark 300 gives 1048876 /
    // 256 = 4097, stored as 10 01, and mark 11000 gives 4138, stored as 10 2A.
    const std::size_t page = (wavpos + static_cast<std::size_t>(mark)) / 256;
    entries += bytes({static_cast<int>(page / 256), static_cast<int>(page % 256)});
  }
  return entries;
}

/// Types each entry as a line.
void type_each_line(common::ScriptedFrontEnd& front, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) front.type_line(line);
}

using testing_support::count_of;

/// One step of the chapter dialogue on a small image file in a fresh folder.
class ChapterDialogue {
 protected:
  // The body runs once all members exist, so the folder is in place before the image file is
  // opened. 100 frames make 99 the last valid start. With VERHALTEN_VIDEO at 2 the restart
  // question is not asked; a test that wants the question sets it to 0 and scripts a key for it.
  ChapterDialogue() {
    s.SPRACHE = "en";
    s.ANZAHL_PL_EINTRAEGE = 100;
    s.KAPITELSTART = kArea;
    s.VERHALTEN_VIDEO = 2;
    s.image.emplace("video.reu");
  }

  void type_lines(const std::vector<std::string>& lines) { type_each_line(front, lines); }

  /// Runs the step on the script; false when it waited for a key the script does not hold.
  bool run(void (*step)(reelstow::State&)) {
    // ProgramEnd signals that the script ran dry, so a prompt the test did not expect shows up as
    // false instead of stopping the test program.
    try {
      step(s);
    } catch (const common::ProgramEnd&) {
      return false;
    }
    // Keys left over count as failure too. A true result therefore proves that the step asked for
    // exactly the scripted input, and many tests rely on this to show that a question was not
    // asked.
    return front.keys_left() == 0;
  }

  /// The 64 bytes of the chapter area as the image file holds them now.
  std::string chapter_area() const {
    // The check goes through the file and not the state, so it covers what the step has really
    // written. Padding to the end of the area lets a shorter file, such as one the step wrote
    // nothing to, read as zeros.
    std::string image = read_file("video.reu");
    image.resize(kArea + 64, '\0');
    return image.substr(kArea, 64);
  }

  std::string screen() const { return testing_support::screen_text(console.window()); }

  // The order of these members matters. The folder is constructed before the state that opens a
  // file in it and destroyed after it; the console needs the front end, and the reference s needs
  // the state.
  testing_support::TempFolder folder;
  common::ScriptedFrontEnd front;
  common::Console console{front};
  std::unique_ptr<reelstow::State> state = std::make_unique<reelstow::State>(console);
  reelstow::State& s = *state;
};

// The set-up class does not derive from Test itself, so it can be joined with either Test or
// TestWithParam. TestWithParam already contains Test, and a second copy of that base would make
// the fixture ambiguous.
class Chapters : public ChapterDialogue, public ::testing::Test {};

TEST_F(Chapters, NoAnswerLeavesChapterAreaZeroAndWritesNoFile) {
  s.VERHALTEN_VIDEO = 0;
  // A single key is enough: "n" also skips the restart question, although VERHALTEN_VIDEO is 0
  // here.
  front.type("n");
  ASSERT_TRUE(run(reelstow::chapters));
  EXPECT_EQ(s.KAPITEL_VORH, 0);
  EXPECT_EQ(s.ANZAHL_KAPITEL, 0);
  // Chapters are counted from slot 1. Slot 0 holds -1, so "one above the slot before" gives 0 as
  // the lowest first start.
  EXPECT_EQ(s.KAPITEL[0], -1);
  EXPECT_EQ(chapter_area(), std::string(64, '\0'));
  EXPECT_FALSE(testing_support::exists("chapters.txt"));
}

TEST_F(Chapters, EAsFirstEntryGivesNoChapterAndAsksNoRestartQuestion) {
  s.VERHALTEN_VIDEO = 0;
  write_file("chapters.txt", " 3 \r\n");
  // "y" asks for chapters and "n" declines the file that was found, so the typed entry follows and
  // "e" ends it at once.
  front.type("yn");
  type_lines({"e"});
  ASSERT_TRUE(run(reelstow::chapters));
  EXPECT_EQ(s.KAPITEL_VORH, 1);
  EXPECT_EQ(s.ANZAHL_KAPITEL, 0);
  EXPECT_EQ(s.VERHALTEN_VIDEO, 0);
  EXPECT_EQ(chapter_area(), std::string(64, '\0'));
  // With no start typed, the declined file keeps its content. It is rewritten once at least one
  // start has been typed.
  EXPECT_EQ(read_file("chapters.txt"), " 3 \r\n");
}

// The starts in before are accepted one after the other; entry is then refused at the next place.
struct RefusedStart {
  std::vector<std::string> before;
  std::string entry;
};

class ChapterStartRefusal : public ChapterDialogue, public ::testing::TestWithParam<RefusedStart> {};

TEST_P(ChapterStartRefusal, PrintsInvalidInputAndAsksSameChapterAgain) {
  const RefusedStart& c = GetParam();
  front.type("y");
  type_lines(c.before);
  type_lines({c.entry, "e"});
  ASSERT_TRUE(run(reelstow::chapters));
  // The closing "e" adds no chapter, so the count equals the starts accepted before the refused
  // one.
  EXPECT_EQ(s.ANZAHL_KAPITEL, static_cast<float>(c.before.size()));
  const std::string text = screen();
  EXPECT_EQ(count_of(text, "invalid input"), 1u) << text;
  // The same prompt appears twice, once for the refused entry and once for the "e" after it.
  // Chapter numbers are padded to two places, hence the two blanks before a one-digit number.
  EXPECT_EQ(count_of(text, "chapter  " + std::to_string(c.before.size() + 1) + " ?"), 2u) << text;
}

// Zero is taken as the text "0" alone, so "00", "0.0" and "-0" are refused, and a capital "E" does
// not end the entry. 100 is one past the last frame. After a start at 10 the lowest next one is
// 11, which rules out both 10 and 9.
INSTANTIATE_TEST_SUITE_P(
    HundredFrames, ChapterStartRefusal,
    ::testing::Values(RefusedStart{{}, ""}, RefusedStart{{}, "00"}, RefusedStart{{}, "0.0"},
                      RefusedStart{{}, "-0"}, RefusedStart{{}, "E"}, RefusedStart{{}, "x"},
                      RefusedStart{{}, "2.5"}, RefusedStart{{}, "-3"}, RefusedStart{{}, "100"},
                      RefusedStart{{"0"}, "0"}, RefusedStart{{"10"}, "10"}, RefusedStart{{"10"}, "9"}));

// The values in before must themselves be valid, as the test expects no refusal at all.
struct AcceptedStart {
  std::vector<std::string> before;
  std::string entry;
  float start;
};

class ChapterStartAcceptance : public ChapterDialogue, public ::testing::TestWithParam<AcceptedStart> {};

TEST_P(ChapterStartAcceptance, StoresTheFrameNumber) {
  const AcceptedStart& c = GetParam();
  front.type("y");
  type_lines(c.before);
  type_lines({c.entry, "e"});
  ASSERT_TRUE(run(reelstow::chapters));
  ASSERT_EQ(s.ANZAHL_KAPITEL, static_cast<float>(c.before.size() + 1));
  // KAPITEL is filled from slot 1, so with one start before it the new one lands in slot 2.
  EXPECT_EQ(s.KAPITEL[c.before.size() + 1], c.start);
  EXPECT_EQ(count_of(screen(), "invalid input"), 0u);
}

// In "12abc" the leading number counts and the rest is ignored. The last case uses 98 and not 99:
// a start at 99 would end the entry by itself and leave the scripted "e" unread, which makes run()
// return false.
INSTANTIATE_TEST_SUITE_P(HundredFrames, ChapterStartAcceptance,
                         ::testing::Values(AcceptedStart{{}, "0", 0}, AcceptedStart{{"3"}, "12abc", 12},
                                           AcceptedStart{{"0", "50"}, "98", 98}));

TEST_F(Chapters, StartAtLastFrameEndsEntryWithoutFurtherPrompt) {
  front.type("y");
  // No "e" is scripted. After 99 no higher frame is left, so a fourth prompt would find no key and
  // the run would fail.
  type_lines({"0", "50", "99"});
  ASSERT_TRUE(run(reelstow::chapters));
  EXPECT_EQ(s.ANZAHL_KAPITEL, 3);
  EXPECT_EQ(chapter_area(), table(bytes({0, 0, 0, 50, 0, 99})) + table(""));
  EXPECT_EQ(count_of(screen(), "chapter  4"), 0u);
}

TEST_F(Chapters, SixteenthStartEndsEntry) {
  front.type("y");
  std::string expected;
  // Sixteen entries of two bytes fill the 32-byte table exactly, so the expected text needs no
  // padding of its own. As above, the missing "e" proves that the entry stops by itself.
  for (int frame = 1; frame <= 16; ++frame) {
    front.type_line(std::to_string(frame));
    expected += bytes({0, frame});
  }
  ASSERT_TRUE(run(reelstow::chapters));
  EXPECT_EQ(s.ANZAHL_KAPITEL, 16);
  EXPECT_EQ(chapter_area(), expected + table(""));
  EXPECT_EQ(count_of(screen(), "chapter 16 ? 16"), 1u);
}

TEST_F(Chapters, OneFrameVideoTakesFrameZeroAndEnds) {
  // The last frame is the count less one, here 0, so the valid range shrinks to the single value 0
  // and the first start also ends the entry.
  s.ANZAHL_PL_EINTRAEGE = 1;
  front.type("y");
  type_lines({"0"});
  ASSERT_TRUE(run(reelstow::chapters));
  EXPECT_EQ(s.ANZAHL_KAPITEL, 1);
  EXPECT_NE(screen().find("Enter the frame number at which the chapter should start ( 0 - 0 )"), std::string::npos);
}

TEST_F(Chapters, TypedStartsFillChapterTableAndChaptersTxt) {
  s.ANZAHL_PL_EINTRAEGE = 2000;
  front.type("y");
  type_lines({"0", "250", "1200", "e"});
  ASSERT_TRUE(run(reelstow::chapters));
  // 250 is 00 FA and 1200 is 4 * 256 + 176, so 04 B0. Both starts need the high byte first to
  // match.
  EXPECT_EQ(chapter_area(), table(bytes({0x00, 0x00, 0x00, 0xFA, 0x04, 0xB0})) + table(""));
  // Spelled out in bytes to pin the line format: a blank, the digits, a blank, then carriage
  // return and line feed. The same layout is read back when the file is offered for reuse.
  EXPECT_EQ(read_file("chapters.txt"), bytes({0x20, 0x30, 0x20, 0x0D, 0x0A, 0x20, 0x32, 0x35, 0x30, 0x20,
                                              0x0D, 0x0A, 0x20, 0x31, 0x32, 0x30, 0x30, 0x20, 0x0D, 0x0A}));
  // The flag tells whether the starts came from the file. Here they were typed, so it stays 0 even
  // though the step has just written the file.
  EXPECT_EQ(s.CHAPTERS_TXT, 0);
  const std::string text = screen();
  EXPECT_NE(text.find("Up to 16 chapters can be generated.\n"
                      "Enter the frame number at which the chapter should start ( 0 - 1999 )\n"
                      "The frame numbers must be entered in ascending order.\n"
                      "e to end inputs\n\n"
                      "chapter  1 ? 0\n"
                      "chapter  2 ? 250\n"),
            std::string::npos)
      << text;
}

// The name becomes the suffix of the test's name, so it may hold only characters that are valid in
// an identifier. The entries are the bytes expected at the start of the chapter table.
struct TakenFile {
  const char* name;
  std::string content;
  float count;
  std::string entries;
};

class TakingChaptersTxt : public ChapterDialogue, public ::testing::TestWithParam<TakenFile> {};

TEST_P(TakingChaptersTxt, AsksNothingAndLeavesItUnchanged) {
  write_file("chapters.txt", GetParam().content);
  // The first "y" asks for chapters and the second accepts the file. No line is scripted, so any
  // prompt for a start would fail the run.
  front.type("yy");
  ASSERT_TRUE(run(reelstow::chapters));
  EXPECT_EQ(s.CHAPTERS_TXT, 1);
  EXPECT_EQ(s.ANZAHL_KAPITEL, GetParam().count);
  EXPECT_EQ(chapter_area(), table(GetParam().entries) + table(""));
  // The content is compared byte by byte, so a value that is stored in another form, such as -0 as
  // frame 0, still stays in the file as it was written.
  EXPECT_EQ(read_file("chapters.txt"), GetParam().content);
  const std::string text = screen();
  EXPECT_NE(text.find("chapters.txt found. Do you want to use it\ninstead of reentering the chapters (y/n) ?"),
            std::string::npos);
  EXPECT_EQ(text.find("chapter  1"), std::string::npos);
  EXPECT_EQ(text.find("cannot be used"), std::string::npos) << text;
  EXPECT_TRUE(front.errors_shown().empty());
}

// Every start the typed entry would take at its place is taken, up to the
// last frame, 99; a file's -0 is the value 0 (only the typed text "-0" is
// refused, for the way it writes zero).
INSTANTIATE_TEST_SUITE_P(
    Values, TakingChaptersTxt,
    ::testing::Values(TakenFile{"WholeStarts", " 3 \r\n 7 \r\n", 2, bytes({0, 3, 0, 7})},
                      TakenFile{"EachJustAboveTheOneBefore", " 0 \r\n 1 \r\n 2 \r\n", 3, bytes({0, 0, 0, 1, 0, 2})},
                      TakenFile{"StartAtTheLastFrame", " 0 \r\n 99 \r\n", 2, bytes({0, 0, 0, 99})},
                      TakenFile{"OnlyStartAtTheLastFrame", " 99 \r\n", 1, bytes({0, 99})},
                      TakenFile{"MinusZeroAsFrameZero", " -0 \r\n 5 \r\n", 2, bytes({0, 0, 0, 5})}),
    [](const ::testing::TestParamInfo<TakenFile>& param_info) { return std::string(param_info.param.name); });

TEST_F(Chapters, DecliningChaptersTxtOverwritesItWithTypedStarts) {
  write_file("chapters.txt", " 3 \r\n 7 \r\n");
  front.type("yn");
  type_lines({"5", "e"});
  ASSERT_TRUE(run(reelstow::chapters));
  // The typed start replaces the old content as a whole; neither 3 nor 7 remains.
  EXPECT_EQ(read_file("chapters.txt"), " 5 \r\n");
  EXPECT_EQ(chapter_area(), table(bytes({0, 5})) + table(""));
}

struct UnusableFile {
  std::string content;
  // Holds a line feed where the message would pass 80 columns. "chapters.txt cannot be used: the
  // value 100 is above 99, the highest for chapter 1" has 81 characters and breaks after the
  // comma, while the text for -1 below 0 has 78 and stays on one row.
  std::string reason;
};

class UnusableChaptersTxt : public ChapterDialogue, public ::testing::TestWithParam<UnusableFile> {};

TEST_P(UnusableChaptersTxt, SaysWhyAndAsksForStarts) {
  write_file("chapters.txt", GetParam().content);
  front.type("yy");
  // A refused file leads to the same typed entry as a declined one, so these lines are read in all
  // cases.
  type_lines({"5", "e"});
  ASSERT_TRUE(run(reelstow::chapters));
  const std::string text = screen();
  // The reason names the first fault found, and the test for a whole number comes before the
  // range: -.5 and 65535.5 are both reported as not whole, although they also lie outside 0 to 99.
  EXPECT_NE(text.find("chapters.txt cannot be used: " + GetParam().reason + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Up to 16 chapters can be generated."), std::string::npos);
  EXPECT_EQ(s.CHAPTERS_TXT, 0);
  // Nothing of a refused file is kept. After 10, 20 and 9 the two valid starts are dropped as
  // well, and the typed 5 is chapter 1.
  EXPECT_EQ(s.ANZAHL_KAPITEL, 1);
  EXPECT_EQ(chapter_area(), table(bytes({0, 5})) + table(""));
  EXPECT_EQ(read_file("chapters.txt"), " 5 \r\n");
  EXPECT_TRUE(front.errors_shown().empty());
}

// The values 0 to 16 are each a valid frame start at their place, so for chapters.txt the number
// of lines is the one thing wrong. As audio marks the second value, 1, would also be too low, yet
// the count is what gets reported, so it is checked before the bounds.
std::string seventeen_lines() {
  std::string content;
  for (int i = 0; i < 17; ++i) content += " " + std::to_string(i) + " \r\n";
  return content;
}

// With 100 frames a start lies from 0 to 99, above the start before it, and
// is whole: a file is refused at the first value that the typed entry would
// refuse at its place. Where the line is longer than a row, it breaks
// between phrases.
INSTANTIATE_TEST_SUITE_P(
    ValuesTheEntryRefuses, UnusableChaptersTxt,
    ::testing::Values(UnusableFile{"", "no value"}, UnusableFile{seventeen_lines(), "more than 16 values"},
                      UnusableFile{" 1 \r\n 1E39 \r\n", "a value lies outside the number range"},
                      UnusableFile{"-1 \r\n", "the value -1 is below 0, the lowest for chapter 1"},
                      UnusableFile{" 1 \r\n-1 \r\n", "the value -1 is below 2, the lowest for chapter 2"},
                      UnusableFile{" 10 \r\n 10 \r\n", "the value 10 is below 11, the lowest for chapter 2"},
                      UnusableFile{" 10 \r\n 20 \r\n 9 \r\n", "the value 9 is below 21, the lowest for chapter 3"},
                      UnusableFile{" 100 \r\n", "the value 100 is above 99,\nthe highest for chapter 1"},
                      UnusableFile{" 0 \r\n 99 \r\n 100 \r\n", "the value 100 is above 99,\nthe highest for chapter 3"},
                      UnusableFile{" 65536 \r\n", "the value 65536 is above 99,\nthe highest for chapter 1"},
                      UnusableFile{" -.5 \r\n", "the value -.5 is not a whole number"},
                      UnusableFile{" 2.5 \r\n", "the value 2.5 is not a whole number"},
                      UnusableFile{" 0 \r\n 1 \r\n 255.5 \r\n", "the value 255.5 is not a whole number"},
                      UnusableFile{" 65535.5 \r\n", "the value 65535.5 is not a whole number"}));

// An empty keys string stands for a run in which the question must not appear.
struct RestartCase {
  float behaviour_before;
  std::string keys;
  float behaviour_after;
};

class RestartQuestion : public ChapterDialogue, public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartQuestion, KeyTwoRestartsCurrentChapter) {
  s.VERHALTEN_VIDEO = GetParam().behaviour_before;
  front.type("y");
  type_lines({"5", "e"});
  // Queued after the lines because the question comes once the chapters are entered; the front end
  // hands out keys in the order they were queued.
  front.type(GetParam().keys);
  ASSERT_TRUE(run(reelstow::chapters));
  EXPECT_EQ(s.VERHALTEN_VIDEO, GetParam().behaviour_after);
  const bool asked = screen().find("What should the playback behaviour (restart video) refer to ?\n"
                                   "  1 entire video\n  2 currently played chapter") != std::string::npos;
  EXPECT_EQ(asked, !GetParam().keys.empty());
}

// Keys other than 1 and 2 are passed over: "x2" acts as 2 and changes the behaviour from 0 to 1,
// while "031" acts as 1 and leaves it at 0. A behaviour of 2 brings no question and stays as it
// is.
INSTANTIATE_TEST_SUITE_P(Keys, RestartQuestion,
                         ::testing::Values(RestartCase{0, "x2", 1}, RestartCase{0, "031", 0},
                                           RestartCase{2, "", 2}));

TEST_F(Chapters, GermanRunPrintsGermanTexts) {
  s.SPRACHE = "de";
  s.VERHALTEN_VIDEO = 0;
  // In German the yes key is "j". The entry then refuses "x", takes 4 and ends at "e", and the
  // final 2 answers the restart question.
  front.type("j");
  type_lines({"x", "4", "e"});
  front.type("2");
  ASSERT_TRUE(run(reelstow::chapters));
  const std::string text = screen();
  // Each piece is searched for on its own, so the order between pieces is not checked. The joined
  // prompt text does check that a refusal is followed by the same chapter number.
  for (const char* line :
       {"Moechtest du Kapitel im Video haben (j/n) ?", "Es koennen bis zu 16 Kapitel angelegt werden.",
        "Eingabe der Bildnummer, bei der das Kapitel starten soll ( 0 - 99 )", "e fuer Ende der Eingaben",
        "Kapitel  1 ? x\nUngueltige Eingabe\nKapitel  1 ? 4\nKapitel  2 ? e",
        "Worauf soll sich das Abspielverhalten (Neustart des Videos)\nbeziehen ?\n  1 gesamtes Video\n"
        "  2 aktuell abgespieltes Kapitel"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(s.VERHALTEN_VIDEO, 1);
}

// A whole run of ten pictures without audio or info screen: the chapters typed in the
// dialogue reach the chapter area, the CHAPTERS record, chapters.txt and,
// through the restart question, the end-of-video code of the VIDEO record.
TEST(ChaptersInARun, TypedChaptersReachTheImageAndItsHeader) {
  testing_support::TempFolder folder;
  testing_support::write_koala_pictures(10);
  common::ScriptedFrontEnd front;
  testing_support::plain_run_up_to_chapters(front, "e", "clip", "1");
  // "2" answers the restart question with the current chapter, and "x" is the last key the run
  // reads.
  front.type("y").type_line("0").type_line("5").type_line("e").type("2x");
  testing_support::run_reelstow(front);
  EXPECT_EQ(front.keys_left(), 0u);
  const std::string image = read_file("clip.reu");
  ASSERT_EQ(image.size(), 16777216u);
  // After the eight-letter name come the count 2 and a zero byte, then the address 00 04 60, which
  // is 4 * 256 + 96 = 1120, and the length 00 00 40, which is 64.
  EXPECT_EQ(image.substr(48, 16), "CHAPTERS" + bytes({0x02, 0x00, 0x00, 0x04, 0x60, 0x00, 0x00, 0x40}));
  EXPECT_EQ(image[72], 0x04) << "end-of-video code 1: restart the current chapter";
  EXPECT_EQ(image.substr(1120, 64), table(bytes({0, 0, 0, 5})) + table(""));
  EXPECT_EQ(read_file("chapters.txt"), " 0 \r\n 5 \r\n");
}

// An empty chapter_table doubles as the sign of a refusal: it selects the keys to type, the count
// to expect and the screen text to look for.
struct ChaptersTxtRun {
  const char* name;
  std::string content;
  std::string chapter_table;  ///< the entries, or empty when the file is refused
  std::string message;        ///< shown when the file is refused
};

class ChaptersTxtInARun : public ::testing::TestWithParam<ChaptersTxtRun> {};

// A whole run of ten pictures that offers chapters.txt and takes it; a
// refused file leads to the typed entry, where "e" ends it with no chapter.
TEST_P(ChaptersTxtInARun, TakesWhatTheTableCanStore) {
  const ChaptersTxtRun& c = GetParam();
  testing_support::TempFolder folder;
  testing_support::write_koala_pictures(10);
  write_file("chapters.txt", c.content);
  common::ScriptedFrontEnd front;
  testing_support::plain_run_up_to_chapters(front, "e", "clip", "1").type("yy");
  // A refused file brings up the typed entry, and ending that with no chapter also skips the
  // restart question. A file that is taken gives chapters, so the question is asked and needs the
  // "1".
  if (c.chapter_table.empty()) {
    front.type_line("e");
  } else {
    front.type("1");
  }
  const std::string screen = testing_support::run_reelstow(front.type("x"));
  EXPECT_EQ(front.keys_left(), 0u);
  const std::string image = read_file("clip.reu");
  ASSERT_EQ(image.size(), 16777216u);
  // Each entry takes two bytes, so the four bytes of starts 0 and 9 give a count of 2, and a
  // refused file gives 0.
  EXPECT_EQ(image[56], static_cast<char>(c.chapter_table.size() / 2)) << "the count in the CHAPTERS record";
  EXPECT_EQ(image.substr(1120, 64), table(c.chapter_table) + table(""));
  // This holds for the refused files too, because "e" as the first entry leaves chapters.txt
  // untouched.
  EXPECT_EQ(read_file("chapters.txt"), c.content);
  if (c.chapter_table.empty()) {
    EXPECT_NE(screen.find("\nchapters.txt cannot be used: " + c.message + "\nThe values are entered anew.\n"),
              std::string::npos)
        << screen;
  } else {
    EXPECT_EQ(screen.find("cannot be used"), std::string::npos) << screen;
  }
}

// Ten pictures make 9 the last frame. After a start at 0 the lowest second one is 1, which is why
// -5 is measured against 1 and not against 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ChaptersTxtInARun,
    ::testing::Values(ChaptersTxtRun{"StartAtTheLastFrame", " 0 \r\n 9 \r\n", bytes({0, 0, 0, 9}), ""},
                      ChaptersTxtRun{"StartPastTheLastFrame", " 0 \r\n 5000 \r\n", "",
                                     "the value 5000 is above 9,\nthe highest for chapter 2"},
                      ChaptersTxtRun{"FractionIsNoFrameNumber", " 0 \r\n 2.5 \r\n 3 \r\n", "",
                                     "the value 2.5 is not a whole number"},
                      ChaptersTxtRun{"NegativeValueNamedAfterABlank", " 0 \r\n-5 \r\n", "",
                                     "the value -5 is below 1, the lowest for chapter 2"}),
    [](const ::testing::TestParamInfo<ChaptersTxtRun>& param_info) { return std::string(param_info.param.name); });

/// The jump-mark step with three chapters and a WAV file of 11700 samples.
class JumpMarkDialogue : public ChapterDialogue {
 protected:
  // The last sample is 11699, and each later mark reserves 256 samples below that: 11699 - 512 =
  // 11187 for mark 1, 11443 for mark 2 and 11699 for mark 3. WAVPOS is page 4096 exactly, so the
  // expected page numbers start at 10 00.
  JumpMarkDialogue() {
    s.KAPITEL_VORH = 1;
    s.ANZAHL_KAPITEL = 3;
    s.WAV_GEFUNDEN = 1;
    s.WAV_LAENGE = 11700;
    s.WAVPOS = 1048576;
  }
};

class AudioJumpMarks : public JumpMarkDialogue, public ::testing::Test {};

TEST_F(AudioJumpMarks, NoAnswerLeavesAudioJumpTableZero) {
  front.type("n");
  ASSERT_TRUE(run(reelstow::audio_jump_marks));
  EXPECT_EQ(s.KAPITEL_AUDIO_VORH, 0);
  EXPECT_EQ(chapter_area(), std::string(64, '\0'));
  EXPECT_FALSE(testing_support::exists("chapters_audio.txt"));
}

TEST_F(AudioJumpMarks, PageNumbersFillAudioJumpTableAndTypedMarksChaptersAudioTxt) {
  front.type("y");
  // No "e" ends this entry. The step asks for one mark per chapter, so three chapters take three
  // lines.
  type_lines({"0", "300", "11000"});
  ASSERT_TRUE(run(reelstow::audio_jump_marks));
  EXPECT_EQ(s.ANZAHL_KAPITEL_AUDIO, 3);
  // The lowest mark is 257 above the slot before, and -257 + 257 gives 0 for the first one.
  EXPECT_EQ(s.KAPITEL_AUDIO[0], -257);
  // The first table stays zero because the step for the chapter starts did not run here. The pages
  // are 4096, 4097 and 4138.
  EXPECT_EQ(chapter_area(), table("") + table(bytes({0x10, 0x00, 0x10, 0x01, 0x10, 0x2A})));
  EXPECT_EQ(read_file("chapters_audio.txt"), " 0 \r\n 300 \r\n 11000 \r\n");
  EXPECT_NE(screen().find("Do you want to set jump marks for the audio of the chapters (y/n) ?\n"
                          "This is only required if the length of the audio of the chapters differs\n"
                          "from the video length.\n\n"
                          "Enter the sample number at which the chapter should start ( 0 - 11699 )\n"
                          "The sample numbers must be entered in ascending order.\n\n"
                          "chapter  1 ? 0\n"),
            std::string::npos)
      << screen();
}

TEST_F(AudioJumpMarks, FewerMarksInChaptersAudioTxtFillOnlyTheirEntries) {
  write_file("chapters_audio.txt", " 0 \r\n 300 \r\n");
  front.type("yy");
  ASSERT_TRUE(run(reelstow::audio_jump_marks));
  EXPECT_EQ(s.CHAPTERS_AUDIO_TXT, 1);
  // The count follows the file and not the number of chapters, so the third entry of the table
  // stays zero.
  EXPECT_EQ(s.ANZAHL_KAPITEL_AUDIO, 2);
  EXPECT_EQ(chapter_area(), table("") + table(bytes({0x10, 0x00, 0x10, 0x01})));
  EXPECT_EQ(read_file("chapters_audio.txt"), " 0 \r\n 300 \r\n");
}

// The marks in accepted are those left in the state at the end. A mark taken before the entry
// started again is overwritten and not listed.
struct MarkEntries {
  std::vector<std::string> entries;
  std::vector<int> accepted;
  std::size_t refusals;
};

class AudioJumpMarkBounds : public JumpMarkDialogue, public ::testing::TestWithParam<MarkEntries> {};

// Mark 1 may be at most 11187, mark 2 at most 11443, mark 3 at most 11699,
// each at least 257 above the one before. A mark at its largest value leaves
// the next one none, so the entry starts again at mark 1.
TEST_P(AudioJumpMarkBounds, RefusesMarksOutsideTheirBounds) {
  front.type("y");
  type_lines(GetParam().entries);
  run(reelstow::audio_jump_marks);
  EXPECT_EQ(front.keys_left(), 0u);
  const std::vector<int>& accepted = GetParam().accepted;
  for (std::size_t i = 0; i < accepted.size(); ++i) EXPECT_EQ(s.KAPITEL_AUDIO[i + 1], accepted[i]) << i;
  EXPECT_EQ(count_of(screen(), "invalid input"), GetParam().refusals);
}

// In the first case 11188 is refused and 11187 taken, but mark 2 would then need 11444 and may
// reach 11443, so the entry starts again. That restart prints no "invalid input", hence one
// refusal. In the last case "e" counts as a refused value, since this entry has no end key.
INSTANTIATE_TEST_SUITE_P(
    ThreeChapters, AudioJumpMarkBounds,
    ::testing::Values(MarkEntries{{"11188", "11187", "0", "300", "11000"}, {0, 300, 11000}, 1},
                      MarkEntries{{"0", "11444", "11443", "0", "300", "11000"}, {0, 300, 11000}, 1},
                      MarkEntries{{"0", "300", "11700", "11699"}, {0, 300, 11699}, 1},
                      MarkEntries{{"0", "256", "257", "11000"}, {0, 257, 11000}, 1},
                      MarkEntries{{"e", "00", "-0", "1.5", "0", "300", "11000"}, {0, 300, 11000}, 4}));

// The chapter is the one for which no value is left, and entries holds the marks accepted up to
// that point.
struct Trap {
  std::int32_t length;
  std::vector<std::string> entries;
  int chapter;
};

class AudioJumpMarkTrap : public JumpMarkDialogue, public ::testing::TestWithParam<Trap> {};

// The smallest set of three marks is 0, 257 and 514, which needs 515 samples. With 514, mark 3
// would need 514 but the last sample is 513. With 513, mark 2 may reach 256 but needs 257. With
// 512, the limit for mark 1 is already -1.
TEST_P(AudioJumpMarkTrap, LeavesMarksOutWhenNoValueCanPass) {
  s.WAV_LAENGE = GetParam().length;
  front.type("y");
  type_lines(GetParam().entries);
  ASSERT_TRUE(run(reelstow::audio_jump_marks));
  const std::string text = screen();
  EXPECT_NE(text.find("No valid sample number is left for chapter " + std::to_string(GetParam().chapter) +
                      ".\nThe jump marks of the audio are left out."),
            std::string::npos)
      << text;
  // Marks accepted before the trap are dropped as well, so neither the table nor a file shows a
  // partial set.
  EXPECT_EQ(s.ANZAHL_KAPITEL_AUDIO, 0);
  EXPECT_EQ(chapter_area(), std::string(64, '\0'));
  EXPECT_FALSE(testing_support::exists("chapters_audio.txt"));
}

// A data size field of 80 00 00 00 (little-endian) gives the smallest WAV_LAENGE.
// With fewer than 257 samples per further chapter after the first mark, no
// whole set of marks fits: starting again would be a trap of its own.
INSTANTIATE_TEST_SUITE_P(ThreeChapters, AudioJumpMarkTrap,
                         ::testing::Values(Trap{512, {}, 1}, Trap{513, {"0"}, 2}, Trap{514, {"0", "257"}, 3},
                                           Trap{-1, {}, 1}, Trap{INT32_MIN, {}, 1}));

struct Retry {
  std::int32_t length;
  std::vector<std::string> entries;  ///< the marks typed until no value is left, then a whole set
  int chapter;
  std::string shown;  ///< the lines from the refusal on
  std::vector<std::int32_t> marks;
};

class AudioJumpMarkRetry : public JumpMarkDialogue, public ::testing::TestWithParam<Retry> {};

// At 11700 samples a mark 2 at 11443 would push mark 3 to 11700, past the last sample, whereas
// 11442 + 257 = 11699 just fits. At 515 samples, starting with 1 and 258 leaves mark 3 needing
// 515, while starting again with 0 still succeeds.
TEST_P(AudioJumpMarkRetry, StartsAgainAtTheFirstMarkWhenALaterOneHasNoValue) {
  const Retry& c = GetParam();
  s.WAV_LAENGE = c.length;
  front.type("y");
  type_lines(c.entries);
  ASSERT_TRUE(run(reelstow::audio_jump_marks));
  const std::string text = screen();
  // The text in shown is joined directly to the message, which proves that the prompts begin again
  // at chapter 1 with nothing in between.
  EXPECT_NE(text.find("No valid sample number is left for chapter " + std::to_string(c.chapter) +
                      ".\nThe jump marks of the audio are entered anew from chapter 1.\n" + c.shown),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("left out"), std::string::npos) << text;
  EXPECT_EQ(s.KAPITEL_AUDIO_VORH, 1);
  EXPECT_EQ(s.ANZAHL_KAPITEL_AUDIO, 3);
  std::string file;
  for (std::size_t i = 0; i < c.marks.size(); ++i) {
    EXPECT_EQ(s.KAPITEL_AUDIO[i + 1], c.marks[i]) << i;
    file += " " + std::to_string(c.marks[i]) + " \r\n";
  }
  EXPECT_EQ(chapter_area(), table("") + table(page_entries(1048576, c.marks)));
  EXPECT_EQ(read_file("chapters_audio.txt"), file) << "only the marks typed after the start again";
}

// 515 samples are the fewest for three marks: 0, 257 and 514.
INSTANTIATE_TEST_SUITE_P(
    ThreeChapters, AudioJumpMarkRetry,
    ::testing::Values(Retry{11700, {"11187", "0", "300", "11000"}, 2, "chapter  1 ? 0\nchapter  2 ? 300\n", {0, 300, 11000}},
                      Retry{11700, {"0", "11443", "5", "11442", "11699"}, 3, "chapter  1 ? 5\n", {5, 11442, 11699}},
                      Retry{515, {"1", "258", "0", "257", "514"}, 3, "chapter  1 ? 0\n", {0, 257, 514}}));

// The track position varies to show that the bounds come from the track's length: at 16765184 the
// highest first mark is still 11187.
struct UnusableMarks {
  std::int32_t wavpos;
  std::string content;
  std::string reason;
};

class UnusableChaptersAudioTxt : public JumpMarkDialogue, public ::testing::TestWithParam<UnusableMarks> {};

// For the audio file a value outside the number range is 3000000000, above the 2147483647 that a
// signed 32-bit mark can hold. After any refusal a full set of three marks must be typed.
TEST_P(UnusableChaptersAudioTxt, SaysWhyAndAsksForMarks) {
  s.WAVPOS = GetParam().wavpos;
  write_file("chapters_audio.txt", GetParam().content);
  front.type("yy");
  type_lines({"0", "300", "11000"});
  ASSERT_TRUE(run(reelstow::audio_jump_marks));
  const std::string text = screen();
  EXPECT_NE(text.find("chapters_audio.txt cannot be used: " + GetParam().reason + "\n"), std::string::npos) << text;
  EXPECT_EQ(s.CHAPTERS_AUDIO_TXT, 0);
  EXPECT_EQ(s.ANZAHL_KAPITEL_AUDIO, 3);
  // The expected pages follow the position of each case: at position 0 the marks 0, 300 and 11000
  // lie in pages 0, 1 and 42; at 16765184 they lie in 65489, 65490 and 65531, which still fit in
  // two bytes.
  EXPECT_EQ(chapter_area(), table("") + table(page_entries(GetParam().wavpos, {0, 300, 11000})));
  EXPECT_EQ(read_file("chapters_audio.txt"), " 0 \r\n 300 \r\n 11000 \r\n");
  EXPECT_TRUE(front.errors_shown().empty());
}

// Mark 1 lies from 0 to 11187, mark 2 up to 11443, mark 3 up to 11699, each at
// least 257 above the one before; a fourth mark of three chapters may reach
// the last sample. 16,765,184 leaves room for 12,032 samples up to the end of
// page 65535: the track's own end comes first.
INSTANTIATE_TEST_SUITE_P(
    MarksTheEntryRefuses, UnusableChaptersAudioTxt,
    ::testing::Values(
        UnusableMarks{1048576, "", "no value"}, UnusableMarks{1048576, seventeen_lines(), "more than 16 values"},
        UnusableMarks{1048576, " 0 \r\n 3000000000 \r\n", "a value lies outside the number range"},
        UnusableMarks{1048576, "-1 \r\n", "the value -1 is below 0,\nthe lowest for chapter 1"},
        UnusableMarks{0, " 0 \r\n-1 \r\n", "the value -1 is below 257,\nthe lowest for chapter 2"},
        UnusableMarks{1048576, " 0 \r\n 256 \r\n", "the value 256 is below 257,\nthe lowest for chapter 2"},
        UnusableMarks{1048576, " 11187 \r\n 11443 \r\n", "the value 11443 is below 11444,\nthe lowest for chapter 2"},
        UnusableMarks{1048576, " 100000 \r\n", "the value 100000 is above 11187,\nthe highest for chapter 1"},
        UnusableMarks{1048576, " 11188 \r\n", "the value 11188 is above 11187,\nthe highest for chapter 1"},
        UnusableMarks{1048576, " 0 \r\n 11444 \r\n", "the value 11444 is above 11443,\nthe highest for chapter 2"},
        UnusableMarks{1048576, " 0 \r\n 300 \r\n 11700 \r\n",
                      "the value 11700 is above 11699,\nthe highest for chapter 3"},
        UnusableMarks{1048576, " 0 \r\n 300 \r\n 600 \r\n 11700 \r\n",
                      "the value 11700 is above 11699,\nthe highest for chapter 4"},
        UnusableMarks{16765184, " 12032 \r\n", "the value 12032 is above 11187,\nthe highest for chapter 1"}));

struct TakenMarks {
  const char* name;
  std::string content;
  std::vector<std::int32_t> marks;
};

class TakingChaptersAudioTxt : public JumpMarkDialogue, public ::testing::TestWithParam<TakenMarks> {};

TEST_P(TakingChaptersAudioTxt, TakesEveryMarkTheEntryWouldTakeAtItsPlace) {
  const TakenMarks& c = GetParam();
  write_file("chapters_audio.txt", c.content);
  front.type("yy");
  ASSERT_TRUE(run(reelstow::audio_jump_marks));
  EXPECT_EQ(s.CHAPTERS_AUDIO_TXT, 1);
  // The count may exceed the three chapters, as a file with four valid marks is taken whole.
  ASSERT_EQ(s.ANZAHL_KAPITEL_AUDIO, static_cast<float>(c.marks.size()));
  for (std::size_t i = 0; i < c.marks.size(); ++i) EXPECT_EQ(s.KAPITEL_AUDIO[i + 1], c.marks[i]) << i;
  EXPECT_EQ(chapter_area(), table("") + table(page_entries(1048576, c.marks)));
  EXPECT_EQ(read_file("chapters_audio.txt"), c.content);
  EXPECT_EQ(screen().find("cannot be used"), std::string::npos) << screen();
}

// A file may end early, so a lone 11187 is taken, although typed it would leave mark 2 no value
// and start the entry again. Unlike a chapter start, a mark may have a fraction: 300.5 is stored
// as 300, while the file keeps its text.
INSTANTIATE_TEST_SUITE_P(
    ThreeChapters, TakingChaptersAudioTxt,
    ::testing::Values(TakenMarks{"FirstMarkAtItsLargest", " 11187 \r\n", {11187}},
                      TakenMarks{"SecondMarkAtItsLargest", " 0 \r\n 11443 \r\n", {0, 11443}},
                      TakenMarks{"EachAtItsSmallestThenTheLastSample", " 0 \r\n 257 \r\n 11699 \r\n", {0, 257, 11699}},
                      TakenMarks{"AFourthMarkAtTheLastSample", " 0 \r\n 300 \r\n 600 \r\n 11699 \r\n",
                                 {0, 300, 600, 11699}},
                      TakenMarks{"AFractionRoundedToAWholeSample", " 0 \r\n 300.5 \r\n", {0, 300}}),
    [](const ::testing::TestParamInfo<TakenMarks>& param_info) { return std::string(param_info.param.name); });

// The file name also selects the step to run, and the language sets both the message and the line
// expected after it.
struct RefusalRows {
  const char* name;
  std::string language;
  std::string file;
  std::string content;
  std::vector<std::string> rows;  ///< the screen rows of the refusal
};

class RefusalLine : public JumpMarkDialogue, public ::testing::TestWithParam<RefusalRows> {};

// The refusal of a reuse file is longer than a row in some cases: it breaks
// between its phrases, each row holding whole ones.
TEST_P(RefusalLine, BreaksOnlyBetweenPhrases) {
  const RefusalRows& c = GetParam();
  s.SPRACHE = c.language;
  write_file(c.file, c.content);
  front.type("yy");
  if (c.file == "chapters.txt") {
    // The typed entry after the refusal differs by step: chapter starts can be ended with "e", but
    // jump marks need a whole set.
    type_lines({"e"});
    ASSERT_TRUE(run(reelstow::chapters));
  } else {
    type_lines({"0", "300", "11000"});
    ASSERT_TRUE(run(reelstow::audio_jump_marks));
  }
  std::string rows;
  for (const std::string& row : c.rows) {
    EXPECT_LE(row.size(), 80u) << row;
    rows += row + "\n";
  }
  const std::string anew = c.language == "de" ? "Die Werte werden neu eingegeben." : "The values are entered anew.";
  // The leading line feed ties the first row to the start of a screen line, and the closing line
  // must follow at once, so a break at any other place makes the search fail.
  EXPECT_NE(screen().find("\n" + rows + anew + "\n"), std::string::npos) << screen();
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, RefusalLine,
    ::testing::Values(
        RefusalRows{"GermanValueOutsideTheNumberRange", "de", "chapters_audio.txt", " 0 \r\n 3000000000 \r\n",
                    {"chapters_audio.txt kann nicht genutzt werden: ein Wert", "liegt ausserhalb des Zahlenbereichs"}},
        RefusalRows{"GermanStartBelowItsPlace", "de", "chapters.txt", "-30000 \r\n",
                    {"chapters.txt kann nicht genutzt werden: der Wert -30000 ist kleiner als 0,",
                     "der niedrigste fuer Kapitel 1"}},
        RefusalRows{"GermanMarkPastTheTrack", "de", "chapters_audio.txt", " 100000 \r\n",
                    {"chapters_audio.txt kann nicht genutzt werden: der Wert 100000",
                     "ist groesser als 11187, der hoechste fuer Kapitel 1"}},
        RefusalRows{"GermanFractionOfAFrame", "de", "chapters.txt", " 0 \r\n 2.5 \r\n",
                    {"chapters.txt kann nicht genutzt werden: der Wert 2.5 ist keine ganze Zahl"}},
        RefusalRows{"EnglishMarkPastTheTrack", "en", "chapters_audio.txt", " 100000 \r\n",
                    {"chapters_audio.txt cannot be used: the value 100000 is above 11187,", "the highest for chapter 1"}},
        RefusalRows{"EnglishStartPastTheLastFrame", "en", "chapters.txt", " 0 \r\n 5000 \r\n",
                    {"chapters.txt cannot be used: the value 5000 is above 99,", "the highest for chapter 2"}}),
    [](const ::testing::TestParamInfo<RefusalRows>& param_info) { return std::string(param_info.param.name); });

// A whole run in German of three pictures, three chapters and a WAV file of
// 11700 samples: a first mark at its largest value leaves the second none,
// and the marks typed anew from the first one reach the audio jump table.
TEST(AudioJumpMarksInARun, MarksTypedAnewAfterATrapReachTheImage) {
  testing_support::TempFolder folder;
  testing_support::write_koala_pictures(3);
  testing_support::WavLayout wav;
  wav.samples = std::string(11700, '\x80');
  write_file("clip.wav", testing_support::wav_file(wav));
  common::ScriptedFrontEnd front;
  testing_support::audio_run_up_to_chapters(front, "d").type("j");
  // With three pictures the start at 2 is the last frame and ends the entry, so no "e" follows.
  // The next keys answer the restart question and the one about audio jump marks.
  type_each_line(front, {"0", "1", "2"});
  front.type("1").type("j");
  // 11187 is accepted first and leaves mark 2 no value. The other three lines are then read as a
  // new set from chapter 1.
  type_each_line(front, {"11187", "0", "300", "11000"});
  const std::string screen = testing_support::run_reelstow(front.type("1x"));
  EXPECT_EQ(front.keys_left(), 0u);

  const std::string image = read_file("clip.reu");
  ASSERT_EQ(image.size(), 16777216u);
  // Both addresses are read from the records in the image, so the expected pages follow the layout
  // the run chose and not a fixed position as in the step tests.
  const std::size_t area = testing_support::image_address(image, 48 + 10);
  const std::size_t wavpos = testing_support::image_address(image, 80 + 10);
  // Here both steps ran on one image, so the two halves of the area are filled: the starts first,
  // then the pages of the second set of marks.
  EXPECT_EQ(image.substr(area, 64), table(bytes({0, 0, 0, 1, 0, 2})) + table(page_entries(wavpos, {0, 300, 11000})));
  EXPECT_EQ(read_file("chapters_audio.txt"), " 0 \r\n 300 \r\n 11000 \r\n");
  EXPECT_NE(screen.find("Kapitel  1 ? 11187\nFuer Kapitel 2 bleibt keine gueltige Samplenummer.\n"
                        "Die Tonspursprungziele werden ab Kapitel 1 neu eingegeben.\n"
                        "Kapitel  1 ? 0\nKapitel  2 ? 300\nKapitel  3 ? 11000\n"),
            std::string::npos)
      << screen;
}

}  // namespace
