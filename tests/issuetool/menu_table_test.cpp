/*
 * Pins down the stored menu table byte by byte and the rules for the 31-character titles in it.
 * Menu items are written, compared with literal bytes and read back, so a mistake made alike in
 * writer and reader still shows. The layout functions are tried at their exact length limits, and
 * LayOutRow is then used to show that their refusals, and those of the character set, reach the
 * user as a ManifestError with page and row.
 */
#include <gtest/gtest.h>

#include <string>

#include "vkissue/lib/charset.h"
#include "vkissue/lib/menu_table.h"
#include "vkissue/lib/title_layout.h"

namespace vk::issue {
namespace {

std::string Text(const TitleBytes& title) {
  return {title.begin(), title.end()};
}
std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(MenuTable, MenuItemLayout) {
  MenuItem item;
  item.title = PaddedTitle(Bytes("TITLE"));
  item.kind = MenuKind::kPicture;
  item.piece = 0x12345678;
  item.storedSize = 0x9ABCDEF0;
  item.pictureBase = 0x0102;
  std::array<uint8_t, data::kMenuItemBytes> bytes{};
  WriteMenuItem(item, bytes);
  // The 13 bytes after the title: a zero, FEh, the kind, then piece, storedSize and pictureBase
  // with the low byte first. With the 31 title bytes they make 44.
  const std::array<uint8_t, 13> tail = {0x00, 0xFE, 0x02, 0x78, 0x56, 0x34, 0x12,
                                        0xF0, 0xDE, 0xBC, 0x9A, 0x02, 0x01};
  EXPECT_EQ(Text(item.title), "TITLE" + std::string(26, ' '));
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.begin() + 31));
  EXPECT_EQ(ReadMenuItem(bytes), item);

  // The byte behind the title must be zero when read; other content is refused rather than
  // skipped.
  bytes[31] = 'x';
  EXPECT_THROW(ReadMenuItem(bytes), std::runtime_error);
}

// Entries are numbered page * 40 + row from 0, and a page takes 40 * 44 = 1760 bytes. Entry 41
// therefore starts at 1760 + 44 = 1804, with its kind at 1837 and its piece from 1838.
TEST(MenuTable, EntryNAtItsPlace) {
  MenuTable table;
  table[41].kind = MenuKind::kArticle;  // page 1, row 1
  table[41].piece = 7;
  const auto bytes = EncodeMenuTable(table);
  EXPECT_EQ(bytes[1 * 1760 + 1 * 44 + 33], 1);
  EXPECT_EQ(bytes[1 * 1760 + 1 * 44 + 34], 7);
  EXPECT_EQ(DecodeMenuTable(bytes), table);
}

TEST(TitleLayout, RowsOfTheStoredTable) {
  EXPECT_EQ(Text(BlankTitle()), std::string(31, ' '));
  EXPECT_EQ(Text(RuleTitle()), std::string(31, '\xC4'));
  // 19 letters centred in the 30 bytes after 01h: 5 spaces before, 6 after.
  EXPECT_EQ(Text(HeadingTitle(Bytes("VELKOR DISK NEWS#04"))), "\x01     VELKOR DISK NEWS#04      ");
  EXPECT_EQ(Text(EntryTitle(Bytes("Hogyan olvass"), Bytes("SZERK"))), "Hogyan olvass            /SZERK");
  EXPECT_EQ(Text(EntryTitle(Bytes("No author"), {})), "No author" + std::string(22, ' '));
  // 24 letters, the slash and 6 letters fill the 31 bytes exactly; one letter more has to throw,
  // not be cut off.
  EXPECT_EQ(Text(EntryTitle(Bytes(std::string(24, 'T')), Bytes("AUTHOR"))), std::string(24, 'T') + "/AUTHOR");
  EXPECT_THROW(EntryTitle(Bytes(std::string(24, 'T')), Bytes("AUTHORS")), std::length_error);
  EXPECT_EQ(Text(HeadingTitle(Bytes(std::string(30, 'H')))), "\x01" + std::string(30, 'H'));
  EXPECT_THROW(HeadingTitle(Bytes(std::string(31, 'H'))), std::length_error);
  EXPECT_THROW(PaddedTitle(Bytes(std::string(32, 'P'))), std::length_error);
}

TEST(TitleLayout, FileEntriesArePlainDosNames) {
  for (const char* good : {"OLVASSEL.TXT", "A", "README", "X-1_2.$$$", "DEMO.C"})
    EXPECT_TRUE(IsPlainDosName(good)) << good;
  // VELKORM1.MOD is well formed, so its refusal rests on the name itself. NUL.TXT shows that an
  // extension does not make a device name acceptable.
  for (const char* bad :
       {"olvas.txt", "TOOLONGNAME.TXT", "A.TEXT", ".TXT", "A.", "A B.TXT", "A/B.TXT", "..", "CON", "NUL.TXT",
        "LPT1", "VK#04.EXE", "VELKOR#4.CFG", "VELKORM1.MOD", "A.B.C", ""}) {
    EXPECT_FALSE(IsPlainDosName(bad)) << bad;
  }
}

TEST(TitleLayout, RowErrorsNameThePageAndRow) {
  ManifestRow file;
  file.kind = RowKind::kFile;
  file.title = "olvas.txt";
  ManifestRow article;
  article.kind = RowKind::kArticle;
  // 20 letters, a slash and 11 letters come to 32, one over the limit. The heading below is short,
  // so there it is the characters that are refused.
  article.title = std::string(20, 'T');
  article.author = std::string(11, 'A');
  ManifestRow heading;
  heading.kind = RowKind::kHeading;
  heading.text = "Képek ∑";
  for (const ManifestRow& row : {file, article, heading}) {
    try {
      LayOutRow(row, "m.json", 1, 16);
      ADD_FAILURE() << "accepted";
    } catch (const ManifestError& e) {
      EXPECT_NE(std::string(e.what()).find("m.json: page 2, row 17: "), std::string::npos) << e.what();
    }
  }
  ManifestRow hungarian;
  hungarian.kind = RowKind::kHeading;
  hungarian.text = "Ő";
  const RowTitle title = LayOutRow(hungarian, "m.json", 0, 0);
  EXPECT_EQ(title.kind, MenuKind::kNothing);
  // One letter leaves 29 of the 30 bytes free, 14 of them in front, so it lands at 1 + 14 = 15.
  // Its two UTF-8 bytes have become one.
  EXPECT_EQ(title.title[15], 0xA4);
}

}  // namespace
}  // namespace vk::issue
