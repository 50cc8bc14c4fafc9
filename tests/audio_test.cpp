/*
 * Runs the audio target step on small known WAV files and compares the resulting image files byte
 * by byte, along with the text left on the console. The first group of tests fills a State by hand
 * and calls audio_target_and_variants directly, so positions and lengths are fixed by the test.
 * The later ones drive whole runs through run_reelstow and disturb the WAV file or the image at
 * the moment a chosen text appears on screen. Keys are scripted before the step starts, because
 * the step asks for its target itself. Expected tracks are computed from the same sample pattern
 * and the same table functions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/scripted_front_end.h"
#include "reelstow/audio_tables.h"
#include "reelstow/screen_codes.h"
#include "reelstow/steps.h"
#include "support/mainroad_fixture.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::exists;
using testing_support::read_file;
using testing_support::screen_text;
using testing_support::table_bytes;
using testing_support::TempFolder;
using testing_support::write_file;

// The track begins well behind the info screen, which takes bytes 96 to 1095, so a stray write of
// one area cannot hide inside the other.
constexpr std::int32_t kWavPos = 4096;
// First byte behind the 16-byte audio record at 80 to 95, whose byte 87 the tests read for the
// target.
constexpr std::int32_t kInfoScreenStart = 96;
/// The plain image: a pass makes its files only from a whole image.
constexpr std::size_t kImageSize = 16'777'216;

/// A WAV file of `header` bytes of header (any bytes) followed by `samples` data bytes.
std::string wav_bytes(std::size_t header, std::size_t samples) {
  std::string bytes(header, 'h');
  // 7 shares no factor with 256, so 256 samples in a row take every byte value once and exercise
  // the whole table: sample 0 is 3, sample 36 is 255, sample 37 wraps from 262 to 6. A value
  // depends on its index alone, so a shorter file is a prefix of a longer one.
  for (std::size_t i = 0; i < samples; ++i) bytes += static_cast<char>((i * 7 + 3) % 256);
  return bytes;
}

/// A Reelstow state just after the header step, with a WAV file and an open plain image.
class AudioStep : public ::testing::Test {
 protected:
  // `wav_length` is the length the state claims and `data_in_file` the number of samples really on
  // disk. They are separate so that a test can let the file end before its announced length.
  void prepare(const std::string& language, std::int32_t wav_length, std::size_t data_in_file,
               bool info_screen) {
    write_file("clip.wav", wav_bytes(44, data_in_file));
    write_file("film.reu", "");
    // Growing the empty file fills it with zero bytes. The checks for untouched areas rely on
    // that: any other value there was written by the step.
    std::filesystem::resize_file("film.reu", kImageSize);
    state = std::make_unique<reelstow::State>(console);
    reelstow::State& s = *state;
    s.SPRACHE = language;
    s.DATEINAME = "film";
    s.WAV_GEFUNDEN = 1;
    s.WAV_NAME = "clip.wav";
    // Matches the 44 header bytes written above. It is the 0-based offset of the first sample, and
    // a different value would shift the whole expected track.
    s.WAVSTART = 44;
    s.WAVBITS = 8;
    s.WAV_LAENGE = wav_length;
    s.WAVPOS = kWavPos;
    s.INFOSCREENSTART = kInfoScreenStart;
    s.INFOSCREEN_VORH = info_screen ? 1.0f : 0.0f;
    s.VERHALTEN_AUDIO_SAMPLEENDE = 1;
    s.image.emplace("film.reu");
  }

  /// The track bytes of an image file.
  static std::string track(const std::string& image, std::size_t length) {
    return image.substr(kWavPos, length);
  }
  /// The first `length` samples of the WAV file that `prepare` writes, mapped through a table.
  static std::string converted(void (*fill)(reelstow::ConversionTable&), std::size_t length) {
    // The pattern starts anew at sample 0 whatever the header length, so cutting off the 44 bytes
    // gives exactly the samples on disk.
    return table_bytes(fill, wav_bytes(44, length).substr(44));
  }

  // The order of these members matters. The console refers to the front end and the state to the
  // console, and members are destroyed in reverse, so the state goes first and takes its open
  // image with it while the folder object still exists.
  common::ScriptedFrontEnd front_end;
  common::Console console{front_end};
  TempFolder folder;
  std::unique_ptr<reelstow::State> state;
};

TEST_F(AudioStep, ConvertsEverySampleThroughTheTargetTable) {
  prepare("en", 25000, 25000, false);
  front_end.type("2");
  reelstow::audio_target_and_variants(*state);

  const std::string image = read_file("film.reu");
  // Stops the test on a wrong size, since the fixed offsets below would otherwise read outside the
  // string.
  ASSERT_EQ(image.size(), kImageSize);
  const std::string samples = wav_bytes(44, 25000).substr(44);
  EXPECT_EQ(track(image, 25000), table_bytes(reelstow::TABELLE_8580, samples));
  // Byte 4096 + 25000 = 29096 is the first one behind the track.
  EXPECT_EQ(image[kWavPos + 25000], '\0') << "nothing is written behind the track";
  // Target 2 gives 32 + 8 + 1 = 41 in the eighth byte of the audio record.
  EXPECT_EQ(static_cast<unsigned char>(image[87]), 32 + 4 * 2 + 1);
  EXPECT_FALSE(exists("film_8580.reu"));
  const std::string screen = screen_text(console.window());
  // The label is followed directly by the final number, so no earlier count may remain between
  // them on that line.
  EXPECT_NE(screen.find("converting Audiotrack ...   25000 bytes converted"), std::string::npos) << screen;
  EXPECT_NE(screen.find("The file film.reu can now be played\nby Vandorelix v06 or above."), std::string::npos)
      << screen;
}

// The state announces 25,000 samples but the file holds 15,000. The track must still fill its full
// announced length, and the missing 10,000 samples come out in two different ways.
TEST_F(AudioStep, FileEndingEarlyGivesZeroBytesThenSilence) {
  prepare("en", 25000, 15000, false);
  front_end.type("1");
  reelstow::audio_target_and_variants(*state);

  const std::string got = track(read_file("film.reu"), 25000);
  const std::string samples = wav_bytes(44, 15000).substr(44);
  EXPECT_EQ(got.substr(0, 15000), table_bytes(reelstow::TABELLE_6581, samples));
  // The missing samples are mapped through the table like real ones: up to 20,000 they count as
  // sample value 0, and from there on as 128, the midpoint of unsigned 8-bit audio. The two halves
  // need separate checks because the table turns them into 159 and 0.
  EXPECT_EQ(got.substr(15000, 5000), std::string(5000, static_cast<char>(159))) << "LUP(0) for 6581";
  EXPECT_EQ(got.substr(20000, 5000), std::string(5000, '\0')) << "LUP(128) for 6581";
}

struct ProgressCase {
  std::int32_t wav_length;
  // Holds the padding as well as the number, because the test appends it straight to the label.
  // The gap is five spaces for each length here, so the number is not right-aligned.
  const char* final_count;
};

class AudioProgress : public AudioStep, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(AudioProgress, LastCountIsTheAudioLengthAndNothingBeyondItIsWritten) {
  const ProgressCase& c = GetParam();
  prepare("de", c.wav_length, static_cast<std::size_t>(std::max(c.wav_length, 0)), false);
  front_end.type("3");
  reelstow::audio_target_and_variants(*state);

  const std::string image = read_file("film.reu");
  // A negative length would become a huge value when cast to an unsigned size, so it is clamped to
  // 0 first.
  const auto length = static_cast<std::size_t>(std::max(c.wav_length, 0));
  const std::string samples = wav_bytes(44, length).substr(44);
  EXPECT_EQ(track(image, length), table_bytes(reelstow::TABELLE_LINEAR, samples));
  // With length 0 this is byte 4096 itself, which shows that an empty track writes nothing at its
  // position.
  EXPECT_EQ(image[kWavPos + length], '\0');
  const std::string screen = screen_text(console.window());
  EXPECT_NE(screen.find(std::string("konvertiere Tonspur ...") + c.final_count + " Bytes konvertiert"),
            std::string::npos)
      << screen;
}

INSTANTIATE_TEST_SUITE_P(Lengths, AudioProgress,
                         ::testing::Values(ProgressCase{20000, "     20000"}, ProgressCase{9999, "     9999"},
                                           ProgressCase{0, "     0"}));

// A whole pass for three targets. Each track is compared with the original samples mapped once, so
// a pass that converted the track left by the one before would fail. The old film_8580.reu must
// give way to a full image.
TEST_F(AudioStep, ChoiceFiveMakesThreeVariantFilesAndRemovesThePlainImage) {
  prepare("de", 3000, 3000, true);
  write_file("film_8580.reu", "old variant");
  // The word `struct` is required, because a function named stat hides the type of the same name.
  // The inode number noted here identifies the file itself and survives a rename, while a copy
  // would get another one.
  struct stat plain {};
  ASSERT_EQ(stat("film.reu", &plain), 0);
  front_end.type("5");
  reelstow::audio_target_and_variants(*state);

  EXPECT_FALSE(exists("film.reu"));
  struct stat last {};
  ASSERT_EQ(stat("film_FPGA_UA.reu", &last), 0);
  EXPECT_EQ(last.st_ino, plain.st_ino) << "the last variant file is the plain image renamed, not a third copy";
  const std::string samples = wav_bytes(44, 3000).substr(44);
  struct Variant {
    const char* name;
    void (*fill)(reelstow::ConversionTable&);
    // Added to 32 this is byte 87 of the variant: 37, 41 and 47 for the three targets.
    int low_nibble;
    // Padded on the left to 21 characters, so that the labels of different length end in the same
    // column and a shorter one leaves nothing of a longer one behind.
    const char* label;
  };
  const Variant variants[] = {{"film_6581.reu", reelstow::TABELLE_6581, 5, "   Ton fuer: SID 6581"},
                              {"film_8580.reu", reelstow::TABELLE_8580, 9, "   Ton fuer: SID 8580"},
                              {"film_FPGA_UA.reu", reelstow::TABELLE_LINEAR, 15, " Ton fuer: FPGASID/UA"}};
  for (const Variant& v : variants) {
    const std::string image = read_file(v.name);
    ASSERT_EQ(image.size(), kImageSize) << v.name;
    EXPECT_EQ(track(image, 3000), table_bytes(v.fill, samples)) << v.name;
    EXPECT_EQ(static_cast<unsigned char>(image[87]), 32 + v.low_nibble) << v.name;
    // At 40 characters a row, offset 178 is row 4, column 18, counted from 0, and the label ends
    // in column 38. The comparison is in screen codes: 'T' stays 84, while 'o' goes from 111 to
    // 15.
    EXPECT_EQ(image.substr(kInfoScreenStart + 178, 21), reelstow::ASCII2SCREENCODE(v.label)) << v.name;
  }
  const std::string screen = screen_text(console.window());
  for (const char* suffix : {"_6581", "_8580", "_FPGA_UA"})
    EXPECT_NE(screen.find(std::string("Die Datei film") + suffix + ".reu kann nun mit\nmit Vandorelix v06 oder hoeher"),
              std::string::npos)
        << screen;
}

TEST_F(AudioStep, ChoiceFourWithoutInfoScreenLeavesTheInfoScreenAreaZero) {
  prepare("en", 500, 500, false);
  front_end.type("4");
  reelstow::audio_target_and_variants(*state);

  EXPECT_FALSE(exists("film.reu"));
  EXPECT_FALSE(exists("film_FPGA_UA.reu"));
  for (const char* name : {"film_6581.reu", "film_8580.reu"}) {
    const std::string image = read_file(name);
    // Covers the place of the target label too (bytes 274 to 294), so a label written without an
    // info screen would show up here.
    EXPECT_EQ(image.substr(kInfoScreenStart, 1000), std::string(1000, '\0')) << name;
  }
  EXPECT_NE(read_file("film_6581.reu"), read_file("film_8580.reu"));
}

TEST_F(AudioStep, MenuOffersFiveTargetsAndIgnoresOtherKeys) {
  prepare("de", 100, 100, false);
  // 0 and 6 lie just outside the range of the menu and x is no digit. The three keys must be
  // consumed without an answer, so that the 1 behind them decides.
  front_end.type("0x6").type("1");
  reelstow::audio_target_and_variants(*state);

  EXPECT_EQ(state->SID, "1");
  const std::string screen = screen_text(console.window());
  EXPECT_NE(screen.find("In welches Format soll die Tonspur konvertiert werden ?\n"
                        "  1... Mahoney fuer SID 6581\n"
                        "  2... Mahoney fuer SID 8580\n"
                        "  3... Linear  fuer FPGASID / Ultimate Audio (UA)\n\n"
                        "  4... Mahoney fuer SID 6581+8580 (erzeugt 2 Dateien)\n"
                        "  5... Mahoney fuer SID 6581+8580 und Linear fuer FPGASID/UA (erzeugt 3 Dateien)\n"),
            std::string::npos)
      << screen;
}

/// A folder that holds a file: no variant file can be written under its name,
/// and deleting that name removes nothing.
void block_name_with_folder(const std::string& name) {
  std::filesystem::create_directory(name);
  // An empty folder could be removed by deleting its name, which would free the name for the
  // variant file. The file inside prevents that.
  write_file(name + "/keep", "x");
}

// The middle one of three variants fails. The pass behind it must still run and turn the plain
// image into the last variant, so one blocked name costs one file.
TEST_F(AudioStep, UnwritableVariantFileIsReportedAndTheOtherFilesStay) {
  prepare("en", 3000, 3000, false);
  block_name_with_folder("film_8580.reu");
  front_end.type("5");
  reelstow::audio_target_and_variants(*state);

  EXPECT_EQ(track(read_file("film_6581.reu"), 3000), converted(reelstow::TABELLE_6581, 3000));
  EXPECT_EQ(track(read_file("film_FPGA_UA.reu"), 3000), converted(reelstow::TABELLE_LINEAR, 3000));
  EXPECT_EQ(read_file("film_8580.reu/keep"), "x");
  EXPECT_FALSE(exists("film.reu")) << "the last variant file was made";
  const std::string screen = screen_text(console.window());
  EXPECT_NE(screen.find("\nThe file film_8580.reu could not be written.\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("The file film_8580.reu can now"), std::string::npos) << screen;
  for (const char* name : {"film_6581.reu", "film_FPGA_UA.reu"})
    EXPECT_NE(screen.find(std::string("The file ") + name + " can now be played\nby Vandorelix v06 or above."),
              std::string::npos)
        << screen;
}

// With choice 4 the 8580 variant comes last, and its name is blocked. The plain image has then
// already been converted for that target, so it is kept as the one usable result and the message
// must say which track it holds.
TEST_F(AudioStep, FailedLastCopyKeepsThePlainImageAndNamesIt) {
  prepare("de", 3000, 3000, false);
  block_name_with_folder("film_8580.reu");
  front_end.type("4");
  reelstow::audio_target_and_variants(*state);

  EXPECT_EQ(track(read_file("film_6581.reu"), 3000), converted(reelstow::TABELLE_6581, 3000));
  const std::string plain = read_file("film.reu");
  ASSERT_EQ(plain.size(), kImageSize);
  EXPECT_EQ(track(plain, 3000), converted(reelstow::TABELLE_8580, 3000)) << "the last pass's track";
  EXPECT_EQ(static_cast<unsigned char>(plain[87]), 32 + 9);
  const std::string screen = screen_text(console.window());
  EXPECT_NE(screen.find("\nDie Datei film_8580.reu konnte nicht geschrieben werden.\n\n"
                        "Die Datei film.reu kann nun mit\nmit Vandorelix v06 oder hoeher abgespielt werden.\n"
                        "Sie enthaelt die Tonspur fuer SID 8580.\n"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Die Datei film_6581.reu kann nun mit"), std::string::npos) << screen;
}

TEST_F(AudioStep, ExistingReadOnlyVariantFileLongerThanTheImageIsReplaced) {
  prepare("en", 3000, 3000, true);
  // Writing over this file in place without truncating it would leave 5,000 bytes of 'x' at the
  // end. Its read-only mode also stops an ordinary user from opening it for writing, so the old
  // file has to be replaced.
  write_file("film_6581.reu", std::string(kImageSize + 5000, 'x'));
  chmod("film_6581.reu", 0444);
  front_end.type("4");
  reelstow::audio_target_and_variants(*state);

  const std::string variant = read_file("film_6581.reu");
  ASSERT_EQ(variant.size(), kImageSize);
  EXPECT_EQ(track(variant, 3000), converted(reelstow::TABELLE_6581, 3000));
  EXPECT_EQ(variant.substr(kInfoScreenStart + 178, 21), reelstow::ASCII2SCREENCODE("  audio for: SID 6581"));
  // The label cannot bring in an 'x' (120) of its own, since screen_code returns nothing above
  // 100. The check also relies on the converted track holding no byte 120.
  EXPECT_EQ(variant.find('x'), std::string::npos);
  EXPECT_EQ(screen_text(console.window()).find("Error:"), std::string::npos);
}

TEST_F(AudioStep, ProgressStaysOnTheRowOfItsLineWhenThatLineScrolledTheWindow) {
  prepare("en", 25000, 25000, false);
  // Fills the window beforehand so that the progress line itself makes it scroll. A count written
  // to the row number noted before the scroll would land on another line than its label.
  for (int i = 0; i < 30; ++i) console.print_line("earlier line");
  front_end.type("1");
  reelstow::audio_target_and_variants(*state);

  const std::string screen = screen_text(console.window());
  EXPECT_NE(screen.find("\nconverting Audiotrack ...   25000 bytes converted\n\nThe file film.reu"),
            std::string::npos)
      << screen;
}

// The example with audio: ten pictures of format 1 ending at 96,200, a WAV
// file of 100,000 samples, an info screen in the colours 14, 6 and 14, the
// audio restarting with the video and turning off at its end, SID 6581.
TEST_F(AudioStep, ExampleWithAudioCarriesTheTargetInTheAudioRecord) {
  // Starts from a fresh state instead of `prepare`, since the positions here follow from the
  // pictures. The header step has to run before the audio step, as the audio record checked below
  // is made up of what both leave in the image.
  state = std::make_unique<reelstow::State>(console);
  reelstow::State& s = *state;
  s.SPRACHE = "en";
  const std::string samples = wav_bytes(0, 100000);
  testing_support::example_with_audio_behind_the_pictures(s, samples);
  s.GESCHWINDIGKEIT = 3;
  s.VERHALTEN_AUDIO_SAMPLEENDE = 1;
  s.INFOSCREEN_VORH = 1;
  s.INFOSCREEN_RAHMENFARBE = 14;
  s.INFOSCREEN_HINTERGRUNDFARBE = 6;
  s.INFOSCREEN_TEXTFARBE = 14;
  reelstow::header_step(s);
  front_end.type("1");
  reelstow::audio_target_and_variants(s);

  const std::string image = read_file("film.reu");
  ASSERT_EQ(image.size(), 16777216u);
  EXPECT_EQ(image[15], 5);
  // The colours 14, 6 and 14, the first with 128 added: 128 + 14 = 0x8E.
  EXPECT_EQ(image.substr(39, 3), std::string("\x8E\x06\x0E"));
  EXPECT_EQ(image[71], 4);
  // Addresses stand high byte first: 01 78 00 is 96,256, the end of the pictures at 96,200 rounded
  // up to a multiple of 256, and 01 87 00 is 100,096, the sample count rounded up likewise. The
  // explicit length 16 is needed because the text contains zero bytes.
  EXPECT_EQ(image.substr(80, 16), std::string("AUDIO\x00\x00\x25\x48\xB7\x01\x78\x00\x01\x87\x00", 16));
  EXPECT_EQ(image.substr(96256, 100000), table_bytes(reelstow::TABELLE_6581, samples));
  EXPECT_EQ(image.substr(96256 + 100000, 96), std::string(96, '\0')) << "up to the rounded length";
  // The info screen starts at 136 in this image instead of 96, and the label keeps its offset of
  // 178 within it.
  EXPECT_EQ(image.substr(136 + 178, 21), reelstow::ASCII2SCREENCODE("  audio for: SID 6581"));
}

TEST_F(AudioStep, CompletionWithoutWavNamesThePlainImage) {
  prepare("de", 0, 0, false);
  reelstow::completion(*state);
  // The completion closes the image, but unlike the stops it leaves the file in place.
  EXPECT_FALSE(state->image.has_value());
  EXPECT_TRUE(exists("film.reu"));
  EXPECT_NE(screen_text(console.window()).find("Die Datei film.reu kann nun mit"), std::string::npos);
}

/// A whole run on three pictures and clip.wav of 3000 samples, whose WAV file
/// goes or turns unreadable at the first screen that shows a text.
struct VanishingWav {
  // Becomes part of the test's name, for which GoogleTest wants letters and digits, and no two
  // cases may share one.
  const char* name;
  const char* target;
  const char* shown;
  bool removed;                      ///< removed, else made unreadable
  std::vector<std::string> variants;  ///< the variant files finished before
};

class WavGoneBeforeItsConversion : public ::testing::TestWithParam<VanishingWav> {};

TEST_P(WavGoneBeforeItsConversion, StopsWithTheWavMessageAndLeavesNoImageOfIt) {
  const VanishingWav& c = GetParam();
  TempFolder folder;
  const std::string samples = wav_bytes(0, 3000);
  testing_support::WavLayout layout;
  layout.samples = samples;
  // Declared outside the block because the checks come after it. One of them reads clip.wav while
  // its mode is still 0, which the ordinary user inside the block could not do.
  std::string screen;
  {
    // The files belong to the user of the run, who can take away its own right to read.
    const testing_support::OrdinaryUser user(folder);
    testing_support::write_koala_pictures(3);
    write_file("clip.wav", testing_support::wav_file(layout));
    // The action strikes while the run is waiting or between two passes, after the WAV check has
    // accepted the file. The conversion therefore meets a file that was good a moment ago.
    testing_support::ActingFrontEnd front_end(c.shown, [&c] {
      if (c.removed) {
        std::remove("clip.wav");
      } else {
        chmod("clip.wav", 0);
      }
    });
    testing_support::audio_run(front_end, c.target);
    screen = testing_support::run_reelstow(front_end);
    // The step reports the failed open itself, so no error dialog may appear on top of it.
    EXPECT_TRUE(front_end.errors_shown().empty());
  }

  EXPECT_EQ(exists("clip.wav"), !c.removed) << "no file is made under the WAV file's name";
  if (!c.removed) {
    EXPECT_EQ(read_file("clip.wav"), testing_support::wav_file(layout));
  }
  EXPECT_FALSE(exists("clip.reu"));
  // The text follows wav_unreadable: an empty line and the reason from `fail`, another empty line
  // and the file name from wav_fehlerhaft, then the closing message of ENDE after the image is
  // deleted.
  EXPECT_NE(screen.find("\n\nError: wav file cannot be read!\n\nfaulty file: clip.wav\n\n"
                        "You can close this window now."),
            std::string::npos)
      << screen;
  std::size_t files = 0;
  // Adds 1 for each file with this extension, so a leftover image under an unexpected name is
  // noticed too.
  for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.path().extension() == ".reu";
  EXPECT_EQ(files, c.variants.size());
  for (const std::string& variant : c.variants) {
    const std::string image = read_file(variant);
    EXPECT_EQ(image.size(), 16777216u) << variant;
    // The track is searched for in the whole image, as its position is not known here. The 6581
    // table fits because clip_6581.reu is the one variant the cases name; a case with another
    // target needs its own table.
    EXPECT_NE(image.find(table_bytes(reelstow::TABELLE_6581, samples)), std::string::npos) << variant;
    EXPECT_NE(screen.find("The file " + variant + " can now be played"), std::string::npos) << screen;
  }
  EXPECT_EQ(screen.find("The file clip.reu can now"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WavGoneBeforeItsConversion,
    ::testing::Values(
        VanishingWav{"RemovedWhileTheTargetQuestionWaits", "1", "To which format", true, {}},
        VanishingWav{"MadeUnreadableWhileTheTargetQuestionWaits", "3", "To which format", false, {}},
        VanishingWav{"RemovedAfterTheFirstVariantFile", "4", "The file clip_6581.reu can now be played", true,
                     {"clip_6581.reu"}}),
    [](const ::testing::TestParamInfo<VanishingWav>& param_info) { return std::string(param_info.param.name); });

// A whole run for all three audio targets whose last variant file cannot be
// made: the plain image stays, and its message says whose track it holds.
TEST(AudioTargetsInARun, KeptPlainImageIsNamedWithTheTargetItHolds) {
  TempFolder folder;
  testing_support::write_koala_pictures(3);
  const std::string samples = wav_bytes(0, 3000);
  testing_support::WavLayout layout;
  layout.samples = samples;
  write_file("clip.wav", testing_support::wav_file(layout));
  block_name_with_folder("clip_FPGA_UA.reu");
  common::ScriptedFrontEnd front_end;
  const std::string screen = testing_support::run_reelstow(testing_support::audio_run(front_end, "5"));

  const std::string plain = read_file("clip.reu");
  ASSERT_EQ(plain.size(), 16777216u);
  // Offset 10 of the audio record at 80 holds the track's address, so the test follows the image's
  // own pointer instead of assuming a position.
  const std::size_t wavpos = testing_support::image_address(plain, 80 + 10);
  EXPECT_EQ(plain.substr(wavpos, 3000), table_bytes(reelstow::TABELLE_LINEAR, samples));
  EXPECT_EQ(static_cast<unsigned char>(plain[87]), 15) << "the FPGASID / Ultimate Audio target";
  for (const char* variant : {"clip_6581.reu", "clip_8580.reu"})
    EXPECT_NE(screen.find(std::string("The file ") + variant + " can now be played"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\nThe file clip_FPGA_UA.reu could not be written.\n\n"
                        "The file clip.reu can now be played\nby Vandorelix v06 or above.\n"
                        "It holds the audio track for FPGASID / Ultimate Audio.\n\nYou can close this window now."),
            std::string::npos)
      << screen;
}

/// A run's plain image taken from its name while the run goes on, and what is left after.
struct LostImage {
  const char* name;
  const char* target;
  const char* shown;                  ///< the action comes when this text shows
  // Selects the kind of loss: null cuts clip.reu short, an empty text removes it, and any other
  // text is written as a new file in its place.
  const char* replacement;            ///< the file put at the plain image's name; none when null
  const char* not_written;            ///< the file the run says it could not write
  std::vector<std::string> variants;  ///< the whole variant files finished before
};

class PlainImageLost : public ::testing::TestWithParam<LostImage> {};

// The passes work on the run's own image: an image that is gone from its
// name, replaced by another file or cut short gives no file, and the run
// stops with the image's not-written message. Nothing calls a file playable
// that is not a whole image with its header, and another run's file stays.
TEST_P(PlainImageLost, GivesNoFileAndStopsWithTheNotWrittenMessage) {
  const LostImage& c = GetParam();
  // Both rounds start in a fresh folder, so nothing of the first can satisfy the second. The
  // rights of the user must not change the outcome.
  for (const bool ordinary_user : {false, true}) {
    SCOPED_TRACE(ordinary_user ? "ordinary user" : "the user who owns the folder");
    TempFolder folder;
    std::string screen;
    {
      std::optional<testing_support::OrdinaryUser> user;
      if (ordinary_user) user.emplace(folder);
      testing_support::write_koala_pictures(3);
      testing_support::WavLayout layout;
      layout.samples = wav_bytes(0, 3000);
      write_file("clip.wav", testing_support::wav_file(layout));
      testing_support::ActingFrontEnd front_end(c.shown, [&c] {
        if (c.replacement == nullptr) {
          // Shortens the very file the run is working on, so its identity stays the same and the
          // size alone gives the damage away.
          std::filesystem::resize_file("clip.reu", 41396);
        } else {
          // Removing comes first so that the replacement is a different file. Writing straight to
          // the name would alter the run's own image instead.
          std::remove("clip.reu");
          if (*c.replacement != '\0') write_file("clip.reu", c.replacement);
        }
      });
      screen = testing_support::run_reelstow(testing_support::audio_run(front_end, c.target));
      EXPECT_TRUE(front_end.errors_shown().empty());
    }
    std::vector<std::string> images;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      if (entry.path().extension() == ".reu") images.push_back(entry.path().filename().string());
    std::vector<std::string> expected = c.variants;
    const bool replaced = c.replacement != nullptr && *c.replacement != '\0';
    if (replaced) {
      expected.push_back("clip.reu");
      EXPECT_EQ(read_file("clip.reu"), c.replacement) << "another run's file stays as it is";
    }
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared as a whole. That catches missing files as well as extra ones.
    std::sort(images.begin(), images.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(images, expected);
    for (const std::string& variant : c.variants) {
      const std::string image = read_file(variant);
      EXPECT_EQ(image.size(), 16777216u) << variant;
      EXPECT_EQ(image.substr(0, 15), "VANDORELIX06REU") << variant;
    }
    // A lost plain image ends the run at once, unlike a blocked variant name, since later passes
    // would have nothing to work on. With choice 4 and the image gone early, clip_6581.reu is
    // named and 8580 is not tried.
    EXPECT_NE(screen.find(std::string("\n\nThe file ") + c.not_written +
                          " could not be written.\nConversion has been canceled.\n\nYou can close this window now."),
              std::string::npos)
        << screen;
    std::size_t playable = 0;
    for (std::size_t at = screen.find("can now be played"); at != std::string::npos;
         at = screen.find("can now be played", at + 1))
      ++playable;
    // One message for each finished variant and none besides, so a replaced clip.reu that still
    // exists is not announced as playable either.
    EXPECT_EQ(playable, c.variants.size()) << screen;
  }
}

// The cases with targets 1 to 3 lose the image before its single conversion. The others lose it
// before the first, second or last variant, and the text that triggers the loss proves that the
// variants listed were already finished.
INSTANTIATE_TEST_SUITE_P(
    Runs, PlainImageLost,
    ::testing::Values(
        LostImage{"RemovedWhileTheTargetQuestionWaits", "1", "To which format", "", "clip.reu", {}},
        LostImage{"ReplacedWhileTheTargetQuestionWaits", "2", "To which format", "another run's image", "clip.reu", {}},
        LostImage{"CutShortWhileTheTargetQuestionWaits", "3", "To which format", nullptr, "clip.reu", {}},
        LostImage{"RemovedBeforeTheFirstVariantFile", "4", "To which format", "", "clip_6581.reu", {}},
        LostImage{"ReplacedAfterTheFirstVariantFile", "4", "The file clip_6581.reu can now be played",
                  "another run's image", "clip_8580.reu", {"clip_6581.reu"}},
        LostImage{"CutShortBeforeTheLastVariantFile", "5", "The file clip_8580.reu can now be played", nullptr,
                  "clip_FPGA_UA.reu", {"clip_6581.reu", "clip_8580.reu"}}),
    [](const ::testing::TestParamInfo<LostImage>& param_info) { return std::string(param_info.param.name); });

}  // namespace
