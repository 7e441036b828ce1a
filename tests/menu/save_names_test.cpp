/*
 * Checks the file name under which a table entry is saved, where the entry's kind selects the name
 * pattern or no name at all.
 */
#include <gtest/gtest.h>

#include "menu/menu_item.h"
#include "menu/save_names.h"

namespace vk::menu {
namespace {

struct SaveNameCase {
  uint8_t kind;
  uint16_t page;
  uint8_t row;
  const char* expected;  // nullptr: nothing is saved
};

// The number is page * 40 + row in three digits: page 1, row 5 gives 045, and page 2, row 39 gives
// 119.
constexpr SaveNameCase kSaveNameCases[] = {
    {kArticleKind, 1, 5, "VKTEXT#4.045"},
    {kPictureKind, 2, 31, "VKGFX111.PCX"},
    {kArticleKind, 0, 0, "VKTEXT#4.000"},
    {kPictureKind, 2, 39, "VKGFX119.PCX"},
    {kNothingKind, 0, 3, nullptr},
    {kFileKind, 0, 3, nullptr},
    {7, 0, 3, nullptr},
};

TEST(SaveFileName, NumbersTheEntryByItsPlaceInTheTable) {
  for (const SaveNameCase& c : kSaveNameCases) {
    const auto name = SaveFileName(c.kind, c.page, c.row);
    if (c.expected == nullptr) {
      EXPECT_FALSE(name) << int{c.kind};
    } else {
      ASSERT_TRUE(name) << c.expected;
      EXPECT_STREQ(name->data(), c.expected);
    }
  }
}

}  // namespace
}  // namespace vk::menu
