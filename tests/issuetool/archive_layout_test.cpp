/*
 * Lays out one hand-made issue plan and checks everything that comes out of it: the order and
 * offsets of the pieces, the menu table, the inline picture records and the resource directory.
 * The checks share this plan, and the expected offsets are sums of the piece sizes given in it.
 * Changing a size or adding a piece therefore moves the numbers of everything behind it.
 */
#include <gtest/gtest.h>

#include "vkissue/lib/archive_layout.h"
#include "vkissue/lib/bytes.h"

namespace vk::issue {
namespace {

// Only the size of the content matters to the checks, so the bytes are mere filler.
Piece Stored(PieceKind kind, const std::string& name, size_t bytes) {
  return Piece{kind, name, {}, std::vector<uint8_t>(bytes, static_cast<uint8_t>(name.size())), 0};
}

TEST(ArchiveLayout, PiecesInMenuOrderThenBuiltInsThenBackground) {
  IssuePlan plan;
  plan.rows[1].kind = MenuKind::kArticle;
  plan.rows[1].piece = Stored(PieceKind::kArticle, "a1", 10);
  plan.rows[1].pictures = {Stored(PieceKind::kInlinePicture, "p1", 3),
                           Stored(PieceKind::kInlinePicture, "p2", 4)};
  plan.rows[5].kind = MenuKind::kPicture;
  plan.rows[5].piece = Stored(PieceKind::kMenuPicture, "pic", 20);
  plan.rows[40].kind = MenuKind::kArticle;  // page 2, without pictures
  plan.rows[40].piece = Stored(PieceKind::kArticle, "a2", 5);
  plan.rows[41].kind = MenuKind::kArticle;
  plan.rows[41].piece = Stored(PieceKind::kArticle, "a3", 6);
  plan.rows[41].pictures = {Stored(PieceKind::kInlinePicture, "p3", 7)};
  plan.rows[42].kind = MenuKind::kArticle;
  plan.rows[42].piece = Stored(PieceKind::kArticle, "a4", 2);
  // This row brings no pictures of its own but points at record 1, which is p2.
  plan.rows[42].pictureBase = 1;
  plan.rows[119].kind = MenuKind::kFile;
  plan.rows[119].piece = Stored(PieceKind::kFile, "f", 8);
  for (size_t i = 0; i < plan.builtIn.size(); ++i)
    plan.builtIn[i] = Stored(kBuiltInOrder[i], "b" + std::to_string(i), 1 + i);
  plan.background = Stored(PieceKind::kBackground, "bg", 30);

  const ArchiveLayout layout = LayOutArchive(std::move(plan));
  std::vector<std::string> order;
  for (const Piece& p : layout.pieces) order.push_back(p.name);
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "p1", "p2", "pic", "a2", "a3", "p3", "a4", "f", "b0", "b1",
                                             "b2", "b3", "b4", "b5", "b6", "bg"}));
  // The pieces have to lie end to end without gaps, so each offset is the sum of the sizes before
  // it.
  uint32_t at = 0;
  for (const Piece& p : layout.pieces) {
    EXPECT_EQ(p.offset, at) << p.name;
    at += static_cast<uint32_t>(p.stored.size());
  }
  EXPECT_EQ(layout.archive.size(), at);
  EXPECT_EQ(layout.pieces.back().kind, PieceKind::kBackground);

  const MenuTable& menu = layout.menu;
  // Kind-0 rows carry the offset of the piece that follows them.
  EXPECT_EQ(menu[0].piece, 0u);
  // 10 + 3 + 4 = 17, where "pic" starts.
  EXPECT_EQ(menu[2].piece, 17u);  // behind a1 and its pictures
  // 17 + 20 = 37, where a2 starts, although its row 40 is far below.
  EXPECT_EQ(menu[6].piece, 37u);
  EXPECT_EQ(menu[118].piece, layout.pieces[8].offset);
  EXPECT_EQ(menu[2].storedSize, 0u);
  EXPECT_EQ(menu[1].piece, 0u);
  EXPECT_EQ(menu[1].storedSize, 10u);
  EXPECT_EQ(menu[1].pictureBase, 0);
  EXPECT_EQ(menu[40].pictureBase, 0);
  // p1 and p2 take records 0 and 1, so p3 is record 2.
  EXPECT_EQ(menu[41].pictureBase, 2);  // its own first picture
  EXPECT_EQ(menu[42].pictureBase, 1);  // the override
  EXPECT_EQ(menu[5].pictureBase, 0);
  EXPECT_EQ(menu[119].kind, MenuKind::kFile);

  ASSERT_EQ(layout.inlinePictureTable.size(), 3 * data::kInlinePictureRecordBytes);
  // Each record is an offset followed by a size. p3 lies behind a2 and a3, at 37 + 5 + 6 = 48.
  const uint32_t expected[][2] = {{10, 3}, {13, 4}, {48, 7}};
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(GetU32(std::span(layout.inlinePictureTable).subspan(r * 8).first<4>()), expected[r][0]);
    EXPECT_EQ(GetU32(std::span(layout.inlinePictureTable).subspan(r * 8 + 4).first<4>()), expected[r][1]);
  }

  const data::ResourceDirectory& d = layout.directory;
  // The start is counted back from the end, hence negative; here the sizes add up to 123, which
  // gives -123.
  EXPECT_EQ(d.archiveStartFromEnd, -static_cast<int32_t>(layout.archive.size()));
  const uint32_t builtIns[] = {d.titlePicture, d.module1,          d.module2,     d.splashPicture,
                               d.infoPicture,  d.musicMenuPicture, d.exitPicture, d.background};
  // Nine pieces belong to menu rows, so the built-ins start at index 9, with the background as the
  // eighth and last.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(builtIns[i], layout.pieces[9 + i].offset) << i;
}

}  // namespace
}  // namespace vk::issue
