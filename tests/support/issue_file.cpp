/*
 * Reads and parses an issue file at the first request for its path, then returns the same parsed
 * issue for later requests.
 */
#include "support/issue_file.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/issue_block.h"
#include "data/issue_block_finder.h"
#include "support/file_bytes.h"

namespace vk::test {

namespace {

struct ReadIssue {
  explicit ReadIssue(const std::filesystem::path& path)
      : bytes(ReadBytes(path)), data(data::ReadIssueBlock(data::FindIssueBlock(bytes))) {}
  // Declared before `data`, which is parsed from these bytes during construction.
  std::vector<uint8_t> bytes;
  data::IssueData data;  // in bytes
};

}  // namespace

const data::IssueData& IssueOfFile(const std::filesystem::path& path) {
  static std::map<std::filesystem::path, std::unique_ptr<ReadIssue>> read;
  std::unique_ptr<ReadIssue>& issue = read[path];
  // If reading throws, the entry stays null and the next call tries again.
  if (!issue) issue = std::make_unique<ReadIssue>(path);
  return issue->data;
}

}  // namespace vk::test
