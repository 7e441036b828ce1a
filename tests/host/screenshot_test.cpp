// The screenshot key's folder and names: the XDG pictures folder when there
// is one, a timestamped name, and never a file replaced.
#include "host/common/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "environment_of.h"
#include "host/common/host_error.h"
#include "snapshot_pixels.h"
#include "support/fixture_issue.h"

namespace vk::host {
namespace {

using testing::EnvironmentOf;

std::tm ExampleTime() {
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so month 0 appears as 01 in the stamp
  // 20260102-030405.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  return when;
}

platform::Frame SmallFrame() {
  // Pixels are palette indices stored row by row: the top row is 0 1 1 0, so the pixel at x 1, y 0
  // has colour 1.
  platform::Frame frame{.width = 4, .height = 2, .pixels = {0, 1, 1, 0, 1, 0, 0, 1}};
  // A palette entry is three bytes, red first, so entry 1 begins at index 3. The other entries
  // keep their defaults, and colour 0 is expected to read back as black.
  frame.palette[3] = 0xFF;  // colour 1: red
  return frame;
}

// The second argument is the number of names already tried. Zero gives the bare stamp, and n gives
// the suffix n + 1: 1 becomes -2 and 9 becomes -10.
TEST(ScreenshotName, StampsTheLocalTimeAndCountsOnFromTwo) {
  EXPECT_EQ(ScreenshotName(ExampleTime(), 0), "vk04-20260102-030405.png");
  EXPECT_EQ(ScreenshotName(ExampleTime(), 1), "vk04-20260102-030405-2.png");
  EXPECT_EQ(ScreenshotName(ExampleTime(), 9), "vk04-20260102-030405-10.png");
}

TEST(ScreenshotFolder, PrefersTheXdgPicturesFolderThatExists) {
  test::TempDirectory dir;
  const auto home = dir.path / "home";
  const auto pictures = home / "Képek";
  std::filesystem::create_directories(pictures);
  std::filesystem::create_directories(home / ".config");
  std::filesystem::create_directories(dir.path / "cfg");
  // The folder is written with $HOME, which has to be expanded from the environment handed in, and
  // the Desktop line before it has to be passed over.
  std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                 << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                 << "XDG_PICTURES_DIR=\"$HOME/Képek\"\n";
  std::ofstream(dir.path / "cfg/user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << dir.path.string() << "\"\n";
  const std::string h = home.string();
  // The cases follow the order of choice. XDG_PICTURES_DIR from the environment wins if that
  // folder exists, otherwise the entry in user-dirs.dirs is used, and the last resort is the
  // current folder. XDG_CONFIG_HOME replaces ~/.config and does not add to it: when it points to a
  // folder that is not there, the answer is "." although the file under home would have named one.
  const struct {
    std::map<std::string, std::string> environment;
    std::filesystem::path folder;
  } cases[] = {
      {{{"HOME", h}}, pictures},
      {{{"HOME", h}, {"XDG_PICTURES_DIR", dir.path.string()}}, dir.path},
      {{{"HOME", h}, {"XDG_PICTURES_DIR", (dir.path / "gone").string()}}, pictures},
      {{{"HOME", h}, {"XDG_CONFIG_HOME", (dir.path / "cfg").string()}}, dir.path},
      {{{"HOME", h}, {"XDG_CONFIG_HOME", (dir.path / "none").string()}}, "."},
      {{{"HOME", (dir.path / "elsewhere").string()}}, "."},
      {{}, "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenshotFolder(EnvironmentOf(c.environment)), c.folder)
        << ::testing::PrintToString(c.environment);
  }
}

TEST(SaveScreenshot, TakesTheNextFreeNameAndLeavesOtherFilesAlone) {
  test::TempDirectory dir;
  std::ofstream(dir.path / "vk04-20260102-030405.png") << "mine";
  // Both saves use the same time, so only the count can tell the names apart: the bare name is
  // taken, the first save gets -2 and the second -3.
  const auto first = SaveScreenshot(dir.path, SmallFrame(), ExampleTime());
  const auto second = SaveScreenshot(dir.path, SmallFrame(), ExampleTime());
  EXPECT_EQ(first, dir.path / "vk04-20260102-030405-2.png");
  EXPECT_EQ(second, dir.path / "vk04-20260102-030405-3.png");
  std::ifstream mine(dir.path / "vk04-20260102-030405.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
  const auto image = tools::ReadPng(second);
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 2);
  // Colour 1 has only its red byte set, so it reads back as FF0000. This ties the palette's byte
  // order to that of the PNG.
  EXPECT_EQ(testing::RgbAt(image, 1, 0), 0xFF0000u);
  EXPECT_EQ(testing::RgbAt(image, 0, 0), 0x000000u);
}

TEST(SaveScreenshot, AFolderThatTakesNoFilesIsAnErrorAndNoFrameWritesNothing) {
  test::TempDirectory dir;
  EXPECT_THROW(SaveScreenshot(dir.path / "missing", SmallFrame(), ExampleTime()), HostError);
  EXPECT_THROW(SaveScreenshot(dir.path, platform::Frame{}, ExampleTime()), HostError);
  // Covers both failures: the missing folder was not created on the way, and the empty frame left
  // no file behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

}  // namespace
}  // namespace vk::host
