/*
 * Runs the format question, the picture transfer and the frame index on a prepared state and
 * compares the bytes of clip.reu, the state and the console rows with expected values. A test
 * makes its temporary folder first, then its pictures, then a TransferBench, which answers the
 * format question and opens the image. The transfer notes a four-byte entry per stored picture in
 * KLA_ADR, and frame_index looks these entries up for the playlist. Tests that read clip.reu reset
 * the image beforehand, so that the image object is gone by then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reelstow/steps.h"
#include "support/mainroad_fixture.h"
#include "support/temp_folder.h"

using testing_support::StepBench;
using testing_support::TempFolder;
using testing_support::read_file;
using testing_support::write_file;

namespace {

/// A picture whose bytes tell their origin: bitmap and screen memory byte x
/// of the picture data is (31x + x / 256) mod 256, so no two nearby bytes
/// agree; colour memory cell k (row k / 40, column k mod 40) holds
/// 3 row + column mod 16 in its low nibble, so cells a few rows or columns
/// apart differ, and noise in its high nibble, which the C64 does not have.
std::string origin_picture() {
  // Two leading bytes, 8000 of bitmap, 1000 of screen memory, 1000 of colour memory and one
  // background colour make 10003.
  std::string bytes(10003, '\0');
  // Without x / 256 the pattern would repeat every 256 bytes and a copy shifted by that much would
  // go unnoticed; with it, byte 0 is 0 and byte 256 is 1.
  for (int x = 0; x < 9000; ++x) bytes[2 + x] = static_cast<char>((31 * x + x / 256) % 256);
  // Cell 41 is row 1, column 1: low nibble 3 + 1 = 4, high nibble 287 mod 16 = 15, so the byte is
  // 0xF4 and only the 4 may reach the image.
  for (int k = 0; k < 1000; ++k)
    bytes[9002 + k] = static_cast<char>((3 * (k / 40) + k % 40) % 16 + 16 * ((7 * k) % 16));
  // The background colour comes last and is expected as the fourth byte of the picture's index
  // entry.
  bytes[10002] = 9;
  return bytes;
}

/// A bench ready for the picture transfer: the format chosen by its key, the
/// image open (without its zero block), no WAV file, 100 playlist entries, so
/// that the pictures start at 1544.
struct TransferBench : StepBench {
  // The key has to be queued before the question is asked. Going through the question sets BILDTYP
  // and BILDBYTES together, so they always match the format.
  explicit TransferBench(const char* format, const char* language = "en") {
    reelstow::State& s = in(language);
    front_end.type(format);
    reelstow::picture_format_question(s);
    s.DATEINAME = "clip";
    s.image.emplace("clip.reu");
    s.INDEXSTART = 80;
    s.VIDEOSTART = 1544;
    s.BILDSTART = 1544;
  }
  /// Names `count` pictures, all under the one file name.
  void pictures(int count, const std::string& name) {
    // The name list counts from 1, while address_of and the playlist count pictures from 0.
    for (int i = 1; i <= count; ++i) state->KLA_NAME[static_cast<std::size_t>(i)] = name;
    state->ANZAHL_KLA = static_cast<float>(count);
  }
  /// Runs the picture transfer; false when it stopped the run.
  bool transfer() {
    // Only EndRun is turned into a result; another exception escapes and fails the test.
    try {
      reelstow::picture_transfer(*state);
    } catch (const reelstow::EndRun&) {
      return false;
    }
    return true;
  }
  /// The image address of the index entry noted for picture number p.
  long address_of(int p) const {
    // Picture p has its entry one slot further on. A picture that was skipped has no four-byte
    // entry and yields -1.
    const std::string& entry = state->KLA_ADR[static_cast<std::size_t>(p + 1)];
    if (entry.size() != 4) return -1;
    return static_cast<long>(testing_support::image_address(entry, 0));
  }
};

// Both ends are included: from 0 to 7999 is 8000 bytes.
std::string part(const std::string& raw, int from, int to) {
  return raw.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from + 1));
}

/// The packed colour bytes C[low(i)] + 16 C[high(i)] for i below `count`, from the colour memory's low nibbles.
template <typename Low, typename High>
std::string packed(const std::string& raw, int count, Low low, High high) {
  // The first cell goes into the low nibble, the second into the high one: colours 5 and 14 give 5
  // + 16 * 14 = 0xE5. The offsets assume raw data without the two leading bytes, so colour memory
  // starts at 9000. The cast to unsigned char keeps the arithmetic free of negative values.
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    const int a = static_cast<unsigned char>(raw[static_cast<std::size_t>(9000 + low(i))]) & 15;
    const int b = static_cast<unsigned char>(raw[static_cast<std::size_t>(9000 + high(i))]) & 15;
    bytes += static_cast<char>(a + 16 * b);
  }
  return bytes;
}

/// The cut picture of each format, from the kept areas of the format table.
std::string expected_cut(const std::string& raw, char format) {
  // Offsets are 0 for the bitmap with 320 bytes a row, 8000 for the screen and 9000 for the
  // colours with 40 cells a row. Colour cells are paired with those half the kept area further on.
  switch (format) {
    case '1':
      // The whole picture: 8000 + 1000 + 500 = 9500 bytes.
      return part(raw, 0, 7999) + part(raw, 8000, 8999) +
             packed(raw, 500, [](int i) { return i; }, [](int i) { return i + 500; });
    case '2':
      // Rows 1 to 23 of 0 to 24: 7360 + 920 + 460 = 8740 bytes.
      return part(raw, 320, 7679) + part(raw, 8040, 8959) +
             packed(raw, 460, [](int i) { return i + 40; }, [](int i) { return i + 500; });
    case '3': {
      // The kept columns 0 to 31 are not contiguous, so rows 0 to 23 are collected one at a time:
      // 6144 + 768 + 384 = 7296 bytes. Packed byte 33 joins cell 41 (row 1, column 1) with cell
      // 521, twelve rows below.
      std::string bitmap, screen;
      for (int r = 0; r <= 23; ++r) bitmap += part(raw, 320 * r, 320 * r + 255);
      for (int r = 0; r <= 23; ++r) screen += part(raw, 8000 + 40 * r, 8000 + 40 * r + 31);
      return bitmap + screen +
             packed(raw, 384, [](int i) { return 40 * (i / 32) + i % 32; },
                    [](int i) { return 40 * (i / 32 + 12) + i % 32; });
    }
    default:
      // Rows 4 to 20: 5440 + 680 + 340 = 6460 bytes.
      return part(raw, 1280, 6719) + part(raw, 8160, 8839) +
             packed(raw, 340, [](int i) { return i + 160; }, [](int i) { return i + 500; });
  }
}

TEST(PictureFormatQuestion, WaitsForKeys1To4AndSetsTheBytesPerPicture) {
  struct Case {
    const char* key;
    float bytes;
  };
  for (const Case& c : {Case{"1", 9500}, Case{"2", 8740}, Case{"3", 7296}, Case{"4", 6460}}) {
    StepBench bench;
    // The 5, the a and Enter come first and must be passed over; if one were taken as an answer,
    // BILDTYP would differ from the last key.
    bench.front_end.type("5a").press(common::keys::kEnter).type(c.key);
    reelstow::picture_format_question(bench.in("en"));
    EXPECT_EQ(bench.state->BILDTYP, c.key);
    EXPECT_EQ(bench.state->BILDBYTES, c.bytes);
  }
}

TEST(PictureFormatQuestion, ShowsTheMenuInTheCurrentLanguage) {
  for (const char* language : {"de", "en"}) {
    StepBench bench;
    bench.front_end.type("1");
    reelstow::picture_format_question(bench.in(language));
    const bool german = std::string(language) == "de";
    // The menu starts below one empty row, and the closing newlines stand for the empty rest of
    // the window, so stray output there fails the test as well.
    EXPECT_EQ(bench.screen(), std::string("\n") +
                                  (german ? "Welches Bildformat hat das Video ?" : "Please select the image format of the video:") +
                                  "\n  1... 320x200 (16:10)\n  2... 320x184 (16:9)\n  3... 256x192 (4:3)\n"
                                  "  4... 320x136 " + (german ? "(2,35:1)" : "(2.35:1)") + std::string(19, '\n'));
  }
}

TEST(PictureTransfer, CutsEachFormatFromTheKeptCells) {
  TempFolder folder;
  const std::string picture = origin_picture();
  write_file("p.kla", picture);
  for (const char format : {'1', '2', '3', '4'}) {
    // Removes the image of the previous format, so that no bytes of a longer picture are left
    // behind the new one.
    std::filesystem::remove("clip.reu");
    TransferBench bench(std::string(1, format).c_str());
    bench.pictures(1, "p.kla");
    ASSERT_TRUE(bench.transfer());
    const std::string expected = expected_cut(picture.substr(2, 10000), format);
    // Checks the expectation itself against BILDBYTES, so a mistake in expected_cut shows up here
    // and not as a byte difference.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(bench.state->BILDBYTES));
    bench.state->image.reset();
    // The comparison runs to the end of the file, so bytes written after the picture would fail it
    // too.
    EXPECT_EQ(read_file("clip.reu").substr(1544), expected) << "format " << format;
    // The address stands high byte first: 0x000608 is 1544. The length is given because the text
    // begins with a zero byte.
    EXPECT_EQ(bench.state->KLA_ADR[1], std::string("\x00\x06\x08\x09", 4)) << "address 1544, background 9";
    EXPECT_EQ(bench.state->VIDEOENDE, 1544 + bench.state->BILDBYTES);
  }
}

TEST(PictureTransfer, PacksTwoColourCellsIntoOneByteByTheirLowNibbles) {
  TempFolder folder;
  std::string picture(10003, '\0');
  // Even cells carry a noisy high nibble and odd cells a clear one, yet the low nibble is 5
  // throughout this half and 14 in the other, so every packed byte must be 0xE5.
  for (int k = 0; k < 500; ++k) picture[static_cast<std::size_t>(9002 + k)] = k % 2 ? 0x05 : static_cast<char>(0xF5);
  for (int k = 500; k < 1000; ++k) picture[static_cast<std::size_t>(9002 + k)] = k % 2 ? 0x0E : 0x3E;
  write_file("p.kla", picture);
  TransferBench bench("1");
  bench.pictures(1, "p.kla");
  ASSERT_TRUE(bench.transfer());
  bench.state->image.reset();
  EXPECT_EQ(read_file("clip.reu").substr(1544 + 9000), std::string(500, static_cast<char>(0xE5)));
}

// Format 1: picture 55 would start at 1544 + 55 * 9500 = 524044 and run across 524288, so it
// starts at the next multiple of 512, which is 524288. Format 2: picture 59 would start at 517204
// and moves to 517632 = 1011 * 512. The neighbours on both sides show that the pictures follow
// each other without a gap otherwise.
TEST(PictureTransfer, MovesStartToNext512AtBlockBoundary) {
  struct Case {
    const char* format;
    int picture;
    long address;
  };
  TempFolder folder;
  write_file("p.kla", testing_support::koala_picture(3));
  for (const Case& c : {Case{"1", 54, 514544}, Case{"1", 55, 524288}, Case{"1", 56, 533788},
                        Case{"2", 58, 508464}, Case{"2", 59, 517632}, Case{"2", 60, 526372}}) {
    TransferBench bench(c.format);
    // Picture numbers count from 0, so reaching picture 54 takes 55 pictures.
    bench.pictures(c.picture + 1, "p.kla");
    ASSERT_TRUE(bench.transfer());
    EXPECT_EQ(bench.address_of(c.picture), c.address) << "format " << c.format << " picture " << c.picture;
  }
}

TEST(PictureTransfer, FitsAtMost1764PicturesOfFormat1) {
  TempFolder folder;
  write_file("p.kla", testing_support::koala_picture(1));
  {
    // The inner block destroys this bench before the second one opens the same clip.reu.
    TransferBench bench("1");
    bench.pictures(1764, "p.kla");
    EXPECT_TRUE(bench.transfer());
    EXPECT_EQ(bench.state->VIDEOENDE, 16768512);
  }
  TransferBench bench("1");
  bench.pictures(1765, "p.kla");
  EXPECT_FALSE(bench.transfer());
  // The 1765th picture has number 1764. Its start leaves 16777216 - 16768512 = 8704 bytes up to 16
  // MiB, fewer than the 9500 it needs.
  EXPECT_EQ(bench.address_of(1764), 16768512);
  EXPECT_FALSE(bench.state->image.has_value());
  EXPECT_FALSE(testing_support::exists("clip.reu")) << "the image is deleted";
  const common::Window& window = bench.console.window();
  const int row = static_cast<int>(bench.state->ZEILE);
  // Position 0 means the row begins with the message; what follows on the row is not checked.
  EXPECT_EQ(window.row_text(row).find("Images do not fit into the reu file! Please reduce the number of images."), 0u);
  EXPECT_EQ(window.row_text(row + 1).find("Conversion has been canceled."), 0u);
}

TEST(PictureTransfer, CancelsOnceTheLastPictureLeavesTheStartAt16776704OrMore) {
  struct Case {
    std::int32_t start;
    bool goes_on;
  };
  TempFolder folder;
  write_file("p.kla", testing_support::koala_picture(1));
  // One picture of format 1 from `start`: it ends at start + 9500, which the 512 rule moves on.
  for (const Case& c : {Case{16767203, true}, Case{16767204, false}, Case{16767716, false}}) {
    TransferBench bench("1");
    // Starting close to the end spares the test from storing more than 1700 pictures first.
    bench.state->BILDSTART = c.start;
    bench.pictures(1, "p.kla");
    EXPECT_EQ(bench.transfer(), c.goes_on) << c.start;
    EXPECT_EQ(testing_support::exists("clip.reu"), c.goes_on) << c.start;
  }
}

// The four damaged kinds are a missing file, one byte too few, one byte too many and a folder.
// They stand between two good pictures, so the second one shows that neither the start address nor
// the numbering is upset.
TEST(PictureTransfer, SkipsDamagedPicturesWithoutMakingFiles) {
  TempFolder folder;
  write_file("a.kla", testing_support::koala_picture(1));
  write_file("short.kla", std::string(10002, '\1'));
  write_file("long.kla", testing_support::koala_picture(2) + "x");
  std::filesystem::create_directory("folder.kla");
  write_file("b.kla", testing_support::koala_picture(2));
  TransferBench bench("1");
  const std::vector<std::string> names{"a.kla", "gone.kla", "short.kla", "long.kla", "folder.kla", "b.kla"};
  for (std::size_t i = 0; i < names.size(); ++i) bench.state->KLA_NAME[i + 1] = names[i];
  bench.state->ANZAHL_KLA = 6;
  ASSERT_TRUE(bench.transfer());
  EXPECT_FALSE(testing_support::exists("gone.kla")) << "no file is made for a missing picture";
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(bench.address_of(p), -1) << names[static_cast<std::size_t>(p)];
  EXPECT_EQ(bench.address_of(5), 1544 + 9500) << "a damaged picture leaves the start where it was";
  EXPECT_EQ(bench.state->VIDEOENDE, 1544 + 2 * 9500);
  EXPECT_TRUE(bench.front_end.errors_shown().empty());
  const common::Window& window = bench.console.window();
  const int row = static_cast<int>(bench.state->ZEILE);
  EXPECT_EQ(window.row_text(row).substr(0, 40), " 2 images were stored into the reu file.");
  // The folder was the last one skipped, and storing b.kla afterwards leaves its message on the
  // row.
  EXPECT_EQ(window.row_text(row + 1).substr(0, 48), "File folder.kla is damaged and will be skipped. ")
      << "each damaged message over the one before";
}

TEST(PictureTransfer, ProgressLineOverwritesTheFirstDamagedMessage) {
  TempFolder folder;
  TransferBench bench("1", "de");
  // The name is long enough for the message to reach past the progress line, so its tail stays
  // visible behind it.
  bench.pictures(1, "verschwundenes_bild.kla");
  ASSERT_TRUE(bench.transfer());
  const std::string message = "Datei verschwundenes_bild.kla ist fehlerhaft und wird uebersprungen.";
  const std::string progress = " 0 Bilder wurden in die REU-Datei geschrieben.";
  const common::Window& window = bench.console.window();
  const int row = static_cast<int>(bench.state->ZEILE);
  EXPECT_EQ(window.row_text(row - 1).find("Bilder werden in die reu-Datei geschrieben. Bitte warten."), 0u);
  EXPECT_EQ(window.row_text(row).find(progress + message.substr(progress.size()) + " "), 0u) << window.row_text(row);
  EXPECT_EQ(window.row_text(row + 1), std::string(80, ' '));
  // Nothing was stored, so the video ends where it starts.
  EXPECT_EQ(bench.state->VIDEOENDE, bench.state->VIDEOSTART);
}

TEST(FrameIndex, GivesEachFrameTheEntryOfItsPicture) {
  TempFolder folder;
  TransferBench bench("1");
  reelstow::State& s = *bench.state;
  // The entries are set by hand, without a transfer; slot 3 stays empty as it would for a skipped
  // picture.
  s.KLA_ADR[1] = "AAAa";
  s.KLA_ADR[2] = "BBBb";
  s.KLA_ADR[4] = "DDDd";  // picture 2 was damaged
  // One is added before rounding to even: 1.5 becomes 2.5 and slot 2, 2.5 becomes 3.5 and slot 4,
  // 0.4 becomes 1.4 and slot 1. Results of zero or below, such as -1.6 giving -0.6 and then -1,
  // and the empty slot 3 yield four zero bytes and no error.
  const std::vector<float> playlist{0, 3, 1, -1, -2, -1.6f, 1.5f, 2.5f, 2, 0.4f};
  for (std::size_t k = 0; k < playlist.size(); ++k) s.PLAYLIST[k + 1] = playlist[k];
  s.ANZAHL_PL_EINTRAEGE = static_cast<float>(playlist.size());
  reelstow::frame_index(s);
  s.image.reset();
  const std::string zero(4, '\0');
  // The index starts at INDEXSTART, 80, and with ten frames of four bytes it is also the end of
  // the file.
  EXPECT_EQ(read_file("clip.reu").substr(80),
            "AAAa" "DDDd" "BBBb" + zero + zero + zero + "BBBb" "DDDd" + zero + "AAAa");
  EXPECT_TRUE(bench.front_end.errors_shown().empty());
}

}  // namespace
