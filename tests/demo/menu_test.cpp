// The demo issue's menu table as its VK#04.EXE carries it: the shape of
// the three pages, and the rows that other tests open.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "support/issue_file.h"

namespace {

// Reads the menu table out of the built executable and checks its three pages row by row. RowAt
// cuts one fixed-size item out of the table and returns its title and kind; the small predicates
// then sort rows into rules, headings and blanks by their title bytes. The tests use these to
// check the row counts, the heading blocks, the logo, the form of the entry titles and the place
// of the pictures. Pages and rows count from 0 throughout.
const vk::data::IssueData& DemoIssue() {
  return vk::test::IssueOfFile(std::filesystem::path(VK_DEMO_FOLDER) / "VK#04.EXE");
}

using vk::data::kMenuEntriesPerPage;
using vk::data::kMenuItemBytes;

constexpr size_t kTitleBytes = 31;
constexpr uint8_t kRule = 0xC4;
constexpr uint8_t kHeadingColour = 0x01;

enum Kind : uint8_t { kNothing = 0, kArticle = 1, kPicture = 2, kFile = 3 };

struct Row {
  // A view into the issue's table, not a copy, always kTitleBytes long.
  std::span<const uint8_t> title;
  Kind kind;
};

Row RowAt(size_t page, size_t row) {
  const auto item =
      DemoIssue().menuTable.subspan((page * kMenuEntriesPerPage + row) * kMenuItemBytes, kMenuItemBytes);
  // The kind byte is cast unchecked, so a value outside the enumeration passes through as it is.
  return {item.first(kTitleBytes), static_cast<Kind>(item[33])};
}

// A rule starts with C4h and a heading with 01h, so no row can be both.
bool IsRule(const Row& row) {
  return row.kind == kNothing &&
         std::all_of(row.title.begin(), row.title.end(), [](uint8_t b) { return b == kRule; });
}
bool IsHeading(const Row& row) {
  return row.kind == kNothing && row.title[0] == kHeadingColour;
}
// Looks at the title alone, so unlike the two above it does not ask for kNothing.
bool IsBlank(const Row& row) {
  return std::all_of(row.title.begin(), row.title.end(), [](uint8_t b) { return b == ' '; });
}

TEST(DemoMenu, HoldsFiftySevenArticlesSevenPicturesAndFiftySixOtherRows) {
  std::array<int, 4> kinds{};
  for (size_t p = 0; p < 3; ++p) {
    // at() throws on a kind above 3, so an unknown kind fails the test instead of writing past the
    // array.
    for (size_t r = 0; r < kMenuEntriesPerPage; ++r) ++kinds.at(RowAt(p, r).kind);
  }
  // The counts add up to 57 + 7 + 56 = 120 rows, which is 40 on each of the three pages.
  EXPECT_EQ(kinds[kArticle], 57);
  EXPECT_EQ(kinds[kPicture], 7);
  EXPECT_EQ(kinds[kNothing], 56);
  EXPECT_EQ(kinds[kFile], 0);
  EXPECT_EQ(DemoIssue().inlinePictureTable.size(), 15 * vk::data::kInlinePictureRecordBytes);
}

// The menu and save-mode tests open these two: "VKTEXT#4.045" and "VKGFX111.PCX".
TEST(DemoMenu, HasTheRowsOtherTestsOpen) {
  EXPECT_EQ(RowAt(1, 5).kind, kArticle);
  EXPECT_EQ(RowAt(2, 31).kind, kPicture);
}

TEST(DemoMenu, OpensWithABlankLineAndTheIssuesHeadingBlock) {
  EXPECT_TRUE(IsBlank(RowAt(0, 0)));
  EXPECT_TRUE(IsRule(RowAt(0, 1)));
  EXPECT_TRUE(IsRule(RowAt(0, 3)));
  const std::string heading(RowAt(0, 2).title.begin(), RowAt(0, 2).title.end());
  const std::string name = "VELKOR DISK NEWS#04";
  const size_t at = heading.find(name);
  ASSERT_NE(at, std::string::npos) << heading;
  // Centred in the 30 bytes behind the colour byte.
  const size_t left = at - 1;
  // The name has 19 bytes, so 11 of the 30 are left over and an even split is impossible. Found at
  // 6, it has 5 on the left and 31 - 6 - 19 = 6 on the right, hence the tolerance of one.
  const size_t right = kTitleBytes - at - name.size();
  EXPECT_LE(std::max(left, right) - std::min(left, right), 1u);
}

TEST(DemoMenu, EveryHeadingStandsBetweenTwoRules) {
  // Answers false past the page's last row, so callers may ask for r + 1 freely. They must test r
  // > 0 themselves before asking for r - 1.
  auto at = [](size_t p, size_t r, bool (*is)(const Row&)) {
    return r < kMenuEntriesPerPage && is(RowAt(p, r));
  };
  for (size_t p = 0; p < 3; ++p) {
    for (size_t r = 0; r < kMenuEntriesPerPage; ++r) {
      if (at(p, r, IsHeading)) {
        // A heading on the first or last row of a page fails, since it lacks a neighbour on one
        // side.
        EXPECT_TRUE(r > 0 && at(p, r - 1, IsRule) && at(p, r + 1, IsRule)) << "page " << p << " row " << r;
      } else if (at(p, r, IsRule)) {
        EXPECT_TRUE(at(p, r + 1, IsHeading) || (r > 0 && at(p, r - 1, IsHeading)))
            << "a rule outside a heading block: page " << p << " row " << r;
      }
    }
  }
}

TEST(DemoMenu, FirstPageHoldsASevenRowLogoOfFramePieces) {
  auto hasFramePiece = [](const Row& row) {
    return row.kind == kNothing &&
           std::any_of(row.title.begin(), row.title.end(), [](uint8_t b) { return b >= 0xE5 && b <= 0xEA; });
  };
  size_t first = 0;
  while (first < kMenuEntriesPerPage && !hasFramePiece(RowAt(0, first))) ++first;
  // Also catches a page without any frame piece, where first ends at kMenuEntriesPerPage.
  ASSERT_LE(first + 7, kMenuEntriesPerPage);
  for (size_t r = first; r < first + 7; ++r) EXPECT_TRUE(hasFramePiece(RowAt(0, r))) << "row " << r;
  EXPECT_FALSE(hasFramePiece(RowAt(0, first + 7)));
  // Closed at the corners: top left EAh, top right E7h, bottom left E9h, bottom right E8h.
  const auto top = RowAt(0, first).title;
  const auto bottom = RowAt(0, first + 6).title;
  EXPECT_EQ(*std::find_if(top.begin(), top.end(), [](uint8_t b) { return b != ' '; }), 0xEA);
  // Searching from the back finds the rightmost byte that is not a space, so the logo need not
  // fill the title's width.
  EXPECT_EQ(*std::find_if(top.rbegin(), top.rend(), [](uint8_t b) { return b != ' '; }), 0xE7);
  EXPECT_EQ(*std::find_if(bottom.begin(), bottom.end(), [](uint8_t b) { return b != ' '; }), 0xE9);
  EXPECT_EQ(*std::find_if(bottom.rbegin(), bottom.rend(), [](uint8_t b) { return b != ' '; }), 0xE8);
}

TEST(DemoMenu, EntriesCarryTheirSectionRightAligned) {
  for (size_t p = 0; p < 3; ++p) {
    for (size_t r = 0; r < kMenuEntriesPerPage; ++r) {
      const Row row = RowAt(p, r);
      if (row.kind == kNothing) continue;
      const std::string title(row.title.begin(), row.title.end());
      // The last slash counts, so a title may hold others before its section.
      const size_t slash = title.rfind('/');
      ASSERT_NE(slash, std::string::npos) << title;
      EXPECT_NE(title[0], ' ') << title;
      // A title that ends in a space would mean the section stops short of the right edge.
      EXPECT_NE(title.back(), ' ') << title;
      for (size_t k = slash + 1; k < title.size(); ++k) {
        // char may be signed, and then accented letters would be negative and fail the comparison
        // with 80h.
        const auto b = static_cast<uint8_t>(title[k]);
        EXPECT_TRUE(b >= 0x80 || (b >= 'A' && b <= 'Z') || b == ' ') << "an author is a section: " << title;
      }
    }
  }
}

TEST(DemoMenu, GathersThePicturesUnderTheLastHeadingWithOneArticleAmongThem) {
  size_t lastHeading = 0;
  for (size_t r = 0; r < kMenuEntriesPerPage; ++r) {
    if (IsHeading(RowAt(2, r))) lastHeading = r;
  }
  // firstPicture starts past the last row so that min takes the first picture found.
  size_t firstPicture = kMenuEntriesPerPage, lastPicture = 0, pictures = 0;
  for (size_t r = 0; r < kMenuEntriesPerPage; ++r) {
    if (RowAt(2, r).kind != kPicture) continue;
    ++pictures;
    firstPicture = std::min(firstPicture, r);
    lastPicture = r;
  }
  EXPECT_EQ(pictures, 7u);
  EXPECT_GT(firstPicture, lastHeading);
  int articles = 0;
  // Both ends of the range are pictures and add nothing, so the sum counts the articles between
  // them.
  for (size_t r = firstPicture; r <= lastPicture; ++r) articles += RowAt(2, r).kind == kArticle;
  EXPECT_EQ(articles, 1);
}

}  // namespace
