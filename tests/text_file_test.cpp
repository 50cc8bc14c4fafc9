/*
 * Drives the text reader, the text writers, the binary file and the free file functions against
 * real files and compares bytes, return values and reported error numbers. A test makes a
 * TempFolder first, because the file names are relative, and then usually an ErrorLog, whose
 * numbers hold the reported errors in the order they came. FileFaults makes the n-th counted file
 * operation fail, so it has to be set up right before the code under test. OrdinaryUser stands in
 * a block of its own where permission bits must count, and the folder's contents are checked after
 * that block.
 */
#include "common/binary_file.h"
#include "common/checked_text_writer.h"
#include "common/file_operations.h"
#include "common/text_reader.h"
#include "common/text_writer.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/file_faults.h"
#include "support/error_log_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ErrorLog;
using testing_support::folder_files;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;
using namespace std::string_literals;
using Files = std::map<std::string, std::string>;

// Reads items with `read` until the end-of-file test is true (at most 20).
template <typename Item>
std::vector<Item> read_all(const std::string& bytes, const std::function<Item(common::TextReader&)>& read) {
  // The name is fixed, so a later call in the same test replaces the bytes of an earlier one; the
  // caller must already hold a TempFolder.
  write_file("input.txt", bytes);
  common::TextReader reader("input.txt");
  // The limit of 20 turns a reader that never gets to the end into a failed comparison instead of
  // an endless loop. A case with more than 20 items would be cut short by it.
  std::vector<Item> items;
  while (!reader.at_end() && items.size() < 20) items.push_back(read(reader));
  return items;
}

// Raw file bytes and the items expected from them, in order. The field test and the line test
// share this type, so in the latter `fields` holds whole lines.
struct StringCase {
  std::string bytes;
  std::vector<std::string> fields;
};

// Blanks and tabs around a field are dropped and those inside it are kept. A quoted field ends at
// its closing quote and the rest up to the comma is discarded: `"a, b" rest,c` gives `a, b` and
// `c`. A Ctrl-Z byte (0x1A) ends the file wherever it stands, and a comma at the very end opens no
// further empty field.
TEST(TextFileReading, SplitsStringFieldsAtCommasAndLineEnds) {
  // Literals such as "\x1a" "def" are split because a hex escape would otherwise take the letters
  // d, e and f as further digits. The s suffix keeps the bytes behind a zero byte.
  const StringCase cases[] = {
      {"a,b.kla\r\n", {"a", "b.kla"}},
      {" x.kla\r\n", {"x.kla"}},
      {"x.kla \t \r\ny.kla\r\n", {"x.kla", "y.kla"}},
      {"a b\tc ,d", {"a b\tc", "d"}},
      {"   \r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"last", {"last"}},
      {"a,b,", {"a", "b"}},
      {"a\n\rb\rc\nd", {"a", "b", "c", "d"}},
      {"\"a, b\" rest,c\r\n", {"a, b", "c"}},
      {"\t\"x\"\r\ny", {"x", "y"}},
      {"\"never closed\r\nnext, line", {"never closed\r\nnext, line"}},
      {"a\0b\x01\r\n"s, {"a\0b\x01"s}},
      {"abc\r\n\x1a" "def\r\n", {"abc"}},
      {"ab\x1a" "cd", {"ab"}},
      {"\x1a" "abc", {}},
      {"", {}},
  };
  TempFolder folder;
  ErrorLog errors;
  for (const StringCase& c : cases) {
    // The item type is named because it cannot be deduced from a pointer to a member function;
    // std::function calls that member on the reader it is given.
    EXPECT_EQ(read_all<std::string>(c.bytes, &common::TextReader::read_string_field), c.fields)
        << "bytes: " << c.bytes;
  }
  EXPECT_TRUE(errors.numbers.empty());
}

// CR LF and LF CR each count as one line end, while a repeated CR or LF does not pair up:
// "abc\r\r\ndef" is a lone CR followed by CR LF, which leaves an empty line between. Unlike a
// field, a line keeps its blanks, commas and quotes.
TEST(TextFileReading, SplitsLinesAtEachKindOfLineEnd) {
  const StringCase cases[] = {
      {"abc\n\rdef", {"abc", "def"}},
      {"abc\r\r\ndef", {"abc", "", "def"}},
      {"abc\n\ndef\r\n", {"abc", "", "def"}},
      {" a, \"b\"\t\r\n", {" a, \"b\"\t"}},
      {"\r\n", {""}},
      {"no line end", {"no line end"}},
      {"x\r\n\x1ay\r\n", {"x"}},
  };
  TempFolder folder;
  ErrorLog errors;
  for (const StringCase& c : cases) {
    EXPECT_EQ(read_all<std::string>(c.bytes, &common::TextReader::read_line), c.fields) << "bytes: " << c.bytes;
  }
  EXPECT_TRUE(errors.numbers.empty());
}

// The values are compared exactly, so the expected numbers are ones a float holds without
// rounding, such as 1.5 and -22.5.
struct FloatCase {
  std::string bytes;
  std::vector<float> fields;
};

// A field's leading number counts and what follows it up to the next separator is dropped, so
// "12abc 5" gives 12 and 5. Text without a number is 0 and no error, and so is a blank line. A
// leading tab is not skipped as a space is: "\t5" is a single field of value 0. The prefixes &H
// and &O are understood, &B is not.
TEST(TextFileReading, SplitsNumericFieldsAtBlanksCommasAndLineEnds) {
  const FloatCase cases[] = {
      {" 5 \r\n 17 \r\n", {5, 17}},
      {" 1 2 \r\n", {1, 2}},
      {"1,2", {1, 2}},
      {"1 , 2\r\n3", {1, 2, 3}},
      {"12abc,5", {12, 5}},
      {"12abc 5", {12, 5}},
      {"\t5", {0}},
      {"   12   ", {12}},
      {"   \r\n", {0}},
      {"\r\n", {0}},
      {"-,.\r\n", {0, 0}},
      {"1.5\n\r-2.25e1\r", {1.5F, -22.5F}},
      {"&H10 &O17 &B101", {16, 15, 0}},
      {"7\x1a 8", {7}},
  };
  TempFolder folder;
  ErrorLog errors;
  for (const FloatCase& c : cases) {
    EXPECT_EQ(read_all<float>(c.bytes, &common::TextReader::read_float_field), c.fields) << "bytes: " << c.bytes;
  }
  EXPECT_TRUE(errors.numbers.empty());
}

// Rounding to even concerns the halves: 2.5 becomes 2 and 3.5 becomes 4, where rounding halves
// upwards would give 3 and 4.
TEST(TextFileReading, IntegerFieldsAreRoundedToEven) {
  TempFolder folder;
  EXPECT_EQ(read_all<std::int32_t>(" 2.5 \r\n-2.5\r\n3.5\r\n 100 ", &common::TextReader::read_int32_field),
            (std::vector<std::int32_t>{2, -2, 4, 100}));
}

// The file holds two spaces, so it is not at its end when opened; the first read skips them and
// finds nothing. A further read reports the error again instead of staying silent.
TEST(TextFileReading, NumericFieldPastEndIsErrorSixtyTwoWithZero) {
  TempFolder folder;
  ErrorLog errors;
  write_file("input.txt", "  ");
  common::TextReader reader("input.txt");
  EXPECT_EQ(reader.read_float_field(), 0.0F);
  EXPECT_EQ(reader.read_int32_field(), 0);
  EXPECT_EQ(errors.numbers, (std::vector<int>{62, 62}));
}

// 1E39 lies above the largest float (about 3.4E38) and 3000000000 above the largest 32-bit integer
// (2147483647). The field is consumed all the same, so the next read returns the number behind it
// and not the rest of the large one.
TEST(TextFileReading, TooLargeNumericFieldIsOverflowAndReadingGoesOn) {
  TempFolder folder;
  ErrorLog errors;
  EXPECT_EQ(read_all<float>("1E39,2", &common::TextReader::read_float_field), (std::vector<float>{0, 2}));
  EXPECT_EQ(read_all<std::int32_t>("3000000000 4", &common::TextReader::read_int32_field),
            (std::vector<std::int32_t>{0, 4}));
  EXPECT_EQ(errors.numbers, (std::vector<int>{6, 6}));
}

// A file of one bare line end is not at its end, since an empty line can still be read from it. A
// Ctrl-Z in first place hides the bytes behind it.
TEST(TextFileReading, EndOfFileTestIsTrueAtOnceForEmptyFileOrLeadingCtrlZ) {
  TempFolder folder;
  const std::pair<std::string, bool> cases[] = {{"", true}, {"\x1a" "abc", true}, {"x", false}, {"\r\n", false}};
  for (const auto& [bytes, at_end] : cases) {
    write_file("input.txt", bytes);
    // The reader is a temporary that is gone at the end of this statement, so the file is closed
    // before the next case writes it anew.
    EXPECT_EQ(common::TextReader("input.txt").at_end(), at_end) << "bytes: " << bytes;
  }
}

// The string read skips the spaces and the tab, reaches the end and reports 62 for that. The two
// reads after it start at the end and report one error each; asking at_end() adds none.
TEST(TextFileReading, ReadPastEndIsErrorSixtyTwoWithEmptyResult) {
  TempFolder folder;
  ErrorLog errors;
  write_file("input.txt", "  \t");
  common::TextReader reader("input.txt");
  EXPECT_EQ(reader.read_string_field(), "");
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(reader.read_line(), "");
  EXPECT_EQ(reader.read_string_field(), "");
  EXPECT_EQ(errors.numbers, (std::vector<int>{62, 62, 62}));
}

// In order: 53 for the missing file, 52 for each of the two reads and for the end test on the
// closed reader, then 76 for the missing folder. The end test answers true on a closed reader, so
// a loop that reads until the end stops.
TEST(TextFileReading, MissingFileOrFolderIsReportedAndTheFileStaysClosed) {
  TempFolder folder;
  ErrorLog errors;
  common::TextReader missing("missing.txt");
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(missing.read_line(), "");
  EXPECT_EQ(missing.read_string_field(), "");
  EXPECT_TRUE(missing.at_end());
  common::TextReader no_folder("no_folder/missing.txt");
  EXPECT_FALSE(no_folder.is_open());
  EXPECT_EQ(errors.numbers, (std::vector<int>{53, 52, 52, 52, 76}));
}

// The second close does nothing and reports nothing; the single 52 comes from the read.
TEST(TextFileReading, ClosedReaderReportsBadFileNumber) {
  TempFolder folder;
  ErrorLog errors;
  write_file("input.txt", "abc\r\n");
  common::TextReader reader("input.txt");
  reader.close();
  reader.close();
  EXPECT_FALSE(reader.is_open());
  EXPECT_EQ(reader.read_line(), "");
  EXPECT_EQ(errors.numbers, (std::vector<int>{52}));
}

// The comma behind "a" is already consumed when the reader is moved, so the new reader must take
// over the position as well as the file. The old reader is not used again.
TEST(TextFileReading, MovedReaderGoesOnWhereTheOtherStood) {
  TempFolder folder;
  write_file("input.txt", "a,b");
  common::TextReader first("input.txt");
  EXPECT_EQ(first.read_string_field(), "a");
  common::TextReader second(std::move(first));
  EXPECT_EQ(second.read_string_field(), "b");
  EXPECT_TRUE(second.at_end());
}

// Text goes out as it is, without quotes added or escaped, and an empty item is a bare CR LF. The
// whole folder is compared, so a temporary file left behind would show as an extra entry.
TEST(TextFileWriting, WritesTextItemsWithCrLfAndNothingElse) {
  TempFolder folder;
  write_file("out.txt", "old content that must go");
  common::TextWriter writer("out.txt");
  writer.write_text_item("Title, \"quoted\"");
  writer.write_text_item("");
  EXPECT_EQ(read_file("out.txt"), "old content that must go") << "the name holds the old file until the close";
  writer.close();
  EXPECT_EQ(folder_files(), (Files{{"out.txt", "Title, \"quoted\"\r\n\r\n"}}));
}

// A number has a space where its minus sign would be and another space behind it: 5 becomes " 5 "
// and -1.5 becomes "-1.5 ". The digits written for 16.66667F are enough to read the same float
// back, which the exact comparison needs.
TEST(TextFileWriting, NumberItemLinesReadBackAsOneFieldPerLine) {
  TempFolder folder;
  common::TextWriter writer("playlist.txt");
  writer.write_number_item_line(std::int32_t{5});
  writer.write_number_item_line(-1.5F);
  writer.write_number_item_line(16.66667F);
  writer.close();
  EXPECT_EQ(read_file("playlist.txt"), " 5 \r\n-1.5 \r\n 16.66667 \r\n");
  common::TextReader reader("playlist.txt");
  std::vector<float> values;
  while (!reader.at_end()) values.push_back(reader.read_float_field());
  EXPECT_EQ(values, (std::vector<float>{5, -1.5F, 16.66667F}));
}

// One state of the folder before the writer opens out.txt. `setup` uses relative names, so it may
// run only once the TempFolder exists.
struct ReplaceCase {
  const char* what;
  std::function<void()> setup;
  Files files_after;  // the files of the folder afterwards, with their bytes
};

// Whatever stands under the name is replaced by the new file: a symbolic
// link is never written through, wherever it points.
TEST(TextFileWriting, ReplacesALinkOfItsNameAndLeavesItsTargetAlone) {
  const ReplaceCase cases[] = {
      {"a link to a file",
       [] {
         write_file("target.txt", "the link's target");
         std::filesystem::create_symlink("target.txt", "out.txt");
       },
       {{"out.txt", "new\r\n"}, {"target.txt", "the link's target"}}},
      {"a link to a missing file", [] { std::filesystem::create_symlink("missing.txt", "out.txt"); },
       {{"out.txt", "new\r\n"}}},
      {"a link to a folder", [] {
         std::filesystem::create_directory("sub");
         std::filesystem::create_symlink("sub", "out.txt");
       },
       {{"out.txt", "new\r\n"}}},
      {"a plain file", [] { write_file("out.txt", "old"); }, {{"out.txt", "new\r\n"}}},
  };
  // A new folder in each round keeps the links of one case from reaching the next; the trace names
  // the case when a check fails.
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    ErrorLog errors;
    c.setup();
    common::TextWriter writer("out.txt");
    writer.write_text_item("new");
    writer.close();
    // is_symlink looks at the name itself. A read through a link that was still there would show
    // the new bytes just the same.
    EXPECT_FALSE(std::filesystem::is_symlink("out.txt"));
    EXPECT_EQ(folder_files(), c.files_after);
    // For the link to a folder, nothing may have been put inside that folder. In the other cases
    // there is no "sub" and the first half is false.
    EXPECT_FALSE(std::filesystem::exists("sub") && !std::filesystem::is_empty("sub"));
    EXPECT_TRUE(errors.numbers.empty());
  }
}

// The writer is closed without an item, and even then the old file is replaced. Mode 0640 differs
// from the usual mode of a new file, so a replacement that took its default mode would be noticed.
TEST(TextFileWriting, AReplacedFileKeepsItsPermissions) {
  TempFolder folder;
  write_file("out.txt", "old");
  ::chmod("out.txt", 0640);
  common::TextWriter writer("out.txt");
  writer.close();
  struct stat info {};
  ASSERT_EQ(::stat("out.txt", &info), 0);
  // st_mode also carries the file type; the mask leaves the nine permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A folder of the name and a file the user may not write stay as they are.
TEST(TextFileWriting, AFolderOrAReadOnlyFileOfItsNameIsRefusedAndKept) {
  TempFolder folder;
  ErrorLog errors;
  // The locked file's name holds a u umlaut, 0x81 in code page 437.
  write_file("gesch\xc3\xbctzt.txt", "kept");
  ::chmod("gesch\xc3\xbctzt.txt", 0444);
  std::filesystem::create_directory("folder.txt");
  {
    // The superuser gets past permission bits, so the open is tried as an ordinary user. The block
    // ends that before the folder is looked at again.
    testing_support::OrdinaryUser user(folder);
    common::TextWriter locked("gesch\x81tzt.txt");
    EXPECT_FALSE(locked.is_open());
    locked.write_text_item("x");
    locked.close();
    common::TextWriter in_place_of_a_folder("folder.txt");
    EXPECT_FALSE(in_place_of_a_folder.is_open());
  }
  // 70 is the refused open of the locked file and 52 the item written to it while closed; its
  // close adds nothing. 53 is the folder in the place of the file.
  EXPECT_EQ(errors.numbers, (std::vector<int>{70, 52, 53}));
  EXPECT_EQ(folder_files(), (Files{{"gesch\xc3\xbctzt.txt", "kept"}}));
  EXPECT_TRUE(std::filesystem::is_directory("folder.txt"));
}

// `fail_at` 0 lets every operation succeed. `errors` lists the numbers in the order they are
// reported.
struct UnfinishedCase {
  const char* what;
  std::int64_t fail_at;  // the file operation that fails: 1 the open, 2 the first write, 4 the rename
  bool closed;
  std::vector<int> errors;
};

// A file whose mode gives no one write permission is read-only for every
// user, the superuser who may write any file included: it is refused and kept.
TEST(TextFileWriting, AFileThatNoOneMayWriteIsRefusedForEveryUser) {
  // There is no switch to an ordinary user here. Run by the superuser, an attempt to open for
  // writing would succeed, so the refusal must come from the mode bits: 0444 has none of the three
  // write bits.
  TempFolder folder;
  ErrorLog errors;
  write_file("locked.txt", "kept");
  ::chmod("locked.txt", 0444);
  EXPECT_TRUE(common::is_write_protected("locked.txt"));
  common::TextWriter locked("locked.txt");
  EXPECT_FALSE(locked.is_open());
  EXPECT_EQ(errors.numbers, (std::vector<int>{70}));
  EXPECT_EQ(folder_files(), (Files{{"locked.txt", "kept"}}));
}

// A file whose writing did not end in a successful close leaves the old file
// under its name and no temporary file. The name holds an a umlaut (0x84 in
// code page 437): the temporary name crosses to the system in UTF-8 as well.
TEST(TextFileWriting, AnUnfinishedFileNeverComesUnderItsName) {
  // With two items the count runs open, write, write, rename, which is why the rename is the
  // fourth operation. A failed write is reported once although a second item follows, while a
  // failed open gives 70 and then a 52 for each of the two items.
  const UnfinishedCase cases[] = {
      {"ended without a close", 0, false, {}},
      {"a write failed", 2, true, {75}},
      {"the rename failed", 4, true, {75}},
      {"the open failed", 1, true, {70, 52, 52}},
  };
  for (const UnfinishedCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    write_file("\xc3\xa4nderung.txt", "old");
    ErrorLog errors;
    {
      // The faults come before the writer so that its open is operation 1. Locals go in reverse
      // order, so the writer is destroyed, and its temporary file with it, before the faults end
      // and the folder is compared.
      common::FileFaults faults(c.fail_at);
      common::TextWriter writer("\x84nderung.txt");
      writer.write_text_item("one");
      writer.write_text_item("two");
      if (c.closed) writer.close();
    }
    EXPECT_EQ(errors.numbers, c.errors);
    EXPECT_EQ(folder_files(), (Files{{"\xc3\xa4nderung.txt", "old"}}));
  }
}

// The checked writer tells its caller and not the error dialog, once, and
// stops writing at the first failure.
TEST(CheckedTextFileWriting, NotesTheFirstFailureAndWritesNothingAfterIt) {
  // Operation 1 is the open and operation 2 the write of "one", which fails. The second item must
  // not touch the file: the count stays at 2. The folder is compared while the writer still
  // exists, so the temporary file must be gone by the end of close() and not only after
  // destruction.
  TempFolder folder;
  write_file("out.txt", "old");
  ErrorLog errors;
  common::FileFaults faults(2);
  common::CheckedTextWriter writer("out.txt");
  EXPECT_FALSE(writer.failed());
  writer.write_text_item("one");
  EXPECT_TRUE(writer.failed());
  writer.write_number_item_line(2.0F);
  EXPECT_EQ(faults.operations(), 2) << "no write after the failed one";
  EXPECT_FALSE(writer.close());
  EXPECT_TRUE(errors.numbers.empty());
  EXPECT_EQ(folder_files(), (Files{{"out.txt", "old"}}));
}

// The refused writer knows of its failure before anything is written. The second half is the
// counterpart: a good close returns true and puts the file under its name.
TEST(CheckedTextFileWriting, ARefusedOpenIsNotedAtOnceAndASuccessfulCloseIsTrue) {
  TempFolder folder;
  ErrorLog errors;
  std::filesystem::create_directory("folder.txt");
  common::CheckedTextWriter refused("folder.txt");
  EXPECT_TRUE(refused.failed());
  EXPECT_FALSE(refused.close());
  common::CheckedTextWriter written("out.txt");
  written.write_number_item_line(std::int32_t{7});
  EXPECT_TRUE(written.close());
  EXPECT_FALSE(written.failed());
  EXPECT_TRUE(errors.numbers.empty());
  EXPECT_EQ(folder_files(), (Files{{"out.txt", " 7 \r\n"}}));
}

// The failed open gives 76. The item is then dropped with error 52, because there is no open file
// to take it.
TEST(TextFileWriting, MissingFolderIsReportedAndWritesAreBadFileNumber) {
  TempFolder folder;
  ErrorLog errors;
  common::TextWriter writer("no_folder/out.txt");
  EXPECT_FALSE(writer.is_open());
  writer.write_text_item("x");
  EXPECT_EQ(errors.numbers, (std::vector<int>{76, 52}));
}

// A read returns as many bytes as were asked for: 10003 from offset 0 gives the 10000 of the file
// and three zeros. The end flag describes the latest read alone, so a read that stops exactly at
// the end, 9998 + 2 = 10000, clears it again. None of this is an error.
TEST(BinaryFileRuns, ReadPastTheEndGivesZeroBytesAndSetsTheEndFlag) {
  TempFolder folder;
  ErrorLog errors;
  const std::string picture = testing_support::koala_picture(7).substr(0, 10000);
  write_file("frame.kla", picture);
  common::BinaryFile file("frame.kla");
  EXPECT_EQ(file.length(), 10000);
  EXPECT_EQ(file.read_run(0, 10003), picture + std::string(3, '\0'));
  EXPECT_TRUE(file.at_end());
  EXPECT_EQ(file.read_run(9998, 2), picture.substr(9998));
  EXPECT_FALSE(file.at_end());
  EXPECT_EQ(file.read_run(20000, 2), std::string(2, '\0'));
  EXPECT_TRUE(file.at_end());
  EXPECT_TRUE(errors.numbers.empty());
}

// Opening a missing name creates an empty file. Offsets count from 0, so two bytes at 1000 make
// the length 1002 and the gap before them reads as zeros.
TEST(BinaryFileRuns, WritePastTheEndOfANewFileLeavesZeroBytesBefore) {
  TempFolder folder;
  common::BinaryFile file("image.reu");
  EXPECT_EQ(file.length(), 0);
  file.write_run(1000, "AB");
  EXPECT_EQ(file.length(), 1002);
  file.close();
  EXPECT_EQ(read_file("image.reu"), std::string(1000, '\0') + "AB");
}

// The second write covers the last two of the 20 bytes, 18 and 19, so the length does not change.
// The file is read back while it is still open: a write must not wait for the close.
TEST(BinaryFileRuns, OpeningNeverEmptiesAndWritesReplaceInPlace) {
  TempFolder folder;
  write_file("image.reu", "abcdefghijklmnopqrst");
  common::BinaryFile file("image.reu");
  file.write_run(0, "WXYZ");
  file.write_run(18, "\0\r"s);
  EXPECT_EQ(read_file("image.reu"), "WXYZefghijklmnopqr\0\r"s);
}

// The zero bytes of a new file are room taken on the disk at once; in a file
// that holds bytes, and where the file system cannot reserve room, they are
// written. Either way the file reads as if one write of zeros had been made.
TEST(BinaryFileRuns, WriteZerosTakesTheRoomOnTheDiskOrWritesThem) {
  TempFolder folder;
  ErrorLog errors;
  constexpr std::int64_t kLength = 100000;
  write_file("old.reu", "old bytes");
  {
    // Both files are closed at the end of this block. In old.reu the nine bytes already there must
    // turn into zeros too, so reserving room alone would not do.
    common::BinaryFile fresh("new.reu");
    fresh.write_zeros(kLength);
    fresh.write_run(500, "AB");
    common::BinaryFile old("old.reu");
    old.write_zeros(kLength);
    old.write_run(500, "AB");
  }
  {
    // Operation 1 is the open and operation 2 the reserve, refused here as a file system without
    // that ability would refuse it. The third must be the plain write of the zeros.
    common::FileFaults no_room_to_reserve(2, EOPNOTSUPP);
    common::BinaryFile("lacking.reu").write_zeros(kLength);
    EXPECT_EQ(no_room_to_reserve.operations(), 3) << "the open, the refused reserve and the write";
  }
  // lacking.reu had no "AB" written into it, so it is compared before the expected bytes are
  // changed for the other two.
  std::string expected(kLength, '\0');
  EXPECT_EQ(read_file("lacking.reu"), expected);
  expected.replace(500, 2, "AB");
  EXPECT_EQ(read_file("new.reu"), expected);
  EXPECT_EQ(read_file("old.reu"), expected);
  struct stat info {};
  ASSERT_EQ(::stat("new.reu", &info), 0);
  // st_blocks counts units of 512 bytes. A file with holes would read the same but own fewer
  // blocks; 100000 bytes need at least 196.
  EXPECT_GE(info.st_blocks * 512, kLength) << "the room is taken on the disk";
  EXPECT_TRUE(errors.numbers.empty());
}

// A negative offset reads as zeros of the length asked and writes nothing; each call reports 63
// once and the file keeps its bytes.
TEST(BinaryFileRuns, NegativeOffsetIsBadRecordNumber) {
  TempFolder folder;
  ErrorLog errors;
  write_file("image.reu", "abcd");
  common::BinaryFile file("image.reu");
  EXPECT_EQ(file.read_run(-1, 2), std::string(2, '\0'));
  file.write_run(-4, "xx");
  EXPECT_EQ(read_file("image.reu"), "abcd");
  EXPECT_EQ(errors.numbers, (std::vector<int>{63, 63}));
}

// The results keep their shape on a closed file: three zero bytes for a read of three, 0 for the
// length. 76 is the open, and each of the three calls after it adds a 52.
TEST(BinaryFileRuns, FailedOpenLeavesAClosedFile) {
  TempFolder folder;
  ErrorLog errors;
  common::BinaryFile file("no_folder/image.reu");
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.read_run(0, 3), std::string(3, '\0'));
  file.write_run(0, "x");
  EXPECT_EQ(file.length(), 0);
  EXPECT_EQ(errors.numbers, (std::vector<int>{76, 52, 52, 52}));
}

TEST(BinaryFileRuns, RefusedAccessFallsBackToReadingOnlyThenWritingOnly) {
  TempFolder folder;
  ErrorLog errors;
  write_file("movie.wav", "RIFF");
  write_file("drop.bin", "DROP");
  write_file("locked.bin", "LOCK");
  ::chmod("movie.wav", 0444);
  ::chmod("drop.bin", 0222);
  ::chmod("locked.bin", 0);
  {
    // Modes 0444, 0222 and 0 would not stop the superuser, so the fallbacks can be seen only as an
    // ordinary user.
    testing_support::OrdinaryUser user(folder);
    common::BinaryFile read_only("movie.wav");
    EXPECT_EQ(read_only.read_run(0, 4), "RIFF");
    read_only.write_run(0, "xxxx");
    common::BinaryFile write_only("drop.bin");
    write_only.write_run(0, "d");
    EXPECT_EQ(write_only.read_run(0, 1), "\0"s);
    EXPECT_FALSE(common::BinaryFile("locked.bin").is_open());
    EXPECT_FALSE(common::TextReader("locked.bin").is_open());
  }
  // 75 is a file that did open but not for the kind of access tried: the write to movie.wav, then
  // the read of drop.bin. 70 is a file that could be opened in no way, once for each reader class.
  EXPECT_EQ(errors.numbers, (std::vector<int>{75, 75, 70, 70}));
  ::chmod("drop.bin", 0644);
  // Write-only drop.bin had to be made readable first. One byte of it was replaced, so "DROP" has
  // become "dROP".
  EXPECT_EQ(read_file("movie.wav") + read_file("drop.bin"), "RIFFdROP");
}

// A file one byte too long is refused like one that is too short, and not cut to fit. A folder and
// a missing name return false without a reported error.
TEST(FileOperations, ReadsAWholeFileOnlyWhenItHasTheLengthAsked) {
  TempFolder folder;
  write_file("exact", "12345");
  write_file("short", "1234");
  write_file("long", "123456");
  std::filesystem::create_directory("folder");
  struct Case {
    const char* name;
    bool read;
  };
  for (const Case& c : {Case{"exact", true}, Case{"short", false}, Case{"long", false}, Case{"folder", false},
                        Case{"missing", false}}) {
    ErrorLog errors;
    // The size of the string is the length asked for, and it must still be 5 after a refusal. What
    // the string then holds is left open.
    std::string bytes(5, 'x');
    EXPECT_EQ(common::read_file_of_length(c.name, bytes), c.read) << c.name;
    EXPECT_EQ(bytes.size(), 5u) << c.name;
    if (c.read) {
      EXPECT_EQ(bytes, "12345");
    }
    EXPECT_TRUE(errors.numbers.empty()) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists("missing")) << "no file is made for a missing name";
}

// An empty file exists as much as a full one; a folder of the name does not count.
TEST(FileOperations, ExistenceTestCountsFilesOnly) {
  TempFolder folder;
  write_file("playlist.txt", "");
  ::mkdir("chapters.txt", 0755);
  EXPECT_TRUE(common::file_exists("playlist.txt"));
  EXPECT_FALSE(common::file_exists("chapters.txt"));
  EXPECT_FALSE(common::file_exists("infoscreen.txt"));
}

// The name must match as a whole: video_6581.reu begins like the deleted name and stays.
TEST(FileOperations, DeleteRemovesTheFileAndIgnoresAMissingOne) {
  TempFolder folder;
  ErrorLog errors;
  write_file("video.reu", "x");
  write_file("video_6581.reu", "y");
  common::delete_file("video.reu");
  common::delete_file("missing.reu");
  EXPECT_FALSE(testing_support::exists("video.reu"));
  EXPECT_TRUE(testing_support::exists("video_6581.reu"));
  EXPECT_TRUE(errors.numbers.empty());
}

// The open image's bytes under a new name, by a copy or by a second name of the file.
TEST(FileOperations, CopyAndSecondNameReplaceTheTargetByteForByte) {
  // A zero byte, CR LF and Ctrl-Z are the bytes that handling as text would cut off or change.
  const std::string image = "\0\r\n\x1a image"s;
  for (const bool second_name : {false, true}) {
    SCOPED_TRACE(second_name ? "second name" : "copy");
    TempFolder folder;
    common::BinaryFile open = common::BinaryFile::made_new("video.reu");
    open.write_run(0, image);
    // The old target has 30 bytes and the image 10, so a target overwritten without being emptied
    // would show its old tail.
    write_file("video_8580.reu", "a much longer old variant file");
    EXPECT_TRUE(second_name ? common::link_new("video.reu", "video_8580.reu") : open.copy_to_new("video_8580.reu"));
    EXPECT_EQ(read_file("video_8580.reu"), image);
    EXPECT_EQ(read_file("video.reu"), image);
  }
}

// Where the kernel cannot copy between the two files, the bytes go through the program.
TEST(FileOperations, CopyWithoutTheKernelsCopyGivesTheSameBytes) {
  TempFolder folder;
  // Three million bytes and a different ending make a lost or repeated piece, and a missing last
  // part, visible in the comparison.
  const std::string image = std::string(3'000'000, 'i') + "end";
  common::BinaryFile open = common::BinaryFile::made_new("video.reu");
  open.write_run(0, image);
  {
    // The name is cleared, the copy made, then the kernel's copy is refused.
    const common::FileFaults no_copy_in_kernel(3, ENOSYS);
    EXPECT_TRUE(open.copy_to_new("video_8580.reu"));
    // Without this check the test would also pass if the kernel had made the copy and the fallback
    // had never run.
    EXPECT_TRUE(no_copy_in_kernel.fault_met());
  }
  EXPECT_EQ(read_file("video_8580.reu"), image);
}

TEST(FileOperations, CopyOfAClosedFileFailsQuietlyAndLeavesNoFile) {
  TempFolder folder;
  ErrorLog errors;
  const common::BinaryFile closed = common::BinaryFile::made_new("no_folder/video.reu");
  // The failed creation reports its own error. Clearing it leaves the final check to the two
  // copies, which may report nothing.
  errors.numbers.clear();
  EXPECT_FALSE(closed.copy_to_new("video_8580.reu"));
  const common::BinaryFile open = common::BinaryFile::made_new("video.reu");
  EXPECT_FALSE(open.copy_to_new("no_folder/video_8580.reu"));
  // The copy from the closed file must not leave an empty target behind.
  EXPECT_FALSE(testing_support::exists("video_8580.reu"));
  EXPECT_TRUE(errors.numbers.empty());
}

// The target is a folder with a file inside, which cannot be replaced by a file, and in the second
// call the source is missing. Both calls return false, report nothing and create no new name.
TEST(FileOperations, FailedSecondNameLeavesBothNamesAsTheyWereQuietly) {
  TempFolder folder;
  ErrorLog errors;
  write_file("video_8580.reu", "image");
  std::filesystem::create_directory("video_6581.reu");
  write_file("video_6581.reu/inside.txt", "kept");
  EXPECT_FALSE(common::link_new("video_8580.reu", "video_6581.reu"));
  EXPECT_FALSE(common::link_new("missing.reu", "video_FPGA_UA.reu"));
  EXPECT_EQ(read_file("video_8580.reu"), "image");
  EXPECT_EQ(read_file("video_6581.reu/inside.txt"), "kept");
  EXPECT_FALSE(testing_support::exists("video_FPGA_UA.reu"));
  EXPECT_TRUE(errors.numbers.empty());
}

TEST(TextFileFuzzTarget, LeavesNothingInTheTemporaryFolder) {
  TempFolder folder;
  std::filesystem::create_directory("tmp");
  // The environment array points into this string, so it must live until the program has been
  // started.
  const std::string temporary = "TMPDIR=" + folder.path() + "/tmp";
  char* const arguments[] = {const_cast<char*>(FUZZ_TEXT_FILE_BIN), const_cast<char*>(FUZZ_SEEDS), nullptr};
  // The child gets this one variable and inherits no others. Both arrays must end in a null
  // pointer.
  char* const environment[] = {const_cast<char*>(temporary.c_str()), nullptr};
  pid_t replay = 0;
  // posix_spawn returns the error number itself, so 0 means success.
  ASSERT_EQ(posix_spawn(&replay, FUZZ_TEXT_FILE_BIN, nullptr, nullptr, arguments, environment), 0);
  int status = 0;
  ASSERT_EQ(waitpid(replay, &status, 0), replay);
  // The exit status has a meaning only if the child ended by itself and not by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(std::filesystem::is_empty("tmp"));
  // A folder named after the child's process id under /tmp would mean that TMPDIR had been
  // ignored.
  EXPECT_FALSE(std::filesystem::exists("/tmp/text_file_fuzz." + std::to_string(replay)));
}

}  // namespace
