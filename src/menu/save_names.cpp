/*
 * Builds a save name by copying a twelve-character pattern and overwriting its three zeros with
 * decimal digits.
 */
#include "menu/save_names.h"

#include <string_view>

#include "data/issue_data.h"
#include "menu/menu_item.h"

namespace vk::menu {

namespace {

constexpr std::string_view kArticlePattern = "VKTEXT#4.000";
constexpr size_t kArticleDigitsAt = 9;
constexpr std::string_view kPicturePattern = "VKGFX000.PCX";
constexpr size_t kPictureDigitsAt = 5;

SaveName Fill(std::string_view pattern, size_t digitsAt, unsigned number) {
  // Starts all zero; the copy fills twelve of the thirteen characters, and the last stays as the
  // terminator.
  SaveName name{};
  pattern.copy(name.data(), kSaveNameBytes);
  name[digitsAt] = static_cast<char>('0' + number / 100 % 10);
  name[digitsAt + 1] = static_cast<char>('0' + number / 10 % 10);
  name[digitsAt + 2] = static_cast<char>('0' + number % 10);
  return name;
}

}  // namespace

std::optional<SaveName> SaveFileName(uint8_t kind, uint16_t page, uint8_t row) {
  // With 40 entries a page, page 3 and row 7 give 127, so an article becomes VKTEXT#4.127.
  const unsigned number = page * static_cast<unsigned>(data::kMenuEntriesPerPage) + row;
  if (kind == kArticleKind) return Fill(kArticlePattern, kArticleDigitsAt, number);
  if (kind == kPictureKind) return Fill(kPicturePattern, kPictureDigitsAt, number);
  return std::nullopt;
}

}  // namespace vk::menu
