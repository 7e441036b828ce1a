// The demo issue's articles as the viewer will lay them out: lines within the
// screen's 80 columns, and every inline picture where the viewer's placement
// rule puts it, on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/issue_file.h"
#include "vkissue/lib/charset.h"
#include "vkissue/lib/manifest.h"
#include "vkissue/lib/picture_source.h"

namespace {

// Loads the demo issue's articles once for the suite and checks how their lines and inline
// pictures fit the screen. Set-up walks the manifest for the texts and pictures, but takes each
// article's picture base from the menu table inside the built executable, so the checks tie the
// sources to the product. The tests share the resulting article and size lists and only read them.
// Placements works out picture positions from the encoded lines, and a record number leads from
// there to the picture's size.
const vk::data::IssueData& DemoIssue() {
  return vk::test::IssueOfFile(std::filesystem::path(VK_DEMO_FOLDER) / "VK#04.EXE");
}

namespace fs = std::filesystem;
using vk::issue::RowKind;
using vk::test::ReadText;

constexpr int kLinesPerPage = 20;
constexpr int kFirstTextRow = 6;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct Article {
  std::string name;
  // Record number that the letter A stands for in this article: with base 4, the letter C means
  // record 6.
  uint16_t pictureBase;
  std::vector<std::vector<uint8_t>> lines;  // up to the first end byte, without CR LF
  int endLine = 0;                          // the 1-based line of an FFh or 1Ah, 0 for none
};

struct Placement {
  std::string article;
  int line;  // 1-based
  size_t record;
  int x, y;
};

class DemoArticles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string manifestText = ReadText(fs::path(VK_DEMO_ISSUE_DIR) / "manifest.json");
    const vk::issue::Manifest manifest = vk::issue::ParseManifest(manifestText, "manifest.json");
    const auto menu = DemoIssue().menuTable;
    for (size_t p = 0; p < manifest.pages.size(); ++p) {
      for (size_t r = 0; r < manifest.pages[p].size(); ++r) {
        const vk::issue::ManifestRow& row = manifest.pages[p][r];
        if (row.kind != RowKind::kArticle) continue;
        // Sizes are appended in manifest order across all articles, so an index in sizes_ serves
        // as the record number that Placements computes.
        for (const std::string& picture : row.pictures) {
          const auto image = vk::issue::LoadMenuPalettePicture(fs::path(VK_DEMO_ART_DIR) / picture,
                                                               vk::issue::Transparency::kIndexZero);
          sizes_.push_back({image.width, image.height});
        }
        // Manifest and menu table are matched by page and row alone, so r has to count the rows
        // skipped above as well.
        const size_t item = (p * vk::data::kMenuEntriesPerPage + r) * vk::data::kMenuItemBytes;
        Article article{row.content, static_cast<uint16_t>(menu[item + 42] | menu[item + 43] << 8), {}, 0};
        const std::vector<uint8_t> bytes = vk::issue::EncodeMarkup(
            ReadText(fs::path(VK_DEMO_ISSUE_DIR) / row.content), row.content, vk::issue::TextShape::kLines);
        std::vector<uint8_t> line;
        for (size_t i = 0; i < bytes.size(); ++i) {
          // An end byte stops the article in mid-line. What that line held so far is dropped, and
          // its number is one past the lines stored: after 22 stored lines, endLine is 23.
          if (bytes[i] == 0xFF || bytes[i] == 0x1A) {
            article.endLine = static_cast<int>(article.lines.size()) + 1;
            break;
          }
          if (bytes[i] == 0x0D) {
            article.lines.push_back(line);
            line.clear();
            ++i;  // the LF
          } else {
            line.push_back(bytes[i]);
          }
        }
        articles_.push_back(std::move(article));
      }
    }
  }

  static std::vector<Placement> Placements() {
    std::vector<Placement> placements;
    for (const Article& article : articles_) {
      for (size_t k = 0; k < article.lines.size(); ++k) {
        const std::vector<uint8_t>& line = article.lines[k];
        // The bound leaves room for the letter after the escape, so an E1h as the last byte places
        // nothing.
        for (size_t i = 0; i + 1 < line.size(); ++i) {
          if (line[i] != 0xE1) continue;
          // A byte below 'A' wraps round in the cast, '@' to 255, and so fails the record check in
          // the picture test instead of pointing at a neighbour.
          const size_t record = article.pictureBase + static_cast<uint8_t>(line[i + 1] - 'A');
          // x counts every byte of the line, colour bytes and the escape's own two included, plus
          // three cells: a line holding only an escape gives 8 * (2 + 3) = 40. y starts again on
          // each page: k = 0 and k = 20 both give 96, k = 19 gives 400.
          placements.push_back({article.name, static_cast<int>(k) + 1, record,
                                8 * (static_cast<int>(line.size()) + 3),
                                16 * (kFirstTextRow + static_cast<int>(k) % kLinesPerPage)});
          ++i;
        }
      }
    }
    return placements;
  }

  struct Size {
    int width, height;
  };
  static inline std::vector<Article> articles_;
  static inline std::vector<Size> sizes_;
};

// The column the viewer's string drawer reaches: tabs move eight on, colour
// bytes and picture escapes take none.
int Columns(const std::vector<uint8_t>& line) {
  // A tab adds a flat eight and does not round up to a stop: 01h, 'A', tab, E1h, 'B', 'C' comes to
  // 1 + 8 + 1 = 10.
  int column = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == 0x09) {
      column += 8;
    } else if (line[i] == 0xE1) {
      ++i;
    } else if (line[i] != 0x01 && line[i] != 0x02) {
      ++column;
    }
  }
  return column;
}

TEST_F(DemoArticles, LinesStayWithinEightyColumns) {
  ASSERT_EQ(articles_.size(), 57u);
  for (const Article& article : articles_) {
    for (size_t k = 0; k < article.lines.size(); ++k) {
      EXPECT_LE(Columns(article.lines[k]), 80) << article.name << ":" << k + 1;
    }
  }
}

TEST_F(DemoArticles, LongestRunsToTwentySixPagesAndOneEndsAtItsTwentyThirdLine) {
  size_t longest = 0;
  std::vector<std::string> cut;
  for (const Article& article : articles_) {
    longest = std::max(longest, article.lines.size());
    if (article.endLine) cut.push_back(article.name + " at " + std::to_string(article.endLine));
  }
  // 501 lines at 20 a page fill 25 pages and put one line on the 26th.
  EXPECT_EQ(longest, 501u);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_NE(cut[0].find(" at 23"), std::string::npos) << cut[0];
}

TEST_F(DemoArticles, EveryInlinePictureIsShownOnTheScreen) {
  ASSERT_EQ(sizes_.size(), 15u);
  std::vector<bool> shown(sizes_.size());
  std::vector<std::string> pastTheRightEdge;
  for (const Placement& at : Placements()) {
    const std::string where = at.article + ":" + std::to_string(at.line);
    // Has to be fatal, because the record indexes both sizes_ and shown below.
    ASSERT_LT(at.record, sizes_.size()) << where;
    const Size size = sizes_[at.record];
    shown[at.record] = true;
    // On a page's last line y is 400, which leaves 80 pixels for the picture.
    EXPECT_LE(at.y + size.height, kScreenHeight) << where;
    if (at.x + size.width > kScreenWidth) pastTheRightEdge.push_back(where + " x " + std::to_string(at.x));
  }
  for (size_t record = 0; record < shown.size(); ++record) EXPECT_TRUE(shown[record]) << "record " << record;
  // The message is evaluated only when the check fails, so element 0 exists whenever it is read.
  EXPECT_TRUE(pastTheRightEdge.empty()) << pastTheRightEdge[0];
}

TEST_F(DemoArticles, UseEveryPlacementOfTheRule) {
  bool atLineStart = false, afterSpaces = false, borrowed = false;
  for (const Article& article : articles_) {
    for (const auto& line : article.lines) {
      const auto escape = std::find(line.begin(), line.end(), 0xE1);
      if (escape == line.end()) continue;
      atLineStart |= escape == line.begin();
      // all_of is true for an empty range, so the first test keeps an escape at the line start
      // from counting here too.
      afterSpaces |=
          escape != line.begin() && std::all_of(line.begin(), escape, [](uint8_t b) { return b == ' '; });
      // With base 0 the letter A is record 0, so a later letter reaches a record beyond the first.
      borrowed |= article.pictureBase == 0 && escape + 1 != line.end() && escape[1] > 'A';
    }
  }
  EXPECT_TRUE(atLineStart);
  EXPECT_TRUE(afterSpaces);
  EXPECT_TRUE(borrowed) << "an article with base 0 shows another article's picture";
}

}  // namespace
