#include "common/command_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/file_faults.h"
#include "common/text_reader.h"
#include "support/error_log_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::exists;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;
using Names = std::vector<std::string>;

TEST(FolderListing, ListsVisibleNamesAndFoldersInByteOrderWithItself) {
  TempFolder folder;
  for (const char* name : {"b.kla", "a.kla", "Z.wav", "A.KLA", "10.kla", "9.kla", ".hidden"}) write_file(name, "");
  ::mkdir("frames", 0755);
  ::mkdir(".git", 0755);
  EXPECT_TRUE(common::run_command("dir /b > dir.txt"));
  EXPECT_EQ(read_file("dir.txt"), "10.kla\r\n9.kla\r\nA.KLA\r\nZ.wav\r\na.kla\r\nb.kla\r\ndir.txt\r\nframes\r\n");
}

TEST(FolderListing, ReplacesAnOldListing) {
  TempFolder folder;
  write_file("dir.txt", "old.kla\r\nmore.kla\r\nand more.kla\r\n");
  write_file("1.kla", "");
  EXPECT_TRUE(common::run_command("dir /b > dir.txt"));
  EXPECT_EQ(read_file("dir.txt"), "1.kla\r\ndir.txt\r\n");
}

// Every listed name reads back as itself, one string field per line; a name
// whose field would give something else is left out: blanks or tabs around
// it would be dropped, a comma would split it, a line end would end it, a
// Ctrl-Z would end the whole listing, an opening double quote would run on
// across the names after it. Blanks, tabs and double quotes inside stay.
TEST(FolderListing, ListsOnlyNamesThatReadBackAsThemselves) {
  TempFolder folder;
  for (const char* name : {"2.kla", " lead.kla", "trail.kla ", "\ttab.kla", "tab.kla\t", "a b\tc.kla", "movie.wav",
                           "a,b.kla", "say\"x\".kla", "two\nlines.kla", "cr\r.kla", "\"quoted.kla", " \"x.reu",
                           "\t\"tab.kla", "stop\x1a.kla"})
    write_file(name, "");
  const Names listed{"2.kla", "a b\tc.kla", "dir.txt", "movie.wav", "say\"x\".kla"};
  EXPECT_EQ(common::folder_names(), listed);
  ASSERT_TRUE(common::run_command("dir /b > dir.txt"));
  common::TextReader listing("dir.txt");
  Names fields;
  while (!listing.at_end()) fields.push_back(listing.read_string_field());
  EXPECT_EQ(fields, listed);
}

// The folder holds UTF-8 names; the listing gives them in code page 437, in
// the byte order of their UTF-8 forms (A-umlaut C3 84 before u-umlaut C3 BC,
// though 8E follows 81 in code page 437). A name that is no UTF-8, or whose
// characters code page 437 lacks, cannot cross and is left out.
TEST(FolderListing, GivesUtf8NamesInCodePage437InTheirFolderOrder) {
  TempFolder folder;
  for (const char* name : {"t\xc3\xb6n.wav", "\xc3\xbc.kla", "\xc3\x84.kla", "\xe2\x96\x91.kla", "\xce\xb1.kla",
                           "latin\xe4.kla", "smile\xe2\x98\xba.kla", "euro\xe2\x82\xac.kla", "wide\xef\xbd\x81.kla",
                           "cut\xc3.kla", "nbsp\xc2\xa0.kla"})
    write_file(name, "");
  EXPECT_EQ(common::folder_names(),
            (Names{"dir.txt", "nbsp\xff.kla", "t\x94n.wav", "\x8e.kla", "\x81.kla", "\xe0.kla", "\xb0.kla"}));
  ASSERT_TRUE(common::run_command("dir /b > dir.txt"));
  EXPECT_EQ(read_file("dir.txt"), "dir.txt\r\nnbsp\xff.kla\r\nt\x94n.wav\r\n\x8e.kla\r\n\x81.kla\r\n\xe0.kla\r\n\xb0.kla\r\n");
}

// Whichever operation of the listing's write fails (its open, any of its
// writes), the command says so and reports nothing; the run after the last
// one that met a fault writes the whole listing.
TEST(FolderListing, TellsOfEveryFailedOperationOfItsWrite) {
  std::int64_t fail_at = 1;
  for (bool fault_met = true; fault_met; ++fail_at) {
    SCOPED_TRACE("file operation " + std::to_string(fail_at) + " fails");
    TempFolder folder;
    for (const char* name : {"a.kla", "b.kla", "c.wav"}) write_file(name, "");
    testing_support::ErrorLog log;
    common::FileFaults faults(fail_at);
    const bool listed = common::run_command("dir /b > dir.txt");
    fault_met = faults.fault_met();
    EXPECT_EQ(listed, !fault_met);
    EXPECT_TRUE(log.numbers.empty()) << "no error dialog";
    if (!fault_met) {
      EXPECT_EQ(read_file("dir.txt"), "a.kla\r\nb.kla\r\nc.wav\r\ndir.txt\r\n");
    }
  }
  EXPECT_GE(fail_at, 6) << "the open and each of the four names' writes";
}

TEST(FolderListing, TellsOfAListingItCannotCreate) {
  {
    SCOPED_TRACE("a folder named dir.txt");
    TempFolder folder;
    write_file("a.kla", "");
    ::mkdir("dir.txt", 0755);
    testing_support::ErrorLog log;
    EXPECT_FALSE(common::run_command("dir /b > dir.txt"));
    EXPECT_TRUE(log.numbers.empty()) << "no error dialog";
  }
  {
    SCOPED_TRACE("a folder without write permission, holding an old listing");
    TempFolder folder;
    write_file("a.kla", "");
    write_file("dir.txt", "old.kla\r\n");
    const auto user = testing_support::OrdinaryUser::in_read_only_folder(folder);
    testing_support::ErrorLog log;
    EXPECT_FALSE(common::run_command("dir /b > dir.txt"));
    EXPECT_TRUE(log.numbers.empty()) << "no error dialog";
    EXPECT_EQ(read_file("dir.txt"), "old.kla\r\n");
  }
  {
    SCOPED_TRACE("a folder whose names cannot be read, holding an old listing");
    TempFolder folder;
    write_file("a.kla", "");
    write_file("dir.txt", "old.kla\r\n");
    ::chmod("dir.txt", 0666);  // the user may replace it
    {
      const auto user = testing_support::OrdinaryUser::in_unreadable_folder(folder);
      testing_support::ErrorLog log;
      EXPECT_FALSE(common::run_command("dir /b > dir.txt"));
      EXPECT_TRUE(log.numbers.empty()) << "no error dialog";
    }
    EXPECT_EQ(testing_support::folder_files(), (std::map<std::string, std::string>{
                                                   {"a.kla", ""}, {"dir.txt", "old.kla\r\n"}}));
  }
}

TEST(CommandShell, DelRemovesOnlyThePlaylistAndTheListing) {
  TempFolder folder;
  for (const char* name : {"playlist.txt", "dir.txt", "1.kla", "*.kla", "x"}) write_file(name, "");
  ::mkdir("frames", 0755);
  for (const char* line : {"del *.kla", "del frames", "del missing.txt", "del 1.kla", "del 1.kla & del x"})
    EXPECT_FALSE(common::run_command(line)) << line;
  EXPECT_EQ(common::folder_names(), (Names{"*.kla", "1.kla", "dir.txt", "frames", "playlist.txt", "x"}));
  EXPECT_TRUE(common::run_command("del playlist.txt"));
  EXPECT_TRUE(common::run_command("del dir.txt"));
  EXPECT_FALSE(exists("playlist.txt"));
  EXPECT_FALSE(exists("dir.txt"));
  EXPECT_TRUE(exists("1.kla"));
  EXPECT_TRUE(exists("x"));
}

struct DelCase {
  const char* what;
  unsigned mode;
  bool removed;
};

// del leaves a write-protected file as it is: one that the user may not
// write, or, for every user the superuser included, one whose mode gives no
// one write permission, as the read-only attribute.
TEST(CommandShell, DelLeavesAWriteProtectedFile) {
  const DelCase cases[] = {{"read-only for all", 0444, false},
                           {"read-only for the owner alone", 0400, false},
                           {"no permission at all", 0, false},
                           {"writable for all", 0666, true},
                           {"writable but not readable", 0222, true}};
  for (const bool ordinary : {false, true}) {
    for (const DelCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (ordinary ? ", run by an ordinary user" : ", run by the test's user"));
      TempFolder folder;
      write_file("playlist.txt", "kept");
      ::chmod("playlist.txt", c.mode);
      {
        std::optional<testing_support::OrdinaryUser> user;
        if (ordinary) user.emplace(folder);
        EXPECT_TRUE(common::run_command("del playlist.txt"));
      }
      EXPECT_EQ(exists("playlist.txt"), !c.removed);
    }
  }
}

// Run by the superuser, an ordinary user may not write a file of the
// superuser's with mode 644, and del leaves it too; its owner removes it.
TEST(CommandShell, DelLeavesAFileTheOrdinaryUserMayNotWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can run as another user";
  TempFolder folder;
  write_file("dir.txt", "kept");
  ::chmod("dir.txt", 0644);
  {
    testing_support::OrdinaryUser user(folder);
    EXPECT_TRUE(common::run_command("del dir.txt"));
  }
  EXPECT_EQ(read_file("dir.txt"), "kept");
  EXPECT_TRUE(common::run_command("del dir.txt"));
  EXPECT_FALSE(exists("dir.txt"));
}

TEST(CommandShell, OtherLinesDoNothing) {
  TempFolder folder;
  write_file("x", "");
  for (const char* line :
       {"", "dir", "dir /b", "dir /b > other.txt", "del", "del ", "rm x", "DEL x", "dir /b > dir.txt; rm x"})
    EXPECT_FALSE(common::run_command(line)) << line;
  EXPECT_TRUE(exists("x"));
  EXPECT_FALSE(exists("dir.txt"));
  EXPECT_FALSE(exists("other.txt"));
}

}  // namespace
