/*
 * Runs listquill in a fresh folder of empty files whose names alone make up each case, then checks
 * playlist.txt, the absence of dir.txt and the bilingual screen text. One parameterized suite
 * covers successful runs, the other the runs that must end in an error message. Both take the test
 * names from the case descriptions, and the expected texts are put together by small helpers. Each
 * test creates its TempFolder first, because the files are written and read by relative name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "support/listquill_run.h"
#include "support/temp_folder.h"

namespace {

/// A test name from a case description: its letters and digits.
template <typename Param>
std::string case_name(const ::testing::TestParamInfo<Param>& info) {
  std::string name;
  // GoogleTest needs parameter names that are unique and free of blanks and punctuation, so two
  // descriptions in a suite must differ in more than those. The cast is needed because isalnum is
  // undefined for negative char values.
  for (const char* c = info.param.what; *c != '\0'; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

using testing_support::exists;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

/// The bytes of playlist.txt for these entries: " n " CR LF each.
std::string playlist_bytes(const std::vector<int>& entries) {
  std::string bytes;
  for (int entry : entries) bytes += " " + std::to_string(entry) + " \r\n";
  return bytes;
}

using testing_support::run_listquill;

// The leading line end leaves an empty line between a message that ends its own line and this
// closing text.
const char* const kEnd = "\nDieses Fenster kann nun geschlossen werden.\nThis window can now be closed.";

struct Case {
  const char* what;
  std::vector<std::string> names;
  std::vector<int> entries;
  // Written as "pictures/entries" and split at the slash by the test; "3/5" means three pictures
  // found and five entries made.
  const char* counts;  // the two count lines of the success message: frame pictures, entries
};

// The parameterized cases run under the prefix Cases/, so a plain TEST can use the same suite name
// without a clash.
class ListquillPlaylist : public ::testing::TestWithParam<Case> {};

// An entry is the zero-based index of the picture to show. Pictures 1, 2 and 5 give 0, 1, 1, 1, 2:
// the numbers 3 and 4 are missing and repeat picture 1. The entry count is therefore last number
// minus first plus one, here 5 - 1 + 1 = 5.
TEST_P(ListquillPlaylist, WritesOneEntryPerSequenceNumberRepeatingForGaps) {
  const Case& c = GetParam();
  TempFolder folder;
  for (const std::string& name : c.names) write_file(name, "");
  const std::string screen = run_listquill();

  EXPECT_EQ(read_file("playlist.txt"), playlist_bytes(c.entries));
  EXPECT_FALSE(exists("dir.txt"));
  const std::string counts = c.counts;
  // The same two numbers appear in the German and the English half, so both are cut out once and
  // inserted twice.
  const std::string frames = counts.substr(0, counts.find('/'));
  const std::string entries = counts.substr(counts.find('/') + 1);
  EXPECT_NE(screen.find("Playlist erstellt.\n " + frames + " bmp-Dateien gefunden,\n " + entries +
                        " Playlisteintraege erzeugt.\n\nPlaylist created.\n " + frames +
                        " bmp files found,\n " + entries + " playlist entries created.\n" + kEnd),
            std::string::npos)
      << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListquillPlaylist,
    ::testing::Values(
        Case{"one picture", {"7.bmp"}, {0}, "1/1"},
        Case{"gaps repeat the previous picture", {"1.bmp", "2.bmp", "5.bmp"}, {0, 1, 1, 1, 2}, "3/5"},
        Case{"any first number becomes frame 0", {"0998.bmp", "1000.bmp"}, {0, 0, 1}, "2/3"},
        Case{"other names are ignored",
             {"1.bmp", "2.BMP", "3.bmp.txt", "playlist.txt", "4.Bmp", "2.bmp"},
             {0, 1},
             "2/2"},
        Case{"exponent and blanks follow the text-number rule", {"1 2.bmp", "1e3.bmp"},
             [] {
               // "1 2" reads as 12 and "1e3" as 1000. The numbers 12 to 999 show picture 0, which
               // is 988 entries, and 1000 adds the single entry for picture 1, making 989.
               std::vector<int> entries(988, 0);
               entries.push_back(1);
               return entries;
             }(),
             "2/989"}),
    case_name<Case>);

// This is the upper limit itself: numbers 1 to 65534 repeat picture 0 and 65535 shows picture 1.
// The failure case with 65536.bmp lies one entry above it.
TEST(ListquillPlaylist, AcceptsExactly65535Entries) {
  TempFolder folder;
  write_file("1.bmp", "");
  write_file("65535.bmp", "");
  const std::string screen = run_listquill();
  std::vector<int> entries(65534, 0);
  entries.push_back(1);
  EXPECT_EQ(read_file("playlist.txt"), playlist_bytes(entries));
  EXPECT_NE(screen.find(" 65535 playlist entries created."), std::string::npos) << screen;
}

// The message is a std::string, unlike the description, because most rows build it from a file
// name at run time.
struct FailureCase {
  const char* what;
  std::vector<std::string> names;
  std::string message;  // German line "\n" English line
};

// The messages that name a frame picture; `between` stands between the name
// and the reason: a blank, or a line end where the reason does not fit
// behind the name and moves whole to the next line.
std::string out_of_step(const std::string& name, const char* between = " ") {
  return "Fehler: Laufnummer von " + name + between + "nicht ganzzahlig hoeher !\n" + "Error : sequence number of " +
         name + between + "not higher by a whole number !";
}

std::string without_number(const std::string& name, const char* between = " ") {
  return "Fehler: " + name + between + "beginnt nicht mit einer Laufnummer !\n" + "Error : " + name + between +
         "does not begin with a sequence number !";
}

// The reason for a sequence number one or more above the last but past
// 16777216.
std::string too_high_to_count(const std::string& name, const char* between = " ") {
  return "Fehler: Laufnummer von " + name + between + "zu hoch zum Zaehlen (ueber 16777216) !\n" +
         "Error : sequence number of " + name + between + "too high to count (above 16777216) !";
}

// The leading number 20000001 serves two cases: after 20000000.bmp it is higher but too high to
// count, and after 20000001.bmp it is equal and so out of step. The German text before the reason
// is already 75 characters long, which is why the reason is expected on its own line.
const std::string kLongName = "20000001_a_frame_picture_with_a_rather_long_name.bmp";
const std::string kLongNameWithoutNumber = "a_frame_picture_without_a_number_and_with_a_long_name.bmp";

const std::string kTooManyEntries =
    "Fehler: maximale Anzahl an Playlisteintraegen (65535) ueberschritten !\n"
    "Error : maximum number of playlist entrys (65535) exceeded !";

class ListquillFailure : public ::testing::TestWithParam<FailureCase> {};

// An older playlist is put in place first, so its absence afterwards shows that a failed run
// removes it and does not merely refrain from writing a new one.
TEST_P(ListquillFailure, PrintsBothLanguagesAndLeavesNoPlaylist) {
  const FailureCase& c = GetParam();
  TempFolder folder;
  write_file("playlist.txt", " 0 \r\n 1 \r\n");
  for (const std::string& name : c.names) write_file(name, "");
  const std::string screen = run_listquill();

  EXPECT_FALSE(exists("playlist.txt"));
  EXPECT_FALSE(exists("dir.txt"));
  // The expected text includes the blank line before the message and the one after it, so stray
  // output in between fails the test.
  EXPECT_NE(screen.find("\n\n" + c.message + "\n" + kEnd), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Playlist erstellt"), std::string::npos);
}

// The rows also fix which error wins. From 1 to 20000000 the entry limit is reported, although the
// number is also past 16777216; from 16777216 to 16777219 the gap is small, so the counting limit
// is reported. A float cannot hold 16777217 and rounds it to 16777216, which would look like a
// valid step from 16777215, yet the case expects an error. A duplicate or a fraction stays out of
// step even up there. Names are compared as text, so 10.bmp comes before 9.bmp.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListquillFailure,
    ::testing::Values(
        FailureCase{"no frame picture", {"a.kla", "b.BMP"},
                    "Fehler: keine *.bmp-Dateien gefunden !\nError : no *.bmp files found !"},
        FailureCase{"65536 entries", {"1.bmp", "65536.bmp"}, kTooManyEntries},
        FailureCase{"a gap far beyond the limit stops early", {"1.bmp", "9999999.bmp"}, kTooManyEntries},
        FailureCase{"a gap beyond where a float counts by one", {"1.bmp", "99999999.bmp"}, kTooManyEntries},
        FailureCase{"a gap beyond the limit after earlier entries", {"1.bmp", "2.bmp", "65536.bmp"}, kTooManyEntries},
        FailureCase{"a duplicate sequence number", {"1.bmp", "1b.bmp"}, out_of_step("1b.bmp")},
        FailureCase{"a smaller number listed later", {"10.bmp", "9.bmp"}, out_of_step("9.bmp")},
        FailureCase{"a fraction", {"1.bmp", "2.5x.bmp"}, out_of_step("2.5x.bmp")},
        FailureCase{"a name without a number", {"1.bmp", "x.bmp"}, without_number("x.bmp")},
        FailureCase{"names numbered behind a prefix", {"frame_0001.bmp", "frame_0002.bmp"},
                    without_number("frame_0002.bmp")},
        FailureCase{"a gap to a number a float cannot count to", {"1.bmp", "20000000.bmp"}, kTooManyEntries},
        FailureCase{"names one apart where a float no longer counts by one", {"20000000.bmp", "20000001.bmp"},
                    too_high_to_count("20000001.bmp")},
        FailureCase{"the first number past the last countable one", {"16777215.bmp", "16777216.bmp", "16777217.bmp"},
                    too_high_to_count("16777217.bmp")},
        FailureCase{"a number past 16777216 that a float reads as one more", {"16777215.bmp", "16777217.bmp"},
                    too_high_to_count("16777217.bmp")},
        FailureCase{"a gap of a few past the last countable number", {"16777216.bmp", "16777219.bmp"},
                    too_high_to_count("16777219.bmp")},
        FailureCase{"a long name past the last countable number", {"20000000.bmp", kLongName},
                    too_high_to_count(kLongName, "\n")},
        FailureCase{"a long name not higher by a whole number", {"20000001.bmp", kLongName},
                    out_of_step(kLongName, "\n")},
        FailureCase{"a long name without a number", {"1.bmp", kLongNameWithoutNumber},
                    without_number(kLongNameWithoutNumber, "\n")},
        FailureCase{"a duplicate past the last countable number", {"20000000.bmp", "20000000b.bmp"},
                    out_of_step("20000000b.bmp")},
        FailureCase{"a fraction past the last countable number", {"20000000.bmp", "20000001.5.bmp"},
                    out_of_step("20000001.5.bmp")}),
    case_name<FailureCase>);

// A write-protected playlist.txt (mode 444) cannot be replaced: the run says
// so and leaves it as it was, for the superuser too, since no one has a
// write permission for it.
TEST(ListquillFailure, LeavesAReadOnlyPlaylistAsItWas) {
  // Each pass makes its own folder, so the second does not depend on what the first left behind.
  for (const bool ordinary : {false, true}) {
    SCOPED_TRACE(ordinary ? "run by an ordinary user" : "run by the test's user");
    TempFolder folder;
    for (const char* name : {"1.bmp", "2.bmp"}) write_file(name, "");
    // Two pictures would give the entries 0 and 1, so this older content of 0 and 0 reveals any
    // rewrite.
    write_file("playlist.txt", " 0 \r\n 0 \r\n");
    ::chmod("playlist.txt", 0444);
    // Declared outside the block so that the output outlives the user object, which is destroyed
    // before the file is checked.
    std::string screen;
    {
      std::optional<testing_support::OrdinaryUser> user;
      // Without this call the optional stays empty and the program runs as the user who started
      // the test.
      if (ordinary) user.emplace(folder);
      screen = run_listquill();
    }
    EXPECT_EQ(read_file("playlist.txt"), " 0 \r\n 0 \r\n");
    // The word struct is required, because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat("playlist.txt", &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits before
    // comparing.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_FALSE(exists("dir.txt"));
    EXPECT_NE(screen.find("\n\nFehler: playlist.txt kann nicht erstellt werden !\n"
                          "Error : playlist.txt cannot be created !\n" +
                          std::string(kEnd)),
              std::string::npos)
        << screen;
  }
}

}  // namespace
