// Whole runs of Reelstow and of Listquill in which one file operation fails:
// the first, the second, the third ... until a run meets no fault. Every run
// must end through ENDE, leave either a complete image or none, every text
// file it writes either complete or not at all (never a temporary file), and
// touch nothing else in the folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/command_shell.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/file_faults.h"
#include "common/scripted_front_end.h"
#include "common/binary_file.h"
#include "common/file_operations.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "listquill/listquill.h"
#include "support/error_log_fixture.h"
#include "support/mainroad_fixture.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr std::size_t kImageSize = 16'777'216;
constexpr std::int64_t kMostRuns = 200;

/// What one run with a failing operation left behind.
struct FaultRun {
  std::int64_t fail_at = 0;
  bool fault_met = false;
  std::size_t dialogs = 0;
  /// The image's hash, or none when no image was left.
  std::optional<std::size_t> image;
  /// The user was told of a skipped picture or by a dialog.
  bool told = false;
  /// The run stopped at the folder listing.
  bool listing_refused = false;
};

/// A folder to run in: writes its files into the working folder.
using FolderSetup = std::function<void()>;
/// The keys of the whole run.
using RunKeys = std::function<void(common::ScriptedFrontEnd&)>;

/// The text files a run writes besides dir.txt, with their complete bytes.
using WrittenFiles = std::map<std::string, std::string>;

/// Checks what the run left in the folder: a complete image or none, each
/// written file complete or missing (and then told of in a run that made
/// its image), and nothing else changed. Gives the image's hash.
std::optional<std::size_t> check_folder(const std::map<std::string, std::string>& before, bool completed,
                                        const WrittenFiles& written,
                                        const testing_support::RecordingFrontEnd& front_end) {
  std::map<std::string, std::string> after = testing_support::folder_files();
  std::optional<std::size_t> image;
  if (after.count("clip.reu") == 1) {
    const std::string& bytes = after["clip.reu"];
    EXPECT_EQ(bytes.size(), kImageSize) << "no partial image stays";
    EXPECT_EQ(bytes.substr(0, 15), "VANDORELIX06REU") << "the header records were written";
    image = std::hash<std::string>{}(bytes);
  }
  EXPECT_EQ(completed, image.has_value()) << "the completion message names the image that is there";
  after.erase("clip.reu");
  after.erase("dir.txt");
  for (const auto& [name, bytes] : written) {
    if (after.count(name) == 1) {
      EXPECT_EQ(after[name], bytes) << name << " stands complete or not at all";
      after.erase(name);
    } else if (completed) {
      EXPECT_TRUE(front_end.shows(name + " cannot be written.")) << name << " was left out silently";
    }
  }
  EXPECT_EQ(after, before) << "nothing else in the folder is touched";
  return image;
}

/// Runs Reelstow in a fresh folder with operation `fail_at` failing, and
/// checks that the run ended soundly.
FaultRun run_with_fault(std::int64_t fail_at, const FolderSetup& setup, const RunKeys& keys,
                        const WrittenFiles& written) {
  testing_support::TempFolder folder;
  setup();
  const std::map<std::string, std::string> before = testing_support::folder_files();
  testing_support::RecordingFrontEnd front_end;
  keys(front_end);
  FaultRun run;
  run.fail_at = fail_at;
  std::string screen;
  {
    common::FileFaults faults(fail_at);
    screen = testing_support::run_reelstow(front_end);
    run.fault_met = faults.fault_met();
  }
  run.dialogs = front_end.errors_shown().size();
  for (const int number : front_end.errors_shown())
    EXPECT_TRUE(number == common::kPermissionDenied || number == common::kPathFileAccessError)
        << "only the failed operation itself is reported, not error " << number;
  EXPECT_NE(screen.find("\nYou can close this window now."), std::string::npos) << screen;
  run.told = run.dialogs > 0 || front_end.shows("is damaged and will be skipped.");
  run.listing_refused = front_end.shows("The folder listing dir.txt could not be made or read!");
  run.image = check_folder(before, screen.find("The file clip.reu can now be played") != std::string::npos, written,
                           front_end);
  return run;
}

/// The file operations of writing the folder listing of the folder `setup` makes.
std::int64_t listing_operations(const FolderSetup& setup) {
  testing_support::TempFolder folder;
  setup();
  const common::FileFaults counted(INT64_MAX);
  common::run_command("dir /b > dir.txt");
  return counted.operations();
}

/// Fails the first, second, third ... file operation of the run until a run
/// meets no fault; that last run must make the image without a dialog, and
/// every faulted run that made an image of other bytes must have told the
/// user. A run whose listing was not written in full stops at the listing,
/// without a dialog. Gives the count of faulted runs.
std::int64_t fault_every_operation(const FolderSetup& setup, const RunKeys& keys, const WrittenFiles& written = {}) {
  const std::int64_t listing = listing_operations(setup);
  std::vector<FaultRun> faulted;
  for (std::int64_t fail_at = 1; fail_at <= kMostRuns; ++fail_at) {
    SCOPED_TRACE("file operation " + std::to_string(fail_at) + " fails");
    const FaultRun run = run_with_fault(fail_at, setup, keys, written);
    if (fail_at <= listing) {
      EXPECT_TRUE(run.listing_refused && !run.image && run.dialogs == 0) << "a listing not written in full is read";
    }
    if (run.fault_met) {
      faulted.push_back(run);
      continue;
    }
    EXPECT_EQ(run.dialogs, 0u);
    EXPECT_TRUE(run.image.has_value());
    std::size_t dialogs = 0;
    for (const FaultRun& f : faulted) {
      dialogs += f.dialogs;
      const bool other_image = f.image.has_value() && f.image != run.image;
      EXPECT_TRUE(f.told || !other_image) << "operation " << f.fail_at << " changed the image silently";
    }
    ::testing::Test::RecordProperty("error_dialogs_of_faulted_runs", std::to_string(dialogs));
    return fail_at - 1;
  }
  ADD_FAILURE() << "every one of " << kMostRuns << " runs met a fault";
  return kMostRuns;
}

/// One file operation made to fail, and the error it must report.
struct SeamCase {
  const char* operation;
  std::int64_t fail_at;
  std::function<void()> run;
  int error;
};

// The failed operation reports what the system's refusal would: a refused
// open is error 70 and leaves the file closed, a failed read, write or
// rename is 75.
TEST(FileFaults, TheFailedOperationReportsAsTheSystemWould) {
  const std::vector<SeamCase> cases = {
      {"text open", 1, [] { EXPECT_FALSE(common::TextReader("notes.txt").is_open()); }, common::kPermissionDenied},
      {"text read", 2, [] { EXPECT_TRUE(common::TextReader("notes.txt").is_open()); }, common::kPathFileAccessError},
      {"text write", 2, [] { common::TextWriter("notes.txt").write_text_item("x"); }, common::kPathFileAccessError},
      {"text rename", 3,
       [] {
         common::TextWriter file("notes.txt");
         file.write_text_item("x");
         file.close();
         EXPECT_EQ(testing_support::read_file("notes.txt"), "kept");
       },
       common::kPathFileAccessError},
      {"binary read", 2, [] { EXPECT_EQ(common::BinaryFile("notes.txt").read_run(0, 2), std::string(2, '\0')); },
       common::kPathFileAccessError},
      {"binary write", 2, [] { common::BinaryFile("notes.txt").write_run(0, "x"); }, common::kPathFileAccessError},
      {"zeros reserved", 2, [] { common::BinaryFile("image.reu").write_zeros(10); }, common::kPathFileAccessError},
  };
  for (const SeamCase& c : cases) {
    SCOPED_TRACE(c.operation);
    testing_support::TempFolder folder;
    testing_support::write_file("notes.txt", "kept");
    testing_support::ErrorLog log;
    common::FileFaults faults(c.fail_at);
    c.run();
    EXPECT_TRUE(faults.fault_met());
    EXPECT_EQ(log.numbers, std::vector<int>{c.error});
  }
}

TEST(FileFaults, CountsOperationsWithoutFailingBeforeTheArmedOne) {
  testing_support::TempFolder folder;
  testing_support::ErrorLog log;
  common::FileFaults faults(10);
  std::string bytes(4, '\0');
  testing_support::write_file("notes.txt", "kept");
  EXPECT_TRUE(common::read_file_of_length("notes.txt", bytes));
  EXPECT_EQ(bytes, "kept");
  EXPECT_EQ(faults.operations(), 2) << "an open and a read";
  EXPECT_FALSE(faults.fault_met());
  EXPECT_TRUE(log.numbers.empty());
}

void three_pictures() { testing_support::write_koala_pictures(3); }

TEST(FileFaults, EveryFailedFileOperationOfARunWithoutAudioEndsSoundly) {
  const std::int64_t faulted = fault_every_operation(three_pictures, [](common::ScriptedFrontEnd& front_end) {
    testing_support::plain_run(front_end, "e", "clip", "1");
  });
  EXPECT_GT(faulted, 10);
}

void pictures_and_wav() {
  three_pictures();
  testing_support::WavLayout layout;
  for (std::size_t i = 0; i < layout.samples.size(); ++i) layout.samples[i] = static_cast<char>(i % 256);
  testing_support::write_file("clip.wav", testing_support::wav_file(layout));
}

TEST(FileFaults, EveryFailedFileOperationOfARunWithAudioEndsSoundly) {
  const std::int64_t faulted = fault_every_operation(pictures_and_wav, [](common::ScriptedFrontEnd& front_end) {
    testing_support::audio_run(front_end, "1");
  });
  EXPECT_GT(faulted, 10);
}

// The info screen, chapters and audio jump marks are typed, so that
// infoscreen.txt, chapters.txt and chapters_audio.txt are written: a failed
// open, write or rename of each leaves none of it, said once.
TEST(FileFaults, EveryFailedFileOperationOfARunThatWritesTheReuseFilesEndsSoundly) {
  const std::int64_t faulted = fault_every_operation(
      pictures_and_wav, [](common::ScriptedFrontEnd& front_end) { testing_support::reuse_files_run(front_end, ""); },
      testing_support::reuse_files_written());
  EXPECT_GT(faulted, 20);
}

// Listquill ends every faulted run with one message of its own, never a
// dialog, and leaves no playlist.txt (the old one is gone too); the run
// without a fault writes the whole playlist.
TEST(FileFaults, EveryFailedFileOperationOfListquillEndsWithOneMessageAndNoPlaylist) {
  const std::map<std::string, std::string> frames = {{"1.bmp", ""}, {"2.bmp", ""}, {"5.bmp", ""}};
  const std::string not_created = "Fehler: playlist.txt kann nicht erstellt werden !\n"
                                  "Error : playlist.txt cannot be created !\n";
  int playlist_refused = 0;
  for (std::int64_t fail_at = 1; fail_at <= kMostRuns; ++fail_at) {
    SCOPED_TRACE("file operation " + std::to_string(fail_at) + " fails");
    testing_support::TempFolder folder;
    for (const auto& [name, bytes] : frames) testing_support::write_file(name, bytes);
    testing_support::write_file("playlist.txt", " 9 \r\n");
    common::ScriptedFrontEnd front_end;
    front_end.type("x");
    common::Console console(front_end);
    bool fault_met = false;
    {
      common::FileFaults faults(fail_at);
      testing_support::run_program(listquill::run, console);
      fault_met = faults.fault_met();
    }
    const std::string screen = testing_support::screen_text(console.window());
    EXPECT_TRUE(front_end.errors_shown().empty());
    EXPECT_NE(screen.find("\nThis window can now be closed."), std::string::npos) << screen;
    std::map<std::string, std::string> files = testing_support::folder_files();
    if (!fault_met) {
      EXPECT_NE(screen.find("playlist entries created."), std::string::npos) << screen;
      EXPECT_EQ(files["playlist.txt"], " 0 \r\n 1 \r\n 1 \r\n 1 \r\n 2 \r\n");
      files.erase("playlist.txt");
      EXPECT_EQ(files, frames);
      break;
    }
    EXPECT_EQ(screen.find("Playlist created."), std::string::npos) << screen;
    EXPECT_EQ(testing_support::count_of(screen, "Error :"), 1u) << screen;
    EXPECT_EQ(files, frames) << "no playlist.txt, no dir.txt, no temporary file";
    if (screen.find(not_created) != std::string::npos) ++playlist_refused;
  }
  EXPECT_EQ(playlist_refused, 7) << "the playlist's open, each of its five entries and its rename";
}

}  // namespace
