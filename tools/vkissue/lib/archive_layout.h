#pragma once
// The archive in the program's order: the menu rows' pieces page by page and
// row by row, each article followed by its inline pictures; then the seven
// compressed built-in pieces in the order of the ResourceDirectory; the
// background last, stored. Alongside it the tables that find the pieces.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/issue_data.h"
#include "vkissue/lib/menu_table.h"

namespace vk::issue {

enum class PieceKind : uint8_t {
  kArticle = 1,
  kInlinePicture,
  kMenuPicture,
  kFile,
  kTitlePicture,
  kModule1,
  kModule2,
  kSplashPicture,
  kInfoPicture,
  kMusicMenuPicture,
  kExitPicture,
  kBackground,
};
inline constexpr uint8_t kLastPieceKind = static_cast<uint8_t>(PieceKind::kBackground);

// "article", "inline-picture", "picture", "file", "title-picture", ...
std::string_view PieceKindName(PieceKind kind);

// The built-in pieces in ResourceDirectory order, the background left out.
inline constexpr std::array<PieceKind, 7> kBuiltInOrder = {
    PieceKind::kTitlePicture,  PieceKind::kModule1,     PieceKind::kModule2,
    PieceKind::kSplashPicture, PieceKind::kInfoPicture, PieceKind::kMusicMenuPicture,
    PieceKind::kExitPicture,
};

struct Piece {
  PieceKind kind = PieceKind::kArticle;
  std::string name;              // the manifest's content path
  std::vector<uint8_t> content;  // what the piece unpacks to
  std::vector<uint8_t> stored;   // what the archive holds of it
  uint32_t offset = 0;           // ArchiveOffset, set by the layout
};

struct RowPlan {
  MenuKind kind = MenuKind::kNothing;
  std::array<uint8_t, data::kMenuTitleBytes> title{};
  std::optional<Piece> piece;           // kinds 1 to 3
  std::vector<Piece> pictures;          // an article's inline pictures
  std::optional<uint16_t> pictureBase;  // overrides the article's own
};

struct IssuePlan {
  std::array<RowPlan, kMenuItems> rows;
  std::array<Piece, kBuiltInOrder.size()> builtIn;
  Piece background;
};

struct ArchiveLayout {
  std::vector<Piece> pieces;  // in archive order, offsets set
  MenuTable menu;
  std::vector<uint8_t> inlinePictureTable;  // 8-byte records
  data::ResourceDirectory directory;
  std::vector<uint8_t> archive;
};

// Throws std::runtime_error when an offset, size or index outgrows its field.
ArchiveLayout LayOutArchive(IssuePlan plan);

}  // namespace vk::issue
