/*
 * Builds an issue in memory for tests. Each piece goes to the end of one byte vector, and the
 * vector's size before the append is the offset handed back; the menu and inline-picture records
 * store such offsets in little-endian order. The background is kept apart and joined on when the
 * archive is assembled, so it lands behind the pieces whenever it was set. Data() derives the
 * resource offsets from the sizes at that moment, so it has to be called again after a piece is
 * added, and WriteExecutable must see the same pieces for file and tables to agree.
 */
#include "support/fixture_issue.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "archive/dcl/implode.h"

namespace vk::test {

namespace {

constexpr size_t kTitleBytes = 31;
constexpr uint8_t kFillerByte = 0xFE;

// High byte first, as IFF lengths are stored: 768 becomes 00 00 03 00. The shift is signed so that
// the loop can end below zero.
void PutBe32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutBe16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

// Overwrites bytes in place, low byte first (1234h in two bytes is 34 12), so the caller must
// already have made room.
void PutLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TempDirectory::TempDirectory() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / ("vk-test-" + std::to_string(random()));
    // False means the directory already exists, and another name is drawn; other errors throw from
    // this call.
    if (std::filesystem::create_directory(candidate)) {
      path = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

TempDirectory::~TempDirectory() {
  // With an error code, a failed removal raises no filesystem_error, which would end the process
  // if it left a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

FixtureIssue::FixtureIssue()
    : data_{menuTable, resources, inlinePictureTable, font, buttonBitmaps, arrowPointer, diskPointer} {
  for (int page = 0; page < static_cast<int>(data::kMenuPages); ++page) {
    for (int row = 0; row < static_cast<int>(data::kMenuEntriesPerPage); ++row) {
      SetMenuItem(page, row, "", 0, 0);
    }
  }
  // Byte i is row i % 16 of glyph i / 16, cut to 8 bits: row 2 of glyph 65 is 2015 + 34 = 2049,
  // stored as 1.
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>((i / 16) * 31 + (i % 16) * 17);
  std::fill_n(font.begin() + ' ' * 16, 16, 0);
}

uint32_t FixtureIssue::AddPiece(std::span<const uint8_t> content, bool asciiLiterals) {
  const auto mode = asciiLiterals ? dcl::LiteralMode::Ascii : dcl::LiteralMode::Binary;
  return AddStoredBytes(dcl::Implode(content, mode, dcl::DictionarySize::Bytes4096));
}

uint32_t FixtureIssue::AddStoredBytes(std::span<const uint8_t> bytes) {
  const auto offset = static_cast<uint32_t>(pieces_.size());
  pieces_.insert(pieces_.end(), bytes.begin(), bytes.end());
  return offset;
}

// A second call replaces the first background. resources.background gets its value in Data(), once
// the length of the pieces is known.
void FixtureIssue::SetBackground(std::span<const uint8_t> pixels) {
  backgroundPiece_ = BackgroundPiece(pixels);
}

void FixtureIssue::SetMenuItem(int page, int row, std::string_view title, uint8_t kind,
                               uint32_t archiveOffset, uint32_t storedBytes, uint16_t pictureBase) {
  uint8_t* item = menuTable.data() + (page * data::kMenuEntriesPerPage + row) * data::kMenuItemBytes;
  // Spaces go in first, so a short title keeps its padding: 8 characters leave 23 spaces. A longer
  // title is cut at 31 bytes, which leaves byte 31 for the terminator.
  std::fill_n(item, kTitleBytes, ' ');
  std::copy_n(title.begin(), std::min(title.size(), kTitleBytes), item);
  item[31] = 0;
  item[32] = kFillerByte;
  item[33] = kind;
  PutLe(item + 34, archiveOffset, 4);
  PutLe(item + 38, storedBytes, 4);
  PutLe(item + 42, pictureBase, 2);
}

size_t FixtureIssue::AddInlinePicture(uint32_t archiveOffset, uint32_t storedBytes) {
  const size_t index = inlinePictureTable.size() / data::kInlinePictureRecordBytes;
  inlinePictureTable.resize(inlinePictureTable.size() + data::kInlinePictureRecordBytes);
  // Taken after the resize, which may move the table's storage.
  uint8_t* record = inlinePictureTable.data() + index * data::kInlinePictureRecordBytes;
  PutLe(record, archiveOffset, 4);
  PutLe(record + 4, storedBytes, 4);
  return index;
}

std::vector<uint8_t> FixtureIssue::Archive() const {
  std::vector<uint8_t> archive = pieces_;
  archive.insert(archive.end(), backgroundPiece_.begin(), backgroundPiece_.end());
  return archive;
}

void FixtureIssue::WriteExecutable(const std::filesystem::path& directory, size_t codeBytes) const {
  std::vector<uint8_t> file(codeBytes, 0x90);
  // The signature needs two bytes; with `codeBytes` 0 the file is the archive alone.
  if (codeBytes >= 2) {
    file[0] = 'M';
    file[1] = 'Z';
  }
  const auto archive = Archive();
  file.insert(file.end(), archive.begin(), archive.end());
  std::ofstream out(directory / "VK#04.EXE", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A failed open leaves the stream failed too, so it is also reported here.
  if (!out) throw std::runtime_error("cannot write VK#04.EXE");
}

const data::IssueData& FixtureIssue::Data() {
  // With 5,000 bytes of pieces and a background piece of 308,024, the background is at 5000 and
  // the archive starts at -313024 from the end. Without a background, the field stays as the test
  // set it.
  if (!backgroundPiece_.empty()) resources.background = static_cast<uint32_t>(pieces_.size());
  resources.archiveStartFromEnd = -static_cast<int32_t>(pieces_.size() + backgroundPiece_.size());
  data_.resources = resources;
  data_.inlinePictureTable = inlinePictureTable;
  return data_;
}

std::vector<uint8_t> BackgroundPiece(std::span<const uint8_t> pixels) {
  std::vector<uint8_t> piece;
  PutTag(piece, "FORM");
  PutBe32(piece, 0);  // filled in below
  PutTag(piece, "ILBM");
  PutTag(piece, "BMHD");
  PutBe32(piece, 20);
  PutBe16(piece, 640);
  PutBe16(piece, 480);
  PutBe16(piece, 0);
  PutBe16(piece, 0);
  piece.push_back(8);  // planes
  piece.push_back(0);  // no masking
  piece.push_back(0);  // no compression
  piece.push_back(0);
  PutBe16(piece, 0);  // transparent colour
  piece.push_back(1);
  piece.push_back(1);
  PutBe16(piece, 640);
  PutBe16(piece, 480);
  PutTag(piece, "CMAP");
  PutBe32(piece, 768);
  for (int i = 0; i < 768; ++i) piece.push_back(static_cast<uint8_t>(i / 3));
  PutTag(piece, "BODY");
  PutBe32(piece, static_cast<uint32_t>(pixels.size()));
  piece.insert(piece.end(), pixels.begin(), pixels.end());
  // The FORM length leaves out the tag and the length field itself: for 307,200 pixels the piece
  // has 308,024 bytes and the field says 308,016.
  const auto rest = static_cast<uint32_t>(piece.size() - 8);
  for (int i = 0; i < 4; ++i) piece[4 + i] = static_cast<uint8_t>(rest >> (24 - 8 * i));
  return piece;
}

}  // namespace vk::test
