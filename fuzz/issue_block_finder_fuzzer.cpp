// Any bytes as a file, fed to the finder in parts of any size: it finds the
// one block that a look at every offset finds, whatever the parts; the file
// searched whole where it lies, and the file read with seeks, as the issue
// tool reads it, give the same block; and the page's check of what was
// found ends in a line of its own.
//
// Byte 0 seeds the sizes of the parts (0 to 64 bytes) and, one value in 64,
// has the file written to disk; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

#include "data/issue_block.h"
#include "data/issue_block_finder.h"
#include "fuzz_temp_file.h"
#include "main/issue_start.h"
#include "vkissue/lib/issue_file.h"

namespace {

using vk::data::IssueBlockFinder;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::optional<uint64_t> TheOneHeader(std::span<const uint8_t> file) {
  std::vector<uint64_t> headers;
  for (size_t at = 0; at < file.size(); ++at) {
    if (vk::data::IsIssueBlockHeader(file.subspan(at))) headers.push_back(at);
  }
  if (headers.size() != 1) return std::nullopt;
  return headers.front();
}

// The issue tool's way: the file on disk, read in parts, the block then read at its place.
void CheckFileOnDisk(std::span<const uint8_t> file, std::optional<uint64_t> expected) {
  const std::filesystem::path& path = vk::fuzz::WriteTempFile(file);
  try {
    const vk::issue::FoundBlock found = vk::issue::FindBlockInFile(path);
    Check(expected && found.at == *expected && found.fileBytes == file.size());
    const auto block = file.subspan(found.at, std::min(file.size() - found.at, vk::data::kIssueBlockBytes));
    Check(std::equal(block.begin(), block.end(), found.block.begin(), found.block.end()));
  } catch (const std::runtime_error&) {
    Check(!expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> file(data + 1, size - 1);
  const std::optional<uint64_t> expected = TheOneHeader(file);

  IssueBlockFinder finder;
  std::minstd_rand partBytes(data[0]);
  for (size_t at = 0; at < file.size();) {
    const size_t part = std::min<size_t>(file.size() - at, partBytes() % 65);
    finder.Feed(file.subspan(at, part));
    at += part;
  }
  Check(finder.Offset() == expected);
  Check(finder.Trouble().empty() == expected.has_value());

  const std::span<const uint8_t> block = vk::data::FindIssueBlock(file);
  Check(expected ? block.data() == file.data() + *expected && block.size() == file.size() - *expected
                 : block.empty());
  // One run in 64: the tool reads in parts of a megabyte, slow to make under ASan.
  if (data[0] % 64 == 0) CheckFileOnDisk(file, expected);

  // No sound issue without a whole block.
  Check(!vk::IssueTrouble(block).empty() || block.size() >= vk::data::kIssueBlockBytes);
  return 0;
}
