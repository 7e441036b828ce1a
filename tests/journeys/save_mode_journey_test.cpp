/*
 * Plays one long session in save mode, where clicking an entry writes it to a file instead of
 * showing it. The script turns the mode on with the disk button, saves an article and a gallery
 * picture, tries things that must neither save nor leave the mode, and turns it off with the same
 * button. The steps depend on each other: the page reached by one click decides what the next row
 * means. The folder listing at the end catches stray files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "journey.h"
#include "menu/input.h"
#include "menu/pointer.h"
#include "support/file_bytes.h"

namespace vk::test {
namespace {

constexpr int kDiskButton = 3;

TEST_F(JourneyTest, SaveModeWritesArticlesAndPicturesUnderTheirPlacesAndOnlyTheDiskButtonLeavesIt) {
  // The number is the entry's place in the issue: with 40 rows to a page, row 5 of page 2 is 40 +
  // 5 = 45.
  const auto articleFile = m.directory.path / "VKTEXT#4.045";
  const auto galleryFile = m.directory.path / "VKGFX111.PCX";
  {
    // The inner block closes the stream, so the old bytes are on disk before the program starts.
    std::ofstream old(articleFile, std::ios::binary);
    old << "an older file of the same name";
  }
  IntoTheMenu();
  ClickButton(kDiskButton);
  Check([this] {
    EXPECT_EQ(m.program().pointer.Image(), menu::PointerImage::Disk);
    EXPECT_EQ(m.Frame().pixels[440 * 640 + menu::kButtons[kDiskButton].left + 29], kDiskColour);
  });
  ClickRow(kHeadingRow);
  ClickButton(1, menu::kRightButton);  // one page on, whichever button
  Check([this] { EXPECT_EQ(m.program().menuPage.currentPage, 1); });
  ClickRow(kArticleRow);
  Check([&] { EXPECT_EQ(ReadBytes(articleFile), article); });
  ClickRow(kArticleRow);  // again: the file is replaced
  Check([&] {
    EXPECT_EQ(ReadBytes(articleFile), article);
    // Removed so that the same row on page 3 can be shown to write nothing.
    std::filesystem::remove(articleFile);
  });
  // Esc must not end the mode; the gallery entry saved next proves it is still on.
  m.Key(menu::kScanEsc).Wait(3);
  ClickButton(1);
  ClickRow(kGalleryRow);
  ClickRow(kArticleRow);  // page 3 row 5: nothing
  Check([&] {
    EXPECT_EQ(ReadBytes(galleryFile), gallery);
    EXPECT_FALSE(std::filesystem::exists(articleFile));
    EXPECT_EQ(m.program().pointer.Image(), menu::PointerImage::Disk);
  });
  ClickButton(0);
  ClickButton(kDiskButton);
  Check([this] {
    EXPECT_EQ(m.program().pointer.Image(), menu::PointerImage::Arrow);
    EXPECT_EQ(m.program().menuPage.currentPage, 1);
  });
  ClickRow(kPictureRow);  // an empty row of page 2: the menu is back, and nothing is saved
  OutThroughTheExitButton();
  EXPECT_EQ(m.Run(), 0);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(m.directory.path)) {
    files.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted before the comparison.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"VELKOR#4.CFG", "VELKORM1.MOD", "VELKORM2.MOD", "VK#04.EXE",
                                             "VKGFX111.PCX"}));
}

}  // namespace
}  // namespace vk::test
