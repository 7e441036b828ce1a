#pragma once
// A small issue made inside a test: pieces compressed with our DCL encoder
// and laid out as the archive (the background last, stored), the tables that
// locate them, made-up font, button and pointer bytes, and "VK#04.EXE"
// (a few bytes of code followed by the archive) written into a directory.
//
//   test::FixtureIssue issue;
//   const uint32_t title = issue.AddPiece(test::WritePcx(test::PatternImage(640, 480, 1)));
//   issue.resources.titlePicture = title;
//   issue.SetBackground(pixels);
//   issue.SetMenuItem(0, 3, "\x01Heading", 0, 0);
//   test::TempDirectory dir;
//   issue.WriteExecutable(dir.path);
//   vk::Program program(pc, issue.Data());
//
// The object owns every table IssueData points into: keep it alive as long
// as the program that uses it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "data/issue_data.h"

namespace vk::test {

inline constexpr size_t kBackgroundPixels = 640 * 480;

// A fresh directory under the system's temporary folder, removed with the
// object.
struct TempDirectory {
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  std::filesystem::path path;
};

class FixtureIssue {
 public:
  FixtureIssue();

  // Appends one piece compressed in binary (or ASCII) literal mode with the
  // 4 KB dictionary; returns its ArchiveOffset.
  uint32_t AddPiece(std::span<const uint8_t> content, bool asciiLiterals = false);
  // Appends raw bytes as they are (a broken stream, say); returns the offset.
  uint32_t AddStoredBytes(std::span<const uint8_t> bytes);
  // The background as its IFF piece: appended when the executable is made,
  // behind every other piece. Sets resources.background.
  void SetBackground(std::span<const uint8_t> pixels);

  // One MenuItem: the title padded with spaces to 31 bytes and terminated.
  void SetMenuItem(int page, int row, std::string_view title, uint8_t kind, uint32_t archiveOffset,
                   uint32_t storedBytes = 0, uint16_t pictureBase = 0);
  // One inline-picture record, appended; returns its index.
  size_t AddInlinePicture(uint32_t archiveOffset, uint32_t storedBytes);

  // The archive as laid out so far (the background included).
  [[nodiscard]] std::vector<uint8_t> Archive() const;
  // "VK#04.EXE" in `directory`: `codeBytes` of filler, then the archive.
  void WriteExecutable(const std::filesystem::path& directory, size_t codeBytes = 1000) const;
  // The tables, with resources.archiveStartFromEnd set to minus the archive's length.
  [[nodiscard]] const data::IssueData& Data();

  data::ResourceDirectory resources;
  std::array<uint8_t, data::kMenuTableBytes> menuTable{};
  std::vector<uint8_t> inlinePictureTable;
  std::array<uint8_t, data::kFontBytes> font{};  // glyph n: made-up bits; the space is blank
  std::array<uint8_t, data::kButtonBitmapsBytes> buttonBitmaps{};
  std::array<uint8_t, data::kPointerBytes> arrowPointer{};
  std::array<uint8_t, data::kPointerBytes> diskPointer{};

 private:
  std::vector<uint8_t> pieces_;
  std::vector<uint8_t> backgroundPiece_;
  data::IssueData data_;
};

// The background piece: FORM/ILBM with BMHD, CMAP and BODY, 307,200 pixels.
[[nodiscard]] std::vector<uint8_t> BackgroundPiece(std::span<const uint8_t> pixels);

}  // namespace vk::test
