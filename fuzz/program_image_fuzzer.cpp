// Any bytes as the program file given to `vkissue build --program`: the
// tool either refuses it in a line that names the file, or takes from it
// the file's start up to where a built issue's archive would begin, its one
// block whole within that; the issue file made from it then has the new
// block in the old one's place and the archive after it.
//
// Byte 0: bit 0 seals the first header in the rest (a marker with 32 bytes
// behind it) and, where it lies whole, its block's checksum, so that a
// change reaches the state, the version and the archive's length rather
// than ending at a checksum. The rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/issue_block.h"
#include "data/issue_block_finder.h"
#include "fuzz_temp_file.h"
#include "vkissue/lib/catalogue.h"
#include "vkissue/lib/issue_file.h"

namespace {

using namespace vk::data;

void Check(bool condition) {
  if (!condition) std::abort();
}

void SealFirstHeader(std::vector<uint8_t>& file) {
  const auto at = std::search(file.begin(), file.end(), kIssueBlockMarker.begin(), kIssueBlockMarker.end());
  if (file.end() - at < static_cast<ptrdiff_t>(kIssueBlockHeaderBytes)) return;
  const std::span<uint8_t> block = std::span(file).subspan(static_cast<size_t>(at - file.begin()));
  if (block.size() >= kIssueBlockBytes) {
    PutIssueBlockU32(block, kIssueBlockChecksumAt,
                     IssueBlockChecksum(block.first(kIssueBlockBytes).subspan(kIssueBlockHeaderBytes)));
  }
  PutIssueBlockU32(block, kIssueBlockHeaderChecksumAt,
                   IssueBlockChecksum(block.first(kIssueBlockHeaderChecksumAt)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> file(data + 1, data + size);
  if ((data[0] & 1) != 0) SealFirstHeader(file);
  const std::filesystem::path& path = vk::fuzz::WriteTempFile(file);

  vk::issue::ProgramImage image;
  try {
    image = vk::issue::ReadProgramImage(path);
  } catch (const std::runtime_error& e) {
    Check(std::string(e.what()).starts_with(path.string() + ": "));
    return 0;
  }
  const std::span<const uint8_t> block = FindIssueBlock(file);
  Check(block.size() >= kIssueBlockBytes && image.blockAt == static_cast<size_t>(block.data() - file.data()));
  Check(image.bytes.size() >= image.blockAt + kIssueBlockBytes && image.bytes.size() <= file.size() &&
        std::equal(image.bytes.begin(), image.bytes.end(), file.begin()));
  // A blank image is taken whole; a built issue without its archive.
  Check(IssueBlockU16(block, kIssueBlockStateAt) == kIssueBlockBlank
            ? image.bytes.size() == file.size()
            : file.size() - image.bytes.size() == vk::issue::DecodeIssueBlock(block).archiveBytes);

  const std::vector<uint8_t> newBlock(kIssueBlockBytes, 0xB1);
  const std::vector<uint8_t> archive(3, 0xA7);
  const std::vector<uint8_t> built = vk::issue::IssueFileBytes(image, newBlock, archive);
  Check(built.size() == image.bytes.size() + archive.size());
  Check(
      std::equal(built.begin(), built.begin() + static_cast<ptrdiff_t>(image.blockAt), image.bytes.begin()));
  Check(std::equal(newBlock.begin(), newBlock.end(), built.begin() + static_cast<ptrdiff_t>(image.blockAt)));
  Check(std::equal(archive.begin(), archive.end(), built.end() - static_cast<ptrdiff_t>(archive.size())));
  return 0;
}
