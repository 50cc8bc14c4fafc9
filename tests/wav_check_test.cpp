/*
 * Feeds wav_check with WAV files and compares what it leaves in the program state and on the
 * screen. A WavLayout is changed, turned into bytes by wav_file and stored as clip.wav, the name
 * set in the state; wav_check then either fills in start and length or prints a reason and throws
 * EndRun. Later tests take their files from sox and ffmpeg and are skipped where the tool is
 * missing. The last group goes through whole runs and compares the finished images.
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

#include "reelstow/audio_tables.h"
#include "reelstow/steps.h"
#include "support/mainroad_fixture.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::read_file;
using testing_support::screen_text;
using testing_support::le16;
using testing_support::le32;
using testing_support::StepFixture;
using testing_support::wav_file;
using testing_support::WavLayout;
using testing_support::write_file;

/// A chunk of these contents, its size field their length, a pad byte
/// behind contents of odd length.
std::string chunk(const std::string& id, const std::string& contents) {
  // The size field does not count the pad byte. Contents of 11 bytes have a size field of 11 but
  // take 8 + 11 + 1 = 20 bytes in the file, so the next chunk starts at an even distance.
  const std::string pad(contents.size() % 2, '\0');
  return id + le32(static_cast<std::uint32_t>(contents.size())) + contents + pad;
}

/// A LIST chunk whose text is `text`.
std::string list_chunk(const std::string& text) { return chunk("LIST", text); }

/// A LIST chunk of one INFO comment, as ffmpeg writes `-metadata comment=`.
std::string list_comment(const std::string& comment) {
  // The closing zero byte belongs to the comment's size. "raw data notes" makes 15 bytes, padded
  // to 16; with INFO and two chunk headers the LIST chunk is 36 bytes long and moves the samples
  // from 44 to 80.
  return list_chunk("INFO" + chunk("ICMT", comment + '\0'));
}

/// The fmt chunk's extension of WAVE_FORMAT_EXTENSIBLE: its size, the valid
/// bits, the channel mask (front centre) and the sub-format.
std::string extensible_with(const std::string& sub_format) {
  // The size 22 covers what follows it: 2 + 4 + 16 bytes, so `sub_format` must be 16 bytes long.
  // With its own size field the extension takes 24.
  return le16(22) + le16(8) + le32(4) + sub_format;
}

// The length is given because the bytes contain zeros, at which a plain literal would end. The
// sub-format is a two-byte format code followed by this tail, so cases can vary one and keep the
// other.
const std::string kPcmGuidTail{"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14};
const std::string kPcmSubFormat = std::string("\x01\x00", 2) + kPcmGuidTail;

/// `layout` as WAVE_FORMAT_EXTENSIBLE of this sub-format.
void make_extensible(WavLayout& layout, const std::string& sub_format) {
  // The three fields belong together: a fmt chunk of 40 bytes is the plain 16 and the 24 of the
  // extension.
  layout.format = 0xFFFE;
  layout.fmt_size = 40;
  layout.fmt_extension = extensible_with(sub_format);
}

// Starts from the default layout, so a case states just what differs from a canonical file. The
// parameter is a plain function pointer, so the lambdas may not capture anything.
WavLayout with(void (*change)(WavLayout&)) {
  WavLayout layout;
  change(layout);
  return layout;
}

/// `file` with the byte at 1-based `position` replaced.
std::string patched(std::string file, std::size_t position, char byte) {
  // `file` is a copy, so the caller's bytes stay as they are. The position must lie between 1 and
  // the length.
  file[position - 1] = byte;
  return file;
}

const char* const kFaultyLine = "faulty file: clip.wav";

// `wavstart` is the offset of the first sample counted from 0, and `nichtstandard` is 1 when it is
// not 44. `laenge` is the number of samples and `aufgerundet` that number raised to a multiple of
// 256: 1000 becomes 1024, while 1024 and 0 stay.
struct Accepted {
  const char* name;
  std::string file;
  float wavstart;
  float nichtstandard;
  std::int32_t laenge;
  float aufgerundet;
};

class WavCheckAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(WavCheckAccepts, TakesStartAndLengthFromTheDataTag) {
  // The fixture comes first because it holds the temporary folder into which clip.wav is written.
  StepFixture f;
  reelstow::State& s = f.state;
  s.WAV_GEFUNDEN = 1;
  s.WAV_NAME = "clip.wav";
  // An arbitrary start value: an accepted file must add one to it, not set it.
  s.ANZAHL_METAZEILEN = 5;
  write_file("clip.wav", GetParam().file);
  reelstow::wav_check(s);
  EXPECT_EQ(s.WAVSTART, GetParam().wavstart);
  EXPECT_EQ(s.WAV_NICHTSTANDARD, GetParam().nichtstandard);
  EXPECT_EQ(s.WAV_LAENGE, GetParam().laenge);
  EXPECT_EQ(s.WAV_LAENGE_AUFGERUNDET, GetParam().aufgerundet);
  EXPECT_EQ(s.WAVSAMPLERATE, 11700);
  EXPECT_EQ(s.WAVBITS, 8);
  EXPECT_EQ(s.ANZAHL_METAZEILEN, 6);
  // The buffer has this size even for the canonical file of 1044 bytes, so it says nothing about
  // how long the file is.
  EXPECT_EQ(s.WAVE.size(), 50000u);
  // Line ends alone mean that an accepted file prints nothing.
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
        Accepted{"OddChunkWithItsPadByte",
                 wav_file(with([](WavLayout& w) { w.chunks_before_data = list_chunk("INFOISFTabc"); })), 64, 1, 1000,
                 1024},
        // Without the pad byte the chunk list points one byte into the data
        // tag; the first "data" is the tag, even where the samples hold
        // "data" at the place the list would lead to next.
        Accepted{"OddChunkWithoutItsPadByte", wav_file(with([](WavLayout& w) {
                   // LIST starts at 36 and takes 8 + 11 = 19 bytes, so the data tag is at 55 and
                   // the samples are at 63. A walk that allows for a pad byte lands at 56 instead.
                   w.chunks_before_data = "LIST" + le32(11) + "INFOISFTabc";
                   // Read from 56 on, the id is "ata" and the low byte 0x41, and the size is the
                   // rest of this field with the first sample, 01 00 00 00. That chunk of one byte
                   // and its pad leads to 66.
                   w.data_size = 0x141;
                   // Three zero bytes from 63 on put this false tag exactly at 66. Following it
                   // would give a length of 8 instead of 0x141 = 321.
                   w.samples = std::string(3, '\0') + "data" + le32(8) + std::string(314, '\x80');
                 })),
                 63, 1, 0x141, 512},
        Accepted{"DataSizeLargerThanTheFile", wav_file(with([](WavLayout& w) { w.data_size = 5000; })), 44, 0, 5000,
                 5120},
        Accepted{"DataSizeLargerThanTheFileBehindList", wav_file(with([](WavLayout& w) {
                   // The size field is believed although just 1000 samples follow: 5000 stays and
                   // is rounded to 20 * 256 = 5120.
                   w.data_size = 5000;
                   w.chunks_before_data = list_chunk("INFOISFTtool");
                 })),
                 64, 1, 5000, 5120},
        // A chunk that claims more bytes than were read: the data tag is
        // the first "data".
        Accepted{"ChunkRunningPastTheBytesRead",
                 wav_file(with([](WavLayout& w) { w.chunks_before_data = "LIST" + le32(0x100000) + "INFO"; })), 56, 1,
                 1000, 1024},
        // "data" in the text of a LIST chunk is no chunk's id: the chunk list
        // leads past it to the data chunk.
        Accepted{"DataInsideListText", wav_file(with([](WavLayout& w) { w.chunks_before_data = list_chunk("NOTEdata"); })),
                 60, 1, 1000, 1024},
        Accepted{"DataInsideAListComment",
                 wav_file(with([](WavLayout& w) { w.chunks_before_data = list_comment("raw data notes"); })), 80, 1,
                 1000, 1024},
        Accepted{"DataWithASmallNumberBehindItInAListComment",
                 wav_file(with([](WavLayout& w) { w.chunks_before_data = list_comment("data" + le32(16)); })), 74, 1,
                 1000, 1024},
        Accepted{"ExtensibleWithPcmSamples",
                 wav_file(with([](WavLayout& w) { make_extensible(w, kPcmSubFormat); })), 68, 1, 1000, 1024},
        Accepted{"FmtOf17BytesSkipsTheFmtSizeTest", wav_file(with([](WavLayout& w) { w.fmt_size = 17; })), 45, 1, 1000,
                 1024},
        Accepted{"NoChannels", wav_file(with([](WavLayout& w) { w.channels = 0; })), 44, 0, 1000, 1024},
        // A size field of 2^31 or more stands for the samples up to the end of the file.
        Accepted{"SizeFieldAllOnes", wav_file(with([](WavLayout& w) { w.data_size = 0xFFFFFFFF; })), 44, 0, 1000, 1024},
        Accepted{"SizeFieldOf2To31", wav_file(with([](WavLayout& w) { w.data_size = 0x80000000; })), 44, 0, 1000, 1024},
        Accepted{"SizeFieldAllOnesBehindList", wav_file(with([](WavLayout& w) {
                   // The length is counted from the first sample at 64 to the end of the file,
                   // which gives the 300 samples and, rounded, 512.
                   w.data_size = 0xFFFFFFFF;
                   w.chunks_before_data = list_chunk("INFOISFTtool");
                   w.samples.resize(300);
                 })),
                 64, 1, 300, 512},
        Accepted{"SizeFieldAllOnesWithoutSamples", wav_file(with([](WavLayout& w) {
                   w.data_size = 0xFFFFFFFF;
                   // With the tag at the very end of the file the count must come out as 0 and not
                   // as a negative number.
                   w.samples.clear();
                 })),
                 44, 0, 0, 0},
        Accepted{"LargestSizeFieldKeepsItsMeaning", wav_file(with([](WavLayout& w) { w.data_size = 0x7FFFFFFF; })), 44,
                 0, 0x7FFFFFFF, 2147483648.0f},
        Accepted{"LengthMultipleOf256", wav_file(with([](WavLayout& w) { w.samples.resize(1024); })), 44, 0, 1024, 1024},
        Accepted{"NoSamples", wav_file(with([](WavLayout& w) { w.samples.clear(); })), 44, 0, 0, 0},
        // Tags at 49,995 and 49,997: the size field lies partly or wholly
        // behind the 50,000 bytes, and its bytes come from the file.
        Accepted{"SizeFieldPartlyBehindTheBytesRead",
                 wav_file(with([](WavLayout& w) {
                   // The LIST chunk begins at position 37 and has 8 bytes of header, so 49995 - 45
                   // = 49950 bytes of text bring the tag to 49,995. Its size field takes 49,999 to
                   // 50,002, two bytes on each side of the limit.
                   w.chunks_before_data = list_reaching(49995);
                   w.samples.resize(300);
                 })),
                 50002, 1, 300, 512},
        Accepted{"SizeFieldWhollyBehindTheBytesRead",
                 wav_file(with([](WavLayout& w) {
                   // The tag ends with byte 50,000 and the size field starts behind it. The
                   // samples outnumber the bytes read, and 70000 rounds up to 274 * 256 = 70144.
                   w.chunks_before_data = list_reaching(49997);
                   w.samples.resize(70000);
                 })),
                 50004, 1, 70000, 70144},
        Accepted{"SizeFieldAllOnesWhollyBehindTheBytesRead",
                 wav_file(with([](WavLayout& w) {
                   w.chunks_before_data = list_reaching(49997);
                   // The special value has to be recognised as well when it does not come from the
                   // bytes read at the start.
                   w.data_size = 0xFFFFFFFF;
                   w.samples.resize(300);
                 })),
                 50004, 1, 300, 512}),
    [](const testing::TestParamInfo<Accepted>& param_info) { return std::string(param_info.param.name); });

// `reason_lines` is compared from the top of the screen, so a reason that begins with a line end
// stands below an empty first line.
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
  // EndRun is how a refused file ends the run; the messages must be on the screen by the time it
  // is thrown.
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  const std::string expected = GetParam().reason_lines + "\n\n" + kFaultyLine;
  // One character more than the expected text is taken, so the faulty-file line must end right
  // after the name.
  EXPECT_EQ(screen_text(f.console.window()).substr(0, expected.size() + 1), expected + "\n");
  // The folder holds one entry, clip.wav itself: a refused file leaves no other file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

// This text and the one for compressed files start with a line end, the one for a missing data
// field does not. The text for an unreadable file already contains its faulty-file line, so the
// tests add none to it.
const std::string kNotStandard = "\nError: wav file does not comply the wave standard and cannot be processed!";
const std::string kNoData = "Error: data field not found in the wav file!";
const std::string kCompressed = "\nError: wav file is compressed and therefore cannot be processed!";
const std::string kUnreadable = "\nError: wav file cannot be read!\n\nfaulty file: clip.wav\n";

// The order of the tests shows in the cases that fail more than one: a file that is neither RIFF
// nor has a data tag is reported for the missing tag, so the tag is looked for first.
INSTANTIATE_TEST_SUITE_P(
    Headers, WavCheckRefuses,
    testing::Values(
        Refused{"NotRiffWithoutData", "JUNK" + std::string(200, '\0'), kNoData},
        Refused{"Empty", "", kNoData},
        Refused{"TagCrossingTheEndOfTheBytesRead", wav_file(with([](WavLayout& w) {
                  // The text has an odd 49,953 bytes here and gains a pad byte, so the tag starts
                  // at 49,999. Two of its four letters lie within the 50,000 bytes read, and half
                  // a tag is not found.
                  w.chunks_before_data = list_reaching(49998);
                })),
                kNoData},
        Refused{"NotRiff", wav_file(with([](WavLayout& w) { w.riff = "RIFX"; })), kNotStandard},
        Refused{"FormTypeInOtherCase", wav_file(with([](WavLayout& w) { w.form = "WAVEFMT "; })), kNotStandard},
        Refused{"FmtSizeOtherThan16AtTheCanonicalPlace", patched(wav_file({}), 17, 17), kNotStandard},
        Refused{"Compressed", wav_file(with([](WavLayout& w) { w.format = 3; })), kCompressed},
        Refused{"CompressedBehindAList", wav_file(with([](WavLayout& w) {
                  w.format = 3;
                  w.chunks_before_data = list_chunk("INFOISFTtool");
                })),
                kCompressed},
        Refused{"ALawBehindAnEighteenByteFmtChunk", wav_file(with([](WavLayout& w) {
                  // Format 6 is A-law. The longer fmt chunk must not keep the format from being
                  // tested.
                  w.format = 6;
                  w.fmt_size = 18;
                })),
                kCompressed},
        Refused{"ExtensibleWithFloatSamples", wav_file(with([](WavLayout& w) {
                  // The tail is the one of the PCM sub-format, so the format code 3 alone causes
                  // the refusal.
                  make_extensible(w, std::string("\x03\x00", 2) + kPcmGuidTail);
                })),
                kCompressed},
        Refused{"ExtensibleWithAnotherGuid", wav_file(with([](WavLayout& w) {
                  // The reverse case: the code says PCM but the tail differs, so the whole
                  // sub-format must match and not just its first two bytes.
                  make_extensible(w, std::string("\x01\x00", 2) + std::string(14, '\x11'));
                })),
                kCompressed},
        Refused{"StereoSixteenBits44100Hz", wav_file(with([](WavLayout& w) {
                  // Channels, bits and rate are all wrong at once, and the message about mono
                  // sound shows that the channels are tested before the other two.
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

// Base for the tests that prepare clip.wav on their own. The state names the file, but none exists
// until a test makes it.
class WavCheck : public testing::Test {
 protected:
  WavCheck() {
    s.WAV_GEFUNDEN = 1;
    s.WAV_NAME = "clip.wav";
  }
  // Compares the beginning of the screen only, so callers include every line they care about, line
  // ends and all.
  void expect_screen_starts_with(const std::string& expected) const {
    EXPECT_EQ(screen_text(f.console.window()).substr(0, expected.size()), expected);
  }

  // `s` refers to a part of `f`, so `f` must be declared first: members are set up in the order of
  // declaration.
  StepFixture f;
  reelstow::State& s = f.state;
};

TEST_F(WavCheck, LargeFileWithoutDataTagInItsStartIsRefused) {
  // The first 36 bytes are the RIFF header and the fmt chunk, and they stop just before the data
  // tag.
  std::string head = wav_file({}).substr(0, 36);
  write_file("clip.wav", head);
  // Growing the file fills it with zeros, so the only "data" in it is the one written below.
  std::filesystem::resize_file("clip.wav", 16 * 1024 * 1024 + 100);
  {
    // Mode r+ changes bytes in place, where w would empty the file. The tag at 60000 lies behind
    // the 50,000 bytes read and must not be found; closing the file gets it to the disk before the
    // check.
    std::FILE* file = std::fopen("clip.wav", "r+b");
    std::fseek(file, 60000, SEEK_SET);
    std::fputs("data", file);
    std::fclose(file);
  }
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with(kNoData + "\n\n" + kFaultyLine + "\n");
}

// Both the reason and the faulty-file line follow the language set in the state.
TEST_F(WavCheck, GermanReasonAndFaultyFileLine) {
  s.SPRACHE = "de";
  write_file("clip.wav", wav_file(with([](WavLayout& w) { w.channels = 2; })));
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with("\nVandorelix unterstuetzt nur Mono-Sound!\n\nFehlerhafte Datei: clip.wav\n");
}

// The check must open the file without creating it. The message goes to the console, and the front
// end gets no error to show.
TEST_F(WavCheck, MissingFileIsReportedAndNotCreated) {
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with(kUnreadable);
  EXPECT_FALSE(testing_support::exists("clip.wav"));
  EXPECT_TRUE(f.front_end.errors_shown().empty());
}

TEST_F(WavCheck, FolderOfTheWavNameIsReportedAsUnreadable) {
  // On POSIX systems a folder can often be opened for reading and fails only at the first read, so
  // a successful open is not enough to call the file readable.
  std::filesystem::create_directory("clip.wav");
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with(kUnreadable);
  EXPECT_TRUE(f.front_end.errors_shown().empty());
}

TEST_F(WavCheck, FileWithoutReadPermissionIsReportedAsUnreadable) {
  write_file("clip.wav", wav_file({}));
  chmod("clip.wav", 0);
  {
    // Mode 0 does not keep the superuser from reading, so the check runs as an ordinary user.
    testing_support::OrdinaryUser user(f.folder);
    EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  }
  expect_screen_starts_with(kUnreadable);
  EXPECT_TRUE(f.front_end.errors_shown().empty());
}

/// Runs a command quietly; false when it failed or its program is missing.
bool run_tool(const std::string& program, const std::string& arguments) {
  // The shell's own lookup is asked first, so a missing program gives false before it is called.
  // The arguments pass through the shell, which takes care of quotes such as those around an
  // ffmpeg comment.
  if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) != 0) return false;
  return std::system((program + " " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

/// A WAV file written by a real tool passes, and its samples run from
/// WAVSTART to the end of the file.
void expect_tool_file_accepted(reelstow::State& s) {
  reelstow::wav_check(s);
  // Half a second at 11700 samples per second is 5850, and the next multiple of 256 is 23 * 256 =
  // 5888.
  EXPECT_EQ(s.WAV_LAENGE, 5850);
  // Holds only if the tool puts nothing behind the samples. The sum is small enough for a float to
  // hold exactly.
  EXPECT_EQ(s.WAVSTART + static_cast<float>(s.WAV_LAENGE),
            static_cast<float>(std::filesystem::file_size("clip.wav")));
  EXPECT_EQ(s.WAV_LAENGE_AUFGERUNDET, 5888);
}

TEST_F(WavCheck, AcceptsFileWrittenBySox) {
  // A tool that is there but fails also leads to the skip, because run_tool returns false for
  // both.
  if (!run_tool("sox", "-n -r 11700 -b 8 -c 1 -e unsigned-integer clip.wav synth 0.5 sine 440"))
    GTEST_SKIP() << "sox is not installed";
  expect_tool_file_accepted(s);
  EXPECT_EQ(s.WAVSTART, 44);
  EXPECT_EQ(s.WAV_NICHTSTANDARD, 0);
}

/// Half a second of sine tone at 11700 Hz as ffmpeg writes it with these
/// options into clip.wav; false when ffmpeg is missing or fails.
bool ffmpeg_wav(const std::string& options) {
  // The options stand behind the input and before the output name, where ffmpeg applies them to
  // the output.
  return run_tool("ffmpeg", "-f lavfi -i sine=frequency=440:sample_rate=11700:duration=0.5 -ar 11700 " + options +
                                " clip.wav");
}

TEST_F(WavCheck, AcceptsFileWrittenByFfmpegWithItsListChunk) {
  if (!ffmpeg_wav("-ac 1 -c:a pcm_u8")) GTEST_SKIP() << "ffmpeg is not installed";
  expect_tool_file_accepted(s);
  // How far the samples move depends on the text ffmpeg puts into its LIST chunk, so just the
  // lower limit is tested.
  EXPECT_GT(s.WAVSTART, 44);
  EXPECT_EQ(s.WAV_NICHTSTANDARD, 1);
}

struct FfmpegFile {
  const char* name;
  const char* options;
};

// WavCheck is already a test class, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second test base.
class WavCheckOnFfmpegFiles : public WavCheck, public testing::WithParamInterface<FfmpegFile> {};

std::string ffmpeg_file_name(const testing::TestParamInfo<FfmpegFile>& param_info) {
  return std::string(param_info.param.name);
}

using WavCheckAcceptsFfmpegFiles = WavCheckOnFfmpegFiles;

// The alias gives the same fixture a second suite name, so accepted and refused files can have
// separate lists of parameters.
TEST_P(WavCheckAcceptsFfmpegFiles, TakesTheSamplesOfTheDataChunk) {
  if (!ffmpeg_wav(GetParam().options)) GTEST_SKIP() << "ffmpeg is not installed";
  expect_tool_file_accepted(s);
}

// In the first case the word "data" stands in a comment ahead of the real tag. The second needs no
// channel count, since the layout FL consists of one channel.
INSTANTIATE_TEST_SUITE_P(
    Tools, WavCheckAcceptsFfmpegFiles,
    testing::Values(
        FfmpegFile{"EightBitPcmWithACommentSayingData", "-ac 1 -c:a pcm_u8 -metadata comment='raw data notes'"},
        FfmpegFile{"EightBitPcmAsExtensible", "-af aformat=channel_layouts=FL -c:a pcm_u8"}),
    ffmpeg_file_name);

using WavCheckRefusesFfmpegFiles = WavCheckOnFfmpegFiles;

// Rate and channel count are what the check wants, so the sample format is left as the reason for
// refusal. Float samples count as compressed here.
TEST_P(WavCheckRefusesFfmpegFiles, ReportsTheCompressedFile) {
  if (!ffmpeg_wav(GetParam().options)) GTEST_SKIP() << "ffmpeg is not installed";
  EXPECT_THROW(reelstow::wav_check(s), reelstow::EndRun);
  expect_screen_starts_with(kCompressed + "\n\n" + kFaultyLine + "\n");
}

INSTANTIATE_TEST_SUITE_P(Tools, WavCheckRefusesFfmpegFiles,
                         testing::Values(FfmpegFile{"ALaw", "-ac 1 -c:a pcm_alaw"},
                                         FfmpegFile{"MuLaw", "-ac 1 -c:a pcm_mulaw"},
                                         FfmpegFile{"Float", "-ac 1 -c:a pcm_f32le"}),
                         ffmpeg_file_name);

/// A WAV file made in a folder of its own by a shell command that writes
/// clip.wav; empty when the command's program is missing or fails.
std::string wav_made_by(const std::string& program, const std::string& command) {
  // The folder lives until the return, so the bytes are read before it goes away. Callers then
  // store them again in a folder of their own.
  testing_support::TempFolder folder;
  if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) != 0) return {};
  if (std::system(command.c_str()) != 0) return {};
  return read_file("clip.wav");
}

/// Half a second of sine tone as ffmpeg writes it into a pipe: it cannot go
/// back to the header, so the RIFF and data size fields stay FF FF FF FF.
std::string ffmpeg_wav_through_a_pipe() {
  // The exit status of a pipe is that of its last command, cat. An ffmpeg that fails before it
  // writes anything shows up as an empty clip.wav, and so as the empty result that means skip.
  return wav_made_by("ffmpeg",
                     "ffmpeg -loglevel error -f lavfi -i sine=frequency=440:sample_rate=11700:duration=0.5 "
                     "-ar 11700 -ac 1 -c:a pcm_u8 -f wav - 2>/dev/null | cat > clip.wav");
}

// Finds the first "data" counted from 0. That is the tag for the files made here, whose earlier
// text does not contain the word.
std::size_t data_tag(const std::string& wav) { return wav.find("data"); }

/// The WAV file with its data size field set to `size`.
std::string with_data_size(std::string wav, std::uint32_t size) {
  // The size field is the four bytes behind the tag. It is replaced by four others, so nothing
  // moves; the file must contain a tag.
  return wav.replace(data_tag(wav) + 4, 4, le32(size));
}

/// Half a second of sine tone by sox, its data size field made FF FF FF FF.
std::string sox_wav_of_unknown_length() {
  const std::string wav =
      wav_made_by("sox", "sox -n -r 11700 -b 8 -c 1 -e unsigned-integer clip.wav synth 0.5 sine 440");
  // An empty result has no tag to look for and is passed on, so that the test can skip.
  return wav.empty() ? wav : with_data_size(wav, 0xFFFFFFFF);
}

/// What a whole run on three pictures and this WAV file for SID 6581 leaves.
struct AudioRun {
  std::string image;
  std::string screen;
};

// The pictures and the sound must be in place before the program runs, and the answers must be
// scripted before that as well. The image is read while the folder still exists.
AudioRun whole_run_with(const std::string& wav) {
  testing_support::TempFolder folder;
  testing_support::write_koala_pictures(3);
  write_file("clip.wav", wav);
  common::ScriptedFrontEnd front_end;
  testing_support::audio_run(front_end, "1");
  const std::string screen = testing_support::run_reelstow(front_end);
  return {read_file("clip.reu"), screen};
}

// Holds a function and not the finished bytes, so a tool is started when the test runs and not
// while the list of tests is put together.
struct UnknownLength {
  const char* name;
  std::string (*make)();
};

class WavOfUnknownLength : public testing::TestWithParam<UnknownLength> {};

TEST_P(WavOfUnknownLength, GivesTheImageOfTheSameSamplesWithTheirTrueLength) {
  const std::string wav = GetParam().make();
  if (wav.empty()) GTEST_SKIP() << "the tool that makes the file is not installed";
  // Makes sure the file really is of the kind under test; a tool that filled in the size would
  // make the comparison below prove nothing.
  ASSERT_EQ(wav.substr(data_tag(wav) + 4, 4), "\xFF\xFF\xFF\xFF");
  const std::string samples = wav.substr(data_tag(wav) + 8);
  ASSERT_EQ(samples.size(), 5850u);

  const AudioRun unknown = whole_run_with(wav);
  // The same bytes with 5850 in the size field, so a difference between the two images can come
  // from nothing else.
  const AudioRun known = whole_run_with(with_data_size(wav, static_cast<std::uint32_t>(samples.size())));
  ASSERT_EQ(unknown.image.size(), 16777216u) << unknown.screen;
  // A plain comparison instead of EXPECT_EQ, which would print two images of 16 MiB on failure.
  EXPECT_TRUE(unknown.image == known.image) << "the images differ";

  // The record must start within the first 96 bytes of the image. The address of the track is read
  // 10 bytes behind its start and the length 13 bytes behind it.
  const std::size_t audio_record = unknown.image.find("AUDIO");
  ASSERT_LT(audio_record, 96u);
  EXPECT_EQ(testing_support::image_address(unknown.image, audio_record + 13), 5888u) << "the length rounded to 256";
  const std::string track = testing_support::table_bytes(reelstow::TABELLE_6581, samples);
  // Just as many bytes as there are samples are compared; the room up to the rounded length of
  // 5888 is left out.
  EXPECT_TRUE(unknown.image.substr(testing_support::image_address(unknown.image, audio_record + 10), track.size()) == track)
      << "the track is every sample through the table";
  // The screen gives the true number of samples, 5850, and not the rounded length in the record.
  EXPECT_NE(unknown.screen.find("converting Audiotrack ...   5850 bytes converted\n\n"
                                "The file clip.reu can now be played"),
            std::string::npos)
      << unknown.screen;
}

// ffmpeg leaves the field open by itself when it writes to a pipe; the file from sox has a true
// size that is overwritten afterwards.
INSTANTIATE_TEST_SUITE_P(
    Tools, WavOfUnknownLength,
    testing::Values(UnknownLength{"FfmpegThroughAPipe", ffmpeg_wav_through_a_pipe},
                    UnknownLength{"SoxWithSizeFieldAllOnes", sox_wav_of_unknown_length}),
    [](const testing::TestParamInfo<UnknownLength>& param_info) { return std::string(param_info.param.name); });

}  // namespace
