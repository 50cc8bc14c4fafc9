// Reelstow as a user meets it: the built program in a real terminal (tmux),
// through the whole dialogue of a video without audio.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/playback_fixture.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace {

using testing_support::TmuxSession;

TEST(EndToEnd, MakesTheImageThroughTheWholeDialogueInATerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  for (int i = 0; i < 10; ++i) testing_support::write_file("p0" + std::to_string(i) + ".kla", testing_support::koala_picture(i));
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  {
    TmuxSession session(folder.path() + "/reelstow");
    ASSERT_TRUE(session.shows("Please press D for Deutsch or E for English."));
    session.keys("e");
    ASSERT_TRUE(session.shows("File name of the Vandorelix (wihtout .reu extension) ?"));
    session.keys("clip Enter");
    ASSERT_TRUE(session.shows("Please select the image format of the video:"));
    session.keys("1");
    ASSERT_TRUE(session.shows(" 10 images were stored into the reu file."));
    ASSERT_TRUE(session.shows("Speed (3-255) ?"));
    session.keys("3 Enter");
    ASSERT_TRUE(session.shows("  3 stop video (last frame keeps beeing displayed)"));
    session.keys("1");
    ASSERT_TRUE(session.shows("Border color during video playback (0-15) ?"));
    session.keys("0 Enter");
    ASSERT_TRUE(session.shows("Do you want an info screen to be displayed before the video starts (y/n) ?"));
    session.keys("n");
    ASSERT_TRUE(session.shows("Do you want to have chapters in the video (y/n) ?"));
    session.keys("n");
    ASSERT_TRUE(session.shows("You can close this window now."));
    session.keys("x");
    EXPECT_TRUE(session.ended()) << session.screen();
  }
  const std::string image = testing_support::read_file("clip.reu");
  ASSERT_EQ(image.size(), 16777216u);
  EXPECT_EQ(image.substr(0, 16), std::string("VANDORELIX06REU\x04", 16));
  EXPECT_EQ(image.substr(64, 16), std::string("VIDEO\x00\x10\x00\x00\x03\x00\x04\xA0\x01\x73\x18", 16));
}

TEST(EndToEnd, AsksThePlaybackSettingsOfAVideoWithAudioInTheirOrder) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  for (int i = 0; i < 3; ++i) testing_support::write_file("p0" + std::to_string(i) + ".kla", testing_support::koala_picture(i));
  testing_support::write_file("tune.wav", testing_support::wav_file({}));
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  TmuxSession session(folder.path() + "/reelstow");
  ASSERT_TRUE(session.shows("Please press D for Deutsch or E for English."));
  session.keys("e");
  ASSERT_TRUE(session.shows(" wav file tune.wav found."));
  session.keys("clip Enter");
  ASSERT_TRUE(session.shows("Please select the image format of the video:"));
  session.keys("4");
  ASSERT_TRUE(session.shows("  2... 25.0 fps"));
  ASSERT_TRUE(session.shows("Speed (2-255) ?"));
  session.keys("2 Enter");
  ASSERT_TRUE(session.shows("What do you want to happen if the player reaches the end of the video ?"));
  session.keys("1");
  ASSERT_TRUE(session.shows("What should happen to the audio if the video restarts ?"));
  session.keys("2");
  ASSERT_TRUE(session.shows("What do you want to happen if the player reaches the end of the audio track ?"));
  session.keys("1");
  ASSERT_TRUE(session.shows("Border color during video playback (0-15) ?"));
  session.keys("1 6 Enter");
  ASSERT_TRUE(session.shows("Border color during video playback (0-15) ? 16\nBorder color during video playback (0-15) ?"));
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

}  // namespace
