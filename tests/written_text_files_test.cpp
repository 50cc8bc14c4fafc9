// The text files the programs write (dir.txt, playlist.txt, infoscreen.txt,
// chapters.txt, chapters_audio.txt) in folders as Linux has them: a symbolic
// link of their name, a name that cannot be written, a reuse file that
// cannot be read. Whole runs of the programs in a fresh folder; then the
// files left and their bytes, and what the window said.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/listquill_run.h"
#include "support/mainroad_fixture.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace {

using testing_support::folder_files;
using testing_support::read_file;
using testing_support::write_file;
using Files = std::map<std::string, std::string>;

const std::vector<std::string> kReuseFiles = {"infoscreen.txt", "chapters.txt", "chapters_audio.txt"};

const Files& kWrittenReuseFiles = testing_support::reuse_files_written();

const char* const kImageMade = "The file clip.reu can now be played";

/// Three Koala pictures and a WAV file of 1000 samples.
void pictures_and_wav() {
  for (int i = 0; i < 3; ++i) write_file("p" + std::to_string(i) + ".kla", testing_support::koala_picture(i));
  write_file("clip.wav", testing_support::wav_file({}));
}

/// What a whole run of Reelstow left.
struct ReelstowRun {
  std::string screen;  // the last screen
  testing_support::RecordingFrontEnd front_end;
};

/// Runs Reelstow through the reuse files' dialogue in the current folder.
void run_reelstow(ReelstowRun& run, std::string_view offer_answer) {
  testing_support::reuse_files_run(run.front_end, offer_answer);
  run.screen = testing_support::run_reelstow(run.front_end);
  EXPECT_EQ(run.front_end.keys_left(), 0u) << run.screen;
}

/// The image a run makes in a folder where every file can be written.
std::string image_of_a_sound_run() {
  testing_support::TempFolder folder;
  pictures_and_wav();
  ReelstowRun run;
  run_reelstow(run, "");
  return read_file("clip.reu");
}

/// How often `text` stands in the first screen that shows it.
std::size_t times_shown(const ReelstowRun& run, const std::string& text) {
  return testing_support::count_of(run.front_end.screen_showing(text), text);
}

/// Puts a symbolic link under `name` to a file of the folder "elsewhere".
void link_to_elsewhere(const std::string& name) {
  std::filesystem::create_directory("elsewhere");
  write_file("elsewhere/" + name, "the target of " + name);
  std::filesystem::create_symlink("elsewhere/" + name, name);
}

/// The link's target still holds its own bytes, and the name is a file of its own.
void expect_link_replaced(const std::string& name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(read_file("elsewhere/" + name), "the target of " + name);
  EXPECT_FALSE(std::filesystem::is_symlink(name));
}

TEST(WrittenTextFiles, ReelstowReplacesLinksOfItsTextFilesAndLeavesTheirTargetsAlone) {
  testing_support::TempFolder folder;
  pictures_and_wav();
  link_to_elsewhere("dir.txt");
  for (const std::string& name : kReuseFiles) link_to_elsewhere(name);
  ReelstowRun run;
  run_reelstow(run, "n");

  EXPECT_NE(run.screen.find(kImageMade), std::string::npos) << run.screen;
  EXPECT_TRUE(run.front_end.errors_shown().empty());
  Files files = kWrittenReuseFiles;
  files["dir.txt"] =
      "chapters.txt\r\nchapters_audio.txt\r\nclip.wav\r\ndir.txt\r\nelsewhere\r\ninfoscreen.txt\r\n"
      "p0.kla\r\np1.kla\r\np2.kla\r\n";
  for (const std::string name : {"clip.wav", "clip.reu", "p0.kla", "p1.kla", "p2.kla"}) files[name] = read_file(name);
  EXPECT_EQ(folder_files(), files) << "no temporary file stays";
  expect_link_replaced("dir.txt");
  for (const std::string& name : kReuseFiles) expect_link_replaced(name);
}

using testing_support::run_listquill;

TEST(WrittenTextFiles, ListquillReplacesLinksOfThePlaylistAndTheListing) {
  testing_support::TempFolder folder;
  write_file("1.bmp", "");
  write_file("3.bmp", "");
  link_to_elsewhere("playlist.txt");
  link_to_elsewhere("dir.txt");
  const std::string screen = run_listquill();

  EXPECT_NE(screen.find("Playlist created."), std::string::npos) << screen;
  EXPECT_EQ(folder_files(), (Files{{"1.bmp", ""}, {"3.bmp", ""}, {"playlist.txt", " 0 \r\n 0 \r\n 1 \r\n"}}));
  expect_link_replaced("playlist.txt");
  EXPECT_EQ(read_file("elsewhere/dir.txt"), "the target of dir.txt");
}

struct UnwritableCase {
  const char* what;
  std::function<void()> setup;
  const char* offer_answer;
};

// A reuse file that cannot be written is said once, with what still goes
// into the image, and never through an error dialog; the image is the one a
// folder without the obstacle gives.
TEST(WrittenTextFiles, ReuseFilesThatCannotBeWrittenAreToldOnceAndTheValuesStillGoIntoTheImage) {
  const std::string sound_image = image_of_a_sound_run();
  const UnwritableCase cases[] = {
      {"a folder of each name",
       [] {
         for (const std::string& name : kReuseFiles) std::filesystem::create_directory(name);
       },
       ""},
      {"a read-only file of each name",
       [] {
         for (const std::string& name : kReuseFiles) {
           write_file(name, "kept");
           ::chmod(name.c_str(), 0444);
         }
       },
       "n"},
  };
  for (const UnwritableCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    pictures_and_wav();
    c.setup();
    const Files before = folder_files();
    ReelstowRun run;
    {
      testing_support::OrdinaryUser user(folder);
      run_reelstow(run, c.offer_answer);
    }
    EXPECT_TRUE(run.front_end.errors_shown().empty());
    for (const std::string told : {"infoscreen.txt cannot be written.\nThe info screen still goes into the image.",
                                   "chapters.txt cannot be written.\nThe chapters still go into the image.",
                                   "chapters_audio.txt cannot be written.\n"
                                   "The jump marks of the audio still go into the image."})
      EXPECT_EQ(times_shown(run, told), 1u) << told << "\n" << run.front_end.screen_showing(told);
    EXPECT_NE(run.screen.find(kImageMade), std::string::npos) << run.screen;
    Files after = folder_files();
    EXPECT_TRUE(read_file("clip.reu") == sound_image) << "the image holds the info screen, chapters and marks";
    after.erase("clip.reu");
    after.erase("dir.txt");
    EXPECT_EQ(after, before) << "the reuse files stay as they were";
  }
}

// A reuse file whose offer is taken but that cannot be read says so; its
// values are then typed, and the file gets them.
TEST(WrittenTextFiles, AReuseFileThatCannotBeReadIsToldAndItsValuesAreTyped) {
  testing_support::TempFolder folder;
  pictures_and_wav();
  for (const std::string& name : kReuseFiles) {
    write_file(name, " 5 \r\n");
    ::chmod(name.c_str(), 0222);
  }
  ReelstowRun run;
  {
    testing_support::OrdinaryUser user(folder);
    run_reelstow(run, "y");
  }
  EXPECT_TRUE(run.front_end.errors_shown().empty());
  for (const std::string told : {"infoscreen.txt cannot be read.\nPlease enter the info screen again.",
                                 "\nchapters.txt cannot be read.\nThe values are entered anew.\n",
                                 "\nchapters_audio.txt cannot be read.\nThe values are entered anew.\n"})
    EXPECT_EQ(times_shown(run, told), 1u) << told << "\n" << run.front_end.screen_showing(told);
  EXPECT_EQ(run.screen.find("no value"), std::string::npos);
  EXPECT_NE(run.screen.find(kImageMade), std::string::npos) << run.screen;
  for (const std::string& name : kReuseFiles) {
    ::chmod(name.c_str(), 0644);
    EXPECT_EQ(read_file(name), kWrittenReuseFiles.at(name)) << name;
  }
}

TEST(WrittenTextFiles, ALinkedListingIsReplacedInATerminal) {
  if (!testing_support::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  write_file("p0.kla", testing_support::koala_picture(0));
  link_to_elsewhere("dir.txt");
  link_to_elsewhere("chapters.txt");
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  {
    testing_support::TmuxSession session(folder.path() + "/reelstow");
    ASSERT_TRUE(session.runs({
        {"Please press D for Deutsch or E for English.", "e"},
        {"File name of the Vandorelix (wihtout .reu extension) ?", "clip Enter"},
        {"Please select the image format of the video:", "1"},
        {"Speed (3-255) ?", "3 Enter"},
        {"  3 stop video (last frame keeps beeing displayed)", "3"},
        {"Border color during video playback (0-15) ?", "0 Enter"},
        {"Do you want an info screen to be displayed before the video starts (y/n) ?", "n"},
        {"Do you want to have chapters in the video (y/n) ?", "y"},
        {"instead of reentering the chapters (y/n) ?", "n"},
        {"chapter  1 ?", "0 Enter"},
        {"You can close this window now.", "x"},
    }));
    EXPECT_TRUE(session.ended()) << session.screen();
  }
  EXPECT_EQ(read_file("chapters.txt"), " 0 \r\n");
  EXPECT_EQ(read_file("dir.txt"), "chapters.txt\r\ndir.txt\r\nelsewhere\r\np0.kla\r\nreelstow\r\n");
  expect_link_replaced("dir.txt");
  expect_link_replaced("chapters.txt");
}

}  // namespace
