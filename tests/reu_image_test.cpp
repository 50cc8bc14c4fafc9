/*
 * Checks how the 16 MiB image file is made, from address bytes and 16-byte header records to whole
 * runs whose file and screen are read back. The smaller tests take a State from a StepBench, set
 * the fields a step reads and call that one step. The larger ones pass scripted answers through
 * run_reelstow. File names are relative, so a TempFolder is created before anything is written.
 * Several tests make creation or writing fail and check that the run stops with its message and
 * harms no file that is not its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/file_faults.h"
#include "reelstow/reu_image.h"
#include "reelstow/steps.h"
#include "support/mainroad_fixture.h"
#include "support/temp_folder.h"

using testing_support::StepBench;
using testing_support::TempFolder;
using testing_support::read_file;
using testing_support::write_file;

namespace {

/// Bytes from hexadecimal pairs separated by blanks.
std::string hex(const std::string& text) {
  std::string bytes;
  // Each pair and its blank take three characters, so `i` runs 0, 3, 6 and "00 06 08" gives the
  // bytes 0, 6 and 8. Exactly one blank must stand between pairs, or the pairs after it are read
  // shifted. The last pair needs no blank.
  for (std::size_t i = 0; i < text.size(); i += 3) bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return bytes;
}

/// The state of the example without audio: 10 pictures, format 1, speed 3,
/// end-of-video choice 1, border colour 0, no info screen, no chapters.
void example_without_audio(reelstow::State& s) {
  // The positions build on one another: 5 records of 16 bytes end at 80, 10 index entries of 4
  // bytes at 120, 1000 bytes of info screen at 1120 and 64 bytes of chapters at 1184. Ten pictures
  // of 9500 bytes then end at 96184. header_step is tested without the step that places the
  // sections, so the values are set by hand, and changing one means changing those that follow.
  s.ANZAHL_METAZEILEN = 5;
  s.ANZAHL_PL_EINTRAEGE = 10;
  s.ANZAHL_KLA = 10;
  s.INDEXSTART = 80;
  s.INFOSCREENSTART = 120;
  s.KAPITELSTART = 1120;
  s.VIDEOSTART = 1184;
  s.VIDEOENDE = 96184;
  s.BILDTYP = "1";
  s.GESCHWINDIGKEIT = 3;
  s.INFOSCREEN_RAHMENFARBE = 14;
  s.INFOSCREEN_HINTERGRUNDFARBE = 6;
  s.INFOSCREEN_TEXTFARBE = 14;
}

/// The example with audio: a WAV file of 100,000 samples, an info screen, the
/// audio restarting with the video and turning off at its end.
void example_with_audio(reelstow::State& s) {
  example_without_audio(s);
  // The sixth record moves the section starts by 16 bytes, so the index begins at 96 and the video
  // ends at 96200. WAVPOS is the next multiple of 256, 376 * 256 = 96256, and the 100,000 samples
  // are rounded up to 391 * 256 = 100096.
  s.ANZAHL_METAZEILEN = 6;
  s.WAV_GEFUNDEN = 1;
  s.INDEXSTART = 96;
  s.INFOSCREENSTART = 136;
  s.KAPITELSTART = 1136;
  s.VIDEOSTART = 1200;
  s.VIDEOENDE = 96200;
  s.WAVPOS = 96256;
  s.WAV_LAENGE_AUFGERUNDET = 100096;
  s.WAVSAMPLERATE = 11700;
  s.INFOSCREEN_VORH = 1;
  s.VERHALTEN_AUDIO_SAMPLEENDE = 1;
}

// Five records of 16 bytes, one to a line. Byte 15 is 4, one less than ANZAHL_METAZEILEN. The
// other records end in a three-byte start and a three-byte length, high byte first: in the last,
// 00 04 A0 is 1184 and 01 73 18 is 95000, VIDEOENDE minus VIDEOSTART. The blank at the end of a
// line is needed, because the literals join into one string that hex() reads in steps of three.
const std::string kExampleHeader = hex(
    "56 41 4E 44 4F 52 45 4C 49 58 30 36 52 45 55 04 "
    "49 4E 44 45 58 00 00 00 0A 00 00 00 50 00 00 28 "
    "49 4E 46 4F 53 43 52 0E 06 0E 00 00 78 00 03 E8 "
    "43 48 41 50 54 45 52 53 00 00 00 04 60 00 00 40 "
    "56 49 44 45 4F 00 10 00 00 03 00 04 A0 01 73 18");

/// The header records written for the state that `set_up` makes, as the image's first bytes.
std::string header_for(const std::function<void(reelstow::State&)>& set_up) {
  // Declared first, the folder is destroyed last, and the bytes to return are read before that.
  TempFolder folder;
  StepBench bench;
  reelstow::State& s = bench.in("en");
  set_up(s);
  // A small file is opened here instead of calling image_creation, so the result holds just what
  // header_step wrote: 80 bytes without audio, 96 with it.
  s.image.emplace("h.reu");
  reelstow::header_step(s);
  // The image object is destroyed before the file is read, so no open image stands between the
  // written bytes and the comparison.
  s.image.reset();
  return read_file("h.reu");
}

// 1544 is 6 * 256 + 8, hence 00 06 08. The values 0 and 16777215 are the ends of the range of
// three bytes, and 65535 is the last one that leaves the high byte zero.
TEST(ImageAddress, SplitsIntoThreeBytesHighByteFirst) {
  EXPECT_EQ(reelstow::address_bytes(0), hex("00 00 00"));
  EXPECT_EQ(reelstow::address_bytes(1544), hex("00 06 08"));
  EXPECT_EQ(reelstow::address_bytes(65535), hex("00 FF FF"));
  EXPECT_EQ(reelstow::address_bytes(16768512), hex("FF DE 00"));
  EXPECT_EQ(reelstow::address_bytes(16777215), hex("FF FF FF"));
}

TEST(HeaderStep, WritesTheRecordsOfTheExampleWithoutAudio) {
  EXPECT_EQ(header_for(example_without_audio), kExampleHeader);
}

// Byte 15 rises to 6 - 1 = 5, the info screen turns byte 39 from 0E into 8E, and audio puts 4 into
// byte 71. The new record ends in 01 78 00 = 96256 and 01 87 00 = 100096, the start and the
// rounded length. The size is an ASSERT because the indexes below need all 96 bytes.
TEST(HeaderStep, WritesTheAudioRecordOfTheExampleWithAudio) {
  const std::string image = header_for(example_with_audio);
  ASSERT_EQ(image.size(), 96u);
  EXPECT_EQ(image[15], 5);
  EXPECT_EQ(image.substr(39, 3), hex("8E 06 0E"));
  EXPECT_EQ(image[71], 4);
  EXPECT_EQ(image.substr(80), hex("41 55 44 49 4F 00 00 20 48 B7 01 78 00 01 87 00"));
}

// A case compares only the bytes from `at` on, as many as `bytes` holds. The section starts keep
// the example's values even where a larger count would move them.
TEST(HeaderStep, FieldsAtTheirLimits) {
  struct Case {
    const char* what;
    std::function<void(reelstow::State&)> change;
    std::size_t at;
    std::string bytes;
  };
  // The index length is 65535 * 4 = 262140, or 03 FF FC. It follows the count of entries, not the
  // distance between the section starts, which is still 40 here. The picture count is written as
  // decimal digits, two to a byte: 1234 gives 12 34, not 04 D2.
  const Case cases[] = {
      {"65535 playlist entries", [](reelstow::State& s) { s.ANZAHL_PL_EINTRAEGE = 65535; }, 23, hex("FF FF")},
      {"frame index of 65535 entries", [](reelstow::State& s) { s.ANZAHL_PL_EINTRAEGE = 65535; }, 29,
       hex("03 FF FC")},
      {"3000 pictures", [](reelstow::State& s) { s.ANZAHL_KLA = 3000; }, 69, hex("30 00")},
      {"1234 pictures", [](reelstow::State& s) { s.ANZAHL_KLA = 1234; }, 69, hex("12 34")},
      {"format 4 with audio, back to the info screen",
       [](reelstow::State& s) {
         // 0x1D is 29. Audio accounts for 4 of it, as in the example with audio, and the format
         // and the return to the info screen for the other 25.
         s.BILDTYP = "4";
         s.WAV_GEFUNDEN = 1;
         s.VERHALTEN_STOP_ENDE = 1;
       },
       71, hex("1D")},
      {"border colour and end-of-video code",
       [](reelstow::State& s) {
         // The colour counts sixteenfold: 7 * 16 + 8 = 120 = 0x78, the 8 coming from end-of-video
         // choice 2. With the colour 1.5 the sum is 24 = 0x18, while rounding the colour first
         // would give 0x10 or 0x20.
         s.RAHMENFARBE = 7;
         s.VERHALTEN_VIDEO = 2;
       },
       72, hex("78")},
      {"a fractional colour: only the whole sum is rounded", [](reelstow::State& s) { s.RAHMENFARBE = 1.5f; },
       72, hex("18")},
      {"16 chapters", [](reelstow::State& s) { s.ANZAHL_KAPITEL = 16; }, 56, hex("10")},
  };
  for (const Case& c : cases) {
    // The change must come after the example, which would overwrite it. Capturing by reference is
    // enough, since header_for calls the function before it returns.
    const std::string image = header_for([&](reelstow::State& s) {
      example_without_audio(s);
      c.change(s);
    });
    EXPECT_EQ(image.substr(c.at, c.bytes.size()), c.bytes) << c.what;
  }
}

// The language chooses both the default name and the prompt. An old image of that name is removed
// already in this step, while an image of another name stays.
TEST(OutputName, EmptyAnswerGivesTheLanguagesDefaultName) {
  struct Case {
    const char* language;
    const char* name;
    const char* prompt;
  };
  for (const Case& c : {Case{"de", "unbenannt", "Dateiname des Vandorelixs (ohne .reu-Endung) ? "},
                        Case{"en", "untitled", "File name of the Vandorelix (wihtout .reu extension) ? "}}) {
    TempFolder folder;
    write_file(std::string(c.name) + ".reu", "old");
    write_file("keep.reu", "other");
    StepBench bench;
    // The empty line is queued before the step runs, because output_name asks for it and returns
    // only with a name.
    bench.front_end.type_line("");
    reelstow::output_name(bench.in(c.language));
    EXPECT_EQ(bench.state->DATEINAME, c.name);
    EXPECT_FALSE(testing_support::exists(std::string(c.name) + ".reu")) << "the old image is removed";
    EXPECT_EQ(read_file("keep.reu"), "other");
    // rfind from position 0 can match only there, so this tests that row 2 begins with the prompt.
    EXPECT_EQ(bench.console.window().row_text(2).rfind(c.prompt, 0), 0u);
  }
}

// The sections follow without gaps: 6 * 16 = 96, then 10 * 4 more is 136, 1000 more is 1136 and 64
// more is 1200, the start of the pictures. The size 16777216 is 256 * 256 * 256, just what a
// three-byte address can reach.
TEST(ImageCreation, MakesTheZeroImageAndPlacesTheSections) {
  TempFolder folder;
  StepBench bench;
  reelstow::State& s = bench.in("en");
  s.DATEINAME = "clip";
  s.ANZAHL_METAZEILEN = 6;
  s.ANZAHL_PL_EINTRAEGE = 10;
  reelstow::image_creation(s);
  EXPECT_EQ(s.A, "clip.reu");
  EXPECT_EQ(s.INDEXSTART, 96);
  EXPECT_EQ(s.INFOSCREENSTART, 136);
  EXPECT_EQ(s.KAPITELSTART, 1136);
  EXPECT_EQ(s.BILDSTART, 1200);
  EXPECT_EQ(s.VIDEOSTART, 1200);
  ASSERT_TRUE(s.image.has_value());
  s.image.reset();
  EXPECT_EQ(read_file("clip.reu"), std::string(16777216, '\0'));
  // st_blocks counts units of 512 bytes. A sparse file would also have the right length and read
  // as zeros, so the contents alone cannot show that the space is taken.
  struct stat info {};
  ASSERT_EQ(::stat("clip.reu", &info), 0);
  EXPECT_GE(info.st_blocks * 512, 16777216) << "the room for the image is taken on the disk at its creation";
}

// A directory that holds a file cannot be opened for writing or removed by a plain delete, so
// creation fails even for the superuser. The message goes to the screen and EndRun ends the run;
// the front end is not asked to show an error.
TEST(ImageCreation, StopsWhenTheImageCannotBeCreated) {
  TempFolder folder;
  std::filesystem::create_directory("clip.reu");
  write_file("clip.reu/inside.txt", "kept");
  StepBench bench;
  reelstow::State& s = bench.in("de");
  s.DATEINAME = "clip";
  EXPECT_THROW(reelstow::image_creation(s), reelstow::EndRun);
  EXPECT_FALSE(s.image.has_value());
  EXPECT_EQ(read_file("clip.reu/inside.txt"), "kept") << "nothing else is touched";
  EXPECT_TRUE(bench.front_end.errors_shown().empty());
  EXPECT_EQ(bench.screen().rfind("\nDie Datei clip.reu konnte nicht geschrieben werden.\n"
                                 "Konvertierung wurde abgebrochen.\n", 0), 0u)
      << bench.screen();
}

// A long name moves the rest of the message to the next row whole, with no
// blank before it.
TEST(ImageCreation, ALongNameLeavesTheMessageWholeOnTheNextRow) {
  // "Die Datei " and the 64 characters of the file name fill 74 of the 80 columns. The other 33
  // characters of the sentence do not fit into the six that are left.
  TempFolder folder;
  const std::string name(60, 'n');
  std::filesystem::create_directory(name + ".reu");
  StepBench bench;
  reelstow::State& s = bench.in("de");
  s.DATEINAME = name;
  EXPECT_THROW(reelstow::image_creation(s), reelstow::EndRun);
  EXPECT_EQ(bench.screen().rfind("\nDie Datei " + name + ".reu\nkonnte nicht geschrieben werden.\n"
                                 "Konvertierung wurde abgebrochen.\n", 0), 0u)
      << bench.screen();
}

// The failure must surface in the call of write_to_image itself, not at a later close. The file is
// opened directly here, so DATEINAME has to be set as well for the message to name it.
TEST(ImageWrite, FailedWriteDeletesTheImageAndStops) {
  TempFolder folder;
  write_file("clip.reu", "partial image");
  StepBench bench;
  reelstow::State& s = bench.in("en");
  s.DATEINAME = "clip";
  s.image.emplace("clip.reu");
  {
    // The fault is bound to this block, so the checks below work with normal file access.
    const common::FileFaults full_disk(1);
    EXPECT_THROW(reelstow::write_to_image(s, 0, "picture"), reelstow::EndRun);
  }
  EXPECT_FALSE(s.image.has_value());
  EXPECT_FALSE(testing_support::exists("clip.reu"));
  EXPECT_TRUE(bench.front_end.errors_shown().empty());
  EXPECT_EQ(bench.screen().rfind("\nThe file clip.reu could not be written.\nConversion has been canceled.\n", 0), 0u)
      << bench.screen();
}

// The image open is not the file at its name (another run put one there):
// the stop deletes nothing of that run's.
TEST(ImageWrite, FailedWriteLeavesTheFileAnotherRunPutAtTheName) {
  TempFolder folder;
  write_file("clip.reu", "another run's image");
  StepBench bench;
  reelstow::State& s = bench.in("en");
  s.DATEINAME = "clip";
  // /dev/full is a Linux device that can be opened but refuses each write for lack of space. The
  // State then holds an open image that is not the file DATEINAME stands for, so a stop that
  // deleted by name alone would fail this test.
  s.image.emplace("/dev/full");
  EXPECT_THROW(reelstow::write_to_image(s, 0, "picture"), reelstow::EndRun);
  EXPECT_FALSE(s.image.has_value());
  EXPECT_EQ(read_file("clip.reu"), "another run's image");
  EXPECT_NE(bench.screen().find("The file clip.reu could not be written."), std::string::npos) << bench.screen();
}

TEST(PlainImage, TheExampleWithoutAudioByteForByte) {
  TempFolder folder;
  testing_support::write_koala_pictures(10);
  write_file("clip.reu", "an old image");
  write_file("notes.txt", "untouched");
  testing_support::RecordingFrontEnd front_end;
  const std::string last_screen = testing_support::run_reelstow(testing_support::plain_run(front_end, "e", "clip", "1"));
  // run_reelstow returns only the last screen, so the one that shows the final count is taken from
  // the recorded ones.
  const std::string screen = front_end.screen_showing(" 10 images were stored into the reu file.");
  const std::string image = read_file("clip.reu");
  ASSERT_EQ(image.size(), 16777216u);
  EXPECT_EQ(image.substr(0, 80), kExampleHeader);
  // An index entry has four bytes, the first three being the address: 00 04 A0 is 1184 and 00 29
  // BC is 10684, one picture of 9500 bytes further on.
  EXPECT_EQ(image.substr(80, 8), hex("00 04 A0 00 00 29 BC 01")) << "pictures 0 and 1 at 1184 and 10684";
  // A Koala file begins with a two-byte load address, which does not go into the image, so the
  // comparison starts at byte 2 of the file.
  EXPECT_EQ(image.substr(1184, 4), testing_support::koala_picture(0).substr(2, 4));
  EXPECT_EQ(image.substr(96184), std::string(16777216 - 96184, '\0')) << "nothing behind VIDEOENDE";
  EXPECT_EQ(read_file("notes.txt"), "untouched");
  // The text is cut at the first blank row after the count; what follows is checked through
  // `last_screen`.
  EXPECT_EQ(screen.substr(0, screen.find("\n\n", screen.find("10 images"))),
            "Reelstow - REU-Videos aus Koala-Bildern / REU videos from Koala pictures\n"
            "Bitte D fuer Deutsch oder E fuer Englisch druecken.\n"
            "Please press D for Deutsch or E for English.\n"
            "Files are beeing analyzed. Please wait.\n"
            " 10 .kla files found.\n"
            " No wav files found.\n"
            " No playlist found.\n"
            "\n"
            "File name of the Vandorelix (wihtout .reu extension) ? clip\n"
            "\n"
            "Please select the image format of the video:\n"
            "  1... 320x200 (16:10)\n"
            "  2... 320x184 (16:9)\n"
            "  3... 256x192 (4:3)\n"
            "  4... 320x136 (2.35:1)\n"
            "Images are beeing transfered to the reu file. Please wait.\n"
            " 10 images were stored into the reu file.");
  EXPECT_NE(last_screen.find("\nYou can close this window now."), std::string::npos) << last_screen;
  // A key left over would mean that the run did not ask one of the expected questions.
  EXPECT_EQ(front_end.keys_left(), 0u);
}

// A name with a comma is not listed, so no piece of it is taken for a
// picture; a damaged picture is skipped with its message.
TEST(PlainImage, GermanRunWithoutNameSkipsADamagedPictureAndNoPieceOfANameWithAComma) {
  TempFolder folder;
  // Split at its comma, this name would give `a` and `b.kla`, and the second piece is also the
  // name of a real file. Dropping the first byte leaves b.kla one byte short, which makes it the
  // damaged picture.
  write_file("a,b.kla", testing_support::koala_picture(1));
  write_file("b.kla", testing_support::koala_picture(3).substr(1));
  write_file("c.kla", testing_support::koala_picture(2));
  testing_support::RecordingFrontEnd front_end;
  const std::string last_screen = testing_support::run_reelstow(testing_support::plain_run(front_end, "d", "", "2"));
  EXPECT_EQ(read_file("unbenannt.reu").size(), 16777216u);
  EXPECT_FALSE(testing_support::exists("a")) << "no file is made for a piece of the name";
  // The progress line for c.kla is written over the message about b.kla. It has 46 characters and
  // the message 50, so the last four, "gen.", stay visible behind it. Only one picture is stored,
  // hence the 1.
  const std::string damaged = "Datei b.kla ist fehlerhaft und wird uebersprungen.";
  const std::string progress = " 1 Bilder wurden in die REU-Datei geschrieben.";
  const std::string shown = "Bilder werden in die reu-Datei geschrieben. Bitte warten.\n" + progress +
                            damaged.substr(progress.size()) + "\n\n";
  const std::string screen = front_end.screen_showing(shown);
  EXPECT_NE(screen.find(shown), std::string::npos)
      << "the progress line stands over the start of the damaged message\n"
      << screen;
  EXPECT_NE(last_screen.find("\nDieses Fenster kann nun geschlossen werden."), std::string::npos) << last_screen;
}

// What stands at the output name when the image is made is removed, never
// written through: a symbolic link put there after the name question goes,
// and its target outside the folder stays as it was.
TEST(ImageCreation, RemovesALinkAtTheNameInsteadOfFollowingIt) {
  // Whether a name may be removed from a folder depends on the user, so the run is made under
  // both.
  for (const bool ordinary_user : {false, true}) {
    SCOPED_TRACE(ordinary_user ? "ordinary user" : "the user who owns the folder");
    TempFolder outer;
    write_file("target.reu", "outside the folder");
    std::filesystem::create_directory("run");
    std::filesystem::current_path("run");
    // A relative link target would be looked up from the link's own folder, so the full path is
    // used.
    const std::string target = outer.path() + "/target.reu";
    std::string screen;
    {
      // The optional ties the change of user to this block, and the checks below run as the test's
      // own user again. The folder is first opened to everyone, or the ordinary user could not
      // create files in it.
      std::optional<testing_support::OrdinaryUser> user;
      if (ordinary_user) {
        ::chmod(".", 0777);
        user.emplace(outer);
      }
      testing_support::write_koala_pictures(3);
      // The link appears with the format question, when the step that removes an old file after
      // the name question is already over. Only image_creation can still deal with it.
      testing_support::ActingFrontEnd front_end("Please select the image format",
                                                [&target] { std::filesystem::create_symlink(target, "clip.reu"); });
      screen = testing_support::run_reelstow(testing_support::plain_run(front_end, "e", "clip", "1"));
    }
    // read_file would follow a link, so the right bytes alone do not prove that a real file stands
    // here.
    EXPECT_FALSE(std::filesystem::is_symlink("clip.reu"));
    const std::string image = read_file("clip.reu");
    EXPECT_EQ(image.size(), 16777216u);
    EXPECT_EQ(image.substr(0, 15), "VANDORELIX06REU");
    EXPECT_EQ(read_file(target), "outside the folder");
    EXPECT_NE(screen.find("The file clip.reu can now be played"), std::string::npos) << screen;
    // The working folder must leave `run` before `outer` is destroyed at the end of this turn of
    // the loop.
    std::filesystem::current_path(outer.path());
  }
}

// In a shared folder the ordinary user may not remove the superuser's old
// image: it is neither written into nor announced, and keeps all its bytes.
TEST(ImageCreation, OldFileThatCannotBeRemovedIsAFailedCreation) {
  // The test needs a file of the superuser and then a run as somebody else, and only the superuser
  // can arrange both.
  if (::geteuid() != 0) GTEST_SKIP() << "needs another user's file in a shared folder";
  TempFolder folder;
  // At 20 MiB the old file is longer than an image, so cutting it to size would show as clearly as
  // overwriting its start. Mode 0666 lets the ordinary user write into it; only its removal is
  // refused.
  const std::string old_image(20 * 1024 * 1024, 'o');
  write_file("clip.reu", old_image);
  ::chmod("clip.reu", 0666);
  std::string screen;
  {
    const auto user = testing_support::OrdinaryUser::in_shared_folder(folder);
    testing_support::write_koala_pictures(3);
    common::ScriptedFrontEnd front_end;
    screen = testing_support::run_reelstow(testing_support::plain_run(front_end, "e", "clip", "1"));
    EXPECT_TRUE(front_end.errors_shown().empty());
  }
  // With EXPECT_TRUE a failure prints just the message, where EXPECT_EQ would print the strings of
  // 20 MiB.
  EXPECT_TRUE(read_file("clip.reu") == old_image) << "the old file keeps its bytes";
  EXPECT_NE(screen.find("\nThe file clip.reu could not be written.\nConversion has been canceled.\n\n"
                        "You can close this window now."),
            std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("can now be played"), std::string::npos) << screen;
}

}  // namespace
