/*
 * Runs folder analysis and then playlist reading on files written for each test, and checks the
 * State they fill, the lines on the screen and whether the run may go on. A test creates its
 * TempFolder first, because the files are written and read under bare names, then writes the
 * files, makes a StepBench and calls analyse. The order of the two steps matters, since playlist
 * entries are checked against the number of pictures found. The last test uses run_reelstow
 * instead, because it varies the keys pressed before these steps are reached.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/scripted_front_end.h"
#include "reelstow/steps.h"
#include "support/mainroad_fixture.h"
#include "support/temp_folder.h"

using testing_support::StepBench;
using testing_support::TempFolder;
using testing_support::write_file;

namespace {

/// Runs folder analysis and playlist reading; returns true when the run goes on.
bool analyse(StepBench& bench, const char* language = "en") {
  reelstow::State& s = bench.in(language);
  try {
    reelstow::folder_analysis(s);
    reelstow::playlist_reading(s);
  } catch (const reelstow::EndRun&) {
    // Only EndRun counts as a stop; an exception of another type leaves this function and fails
    // the test.
    return false;
  }
  return true;
}

/// True when the screen begins with exactly these lines.
bool starts_with_lines(const std::string& screen, const std::string& lines) {
  // The comparison takes in the line end, so a last line with more text behind it does not match.
  // A screen shorter than the expected lines compares unequal without reading past its end.
  return screen.compare(0, lines.size() + 1, lines + "\n") == 0;
}

/// `count` playlist lines as the playlist tool writes them, all naming picture 0.
std::string playlist_lines(int count) {
  std::string text;
  // Picture 0 exists as soon as the folder holds one picture, so these lines pass the range check
  // and only their number decides the outcome.
  for (int i = 0; i < count; ++i) text += " 0 \r\n";
  return text;
}

TEST(FolderAnalysis, CollectsKoalaNamesInListingOrderAndTheLastWavName) {
  TempFolder folder;
  // b.kla is written before a.kla, so the expected order cannot come from the order of creation.
  // CLIP.KLA and clip.Kla show that the ending must be lower case, and clip.kla.bak that it must
  // stand at the end of the name.
  for (const char* name : {"b.kla", "a.kla", "CLIP.KLA", "clip.Kla", "clip.kla.bak", "a.wav", "z.wav", "zz.wav,d.kla"})
    write_file(name, "");
  StepBench bench;
  ASSERT_TRUE(analyse(bench));
  const reelstow::State& s = *bench.state;
  EXPECT_EQ(s.ANZAHL_KLA, 2) << "a name with a comma is not listed: neither of its pieces is collected";
  // KLA_NAME is filled from index 1, while playlist entries number the same pictures from 0.
  EXPECT_EQ(s.KLA_NAME[1], "a.kla");
  EXPECT_EQ(s.KLA_NAME[2], "b.kla");
  EXPECT_EQ(s.WAV_GEFUNDEN, 1);
  EXPECT_EQ(s.WAV_NAME, "z.wav");
  EXPECT_EQ(s.ANZAHL_METAZEILEN, 5);
  EXPECT_TRUE(testing_support::exists("dir.txt")) << "the listing stays in the folder";
  EXPECT_TRUE(starts_with_lines(bench.screen(),
                                "Files are beeing analyzed. Please wait.\n"
                                " 2 .kla files found.\n"
                                " wav file z.wav found.\n"
                                " No playlist found."));
}

TEST(FolderAnalysis, StopsCollectingAtTheThreeThousandthKoalaName) {
  TempFolder folder;
  // The loop makes 3001 pictures. Starting at 10000 keeps the numbers at five digits, so name
  // order equals number order: p10000.kla is the first, p12999.kla the 3000th, and p13000.kla is
  // one too many. q.wav sorts behind them all.
  for (int i = 0; i <= 3000; ++i) write_file("p" + std::to_string(10000 + i) + ".kla", "");
  write_file("q.wav", "");
  StepBench bench;
  ASSERT_TRUE(analyse(bench, "de"));
  EXPECT_EQ(bench.state->ANZAHL_KLA, 3000);
  EXPECT_EQ(bench.state->KLA_NAME[3000], "p12999.kla");
  EXPECT_EQ(bench.state->WAV_GEFUNDEN, 0) << "a .wav name after the 3000th Koala name is not read";
  // Without a playlist each picture gets one entry in its own order: entry n holds n - 1, so entry
  // 3000 holds 2999.
  EXPECT_EQ(bench.state->ANZAHL_PL_EINTRAEGE, 3000);
  EXPECT_EQ(bench.state->PLAYLIST[3000], 2999);
  EXPECT_TRUE(starts_with_lines(bench.screen(),
                                "Dateien werden analysiert. Bitte warten.\n"
                                " 3000 .kla-Dateien wurden gefunden.\n"
                                " Keine wav-Datei gefunden.\n"
                                " Keine Playlist gefunden."));
}

TEST(FolderAnalysis, StopsWithoutKoalaPicture) {
  TempFolder folder;
  write_file("clip.wav", "");
  for (const char* language : {"de", "en"}) {
    StepBench bench;
    EXPECT_FALSE(analyse(bench, language));
    // Rows count from 1, and row 2 is directly below the line asking to wait. A find result of 0
    // means the message starts at the left edge. The WAV file alone is not enough to go on.
    EXPECT_EQ(bench.console.window().row_text(2).find(std::string(language) == "de"
                                                          ? "Keine Koala-Bilder im Ordner gefunden! Videodatei kann nicht erstellt werden."
                                                          : "No Koala images found in the folder! Video file cannot be created."),
              0u);
  }
}

TEST(FolderAnalysis, StopsWhenTheListingCannotBeMade) {
  TempFolder folder;
  write_file("a.kla", "");
  // A folder that already bears the name dir.txt keeps the listing file from being created.
  std::filesystem::create_directory("dir.txt");
  StepBench bench;
  EXPECT_FALSE(analyse(bench));
  EXPECT_TRUE(starts_with_lines(bench.screen(),
                                "Files are beeing analyzed. Please wait.\n"
                                "The folder listing dir.txt could not be made or read!\n"
                                "Video file cannot be created."));
  // The step reports this failure in its own words on the screen, so the error dialog must stay
  // closed.
  EXPECT_TRUE(bench.front_end.errors_shown().empty());
}

TEST(PlaylistReading, ReadsEntriesSeparatedByLineEndsBlanksAndCommas) {
  TempFolder folder;
  for (const char* name : {"a.kla", "b.kla", "c.kla"}) write_file(name, "");
  // The second line alone gives three entries, two parted by a blank and one by a comma. The -1 is
  // counted and stored like the others.
  write_file("playlist.txt", " 2 \r\n 0 1,2\r\n-1\r\n");
  StepBench bench;
  ASSERT_TRUE(analyse(bench));
  const reelstow::State& s = *bench.state;
  EXPECT_EQ(s.ANZAHL_PL_EINTRAEGE, 5);
  EXPECT_EQ(s.PLAYLIST_VORH, 1);
  EXPECT_EQ((std::array<float, 5>{s.PLAYLIST[1], s.PLAYLIST[2], s.PLAYLIST[3], s.PLAYLIST[4], s.PLAYLIST[5]}),
            (std::array<float, 5>{2, 0, 1, 2, -1}));
  EXPECT_EQ(bench.console.window().row_text(4).substr(0, 26), " 5 playlist entries found.");
}

TEST(PlaylistReading, LimitsAndStops) {
  struct Case {
    const char* what;
    std::string playlist;
    bool goes_on;
    const char* line;  // the last line printed before ENDE, or the count line
  };
  // Three pictures have the numbers 0 to 2, so 2 passes, while 3 and 2.5 stop the run; rounding
  // 2.5 to 2 first would let it through. At the limit, whatever follows entry 65535 stops the run,
  // even blanks without a number, whereas the same blanks after two entries merely end the list.
  const Case cases[] = {
      {"65535 entries", playlist_lines(65535), true, " 65535 playlist entries found."},
      {"65536 entries", playlist_lines(65536), false, "Playlist must not have more than 65535 entrys!"},
      {"65535 entries and an empty line", playlist_lines(65535) + "\r\n", false,
       "Playlist must not have more than 65535 entrys!"},
      {"65535 entries and trailing blanks", playlist_lines(65535) + "   ", false,
       "Playlist must not have more than 65535 entrys!"},
      {"trailing blanks end the list", " 1 \r\n 2 \r\n   ", true, " 2 playlist entries found."},
      {"largest entry is the highest picture number", " 2 \r\n 0 \r\n", true, " 2 playlist entries found."},
      {"entry equal to the number of pictures", " 3 \r\n 0 \r\n", false, "Video file cannot be created."},
      {"2.5 compared unrounded", " 2.5 \r\n", false, "Video file cannot be created."},
      {"empty playlist", "", false, "Video file cannot be created."},
      {"blanks only", "    ", false, "Video file cannot be created."},
  };
  TempFolder folder;
  for (const char* name : {"a.kla", "b.kla", "c.kla"}) write_file(name, "");
  for (const Case& c : cases) {
    write_file("playlist.txt", c.playlist);
    StepBench bench;
    EXPECT_EQ(analyse(bench), c.goes_on) << c.what;
    const std::string screen = bench.screen();
    EXPECT_NE(screen.find(c.line), std::string::npos) << c.what << "\n" << screen;
    // The count that breaks the limit must not be printed as a number of entries found.
    EXPECT_EQ(screen.find("65536"), std::string::npos) << c.what;
    EXPECT_TRUE(bench.front_end.errors_shown().empty()) << c.what;
  }
}

TEST(PlaylistReading, StopMessagesStandAfterAnEmptyLine) {
  struct Case {
    std::string playlist;
    const char* language;
    std::string lines;
  };
  const Case cases[] = {
      {" 3 \r\n", "de",
       "\nIn der Playlist existieren hoehere Bildnummern als Koalabilder gefunden wurden!\n"
       "Videodatei kann nicht erstellt werden."},
      {" 3 \r\n", "en",
       "\nPlaylist contains image numbers higher than the number of koala images found!\n"
       "Video file cannot be created."},
      {"", "de", "\nDie Playlist enthaelt keine Eintraege!\nVideodatei kann nicht erstellt werden."},
      {"", "en", "\nPlaylist contains no entries!\nVideo file cannot be created."},
      {playlist_lines(65536), "de", "\nPlaylist darf nicht mehr als 65535 Eintraege haben!"},
  };
  TempFolder folder;
  for (const char* name : {"a.kla", "b.kla", "c.kla"}) write_file(name, "");
  for (const Case& c : cases) {
    write_file("playlist.txt", c.playlist);
    StepBench bench;
    EXPECT_FALSE(analyse(bench, c.language));
    const std::string screen = bench.screen();
    // The full stop ends the line printed before, and each expected text begins with a line end of
    // its own, so together they demand one empty line in between.
    EXPECT_NE(screen.find(".\n" + c.lines + "\n"), std::string::npos) << screen;
  }
}

TEST(PlaylistReading, AnOverflowNamesTheSameLineHoweverTheLanguageKeyWasPressed) {
  TempFolder folder;
  write_file("a.kla", "");
  // 1E999 is beyond the range of a float and raises the overflow; the valid entry before it lets
  // reading get under way first.
  write_file("playlist.txt", " 0 \r\n 1E999 \r\n");
  const struct {
    const char* what;
    int idle_waits;
    // In the last case x and 1 are not language keys, so the program keeps waiting until E
    // arrives.
    const char* keys;
  } cases[] = {{"at once", 0, "e"}, {"after a while", 40, "e"}, {"after other keys", 7, "x1E"}};
  std::vector<std::string> dialogs;
  for (const auto& c : cases) {
    common::ScriptedFrontEnd front_end;
    front_end.idle(c.idle_waits).type(c.keys).answer_dialogs({false});
    testing_support::run_reelstow(front_end);
    EXPECT_EQ(front_end.errors_shown(), std::vector<int>{common::kOverflow}) << c.what;
    dialogs.push_back(front_end.last_dialog_text());
  }
  EXPECT_TRUE(dialogs.front().starts_with("Line: ")) << dialogs.front();
  // Comparing whole dialog texts with the first one shows that the reported line does not depend
  // on how often the program waited for a key.
  EXPECT_EQ(dialogs, std::vector<std::string>(std::size(cases), dialogs.front()));
}

}  // namespace
