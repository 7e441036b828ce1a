// The window host's own settings file: where it lives, what a damaged one
// gives, and that a write is whole or nothing.
#include "host/common/window_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "environment_of.h"
#include "host/common/host_error.h"
#include "host/common/window_start.h"
#include "support/file_bytes.h"
#include "support/fixture_issue.h"
#include "window_settings_printer.h"

namespace vk::host {
namespace {

using test::WriteText;
using testing::EnvironmentOf;

// An absolute XDG_CONFIG_HOME wins. A relative one counts as unset and HOME with .config takes
// over; if HOME is relative or missing too, there is no settings file at all.
TEST(WindowSettingsFile, FollowsTheXdgRules) {
  const struct {
    std::map<std::string, std::string> environment;
    std::optional<std::filesystem::path> file;
  } cases[] = {
      {{{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/u"}}, "/cfg/vk04/host.json"},
      {{{"HOME", "/home/u"}}, "/home/u/.config/vk04/host.json"},
      {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.config/vk04/host.json"},
      {{{"HOME", "relative"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowSettingsFile(EnvironmentOf(c.environment)), c.file);
}

// Width and height stand or fall together, while full screen is judged by itself: a width of 1280
// without a height is dropped, but the full screen flag beside it is kept. One side out of range,
// such as 639, also drops the good one. Text that breaks off loses everything, even the size that
// was complete before the break.
TEST(WindowSettings, ADamagedFileGivesTheDefaultsForWhatIsDamaged) {
  const WindowSettings defaults{};
  const struct {
    const char* text;
    WindowSettings settings;
  } cases[] = {
      {R"({"window": {"width": 1280, "height": 960, "fullscreen": true}})", {1280, 960, true}},
      {R"({"window": {"width": 1280, "height": 960}})", {1280, 960, false}},
      {R"({"window": {"fullscreen": true}})", {std::nullopt, std::nullopt, true}},
      {R"({"window": {"width": 1280, "fullscreen": true}})", {std::nullopt, std::nullopt, true}},
      {R"({"window": {"width": 639, "height": 960}})", defaults},
      {R"({"window": {"width": 1280, "height": 99999}})", defaults},
      {R"({"window": {"width": 1280.5, "height": 960, "fullscreen": "yes"}})", defaults},
      {R"({"window": {"width": 1280, "height": 960, "fullscr)", defaults},
      {R"({"window": [1280, 960]})", defaults},
      {R"([1, 2, 3])", defaults},
      {"", defaults},
      {"\xFF\xFE\x00garbage", defaults},
  };
  test::TempDirectory dir;
  const auto file = dir.path / "host.json";
  for (const auto& c : cases) {
    WriteText(file, c.text);
    EXPECT_EQ(LoadWindowSettings(file), c.settings) << c.text;
  }
  // A missing file or an unreadable place gives the defaults and does not throw.
  EXPECT_EQ(LoadWindowSettings(dir.path / "missing.json"), defaults);
  EXPECT_EQ(LoadWindowSettings(dir.path), defaults);  // a folder in its place
}

// The folders config/vk04 do not exist yet, so the first save has to create them and the next two
// replace a file. The last settings are empty, which shows that an unset size does not bring back
// the 700 x 500 saved before.
TEST(WindowSettings, RoundTripsThroughANewFolderAndReplacesTheOldFile) {
  test::TempDirectory dir;
  const auto file = dir.path / "config/vk04/host.json";
  for (const WindowSettings& settings :
       {WindowSettings{1280, 960, false}, WindowSettings{700, 500, true}, WindowSettings{}}) {
    SaveWindowSettings(file, settings);
    EXPECT_EQ(LoadWindowSettings(file), settings);
  }
  // Only the file itself: no temporary left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(WindowSettings, AWriteThatCannotLandLeavesNoTemporaryBehind) {
  test::TempDirectory dir;
  const auto file = dir.path / "host.json";
  // A folder that is not empty holds the target name, so no file can take its place.
  std::filesystem::create_directories(file / "in the way");
  EXPECT_THROW(SaveWindowSettings(file, {1280, 960, false}), HostError);
  WriteText(dir.path / "plain", "a file where the folder should be");
  EXPECT_THROW(SaveWindowSettings(dir.path / "plain/host.json", {}), HostError);
  // The two entries are the folder host.json and the file "plain"; a third would be a leftover
  // temporary.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);
}

TEST(WindowSettings, AFailedWriteLeavesTheOldFileWhole) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test::TempDirectory dir;
  const auto file = dir.path / "host.json";
  SaveWindowSettings(file, {1280, 960, false});
  // Without write permission on the folder no entry can be added or replaced, but host.json itself
  // stays writable. A save that wrote straight into the old file would therefore succeed and reach
  // the ADD_FAILURE below.
  std::filesystem::permissions(dir.path,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  try {
    SaveWindowSettings(file, {700, 500, true});
    ADD_FAILURE() << "the write into a read-only folder succeeded";
  } catch (const HostError& e) {
    // The message has to name the settings file the caller asked for.
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  // The owner needs write permission again before the file in this folder can be deleted.
  std::filesystem::permissions(dir.path, std::filesystem::perms::owner_all);
  EXPECT_EQ(LoadWindowSettings(file), (WindowSettings{1280, 960, false}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

// A scale option of 0 means that none was given; otherwise it multiplies 640 x 480, so 3 gives
// 1920 x 1440 whatever was remembered. Full screen is on if either the option or the remembered
// settings ask for it. A remembered size counts only while it fits the usable desktop, and a
// desktop of 0 x 0 rules nothing out.
TEST(ChooseWindowStart, TakesTheOptionsThenTheLastRunThenTheDesktop) {
  const WindowSettings none{};
  const WindowSettings big{1600, 1200, false};
  const WindowSettings full{1000, 750, true};
  const struct {
    WindowSettings remembered;
    bool fullscreenOption;
    int scaleOption, usableWidth, usableHeight;
    WindowStart start;
  } cases[] = {
      {none, false, 0, 1920, 1040, {1280, 960, false}},  // the fitting scale, 2
      {none, true, 3, 1920, 1040, {1920, 1440, true}},  {big, false, 0, 1920, 1200, {1600, 1200, false}},
      {big, false, 1, 1920, 1200, {640, 480, false}},   // --scale wins
      {big, false, 0, 1366, 768, {1280, 960, false}},   // no longer fits the desktop
      {big, false, 0, 0, 0, {1600, 1200, false}},       // a desktop of unknown size
      {full, false, 0, 1920, 1040, {1000, 750, true}},  // full screen remembered
      {full, true, 2, 1920, 1040, {1280, 960, true}},
  };
  for (const auto& c : cases) {
    // The fitting scale is passed in as a fixed 2, not worked out from the desktop. That is why
    // 1600 x 1200 on a 1366 x 768 desktop falls back to 1280 x 960, although this is higher than
    // the desktop too.
    EXPECT_EQ(
        ChooseWindowStart(c.remembered, c.fullscreenOption, c.scaleOption, 2, c.usableWidth, c.usableHeight),
        c.start)
        << c.scaleOption << " " << c.usableWidth << "x" << c.usableHeight;
  }
}

}  // namespace
}  // namespace vk::host
