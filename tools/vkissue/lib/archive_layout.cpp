/*
 * Turns an issue plan into one contiguous archive and the tables that point into it. LayOutArchive
 * passes each piece through Archive::Append, which takes the number of bytes gathered so far as
 * its offset, and records that offset in the menu row, the inline picture table or the directory.
 * The order of the Append calls therefore fixes the archive's format. The plan is used up as its
 * pieces are moved out.
 */
#include "vkissue/lib/archive_layout.h"

#include <limits>
#include <stdexcept>

#include "vkissue/lib/bytes.h"

namespace vk::issue {

namespace {

struct KindName {
  PieceKind kind;
  std::string_view name;
};
constexpr KindName kKindNames[] = {
    {PieceKind::kArticle, "article"},
    {PieceKind::kInlinePicture, "inline-picture"},
    {PieceKind::kMenuPicture, "picture"},
    {PieceKind::kFile, "file"},
    {PieceKind::kTitlePicture, "title-picture"},
    {PieceKind::kModule1, "module1"},
    {PieceKind::kModule2, "module2"},
    {PieceKind::kSplashPicture, "splash-picture"},
    {PieceKind::kInfoPicture, "info-picture"},
    {PieceKind::kMusicMenuPicture, "music-menu-picture"},
    {PieceKind::kExitPicture, "exit-picture"},
    {PieceKind::kBackground, "background"},
};

// Appends pieces and keeps the archive within what its 32-bit fields and the
// signed ArchiveStartFromEnd can reach.
class Archive {
 public:
  uint32_t position() const { return static_cast<uint32_t>(bytes_.size()); }

  uint32_t Append(Piece piece, std::vector<Piece>& pieces) {
    // Compared by subtraction, so that no sum can overflow; bytes_ stays within the limit, so the
    // difference cannot wrap.
    if (piece.stored.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - bytes_.size()) {
      throw std::runtime_error(piece.name + ": the archive outgrows its 32-bit offsets");
    }
    piece.offset = position();
    bytes_.insert(bytes_.end(), piece.stored.begin(), piece.stored.end());
    pieces.push_back(std::move(piece));
    return pieces.back().offset;
  }

  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

uint32_t StoredSize(const Piece& piece) {
  return static_cast<uint32_t>(piece.stored.size());
}

}  // namespace

std::string_view PieceKindName(PieceKind kind) {
  for (const KindName& k : kKindNames) {
    if (k.kind == kind) return k.name;
  }
  return "unknown";
}

ArchiveLayout LayOutArchive(IssuePlan plan) {
  ArchiveLayout layout;
  Archive archive;
  ByteWriter pictureTable;
  size_t pictureCount = 0;
  for (size_t i = 0; i < plan.rows.size(); ++i) {
    RowPlan& row = plan.rows[i];
    MenuItem& item = layout.menu[i];
    item.title = row.title;
    item.kind = row.kind;
    if (!row.piece) {
      // The stored table keeps the offset of the next piece in rows of kind 0.
      item.piece = archive.position();
      continue;
    }
    // Taken before the next line moves the piece away.
    item.storedSize = StoredSize(*row.piece);
    item.piece = archive.Append(std::move(*row.piece), layout.pieces);
    if (row.kind != MenuKind::kArticle) continue;
    // An article without pictures needs no index, so it passes even when the count no longer fits
    // 16 bits.
    if (!row.pictures.empty() && pictureCount > 0xFFFF) {
      throw std::runtime_error(layout.pieces.back().name +
                               ": its first picture's index outgrows PictureBase");
    }
    // Unless overridden, the index of the article's first record in pictureTable: if the first
    // article has 3 pictures, the next one with pictures gets 3.
    item.pictureBase = row.pictureBase
                           ? *row.pictureBase
                           : (row.pictures.empty() ? uint16_t{0} : static_cast<uint16_t>(pictureCount));
    for (Piece& picture : row.pictures) {
      pictureTable.U32(archive.Append(std::move(picture), layout.pieces));
      // The size is read from the piece in layout.pieces, as picture itself has been moved from.
      pictureTable.U32(StoredSize(layout.pieces.back()));
      ++pictureCount;
    }
  }
  std::array<uint32_t, kBuiltInOrder.size()> builtIn{};
  // Kinds come from kBuiltInOrder, whatever the plan held; builtIn keeps that order for the
  // directory below.
  for (size_t i = 0; i < kBuiltInOrder.size(); ++i) {
    plan.builtIn[i].kind = kBuiltInOrder[i];
    builtIn[i] = archive.Append(std::move(plan.builtIn[i]), layout.pieces);
  }
  plan.background.kind = PieceKind::kBackground;
  const uint32_t background = archive.Append(std::move(plan.background), layout.pieces);
  // The length negated, as a distance back from the end: 1000 bytes give -1000. Append's limit
  // keeps it within int32_t.
  layout.directory = {-static_cast<int32_t>(archive.position()),
                      builtIn[0],
                      builtIn[1],
                      builtIn[2],
                      builtIn[3],
                      builtIn[4],
                      builtIn[5],
                      builtIn[6],
                      background};
  layout.inlinePictureTable = std::move(pictureTable.bytes());
  layout.archive = std::move(archive.bytes());
  return layout;
}

}  // namespace vk::issue
