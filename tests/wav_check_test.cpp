/*
 * Tests reelstow::wav_check, which reads clip.wav from the current folder and either fills the WAV
 * fields of the State or prints a reason and throws EndRun. Two parameterised suites feed it files
 * built in memory: one compares the fields left behind, the other the text in the window. A plain
 * fixture covers what a built header cannot express, such as a missing file, a folder, file
 * permissions, a second language and files written by sox and ffmpeg. Each test sets WAV_GEFUNDEN
 * and WAV_NAME before the call.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "reelstow/steps.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::screen_text;
using testing_support::le32;
using testing_support::StepFixture;
using testing_support::wav_file;
using testing_support::WavLayout;
using testing_support::write_file;

/// A LIST chunk whose text is `text` (padded to an even length).
std::string list_chunk(std::string text) {
  // The size field counts the pad byte too, so the text is padded before its length is taken.
  // "INFOISFTtool" has 12 characters and gives a chunk of 20 bytes, which moves the first sample
  // from 44 to 64.
  if (text.size() % 2 == 1) text += '\0';
  return "LIST" + le32(static_cast<std::uint32_t>(text.size())) + text;
}

// Lets a case change single fields of a default layout inside one expression. The parameter is a
// plain function pointer, so the lambdas passed in cannot capture anything.
WavLayout with(void (*change)(WavLayout&)) {
  WavLayout layout;
  change(layout);
  return layout;
}

/// `file` with the byte at 1-based `position` replaced.
std::string patched(std::string file, std::size_t position, char byte) {
  // Positions start at 1; a 0 would wrap round to a huge index.
  file[position - 1] = byte;
  return file;
}

const char* const kFaultyLine = "faulty file: clip.wav";

// wavstart is the 0-based offset of the first sample, so a data tag at 1-based position p gives p
// + 7. nichtstandard is 1 in the cases whose samples do not start at 44.
struct Accepted {
  // Becomes part of the test name, so it holds letters and digits only and differs from the others
  // in its suite.
  const char* name;
  std::string file;
  float wavstart;
  float nichtstandard;
  // Signed, as a size field of 0xFFFFFFFF has to come out as -1.
  std::int32_t laenge;
  // The length rounded up to a multiple of 256: 1000 gives 1024, 1024 stays, 70000 gives 70144.
  float aufgerundet;
};

class WavCheckAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(WavCheckAccepts, TakesStartAndLengthFromTheDataTag) {
  StepFixture f;
  reelstow::State& s = f.state;
  s.WAV_GEFUNDEN = 1;
  s.WAV_NAME = "clip.wav";
  s.ANZAHL_METAZEILEN = 5;
  write_file("clip.wav", GetParam().file);
  reelstow::wav_check(s);
  EXPECT_EQ(s.WAVSTART, GetParam().wavstart);
  EXPECT_EQ(s.WAV_NICHTSTANDARD, GetParam().nichtstandard);
  EXPECT_EQ(s.WAV_LAENGE, GetParam().laenge);
  EXPECT_EQ(s.WAV_LAENGE_AUFGERUNDET, GetParam().aufgerundet);
  EXPECT_EQ(s.WAVSAMPLERATE, 11700);
  EXPECT_EQ(s.WAVBITS, 8);
  // Set to 5 before the call, so 6 means that an accepted file adds exactly one.
  EXPECT_EQ(s.ANZAHL_METAZEILEN, 6);
  // The buffer keeps this size even when the file is much shorter.
  EXPECT_EQ(s.WAVE.size(), 50000u);
  // Line ends alone: an accepted file puts no text in the window.
  EXPECT_EQ(screen_text(f.console.window()), std::string(24, '\n'));
}

// A LIST chunk that puts the data tag at `position` (1-based).
std::string list_reaching(std::size_t position) { return list_chunk(std::string(position - 37 - 8, 'x')); }

INSTANTIATE_TEST_SUITE_P(
    Headers, WavCheckAccepts,
    testing::Values(
        Accepted{"Canonical", wav_file({}), 44, 0, 1000, 1024},
        Accepted{"FmtOf18Bytes", wav_file(with([](WavLayout& w) { w.fmt_size = 18; })), 46, 1, 1000, 1024},
        Accepted{"ListBeforeData", wav_file(with([](WavLayout& w) { w.chunks_before_data = list_chunk("INFOISFTtool"); })),
                 64, 1, 1000, 1024},
        Accepted{"CompressedTagUntestedBehindList", wav_file(with([](WavLayout& w) {
                   // The same format value is refused in the suite below when the data tag follows
                   // the fmt chunk directly. Behind a LIST chunk it has to pass.
                   w.format = 3;
                   w.chunks_before_data = list_chunk("INFOISFTtool");
                 })),
                 64, 1, 1000, 1024},
        // "data" in the text of a LIST chunk is the hit; its size field is
        // the real tag, "data" read as a number.
        Accepted{"DataInsideListText", wav_file(with([](WavLayout& w) { w.chunks_before_data = list_chunk("NOTEdata"); })),
                 56, 1, 0x61746164, 1635017216},
        Accepted{"FmtOf17BytesSkipsTheFmtSizeTest", wav_file(with([](WavLayout& w) { w.fmt_size = 17; })), 45, 1, 1000,
                 1024},
        Accepted{"NoChannels", wav_file(with([](WavLayout& w) { w.channels = 0; })), 44, 0, 1000, 1024},
        Accepted{"SizeFieldAllOnes", wav_file(with([](WavLayout& w) { w.data_size = 0xFFFFFFFF; })), 44, 0, -1, 0},
        Accepted{"LengthMultipleOf256", wav_file(with([](WavLayout& w) { w.samples.resize(1024); })), 44, 0, 1024, 1024},
        Accepted{"NoSamples", wav_file(with([](WavLayout& w) { w.samples.clear(); })), 44, 0, 0, 0},
        // Tags at 49,995 and 49,997: the size field lies partly or wholly
        // behind the 50,000 bytes, and its bytes come from the file.
        Accepted{"SizeFieldPartlyBehindTheBytesRead",
                 wav_file(with([](WavLayout& w) {
                   // The tag covers bytes 49,995 to 49,998, so two of the four size bytes are
                   // still among the first 50,000. The LIST text has 49,995 - 45 = 49,950
                   // characters, an even number, so no pad byte shifts the tag.
                   w.chunks_before_data = list_reaching(49995);
                   w.samples.resize(300);
                 })),
                 50002, 1, 300, 512},
        Accepted{"SizeFieldWhollyBehindTheBytesRead",
                 wav_file(with([](WavLayout& w) {
                   // The tag ends exactly on byte 50,000, the last place where it is still found.
                   w.chunks_before_data = list_reaching(49997);
                   // 70,000 does not fit in 16 bits, so the higher size bytes matter as well.
                   w.samples.resize(70000);
                 })),
                 50004, 1, 70000, 70144}),
    [](const testing::TestParamInfo<Accepted>& param_info) { return std::string(param_info.param.name); });

struct Refused {
  const char* name;
  std::string file;
  std::string reason_lines;  // what precedes the empty line and the faulty-file line
};

class WavCheckRefuses : public testing::TestWithParam<Refused> {};

TEST_P(WavCheckRefuses, PrintsTheFirstFailingTestAndTheFaultyFile) {
  StepFixture f;
  reelstow::State& s = f.state;
  s.WAV_GEFUNDEN = 1;
  s.WAV_NAME = "clip.wav";
  write_file("clip.wav", GetParam().file);
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  // The first line end closes the reason, the second makes the empty line.
  const std::string expected = GetParam().reason_lines + "\n\n" + kFaultyLine;
  // One character more than the expected text is compared, so that the file name has to end its
  // line.
  EXPECT_EQ(screen_text(f.console.window()).substr(0, expected.size() + 1), expected + "\n");
  // Only clip.wav may be there: a refusal leaves no other file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

const std::string kNotStandard = "\nError: wav file does not comply the wave standard and cannot be processed!";
// Has no leading line end, unlike the other reasons, so it starts in the first row of the window.
const std::string kNoData = "Error: data field not found in the wav file!";
// Already contains the faulty-file line, so the tests using it do not add kFaultyLine.
const std::string kUnreadable = "\nError: wav file cannot be read!\n\nfaulty file: clip.wav\n";

// Cases that break several rules fix the order of the tests. A file with neither RIFF nor a data
// tag gets the missing-data message, so the search for the tag comes first.
INSTANTIATE_TEST_SUITE_P(
    Headers, WavCheckRefuses,
    testing::Values(
        Refused{"NotRiffWithoutData", "JUNK" + std::string(200, '\0'), kNoData},
        Refused{"Empty", "", kNoData},
        Refused{"TagCrossingTheEndOfTheBytesRead", wav_file(with([](WavLayout& w) {
                  // The text of 49,953 characters gets a pad byte, so the tag starts at 49,999 and
                  // runs to 50,002. Two of its letters lie behind the bytes read and the search
                  // finds nothing.
                  w.chunks_before_data = list_reaching(49998);
                })),
                kNoData},
        Refused{"NotRiff", wav_file(with([](WavLayout& w) { w.riff = "RIFX"; })), kNotStandard},
        Refused{"FormTypeInOtherCase", wav_file(with([](WavLayout& w) { w.form = "WAVEFMT "; })), kNotStandard},
        Refused{"FmtSizeOtherThan16AtTheCanonicalPlace", patched(wav_file({}), 17, 17), kNotStandard},
        Refused{"Compressed", wav_file(with([](WavLayout& w) { w.format = 3; })),
                "\nError: wav file is compressed and therefore cannot be processed!"},
        Refused{"StereoSixteenBits44100Hz", wav_file(with([](WavLayout& w) {
                  // Channels, bits and rate are all wrong here; the message about mono sound shows
                  // that the channels are tested before the other two.
                  w.channels = 2;
                  w.bits = 16;
                  w.rate = 44100;
                })),
                "\nVandorelix supports mono sound only!"},
        Refused{"Rate11025Hz", wav_file(with([](WavLayout& w) { w.rate = 11025; })),
                "\nThe wav file must have a sample rate of 11700 Hz!"},
        Refused{"SixteenBits", wav_file(with([](WavLayout& w) { w.bits = 16; })),
                "\nOnly wav files with 8 bits/sample are supported!"}),
    [](const testing::TestParamInfo<Refused>& param_info) { return std::string(param_info.param.name); });

class WavCheck : public testing::Test {
 protected:
  WavCheck() {
    s.WAV_GEFUNDEN = 1;
    s.WAV_NAME = "clip.wav";
  }
  void expect_screen_starts_with(const std::string& expected) const {
    EXPECT_EQ(screen_text(f.console.window()).substr(0, expected.size()), expected);
  }

  StepFixture f;
  // Bound to a member of f, so it has to be declared after f.
  reelstow::State& s = f.state;
};

TEST_F(WavCheck, LargeFileWithoutDataTagInItsStartIsRefused) {
  // The first 36 bytes are the RIFF header and the fmt chunk; the data tag would come next.
  std::string head = wav_file({}).substr(0, 36);
  write_file("clip.wav", head);
  // Grows the file with zero bytes, so no accidental tag turns up in the part that is searched.
  std::filesystem::resize_file("clip.wav", 16 * 1024 * 1024 + 100);
  {
    std::FILE* file = std::fopen("clip.wav", "r+b");
    // Offset 60,000 lies behind the 50,000 bytes read, so this tag must not be found.
    std::fseek(file, 60000, SEEK_SET);
    std::fputs("data", file);
    std::fclose(file);
  }
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with(kNoData + "\n\n" + kFaultyLine + "\n");
}

TEST_F(WavCheck, GermanReasonAndFaultyFileLine) {
  s.SPRACHE = "de";
  write_file("clip.wav", wav_file(with([](WavLayout& w) { w.channels = 2; })));
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with("\nVandorelix unterstuetzt nur Mono-Sound!\n\nFehlerhafte Datei: clip.wav\n");
}

TEST_F(WavCheck, MissingFileIsReportedAndNotCreated) {
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with(kUnreadable);
  EXPECT_FALSE(testing_support::exists("clip.wav"));
  // The message belongs in the window alone; the front end is not asked to show an error.
  EXPECT_TRUE(f.front_end.errors_shown().empty());
}

TEST_F(WavCheck, FolderOfTheWavNameIsReportedAsUnreadable) {
  // The name exists but is no file, so a test for existence alone would let it through.
  std::filesystem::create_directory("clip.wav");
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with(kUnreadable);
  EXPECT_TRUE(f.front_end.errors_shown().empty());
}

TEST_F(WavCheck, FileWithoutReadPermissionIsReportedAsUnreadable) {
  write_file("clip.wav", wav_file({}));
  chmod("clip.wav", 0);
  {
    // Permission bits do not hold back root, so the call runs while this object lives. The block
    // ends it before the window is read.
    testing_support::OrdinaryUser user(f.folder);
    EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  }
  expect_screen_starts_with(kUnreadable);
  EXPECT_TRUE(f.front_end.errors_shown().empty());
}

/// Runs a command quietly; false when it failed or its program is missing.
bool run_tool(const std::string& program, const std::string& arguments) {
  if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) != 0) return false;
  return std::system((program + " " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

/// A WAV file written by a real tool passes, and its samples run from
/// WAVSTART to the end of the file.
void expect_tool_file_accepted(reelstow::State& s) {
  reelstow::wav_check(s);
  // Half a second at 11,700 samples per second, one byte each. The number is even, so no pad byte
  // follows the samples and the sum below meets the file size exactly.
  EXPECT_EQ(s.WAV_LAENGE, 5850);
  EXPECT_EQ(s.WAVSTART + static_cast<float>(s.WAV_LAENGE),
            static_cast<float>(std::filesystem::file_size("clip.wav")));
  EXPECT_EQ(s.WAV_LAENGE_AUFGERUNDET, 5888);
}

TEST_F(WavCheck, AcceptsFileWrittenBySox) {
  if (!run_tool("sox", "-n -r 11700 -b 8 -c 1 -e unsigned-integer clip.wav synth 0.5 sine 440"))
    GTEST_SKIP() << "sox is not installed";
  expect_tool_file_accepted(s);
  EXPECT_EQ(s.WAVSTART, 44);
  EXPECT_EQ(s.WAV_NICHTSTANDARD, 0);
}

TEST_F(WavCheck, AcceptsFileWrittenByFfmpegWithItsListChunk) {
  if (!run_tool("ffmpeg", "-f lavfi -i sine=frequency=440:sample_rate=11700:duration=0.5 -ac 1 -c:a pcm_u8 clip.wav"))
    GTEST_SKIP() << "ffmpeg is not installed";
  expect_tool_file_accepted(s);
  // Only a lower bound, as the LIST text names the library version that wrote it and its length
  // can differ.
  EXPECT_GT(s.WAVSTART, 44);
  EXPECT_EQ(s.WAV_NICHTSTANDARD, 1);
}

}  // namespace
