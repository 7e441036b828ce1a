// The issue block found in a file's bytes by its marker, whether the bytes
// come whole or in parts of any size; a copy of the marker without its
// header, as the program's own code holds one, is passed over.

#include "data/issue_block_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/issue_block.h"

namespace vk::data {
namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& file, std::span<const uint8_t> bytes) {
  file.insert(file.end(), bytes.begin(), bytes.end());
}

// Noise, a stray marker, more noise, then as many headers as asked, each
// followed by noise: where each header starts.
std::vector<uint64_t> MakeFile(Bytes& file, int headers) {
  file.assign(1000, 0x5A);
  Append(file, kIssueBlockMarker);
  file.resize(file.size() + 500, 0xA5);
  std::vector<uint64_t> at;
  for (int i = 0; i < headers; ++i) {
    at.push_back(file.size());
    Append(file, IssueBlockHeader(kIssueBlockBlank, 0));
    file.resize(file.size() + 300, 0x33);
  }
  return at;
}

std::optional<uint64_t> FeedInParts(const Bytes& file, size_t part, IssueBlockFinder& finder) {
  for (size_t at = 0; at < file.size(); at += part) {
    finder.Feed(std::span(file).subspan(at, std::min(part, file.size() - at)));
  }
  return finder.Offset();
}

TEST(IssueBlockFinder, FindsTheOneBlockInPartsOfAnySize) {
  Bytes file;
  const uint64_t expected = MakeFile(file, 1).front();
  for (size_t part : {size_t{1}, size_t{7}, size_t{31}, size_t{32}, size_t{33}, size_t{1000}, file.size()}) {
    SCOPED_TRACE(part);
    IssueBlockFinder finder;
    EXPECT_EQ(FeedInParts(file, part, finder), expected);
  }
  const std::span<const uint8_t> block = FindIssueBlock(file);
  EXPECT_EQ(block.data(), file.data() + expected);
  EXPECT_EQ(block.size(), file.size() - expected);
}

TEST(IssueBlockFinder, SaysWhenThereIsNoneOrMoreThanOne) {
  struct Case {
    int headers;
    const char* says;
  };
  for (const Case& c : {Case{0, "no issue block"}, Case{2, "more than one issue block"}}) {
    SCOPED_TRACE(c.headers);
    Bytes file;
    MakeFile(file, c.headers);
    IssueBlockFinder finder;
    EXPECT_EQ(FeedInParts(file, 64, finder), std::nullopt);
    EXPECT_NE(finder.Trouble().find(c.says), std::string::npos) << finder.Trouble();
    EXPECT_TRUE(FindIssueBlock(file).empty());
  }
  // A header whose own checksum fails is no header.
  Bytes file;
  const uint64_t at = MakeFile(file, 1).front();
  file[at + kIssueBlockBytesAt] ^= 1;
  EXPECT_TRUE(FindIssueBlock(file).empty());
}

}  // namespace
}  // namespace vk::data
