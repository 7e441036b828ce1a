/*
 * Lays out one manifest row as the fixed-width title bytes of the menu and picks its menu kind.
 * LayOutRow encodes the row's markup first and passes the bytes to the layout function for the
 * row's kind, so lengths are checked on encoded bytes, not on the manifest's text. The layout
 * functions start from a filled title and copy text over it; text that does not fit throws instead
 * of being cut, and LayOutRow adds the row's place to the message.
 */
#include "vkissue/lib/title_layout.h"

#include <algorithm>
#include <stdexcept>

#include "main/file_entry_name.h"
#include "vkissue/lib/charset.h"

namespace vk::issue {

namespace {

constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kRule = 0xC4;
constexpr uint8_t kHeadingOn = 0x01;

void CheckRoom(size_t length, size_t room) {
  if (length > room) {
    throw std::length_error("too long: " + std::to_string(length) + " bytes where " + std::to_string(room) +
                            " fit");
  }
}

TitleBytes Filled(uint8_t value) {
  TitleBytes title;
  title.fill(value);
  return title;
}

}  // namespace

TitleBytes BlankTitle() {
  return Filled(kSpace);
}
TitleBytes RuleTitle() {
  return Filled(kRule);
}

TitleBytes HeadingTitle(std::span<const uint8_t> text) {
  CheckRoom(text.size(), data::kMenuTitleBytes - 1);
  TitleBytes title = Filled(kSpace);
  title[0] = kHeadingOn;
  // Centres within the 30 bytes after the marker; an odd space falls on the right. Text of 9 bytes
  // gets left = 10, fills bytes 11 to 19 and leaves 11 spaces after it.
  const size_t left = (data::kMenuTitleBytes - 1 - text.size()) / 2;
  std::copy(text.begin(), text.end(), title.begin() + 1 + static_cast<ptrdiff_t>(left));
  return title;
}

TitleBytes PaddedTitle(std::span<const uint8_t> text) {
  CheckRoom(text.size(), data::kMenuTitleBytes);
  TitleBytes title = Filled(kSpace);
  std::copy(text.begin(), text.end(), title.begin());
  return title;
}

TitleBytes EntryTitle(std::span<const uint8_t> title, std::span<const uint8_t> author) {
  // Without an author there is no slash, and the title may use the full width.
  if (author.empty()) return PaddedTitle(title);
  // The 1 is the slash, which may touch the title when the row is full. A title of 12 bytes and an
  // author of 6 put the slash at byte 24 and the author at 25 to 30.
  CheckRoom(title.size() + 1 + author.size(), data::kMenuTitleBytes);
  TitleBytes bytes = Filled(kSpace);
  std::copy(title.begin(), title.end(), bytes.begin());
  bytes[data::kMenuTitleBytes - author.size() - 1] = '/';
  std::copy(author.begin(), author.end(), bytes.end() - static_cast<ptrdiff_t>(author.size()));
  return bytes;
}

bool IsPlainDosName(std::string_view name) {
  // Capitals, and none of the markup's characters: the title is stored as written.
  const bool asWritten = std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_-!#$%&'()@^~.").find(c) != std::string_view::npos;
  });
  if (!asWritten || name.size() > kFileEntryNameBytes) return false;
  // The rest is the program's own rule for what a file entry may write.
  const auto accepted = FileEntryNameOf({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
  // The name must come back unchanged from the program's rule, so one that it would store
  // differently is refused too.
  return accepted && std::string_view(accepted->data()) == name;
}

RowTitle LayOutRow(const ManifestRow& row, std::string_view manifestFile, size_t page, size_t rowIndex) {
  const std::string where = std::string(manifestFile) + ": " + RowName(page, rowIndex);
  // The field's name stands in for a file name in the markup error.
  auto encode = [&](const std::string& text, const char* field) {
    try {
      return EncodeMarkup(text, field, TextShape::kOneLine);
    } catch (const MarkupError& e) {
      throw ManifestError(where + ": \"" + field + "\", column " + std::to_string(e.where().column) + ": " +
                          std::string(e.what()).substr(e.where().file.size() + 1));
    }
  };
  try {
    switch (row.kind) {
      case RowKind::kBlank:
        return {MenuKind::kNothing, BlankTitle()};
      case RowKind::kRule:
        return {MenuKind::kNothing, RuleTitle()};
      case RowKind::kHeading:
        return {MenuKind::kNothing, HeadingTitle(encode(row.text, "text"))};
      case RowKind::kText:
        return {MenuKind::kNothing, PaddedTitle(encode(row.text, "text"))};
      case RowKind::kArticle:
        return {MenuKind::kArticle, EntryTitle(encode(row.title, "title"), encode(row.author, "author"))};
      case RowKind::kPicture:
        return {MenuKind::kPicture, EntryTitle(encode(row.title, "title"), encode(row.author, "author"))};
      case RowKind::kFile:
        // Checked before encoding, so a bad name is reported as such and not as a markup or length
        // error.
        if (!IsPlainDosName(row.title)) {
          throw ManifestError(where + ": a file entry's title \"" + row.title +
                              "\" must be a plain 8.3 name in capitals (not a device, not one of the "
                              "program's own files)");
        }
        return {MenuKind::kFile, PaddedTitle(encode(row.title, "title"))};
    }
  } catch (const std::length_error& e) {
    // Turns the layout functions' length error into one that names the row, ending for instance in
    // "title too long: 33 bytes where 31 fit".
    throw ManifestError(where + ": title " + e.what());
  }
  // Reached only by a kind outside the cases above, each of which returns or throws.
  throw ManifestError(where + ": unknown row kind");
}

}  // namespace vk::issue
