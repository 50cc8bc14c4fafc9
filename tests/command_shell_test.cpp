/*
 * Runs command lines through run_command in a fresh folder and checks the files that remain. Only
 * a fixed listing command and the removal of two named files have an effect; other lines are
 * ignored without an error. The tests read the result either from dir.txt or from folder_listing,
 * which returns the same kind of listing without writing a file.
 */
#include "common/command_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/text_file.h"
#include "support/temp_folder.h"

namespace {

using testing_support::exists;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

// Names starting with a dot are left out, as are names holding a line break, which would split
// into two entries. Byte order puts capitals before small letters and \xe4 last.
TEST(FolderListing, ListsVisibleNamesAndFoldersInByteOrderWithItself) {
  TempFolder folder;
  for (const char* name :
       {"b.kla", "a.kla", "Z.wav", "A.KLA", "\xe4.kla", "10.kla", "9.kla", ".hidden", "two\nlines.kla", "cr\r.kla"})
    write_file(name, "");
  ::mkdir("frames", 0755);
  ::mkdir(".git", 0755);
  common::run_command("dir /b > dir.txt");
  EXPECT_EQ(read_file("dir.txt"),
            "10.kla\r\n9.kla\r\nA.KLA\r\nZ.wav\r\na.kla\r\nb.kla\r\ndir.txt\r\nframes\r\n\xe4.kla\r\n");
}

TEST(FolderListing, ReplacesAnOldListing) {
  TempFolder folder;
  // The old content is longer than the new listing, so leftovers would show if the file were not
  // emptied first.
  write_file("dir.txt", "old.kla\r\nmore.kla\r\nand more.kla\r\n");
  write_file("1.kla", "");
  common::run_command("dir /b > dir.txt");
  EXPECT_EQ(read_file("dir.txt"), "1.kla\r\ndir.txt\r\n");
}

TEST(FolderListing, ReadsBackAsOneStringFieldPerName) {
  TempFolder folder;
  for (const char* name : {"2.kla", " lead.kla", "movie.wav"}) write_file(name, "");
  common::run_command("dir /b > dir.txt");
  common::TextReader listing("dir.txt");
  std::vector<std::string> names;
  while (!listing.at_end()) names.push_back(listing.read_string_field());
  // The space sorts " lead.kla" before "2.kla", but reading the field back drops it.
  EXPECT_EQ(names, (std::vector<std::string>{"lead.kla", "2.kla", "dir.txt", "movie.wav"}));
}

TEST(CommandShell, DelRemovesOnlyThePlaylistAndTheListing) {
  TempFolder folder;
  for (const char* name : {"playlist.txt", "dir.txt", "1.kla", "*.kla", "x"}) write_file(name, "");
  ::mkdir("frames", 0755);
  // No wildcard is expanded, and even the file literally named "*.kla" stays.
  for (const char* line : {"del *.kla", "del frames", "del missing.txt", "del 1.kla", "del 1.kla & del x"})
    common::run_command(line);
  EXPECT_EQ(common::folder_listing(), "*.kla\r\n1.kla\r\ndir.txt\r\nframes\r\nplaylist.txt\r\nx\r\n");
  common::run_command("del playlist.txt");
  common::run_command("del dir.txt");
  EXPECT_EQ(common::folder_listing(), "*.kla\r\n1.kla\r\nframes\r\nx\r\n");
}

TEST(CommandShell, OtherLinesDoNothing) {
  TempFolder folder;
  write_file("x", "");
  for (const char* line :
       {"", "dir", "dir /b", "dir /b > other.txt", "del", "del ", "rm x", "DEL x", "dir /b > dir.txt; rm x"})
    common::run_command(line);
  EXPECT_TRUE(exists("x"));
  EXPECT_EQ(common::folder_listing(), "x\r\n");
}

}  // namespace
