#pragma once
// The issue a built "VK#04.EXE" carries, read as a host that has the file
// reads it: the block found by its marker, then parsed.

#include <filesystem>

#include "data/issue_data.h"

namespace vk::test {

// Read once per file and kept for the test's process; throws
// data::IssueBlockError when the file holds no sound issue.
[[nodiscard]] const data::IssueData& IssueOfFile(const std::filesystem::path& path);

}  // namespace vk::test
