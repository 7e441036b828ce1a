#include "host/own_issue_block.h"

#include <array>

#include "data/issue_block.h"

namespace vk::host {

struct ImageBlock {
  std::array<uint8_t, data::kIssueBlockHeaderBytes> header;
  std::array<uint8_t, data::kIssueBlockBytes - data::kIssueBlockHeaderBytes> rest;
};
static_assert(sizeof(ImageBlock) == data::kIssueBlockBytes);

// Kept by the linker under its own name, in the file's data, for vkissue
// to find and fill in.
extern const ImageBlock kIssueBlock;
[[gnu::used]] alignas(16) constinit const ImageBlock kIssueBlock{
    data::IssueBlockHeader(data::kIssueBlockBlank, 0), {}};

std::span<const uint8_t> OwnIssueBlock() {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&kIssueBlock);
  // The bytes are the file's, not what the compiler saw: it must not fold them.
  asm("" : "+r"(bytes));
  return {bytes, sizeof kIssueBlock};
}

}  // namespace vk::host
