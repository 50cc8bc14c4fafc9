// Reelstow as a user meets it: the built program in a real terminal (tmux),
// through the whole dialogue of a video without audio.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/playback_fixture.h"
#include "support/temp_folder.h"

namespace {

/// A tmux server of its own, with one 80 x 25 window running a program.
class TmuxSession {
 public:
  explicit TmuxSession(const std::string& command)
      : socket_("reelstow-e2e-" + std::to_string(getpid())) {
    run("new-session -d -x 80 -y 25 -s video '" + command + "'");
  }
  ~TmuxSession() { run("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  /// The window's text as tmux shows it.
  std::string screen() const { return output("capture-pane -p -t video"); }
  /// Waits (at most 20 s) until the window shows `text`.
  bool shows(const std::string& text) const {
    for (int i = 0; i < 400; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  /// Waits (at most 20 s) until the program has ended.
  bool ended() const {
    for (int i = 0; i < 400; ++i) {
      if (run("has-session -t video") != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void keys(const std::string& keys) const { run("send-keys -t video " + keys); }

 private:
  int run(const std::string& arguments) const {
    return std::system(("tmux -L " + socket_ + " " + arguments + " >/dev/null 2>&1").c_str());
  }
  std::string output(const std::string& arguments) const {
    std::string text;
    if (FILE* pipe = popen(("tmux -L " + socket_ + " " + arguments + " 2>/dev/null").c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
      pclose(pipe);
    }
    return text;
  }
  std::string socket_;
};

TEST(EndToEnd, MakesTheImageThroughTheWholeDialogueInATerminal) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  for (int i = 0; i < 10; ++i) testing_support::write_file("p0" + std::to_string(i) + ".kla", testing_support::koala_picture(i));
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  {
    TmuxSession session(folder.path() + "/reelstow");
    ASSERT_TRUE(session.shows("Please press D for Deutsch or E for English.")) << session.screen();
    session.keys("e");
    ASSERT_TRUE(session.shows("File name of the Vandorelix (wihtout .reu extension) ?")) << session.screen();
    session.keys("clip Enter");
    ASSERT_TRUE(session.shows("Please select the image format of the video:")) << session.screen();
    session.keys("1");
    ASSERT_TRUE(session.shows(" 10 images were stored into the reu file.")) << session.screen();
    ASSERT_TRUE(session.shows("Speed (3-255) ?")) << session.screen();
    session.keys("3 Enter");
    ASSERT_TRUE(session.shows("  3 stop video (last frame keeps beeing displayed)")) << session.screen();
    session.keys("1");
    ASSERT_TRUE(session.shows("Border color during video playback (0-15) ?")) << session.screen();
    session.keys("0 Enter");
    ASSERT_TRUE(session.shows("Do you want an info screen to be displayed before the video starts (y/n) ?"))
        << session.screen();
    session.keys("n");
    ASSERT_TRUE(session.shows("Do you want to have chapters in the video (y/n) ?")) << session.screen();
    session.keys("n");
    ASSERT_TRUE(session.shows("You can close this window now.")) << session.screen();
    session.keys("x");
    EXPECT_TRUE(session.ended()) << session.screen();
  }
  const std::string image = testing_support::read_file("clip.reu");
  ASSERT_EQ(image.size(), 16777216u);
  EXPECT_EQ(image.substr(0, 16), std::string("VANDORELIX06REU\x04", 16));
  EXPECT_EQ(image.substr(64, 16), std::string("VIDEO\x00\x10\x00\x00\x03\x00\x04\xA0\x01\x73\x18", 16));
}

TEST(EndToEnd, AsksThePlaybackSettingsOfAVideoWithAudioInTheirOrder) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder folder;
  for (int i = 0; i < 3; ++i) testing_support::write_file("p0" + std::to_string(i) + ".kla", testing_support::koala_picture(i));
  testing_support::write_file("tune.wav", testing_support::wav_file({}));
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  TmuxSession session(folder.path() + "/reelstow");
  ASSERT_TRUE(session.shows("Please press D for Deutsch or E for English.")) << session.screen();
  session.keys("e");
  ASSERT_TRUE(session.shows(" wav file tune.wav found.")) << session.screen();
  session.keys("clip Enter");
  ASSERT_TRUE(session.shows("Please select the image format of the video:")) << session.screen();
  session.keys("4");
  ASSERT_TRUE(session.shows("  2... 25.0 fps")) << session.screen();
  ASSERT_TRUE(session.shows("Speed (2-255) ?")) << session.screen();
  session.keys("2 Enter");
  ASSERT_TRUE(session.shows("What do you want to happen if the player reaches the end of the video ?")) << session.screen();
  session.keys("1");
  ASSERT_TRUE(session.shows("What should happen to the audio if the video restarts ?")) << session.screen();
  session.keys("2");
  ASSERT_TRUE(session.shows("What do you want to happen if the player reaches the end of the audio track ?"))
      << session.screen();
  session.keys("1");
  ASSERT_TRUE(session.shows("Border color during video playback (0-15) ?")) << session.screen();
  session.keys("1 6 Enter");
  ASSERT_TRUE(session.shows("Border color during video playback (0-15) ? 16\nBorder color during video playback (0-15) ?"))
      << session.screen();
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
