/*
 * Runs the steps that place the audio track and ask for speed, end of video, audio behaviour and
 * border colour, and finally the header step that stores the answers. Every test shares one
 * pattern: the fixture's State is preset, keys are queued in the scripted front end, one or more
 * steps run, and then State fields and screen text are compared. The questions are linked through
 * the State, since the answer about the end of the video decides which audio questions follow. The
 * last suite runs them in sequence and reads the resulting records from the image file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/scripted_front_end.h"
#include "reelstow/steps.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::screen_text;

class Playback : public testing::Test {
 protected:
  /// The screen rows from `first` up to the last printed one.
  std::string screen_from(int first) const {
    const std::string text = screen_text(f.console.window());
    std::size_t start = 0;
    // Rows count from 1, so first - 1 newlines are skipped; for first = 4 the text starts behind
    // the third newline.
    for (int row = 1; row < first; ++row) start = text.find('\n', start) + 1;
    const std::size_t end = text.find_last_not_of('\n');
    // Empty rows at the bottom are cut off, so expected texts end without a newline. If the last
    // printed character lies above the wanted row, end is below start and the result is empty,
    // which also keeps the substr length from wrapping around.
    return end == std::string::npos || end < start ? "" : text.substr(start, end + 1 - start);
  }

  testing_support::StepFixture f;
  // This refers into f, so f is declared first and is complete before a derived fixture's
  // constructor writes through s.
  reelstow::State& s = f.state;
};

// Audio space check.

struct SpaceCase {
  std::int32_t bildstart;
  std::int32_t laenge;
  // The start rounded up to a multiple of 256: 1000000 becomes 3907 * 256 = 1000192. The test
  // reads it only when fits is true.
  std::int32_t wavpos;
  bool fits;
};

class AudioSpaceCheck : public Playback, public testing::WithParamInterface<SpaceCase> {
 protected:
  // Writing a few bytes gives the step a real, open image, so the failing cases can check that it
  // is both closed and deleted.
  AudioSpaceCheck() {
    s.WAV_GEFUNDEN = 1;
    s.DATEINAME = "film";
    s.image.emplace("film.reu");
    s.image->write_run(0, std::string(16, '\x11'));
  }
};

TEST_P(AudioSpaceCheck, PlacesTheTrackOnTheNextPageAndStopsWhenItDoesNotFit) {
  const SpaceCase c = GetParam();
  s.BILDSTART = c.bildstart;
  s.WAV_LAENGE = c.laenge;
  if (c.fits) {
    reelstow::audio_space_check(s);
    EXPECT_EQ(s.WAVPOS, c.wavpos);
    EXPECT_EQ(s.FREIERSPEICHER, 16777216 - c.wavpos);
    EXPECT_TRUE(s.image && s.image->is_open());
    EXPECT_EQ(screen_from(1), "");
  } else {
    EXPECT_THROW(reelstow::audio_space_check(s), reelstow::EndRun);
    EXPECT_FALSE(s.image && s.image->is_open());
    EXPECT_FALSE(testing_support::exists("film.reu"));
    EXPECT_EQ(screen_from(1),
              "Data size (video and audio) too big. Conversion not possible!\n"
              "Please use fewer images or a shorter wav file.");
  }
}

// From 1000192 there are 16777216 - 1000192 = 15777024 bytes left: that length fits, one more does
// not. A start already on a page stays there. A length of -1 passes, while a length of 0 still
// fails if the page itself lies at 16777216.
INSTANTIATE_TEST_SUITE_P(Limits, AudioSpaceCheck,
                         testing::Values(SpaceCase{1000000, 15777024, 1000192, true},
                                         SpaceCase{1000000, 15777025, 1000192, false},
                                         SpaceCase{1000192, 15777024, 1000192, true},
                                         SpaceCase{1000000, -1, 1000192, true},
                                         SpaceCase{16776960, 256, 16776960, true},
                                         SpaceCase{16776960, 257, 16776960, false},
                                         // The next page would be 16,777,216, beyond the 24-bit address.
                                         SpaceCase{16777000, 0, 16777216, false}));

TEST_F(Playback, AudioSpaceStopClearsTheWindowFirst) {
  s.WAV_GEFUNDEN = 1;
  s.SPRACHE = "de";
  s.DATEINAME = "film";
  s.image.emplace("film.reu");
  // 16000000 is 62500 * 256 and stays where it is, leaving 777216 bytes, too few for the 1000000
  // asked for below.
  s.BILDSTART = 16000000;
  s.WAV_LAENGE = 1000000;
  // This line must be gone afterwards: the comparison starts at row 1, so leftover text would
  // break it.
  f.console.print_line("earlier line");
  EXPECT_THROW(reelstow::audio_space_check(s), reelstow::EndRun);
  EXPECT_EQ(screen_from(1),
            "Daten (Bild und Ton) zu gross. Konvertierung nicht moeglich!\n"
            "Bitte weniger Bilder oder eine kuerzere wav-Datei nutzen.");
}

// Playback speed.

struct SpeedCase {
  const char* bildtyp;
  std::vector<std::string> typed;
  float speed;
};

class SpeedQuestion : public Playback, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedQuestion, AsksAgainUntilTheSpeedLiesBetweenTheFormatsMinimumAnd255) {
  const SpeedCase c = GetParam();
  s.BILDTYP = c.bildtyp;
  // All answers are queued before the step starts; a refused one makes it read the next.
  for (const std::string& line : c.typed) f.front_end.type_line(line);
  reelstow::playback_speed_question(s);
  EXPECT_EQ(s.GESCHWINDIGKEIT, c.speed);
  EXPECT_EQ(f.front_end.keys_left(), 0u);
  const std::string prompt = std::string("Speed (") + (s.BILDTYP == "4" ? "2" : "3") + "-255) ? ";
  std::string prompts;
  // Each refused answer stays on screen and the prompt is repeated on the next row, so the
  // expected text is one prompt with its answer per typed line.
  for (const std::string& line : c.typed) prompts += (prompts.empty() ? "" : "\n") + prompt + line;
  const std::string text = screen_text(f.console.window());
  EXPECT_NE(text.find("\n\n" + prompts + "\n"), std::string::npos) << text;
}

// Both limits are accepted, and so are fractions between them: 2.5 passes for format 4 but is
// below the minimum of 3 for format 3. 255.5 is refused as too high.
INSTANTIATE_TEST_SUITE_P(Formats, SpeedQuestion,
                         testing::Values(SpeedCase{"4", {"2"}, 2}, SpeedCase{"4", {"2.5"}, 2.5f},
                                         SpeedCase{"1", {"2", "3"}, 3}, SpeedCase{"3", {"2.5", "3.5"}, 3.5f},
                                         SpeedCase{"2", {"255.5", "0", "-3", "255"}, 255}));

// The rates are 50 divided by the speed: 50 / 3 = 16.7 and 50 / 250 = 0.20. The row for speed 2 is
// left out because only format 4 shows it.
const char* const kSpeedExamples =
    "  3... 16.7 fps\n  4... 12.5 fps\n  5... 10.0 fps\n  6... 8.33 fps\n  7... 7.14 fps\n"
    "  8... 6.25 fps\n 50... 1.00 fps\n150... 0.33 fps\n250... 0.20 fps\n";

TEST_F(Playback, SpeedExamplesStartAt2OnlyForFormat4) {
  s.BILDTYP = "4";
  f.front_end.type_line("2");
  reelstow::playback_speed_question(s);
  EXPECT_EQ(screen_from(1), std::string("\nAt which speed should the video be played ?\n  2... 25.0 fps\n") +
                                kSpeedExamples + "\nSpeed (2-255) ? 2");
  // The minimum is kept as text, while the chosen speed is a number.
  EXPECT_EQ(s.GESCHWINDIGKEIT_MIN, "2");
}

TEST_F(Playback, SpeedQuestionInGermanWithoutTheFastestExample) {
  s.SPRACHE = "de";
  s.BILDTYP = "1";
  f.front_end.type_line("3");
  reelstow::playback_speed_question(s);
  EXPECT_EQ(screen_from(1), std::string("\nMit welcher Geschwindigkeit soll das Video abgespielt werden ?\n") +
                                kSpeedExamples + "\nGeschwindigkeit (3-255) ? 3");
  EXPECT_EQ(s.GESCHWINDIGKEIT_MIN, "3");
}

// End of the video.

struct EndCase {
  std::string keys;
  float option;
  float verhalten_video;
  float stop_ende;
};

class EndOfVideoQuestion : public Playback, public testing::WithParamInterface<EndCase> {};

TEST_P(EndOfVideoQuestion, SetsTheBehaviourFromTheFirstDigitKey) {
  const EndCase c = GetParam();
  f.front_end.type(c.keys);
  reelstow::end_of_video_question(s);
  EXPECT_EQ(s.OPTION_VIDEO, c.option);
  EXPECT_EQ(s.VERHALTEN_VIDEO, c.verhalten_video);
  EXPECT_EQ(s.VERHALTEN_STOP_ENDE, c.stop_ende);
  EXPECT_EQ(f.front_end.keys_left(), 0u);
  EXPECT_EQ(screen_from(1),
            "\nWhat do you want to happen if the player reaches the end of the video ?\n"
            "  1 restart video (default)\n"
            "  2 return to the info screen if available, if not video restarts\n"
            "  3 stop video (last frame keeps beeing displayed)");
  // An empty row, the question and three choices fill rows 1 to 5. The cursor waits at the start
  // of row 6 because the pressed key is not echoed.
  EXPECT_EQ(f.console.window().row(), 6);
  EXPECT_EQ(f.console.window().column(), 1);
}

// Choices 2 and 3 both set VERHALTEN_VIDEO to 2 and differ only in VERHALTEN_STOP_ENDE. In the
// last case 0, 4, x, Enter and the space are passed over until 3 arrives.
INSTANTIATE_TEST_SUITE_P(Keys, EndOfVideoQuestion,
                         testing::Values(EndCase{"1", 1, 0, 0}, EndCase{"2", 2, 2, 1}, EndCase{"3", 3, 2, 0},
                                         EndCase{"04x\r 3", 3, 2, 0}));

TEST_F(Playback, EndOfVideoQuestionIgnoresKeysWithoutCharacter) {
  s.SPRACHE = "de";
  f.front_end.press(common::keys::kF1).press(common::keys::kUp).type("2");
  reelstow::end_of_video_question(s);
  EXPECT_EQ(s.OPTION_VIDEO, 2);
  EXPECT_EQ(screen_from(1),
            "\nWas soll geschehen, wenn der Player das Ende des Videos erreicht hat ?\n"
            "  1 Video neu starten (Standard)\n"
            "  2 zurueck zum Infoscreen sofern vorhanden, sonst Neustart\n"
            "  3 Video anhalten (letzes Bild bleibt dauerhaft angezeigt)");
}

// Audio behaviour.

const char* const kRestartQuestion =
    "\nWhat should happen to the audio if the video restarts ?\n"
    "  1 restart audio (default)\n"
    "  2 continue audio playback without restart";
// The leading newline is the empty row above the question. There is none at the end, so a case
// showing both questions puts one between them.
const char* const kAudioEndQuestion =
    "\nWhat do you want to happen if the player reaches the end of the audio track ?\n"
    "  1 restart audio track\n"
    "  2 turn off audio (default)";

struct AudioCase {
  const char* name;
  float wav_gefunden;
  float verhalten_video;
  std::string keys;
  float videoneustart;
  float sampleende;
  std::string shown;
};

class AudioBehaviourQuestions : public Playback, public testing::WithParamInterface<AudioCase> {};

TEST_P(AudioBehaviourQuestions, AskOnlyWhatTheVideoAndTheWavFileCallFor) {
  const AudioCase c = GetParam();
  s.WAV_GEFUNDEN = c.wav_gefunden;
  s.VERHALTEN_VIDEO = c.verhalten_video;
  // No answer yields 7, so a field that the step leaves unset shows up, even in the cases where
  // its question is not asked.
  s.VERHALTEN_AUDIO_VIDEONEUSTART = 7;
  s.VERHALTEN_AUDIO_SAMPLEENDE = 7;
  f.front_end.type(c.keys);
  reelstow::audio_behaviour_questions(s);
  EXPECT_EQ(s.VERHALTEN_AUDIO_VIDEONEUSTART, c.videoneustart);
  EXPECT_EQ(s.VERHALTEN_AUDIO_SAMPLEENDE, c.sampleende);
  EXPECT_EQ(f.front_end.keys_left(), 0u);
  EXPECT_EQ(screen_from(1), c.shown);
}

// Without a WAV file nothing is asked and both fields become 0. With VERHALTEN_VIDEO at 2 the
// restart question is left out, so the single key answers the question about the audio's end. In
// "\r312" Enter and 3 are passed over, then 1 gives 0 for the restart and 2 gives 1 for the
// audio's end.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AudioBehaviourQuestions,
    testing::Values(AudioCase{"WithoutWav", 0, 0, "", 0, 0, ""},
                    AudioCase{"RestartingVideo", 1, 0, "21", 1, 0, std::string(kRestartQuestion) + "\n" + kAudioEndQuestion},
                    AudioCase{"RestartingVideoDefaults", 1, 0, "\r312", 0, 1,
                              std::string(kRestartQuestion) + "\n" + kAudioEndQuestion},
                    AudioCase{"StoppingVideo", 1, 2, "2", 0, 1, kAudioEndQuestion}),
    [](const testing::TestParamInfo<AudioCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(Playback, AudioQuestionsInGerman) {
  s.SPRACHE = "de";
  s.WAV_GEFUNDEN = 1;
  // Two keys are needed because VERHALTEN_VIDEO keeps its initial value here, with which both
  // questions are asked.
  f.front_end.type("11");
  reelstow::audio_behaviour_questions(s);
  EXPECT_EQ(screen_from(1),
            "\nWie soll sich der Ton bei einem Videoneustart verhalten ?\n"
            "  1 Ton neu starten (Standard)\n"
            "  2 Ton weiter abspielen ohne Neustart\n"
            "\nWas soll geschehen, wenn der Player das Ende der Tonspur erreicht hat ?\n"
            "  1 Tonspur neu starten\n"
            "  2 Ton ausschalten (Standard)");
}

// Border colour.

struct BorderCase {
  std::vector<std::string> typed;
  float colour;
};

class BorderColourQuestion : public Playback, public testing::WithParamInterface<BorderCase> {};

TEST_P(BorderColourQuestion, FollowsTheColourRowAndAsksAgainOutside0To15) {
  const BorderCase c = GetParam();
  for (const std::string& line : c.typed) f.front_end.type_line(line);
  reelstow::border_colour_question(s);
  EXPECT_EQ(s.RAHMENFARBE, c.colour);
  EXPECT_EQ(f.front_end.keys_left(), 0u);
  EXPECT_EQ(f.console.window().row_text(1), std::string(80, ' '));
  // Only the characters of the colour row are compared, not the colours they are printed in.
  EXPECT_EQ(f.console.window().row_text(2).substr(0, 10), " 0\xDB\xDB  1\xDB\xDB ");
  EXPECT_EQ(f.console.window().row_text(3), std::string(80, ' '));
  std::string prompts;
  for (const std::string& line : c.typed)
    prompts += (prompts.empty() ? "" : "\n") + std::string("Border color during video playback (0-15) ? ") + line;
  EXPECT_EQ(screen_from(4), prompts);
}

// 0 and 15 are both accepted. 16 and -1 are refused, but the fraction 7.5 passes and is stored
// unrounded.
INSTANTIATE_TEST_SUITE_P(Colours, BorderColourQuestion,
                         testing::Values(BorderCase{{"0"}, 0}, BorderCase{{"15"}, 15},
                                         BorderCase{{"16", "-1", "7.5"}, 7.5f}));

TEST_F(Playback, BorderColourQuestionInGerman) {
  s.SPRACHE = "de";
  f.front_end.type_line("3");
  reelstow::border_colour_question(s);
  EXPECT_EQ(screen_from(4), "Rahmenfarbe waehrend der Videowiedergabe (0-15) ? 3");
}

// The settings in the header records.

struct HeaderCase {
  const char* name;
  std::string keys;  // speed, end of video, audio questions, border colour
  std::string bytes_71_to_73;
  char byte_87;
};

class SettingsInTheHeader : public Playback, public testing::WithParamInterface<HeaderCase> {};

// Ten pictures of format 1 ending at 96,200 and a WAV file of 100,000
// samples: the steps from the WAV check to the header records.
TEST_P(SettingsInTheHeader, FillTheVideoAndAudioRecords) {
  testing_support::example_with_audio_behind_the_pictures(s, std::string(100000, '\x80'));
  ASSERT_EQ(s.VIDEOSTART, 1200);
  f.front_end.type(GetParam().keys);
  // The steps share one key queue, so their order must match the keys. The end-of-video step must
  // also precede the audio step, which reads its VERHALTEN_VIDEO.
  reelstow::playback_speed_question(s);
  reelstow::end_of_video_question(s);
  reelstow::audio_behaviour_questions(s);
  reelstow::border_colour_question(s);
  EXPECT_EQ(f.front_end.keys_left(), 0u);
  s.INFOSCREEN_VORH = 1;
  s.INFOSCREEN_RAHMENFARBE = 14;
  s.INFOSCREEN_HINTERGRUNDFARBE = 6;
  s.INFOSCREEN_TEXTFARBE = 14;
  // Runs last, because it writes the answers and the info screen fields set above into the image.
  reelstow::header_step(s);
  s.image.reset();
  const std::string image = testing_support::read_file("film.reu");
  ASSERT_EQ(image.size(), 16777216u);
  // Addresses and lengths are three bytes, high byte first: 00 04 B0 is the video start 1200, and
  // 01 73 18 is 95000, the ten pictures of 9500 bytes.
  EXPECT_EQ(image.substr(64, 16),
            std::string("VIDEO\x00\x10", 7) + GetParam().bytes_71_to_73 + std::string("\x00\x04\xB0\x01\x73\x18", 6));
  // 01 78 00 is 96256, the first page at or after the pictures' end at 96200. 01 87 00 is 100096,
  // the 100000 samples rounded up to whole pages of 256.
  EXPECT_EQ(image.substr(80, 16),
            std::string("AUDIO\x00\x00", 7) + GetParam().byte_87 + std::string("\x48\xB7\x01\x78\x00\x01\x87\x00", 8));
}

// "3\r112" answers speed 3, end of video 1, then both audio questions; the border colour follows.
// In "5\r21" the video does not simply restart, so only one audio key is needed. The explicit
// length 3 keeps the zero byte inside the first byte string.
INSTANTIATE_TEST_SUITE_P(
    Examples, SettingsInTheHeader,
    testing::Values(HeaderCase{"RestartingWithAudioTurnedOffAtItsEnd", "3\r112" "0\r", std::string("\x04\x00\x03", 3), 0x20},
                    HeaderCase{"BackToTheInfoScreenWithTheTrackRestarting", "5\r21" "15\r", "\x05\xF8\x05", 0x00}),
    [](const testing::TestParamInfo<HeaderCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
