// Reelstow as a user meets it: the built program in a real terminal (tmux),
// through the whole dialogue of a video without audio.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/playback_fixture.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace {

using testing_support::TmuxSession;

/// The English dialogue of a video of `pictures` pictures without audio from
/// the picture format on: format 1, speed 3, restart, border 0, no info
/// screen, no chapters, and a key for the end.
std::vector<TmuxSession::Exchange> after_the_name(int pictures) {
  // Each pair is a text to wait for on the screen and the keys to send then; empty keys only wait.
  // Choices such as "1" or "n" are taken at a single key press, while numbers need Enter. The
  // picture count appears in the second pair only, and the program's wording stays "images" even
  // for 1.
  return {
      {"Please select the image format of the video:", "1"},
      {" " + std::to_string(pictures) + " images were stored into the reu file.", ""},
      {"Speed (3-255) ?", "3 Enter"},
      {"  3 stop video (last frame keeps beeing displayed)", "1"},
      {"Border color during video playback (0-15) ?", "0 Enter"},
      {"Do you want an info screen to be displayed before the video starts (y/n) ?", "n"},
      {"Do you want to have chapters in the video (y/n) ?", "n"},
      {"You can close this window now.", "x"},
  };
}

/// Three pictures and the WAV file `wav_name` in the current folder, and the
/// program linked into it.
void three_pictures_and_a_wav(const std::string& wav_name) {
  // The current folder must be a fresh one, since create_symlink throws if a reelstow already
  // exists there.
  testing_support::write_koala_pictures(3);
  testing_support::write_file(wav_name, testing_support::wav_file({}));
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
}

TEST(EndToEnd, MakesTheImageThroughTheWholeDialogueInATerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  testing_support::write_koala_pictures(10);
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  {
    // The inner block ends the terminal session before the image is read from disk.
    TmuxSession session(folder.path() + "/reelstow");
    // A failed exchange must stop the test, because each later question appears only after the
    // earlier answers.
    ASSERT_TRUE(session.runs({
        {"Please press D for Deutsch or E for English.", "e"},
        {"File name of the Vandorelix (wihtout .reu extension) ?", "clip Enter"},
    }));
    ASSERT_TRUE(session.runs(after_the_name(10)));
    EXPECT_TRUE(session.ended()) << session.screen();
  }
  const std::string image = testing_support::read_file("clip.reu");
  // The size is asserted first, since substr(64, 16) throws on a string shorter than 64 bytes.
  ASSERT_EQ(image.size(), 16777216u);
  EXPECT_EQ(image.substr(0, 16), std::string("VANDORELIX06REU\x04", 16));
  // The explicit length 16 keeps the zero bytes; without it the expected string would end right
  // after "VIDEO".
  EXPECT_EQ(image.substr(64, 16), std::string("VIDEO\x00\x10\x00\x00\x03\x00\x04\xA0\x01\x73\x18", 16));
}

TEST(EndToEnd, ANamePastedIntoTheEntryIsKeptWhole) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string name = "Ein_Film_mit_einem_Namen_aus_40_Zeichen_";
  ASSERT_EQ(name.size(), 40u);
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "a marked paste" : "a paste without markers");
    testing_support::TempFolder folder;
    testing_support::write_file("p00.kla", testing_support::koala_picture(0));
    std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
    {
      TmuxSession session(folder.path() + "/reelstow");
      // The empty answer waits until the name is asked for, so the paste cannot arrive while the
      // language question is still open.
      ASSERT_TRUE(session.runs({{"Please press D for Deutsch or E for English.", "e"},
                                {"File name of the Vandorelix (wihtout .reu extension) ?", ""}}));
      session.pastes(name, marked);
      // The prompt takes 54 characters and a blank, so 25 characters of the name fill an 80-column
      // line and the other 15 wrap. Enter is sent only after both parts are visible, which proves
      // that no character was lost before the name is confirmed.
      ASSERT_TRUE(session.runs({{"? Ein_Film_mit_einem_Namen_\naus_40_Zeichen_\n", "Enter"}}));  // the echo wraps
      ASSERT_TRUE(session.runs(after_the_name(1)));
      EXPECT_TRUE(session.ended()) << session.screen();
    }
    // Reading the file by the full 40-character name also rules out a name cut short when the
    // image was created.
    EXPECT_EQ(testing_support::read_file(name + ".reu").size(), 16777216u);
  }
}

// The dialogue is left unfinished on purpose of the order check: it stops at the border color, and
// no image is expected. The answer 16 lies just outside 0-15, so the last exchange waits for the
// same question to appear again below it.
TEST(EndToEnd, AsksThePlaybackSettingsOfAVideoWithAudioInTheirOrder) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  three_pictures_and_a_wav("tune.wav");
  TmuxSession session(folder.path() + "/reelstow");
  ASSERT_TRUE(session.runs({
      {"Please press D for Deutsch or E for English.", "e"},
      {" wav file tune.wav found.", "clip Enter"},
      {"Please select the image format of the video:", "4"},
      {"  2... 25.0 fps", ""},
      {"Speed (2-255) ?", "2 Enter"},
      {"What do you want to happen if the player reaches the end of the video ?", "1"},
      {"What should happen to the audio if the video restarts ?", "2"},
      {"What do you want to happen if the player reaches the end of the audio track ?", "1"},
      {"Border color during video playback (0-15) ?", "1 6 Enter"},
      {"Border color during video playback (0-15) ? 16\nBorder color during video playback (0-15) ?", ""},
  }));
  // One capture is searched for all the texts, so their positions can be compared: a smaller
  // offset means the question stands higher on the screen and was asked earlier. The palette is
  // recognized by its first two entries, color 0 with its blocks followed by the number 1.
  const std::string screen = session.screen();
  const std::size_t speed = screen.find("Speed (2-255) ? 2");
  const std::size_t video = screen.find("end of the video ?");
  const std::size_t restart = screen.find("if the video restarts ?");
  const std::size_t track = screen.find("end of the audio track ?");
  const std::size_t palette = screen.find(" 0\u2588\u2588  1");
  ASSERT_NE(speed, std::string::npos) << screen;
  EXPECT_LT(speed, video);
  EXPECT_LT(video, restart);
  EXPECT_LT(restart, track);
  EXPECT_LT(track, palette) << screen;
}

// The folder's UTF-8 names as a user sees them in the window, and a name
// typed with an umlaut made as its UTF-8 name.
TEST(EndToEnd, ShowsAndMakesUtf8NamesInATerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  // The name holds an umlaut as two UTF-8 bytes, and the screen must show it as one letter in the
  // line that reports the WAV file.
  three_pictures_and_a_wav("t\u00f6n.wav");
  {
    TmuxSession session(folder.path() + "/reelstow");
    ASSERT_TRUE(session.runs({
        {"Please press D for Deutsch or E for English.", "e"},
        {" 3 .kla files found.\n wav file t\u00f6n.wav found.", ""},
        {"File name of the Vandorelix (wihtout .reu extension) ?", ""},
    }));
    // The prompt was awaited with empty keys just before, so the name is typed only once the entry
    // is open.
    ASSERT_TRUE(session.types("B\u00e4r"));
    // Audio adds questions that the silent dialogue lacks: what happens to the track on a restart
    // and at its end, and the format to convert it to.
    ASSERT_TRUE(session.runs({
        {"Please select the image format of the video:", "1"},
        {"Speed (3-255) ?", "3 Enter"},
        {"What do you want to happen if the player reaches the end of the video ?", "1"},
        {"What should happen to the audio if the video restarts ?", "1"},
        {"What do you want to happen if the player reaches the end of the audio track ?", "1"},
        {"Border color during video playback (0-15) ?", "0 Enter"},
        {"Do you want an info screen to be displayed before the video starts (y/n) ?", "n"},
        {"Do you want to have chapters in the video (y/n) ?", "n"},
        {"To which format do you want to convert the audio track ?", "1"},
        {"The file B\u00e4r.reu can now be played", ""},
        {"You can close this window now.", "x"},
    }));
    EXPECT_TRUE(session.ended()) << session.screen();
  }
  EXPECT_EQ(testing_support::read_file("B\u00e4r.reu").size(), 16777216u);
  // 0x84 is the code page 437 code of the typed umlaut. A file under that raw byte would mean the
  // name reached the disk without being converted to UTF-8.
  EXPECT_FALSE(testing_support::exists("B\x84r.reu"));
}

}  // namespace
