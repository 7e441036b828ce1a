// Any bytes as the block a file holds, up to the file's end: the program's
// parse, the page's check of its tables and the issue tool's reading of its
// catalogue each end in their own error, or in an issue whose tables lie in
// the block; none reads out of bounds.
//
// Byte 0: bit 2 has the rest be the block's fields only (issue_block_fields.h),
// else the block itself; bit 1 seals the block's checksum over the bytes as
// they are, bit 0 then the header's own, so that a change past the header
// reaches the tables rather than ending at a checksum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/issue_block.h"
#include "issue_block_fields.h"
#include "main/issue_start.h"
#include "vkissue/lib/catalogue.h"

namespace {

using namespace vk::data;

void Check(bool condition) {
  if (!condition) std::abort();
}

void Seal(std::vector<uint8_t>& block, uint8_t choice) {
  const std::span<uint8_t> bytes(block);
  if ((choice & 2) != 0 && bytes.size() >= kIssueBlockBytes) {
    PutIssueBlockU32(bytes, kIssueBlockChecksumAt,
                     IssueBlockChecksum(bytes.first(kIssueBlockBytes).subspan(kIssueBlockHeaderBytes)));
  }
  if ((choice & 1) != 0 && bytes.size() >= kIssueBlockHeaderBytes) {
    PutIssueBlockU32(bytes, kIssueBlockHeaderChecksumAt,
                     IssueBlockChecksum(bytes.first(kIssueBlockHeaderChecksumAt)));
  }
}

bool Inside(std::span<const uint8_t> table, std::span<const uint8_t> block) {
  return table.data() >= block.data() && table.data() + table.size() <= block.data() + kIssueBlockBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> input(data + 1, size - 1);
  std::vector<uint8_t> bytes =
      (data[0] & 4) != 0 ? vk::fuzz::BlockOfFields(input) : std::vector<uint8_t>(input.begin(), input.end());
  Seal(bytes, data[0]);
  const std::span<const uint8_t> block(bytes);

  std::optional<IssueData> issue;
  try {
    issue = ReadIssueBlock(block);
  } catch (const IssueBlockError& e) {
    const std::string said = e.what();
    Check(said.starts_with("issue block ") || said.starts_with("no issue block"));
  }
  // The page's check and the issue tool read the block through this same
  // parse first: past a refusal there is nothing more of theirs to reach.
  if (!issue) return 0;
  Check(block.size() >= kIssueBlockBytes);
  Check(issue->inlinePictureTable.size() % kInlinePictureRecordBytes == 0 &&
        issue->inlinePictureTable.size() <= kInlinePictureTableCapacity);
  for (const std::span<const uint8_t> table :
       {std::span<const uint8_t>(issue->menuTable), issue->inlinePictureTable,
        std::span<const uint8_t>(issue->font), std::span<const uint8_t>(issue->buttonBitmaps),
        std::span<const uint8_t>(issue->arrowPointer), std::span<const uint8_t>(issue->diskPointer)}) {
    Check(Inside(table, block));
  }
  // The page's check of the tables: a line, or nothing for a sound issue; never a throw.
  static_cast<void>(vk::IssueTrouble(block));
  try {
    vk::issue::DecodeIssueBlock(block);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
