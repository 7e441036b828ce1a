/*
 * Plays a whole session on the built demo issue and compares the files it saves with pieces
 * decoded straight from the executable. The clicks, keys and checks are only laid out at first;
 * they take place inside m.Run, so the saved files and captured frames can be examined only after
 * it returns. Piece supplies the expected bytes without going through the menu program's own
 * saving.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/dcl/explode.h"
#include "journey.h"
#include "menu/menu_item.h"
#include "support/file_bytes.h"
#include "support/issue_file.h"

namespace vk::test {
namespace {

constexpr int kDiskButton = 3;
// Pages count from 0 here but from 1 in the header, so this page shows as 2.
constexpr uint16_t kArticlePage = 1;
constexpr uint16_t kPicturePage = 2;

const data::IssueData& DemoIssue() {
  return IssueOfFile(std::filesystem::path(VK_DEMO_FOLDER) / "VK#04.EXE");
}

// The demo issue as the build makes it: its tables read from its
// executable, which is copied into the machine's directory.
class DemoJourneyTest : public JourneyBase {
 protected:
  DemoJourneyTest() {
    std::filesystem::copy_file(std::filesystem::path(VK_DEMO_FOLDER) / "VK#04.EXE",
                               m.directory.path / "VK#04.EXE");
    m.WriteSettings();
  }
  std::span<const uint8_t> Font() override { return DemoIssue().font; }

  // The piece of an entry, as the decoder gives it.
  std::vector<uint8_t> Piece(uint16_t page, uint8_t row) {
    const data::IssueData& issue = DemoIssue();
    const menu::MenuItem item = menu::MenuEntry(issue, page, row);
    const auto file = ReadBytes(m.directory.path / "VK#04.EXE");
    // The negative start wraps when made unsigned, and the addition wraps it back: 100,000 bytes
    // with a start of -40,000 give 60,000.
    const size_t archiveStart =
        file.size() + static_cast<size_t>(static_cast<ptrdiff_t>(issue.resources.archiveStartFromEnd));
    const auto exploded = dcl::ExplodeAll(std::span(file).subspan(archiveStart + item.archiveOffset));
    EXPECT_EQ(exploded.result, dcl::ExplodeOk);
    return exploded.bytes;
  }
};

TEST_F(DemoJourneyTest, TurnsPagesSavesAnArticleAndAPictureAndLeaves) {
  const data::IssueData& issue = DemoIssue();
  // The rows are fixed numbers, so a demo issue with other entries there stops the test before the
  // session starts.
  ASSERT_EQ(menu::MenuEntry(issue, kArticlePage, kArticleRow).kind, menu::kArticleKind);
  ASSERT_EQ(menu::MenuEntry(issue, kPicturePage, kGalleryRow).kind, menu::kPictureKind);
  // `page` is captured by value because the check runs long after this lambda has returned.
  const auto shows = [this](int page) {
    Check([this, page] { EXPECT_TRUE(HeaderShows(m.Frame().pixels, page)) << "page " << page; });
  };

  IntoTheMenu();
  shows(1);
  ClickButton(1, menu::kRightButton);
  shows(3);
  ClickButton(0);
  shows(2);
  // The disk button comes before the article's row here and after the picture's row further down;
  // both orders must leave a saved file.
  ClickButton(kDiskButton);
  ClickRow(kArticleRow);
  ClickRow(kArticleRow);
  m.Key(menu::kScanEsc).Wait(3);
  ClickButton(1);
  shows(3);
  ClickRow(kGalleryRow);
  ClickButton(kDiskButton);
  OutThroughTheExitButton();
  EXPECT_EQ(m.Run(&issue), 0);

  // The numbers in the names match page * 40 + row: 40 + 5 = 45 for the article and 80 + 31 = 111
  // for the picture.
  EXPECT_EQ(ReadBytes(m.directory.path / "VKTEXT#4.045"), Piece(kArticlePage, kArticleRow));
  EXPECT_EQ(ReadBytes(m.directory.path / "VKGFX111.PCX"), Piece(kPicturePage, kGalleryRow));
  EXPECT_FALSE(splashFrame.empty());
  EXPECT_FALSE(closingFrame.empty());
  EXPECT_NE(titleFrame, closingFrame);
}

}  // namespace
}  // namespace vk::test
