/*
 * Turns the raw bytes of an issue block into an IssueData whose tables are views of those bytes,
 * so the block has to outlive the result. The checks run from the header inwards, and each relies
 * on the ones before it; the tables are cut out only after the body's checksum has matched. Every
 * refusal leaves as an IssueBlockError.
 */
#include "data/issue_block.h"

#include <algorithm>
#include <string>

namespace vk::data {

namespace {

[[noreturn]] void Refuse(const std::string& what) {
  throw IssueBlockError("issue block " + what);
}

// Neither subspan nor first checks its range here: `at` + N must lie within the block, which holds
// once ReadIssueBlock has checked its size.
template <size_t N>
std::span<const uint8_t, N> Table(std::span<const uint8_t> block, size_t at) {
  return block.subspan(at).first<N>();
}

}  // namespace

bool IsIssueBlockHeader(std::span<const uint8_t> bytes) {
  // The size test comes first, so that the marker and the checksum at bytes 28-31 are read only
  // when present.
  return bytes.size() >= kIssueBlockHeaderBytes &&
         std::equal(kIssueBlockMarker.begin(), kIssueBlockMarker.end(), bytes.begin()) &&
         IssueBlockChecksum(bytes.first(kIssueBlockHeaderChecksumAt)) ==
             IssueBlockU32(bytes, kIssueBlockHeaderChecksumAt);
}

IssueData ReadIssueBlock(std::span<const uint8_t> block) {
  // Tested apart from IsIssueBlockHeader, so that a file without a block is told from a damaged
  // header.
  if (block.size() < kIssueBlockHeaderBytes ||
      !std::equal(kIssueBlockMarker.begin(), kIssueBlockMarker.end(), block.begin())) {
    throw IssueBlockError("no issue block (not a program image of this magazine?)");
  }
  if (!IsIssueBlockHeader(block)) Refuse("damaged (its header's checksum)");
  if (const uint16_t version = IssueBlockU16(block, kIssueBlockVersionAt); version != kIssueBlockVersion) {
    Refuse("of format version " + std::to_string(version) + "; this program reads version " +
           std::to_string(kIssueBlockVersion));
  }
  if (IssueBlockU32(block, kIssueBlockBytesAt) != kIssueBlockBytes) {
    Refuse("of " + std::to_string(IssueBlockU32(block, kIssueBlockBytesAt)) + " bytes, not " +
           std::to_string(kIssueBlockBytes));
  }
  if (block.size() < kIssueBlockBytes) Refuse("cut short");
  // The body's checksum runs to the end of the span, so bytes behind the block must go first.
  block = block.first(kIssueBlockBytes);
  switch (IssueBlockU16(block, kIssueBlockStateAt)) {
    case kIssueBlockFilled:
      break;
    case kIssueBlockBlank:
      Refuse("blank: a program image without an issue (vkissue build writes one in)");
    default:
      Refuse("in a state this program does not know");
  }
  if (IssueBlockChecksum(block.subspan(kIssueBlockHeaderBytes)) !=
      IssueBlockU32(block, kIssueBlockChecksumAt)) {
    Refuse("damaged (checksum)");
  }

  ResourceDirectory directory;
  size_t at = kIssueBlockDirectoryAt;
  directory.archiveStartFromEnd = static_cast<int32_t>(IssueBlockU32(block, at));
  // Listed in stored order: `at` moves before each read, from directory offset 4 for titlePicture
  // to 32 for background.
  for (uint32_t* offset :
       {&directory.titlePicture, &directory.module1, &directory.module2, &directory.splashPicture,
        &directory.infoPicture, &directory.musicMenuPicture, &directory.exitPicture, &directory.background}) {
    at += 4;
    *offset = IssueBlockU32(block, at);
  }
  if (directory.archiveStartFromEnd > 0) Refuse("placing the archive behind the end of the file");
  const uint32_t records = IssueBlockU32(block, kIssueBlockInlinePicturesAt);
  // Bounds the subspan below; 256 records still pass and fill the table exactly.
  if (records > kInlinePictureRecordsMost) {
    Refuse("with " + std::to_string(records) + " inline pictures, more than " +
           std::to_string(kInlinePictureRecordsMost));
  }
  return IssueData{
      Table<kMenuTableBytes>(block, kIssueBlockMenuTableAt),
      directory,
      block.subspan(kIssueBlockInlinePicturesAt + 4, records * kInlinePictureRecordBytes),
      Table<kFontBytes>(block, kIssueBlockFontAt),
      Table<kButtonBitmapsBytes>(block, kIssueBlockButtonsAt),
      Table<kPointerBytes>(block, kIssueBlockArrowPointerAt),
      Table<kPointerBytes>(block, kIssueBlockDiskPointerAt),
  };
}

}  // namespace vk::data
