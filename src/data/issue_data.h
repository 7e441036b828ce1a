#pragma once
// Everything an issue builds into the program beside the archive it appends:
// the tables that locate its pieces, its font and its pointer and button
// images. The issue tool generates one of these as source; tests make their own.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vk::data {

inline constexpr size_t kMenuItemBytes = 44;
// A menu entry opens with its title, padded with spaces; the byte after it is 0.
inline constexpr size_t kMenuTitleBytes = 31;
inline constexpr size_t kMenuEntriesPerPage = 40;
inline constexpr size_t kMenuPages = 3;
inline constexpr size_t kMenuTableBytes = kMenuPages * kMenuEntriesPerPage * kMenuItemBytes;  // 5,280
inline constexpr size_t kInlinePictureRecordBytes = 8;
inline constexpr size_t kFontBytes = 256 * 16;
inline constexpr size_t kButtonWidth = 76;
inline constexpr size_t kButtonHeight = 50;
inline constexpr size_t kButtonBitmapBytes = kButtonWidth * kButtonHeight;  // 3,800
inline constexpr size_t kButtonBitmapsBytes = 14 * kButtonBitmapBytes;      // 53,200
inline constexpr size_t kPointerBytes = 16 * 16;

struct ResourceDirectory {
  int32_t archiveStartFromEnd = 0;  // minus the archive's length
  uint32_t titlePicture = 0;
  uint32_t module1 = 0;
  uint32_t module2 = 0;
  uint32_t splashPicture = 0;
  uint32_t infoPicture = 0;
  uint32_t musicMenuPicture = 0;
  uint32_t exitPicture = 0;
  uint32_t background = 0;
};

struct IssueData {
  std::span<const uint8_t, kMenuTableBytes> menuTable;  // 120 MenuItems of 44 bytes
  ResourceDirectory resources;
  std::span<const uint8_t> inlinePictureTable;  // 8-byte records, little-endian
  std::span<const uint8_t, kFontBytes> font;
  std::span<const uint8_t, kButtonBitmapsBytes> buttonBitmaps;
  std::span<const uint8_t, kPointerBytes> arrowPointer;
  std::span<const uint8_t, kPointerBytes> diskPointer;
};

}  // namespace vk::data
