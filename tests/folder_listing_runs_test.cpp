// Whole runs of both programs on folders whose listing or names a Linux
// folder can hold: a listing that cannot be written, names whose fields the
// listing cannot carry, and UTF-8 names.
#include <gtest/gtest.h>

#include <dirent.h>

#include <set>
#include <string>
#include <vector>

#include "common/file_faults.h"
#include "support/listquill_run.h"
#include "support/mainroad_fixture.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::exists;
using testing_support::read_file;
using testing_support::TempFolder;
using testing_support::write_file;

const std::string kStaleListing = "old1.kla\r\nold2.kla\r\nold3.kla\r\n";
// The listing's open comes first and its writes follow: operation 2 is the
// write of the first name, as on a full disk.
constexpr std::int64_t kFirstListingWrite = 2;

/// The names of the working folder as the system holds them.
std::set<std::string> folder_entries() {
  std::set<std::string> names;
  DIR* folder = ::opendir(".");
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  ::closedir(folder);
  return names;
}

void pictures(const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) write_file(names[i], testing_support::koala_picture(static_cast<int>(i)));
}

/// A whole run of Reelstow without audio; gives every screen it showed.
struct ReelstowRun {
  testing_support::RecordingFrontEnd front_end;
  std::string screen;
};

void run_reelstow(ReelstowRun& run, const char* language, const std::string& name) {
  testing_support::plain_run(run.front_end, language, name, "1");
  run.screen = testing_support::run_reelstow(run.front_end);
}

using testing_support::run_listquill;

// An old dir.txt listing other pictures is never read when the listing
// cannot be written in full: in a folder without write permission, and on a
// full disk, where the listing would be cut short.
TEST(ListingRuns, ReelstowStopsAtAListingItCouldNotWrite) {
  struct Case {
    const char* what;
    const char* language;
    bool read_only_folder;
    const char* lines;
  };
  const Case cases[] = {
      {"no write permission", "de", true,
       "Dateien werden analysiert. Bitte warten.\nDie Ordnerliste dir.txt konnte nicht erstellt oder gelesen werden!\n"
       "Videodatei kann nicht erstellt werden.\n\nDieses Fenster kann nun geschlossen werden."},
      {"no write permission", "en", true,
       "Files are beeing analyzed. Please wait.\nThe folder listing dir.txt could not be made or read!\n"
       "Video file cannot be created.\n\nYou can close this window now."},
      {"full disk", "en", false,
       "Files are beeing analyzed. Please wait.\nThe folder listing dir.txt could not be made or read!\n"
       "Video file cannot be created.\n\nYou can close this window now."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.language);
    TempFolder folder;
    pictures({"p0.kla", "p1.kla", "p2.kla", "p3.kla", "p4.kla"});
    write_file("dir.txt", kStaleListing);
    ReelstowRun run;
    if (c.read_only_folder) {
      const auto user = testing_support::OrdinaryUser::in_read_only_folder(folder);
      run_reelstow(run, c.language, "clip");
    } else {
      const common::FileFaults full_disk(kFirstListingWrite);
      run_reelstow(run, c.language, "clip");
    }
    EXPECT_NE(run.screen.find(c.lines), std::string::npos) << run.screen;
    EXPECT_TRUE(run.front_end.errors_shown().empty()) << "no error dialog";
    EXPECT_FALSE(exists("clip.reu"));
    if (c.read_only_folder) {
      EXPECT_EQ(read_file("dir.txt"), kStaleListing);
    }
  }
}

TEST(ListingRuns, ListquillStopsAtAListingItCouldNotWriteAndLeavesNoPlaylist) {
  const std::string message =
      "\n\nFehler: die Ordnerliste dir.txt kann nicht erstellt oder gelesen werden !\n"
      "Error : the folder listing dir.txt cannot be made or read !\n\n"
      "Dieses Fenster kann nun geschlossen werden.\nThis window can now be closed.";
  {
    SCOPED_TRACE("full disk");
    TempFolder folder;
    for (const char* name : {"1.bmp", "2.bmp", "3.bmp"}) write_file(name, "");
    write_file("dir.txt", "1.bmp\r\n");
    write_file("playlist.txt", " 0 \r\n");
    std::string screen;
    {
      const common::FileFaults full_disk(kFirstListingWrite);
      screen = run_listquill();
    }
    EXPECT_NE(screen.find(message), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Playlist"), std::string::npos) << screen;
    EXPECT_EQ(folder_entries(), (std::set<std::string>{"1.bmp", "2.bmp", "3.bmp"}));
  }
  {
    SCOPED_TRACE("no write permission");
    TempFolder folder;
    for (const char* name : {"1.bmp", "2.bmp", "3.bmp"}) write_file(name, "");
    write_file("dir.txt", "1.bmp\r\n");
    std::string screen;
    {
      const auto user = testing_support::OrdinaryUser::in_read_only_folder(folder);
      screen = run_listquill();
    }
    EXPECT_NE(screen.find(message), std::string::npos) << screen;
    EXPECT_EQ(read_file("dir.txt"), "1.bmp\r\n");
    EXPECT_FALSE(exists("playlist.txt"));
  }
}

// An output name of a blank, a double quote and x makes the file ` "x.reu`,
// whose field would read on across every name after it; the next run in the
// folder still finds every picture. A name holding a Ctrl-Z, which would end
// the reading of the listing, is left out as well.
TEST(ListingRuns, ReelstowMakesANameTheNextRunCanReadPast) {
  TempFolder folder;
  pictures({"p0.kla", "p1.kla", "p2.kla"});
  write_file("\x1a.kla", testing_support::koala_picture(9));
  {
    ReelstowRun first;
    run_reelstow(first, "e", " \"x");
    EXPECT_TRUE(first.front_end.shows(" 3 .kla files found.")) << first.screen;
  }
  ASSERT_TRUE(exists(" \"x.reu"));
  ReelstowRun second;
  run_reelstow(second, "e", "clip");
  EXPECT_TRUE(second.front_end.shows(" 3 .kla files found.")) << second.screen;
  EXPECT_TRUE(second.front_end.shows(" 3 images were stored into the reu file.")) << second.screen;
  EXPECT_NE(second.screen.find("The file clip.reu can now be played"), std::string::npos) << second.screen;
  EXPECT_EQ(read_file("clip.reu").size(), 16777216u);
}

// A picture beside a name that would read as its name (the same name with a
// blank in front, or behind a comma) goes into the image once.
TEST(ListingRuns, ReelstowTakesAPictureOnceBesideANameThatWouldReadAsIt) {
  TempFolder folder;
  pictures({"01.kla", " 01.kla", "02.kla", "teil,02.kla", "03.kla\t"});
  ReelstowRun run;
  run_reelstow(run, "e", "clip");
  EXPECT_TRUE(run.front_end.shows(" 2 .kla files found.")) << run.screen;
  EXPECT_TRUE(run.front_end.shows(" 2 images were stored into the reu file.")) << run.screen;
  EXPECT_TRUE(run.front_end.errors_shown().empty());
  EXPECT_EQ(read_file("dir.txt"), "01.kla\r\n02.kla\r\ndir.txt\r\n");
  const std::string image = read_file("clip.reu");
  ASSERT_EQ(image.size(), 16777216u);
  // Five header records, then the frame index: the last byte of an entry is
  // the picture's background colour, its seed.
  EXPECT_EQ(image[80 + 3], 0) << "frame 0 shows 01.kla";
  EXPECT_EQ(image[80 + 7], 2) << "frame 1 shows 02.kla";
}

TEST(ListingRuns, ListquillReadsPastNamesTheListingCannotCarry) {
  TempFolder folder;
  for (const char* name : {"1.bmp", "2.bmp", "4.bmp", "\"0.bmp", "1\x1a.bmp", "2\r.bmp", " 1.bmp", "teil,2.bmp",
                           "4.bmp\t", "3.bmp "})
    write_file(name, "");
  const std::string screen = run_listquill();
  EXPECT_EQ(read_file("playlist.txt"), " 0 \r\n 1 \r\n 1 \r\n 2 \r\n");
  EXPECT_NE(screen.find(" 3 bmp files found,\n 4 playlist entries created."), std::string::npos) << screen;
}

// UTF-8 names of the folder come to the program in code page 437 and go back
// as UTF-8: the pictures in the byte order of their UTF-8 names (A-umlaut
// C3 84 before u-umlaut C3 BC), the WAV file shown and read under its name,
// and a typed output name with an umlaut (code page 437 0x84) made as its
// UTF-8 name, the variant files copied under theirs. A name that is no UTF-8
// is no picture of the video.
TEST(ListingRuns, Utf8NamesCrossIntoCodePage437AndBack) {
  TempFolder folder;
  write_file("\xc3\xbc.kla", testing_support::koala_picture(9));
  write_file("\xc3\x84.kla", testing_support::koala_picture(5));
  write_file("latin\xe4.kla", testing_support::koala_picture(1));
  write_file("t\xc3\xb6n.wav", testing_support::wav_file({}));
  ReelstowRun run;
  run.front_end.type("e").type_line("B\x84r").type("1").type_line("3").type("1").type("1").type("1").type_line("0");
  run.front_end.type("n").type("n").type("4").type("x");
  run.screen = testing_support::run_reelstow(run.front_end);

  EXPECT_TRUE(run.front_end.shows(" 2 .kla files found.\n wav file t\x94n.wav found.")) << run.screen;
  EXPECT_NE(run.screen.find("The file B\x84r_6581.reu can now be played"), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("The file B\x84r_8580.reu can now be played"), std::string::npos) << run.screen;
  EXPECT_TRUE(run.front_end.errors_shown().empty());
  EXPECT_EQ(folder_entries(), (std::set<std::string>{"\xc3\xbc.kla", "\xc3\x84.kla", "latin\xe4.kla", "t\xc3\xb6n.wav",
                                                     "dir.txt", "B\xc3\xa4r_6581.reu", "B\xc3\xa4r_8580.reu"}));
  EXPECT_EQ(read_file("dir.txt"), "dir.txt\r\nt\x94n.wav\r\n\x8e.kla\r\n\x81.kla\r\n");
  const std::string image = read_file("B\xc3\xa4r_6581.reu");
  ASSERT_EQ(image.size(), 16777216u);
  // Six header records, then the frame index: the last byte of an entry is
  // the picture's background colour, its seed.
  EXPECT_EQ(image[96 + 3], 5) << "frame 0 shows the A-umlaut picture";
  EXPECT_EQ(image[96 + 7], 9) << "frame 1 shows the u-umlaut picture";
}

}  // namespace
