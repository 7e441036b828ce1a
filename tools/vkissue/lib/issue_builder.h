#pragma once
// `vkissue build`: from a manifest and its sources to the archive and the
// issue block with the tables, all in memory until every check has passed.

#include <filesystem>
#include <string>
#include <vector>

#include "vkissue/lib/archive_layout.h"

namespace vk::issue {

struct BuildRequest {
  std::filesystem::path manifest;
  std::vector<std::filesystem::path> search;  // tried in order for every content path
};

struct BuiltIssue {
  ArchiveLayout layout;
  std::vector<uint8_t> block;                 // the issue block, data/issue_block.h
  std::vector<std::filesystem::path> inputs;  // every file read, for the build's dependencies
  std::vector<std::string> warnings;          // content the program takes, but not as its maker may expect
};

// Throws std::runtime_error (ManifestError, MarkupError, ...) naming the place.
BuiltIssue BuildIssue(const BuildRequest& request);

// The limits the program's buffers and viewer set on an article.
inline constexpr size_t kTextBufferRoomBytes = 64'993;
inline constexpr size_t kArticleLinesMost = 1'000;

}  // namespace vk::issue
