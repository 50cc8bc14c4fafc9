/*
 * Checks that enter_working_folder() changes to the folder holding the link, not its target, both
 * for a path with a slash and for a bare name found through PATH.
 */
#include "common/working_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace {

TEST(WorkingFolder, IsTheFolderOfTheLinkThatStartedTheProgram) {
  testing_support::TempFolder folder;
  std::filesystem::create_directory("videos");
  std::filesystem::create_symlink("/bin/true", "videos/prog");
  const std::string videos = std::filesystem::canonical("videos").string();
  common::enter_working_folder("videos/prog");
  EXPECT_EQ(std::filesystem::current_path().string(), videos);

  std::filesystem::current_path(folder.path());
  const std::string path = std::getenv("PATH");
  // A missing folder and an empty entry come first, so the search has to get past both.
  setenv("PATH", ("/nonexistent::" + videos).c_str(), 1);
  common::enter_working_folder("prog");
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(std::filesystem::current_path().string(), videos);
}

}  // namespace
