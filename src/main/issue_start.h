#pragma once
// What every host calls: the magazine run with the issue a block carries.
// The native hosts hand over their own image's block; a host that has the
// file's bytes instead finds the block in them (data/issue_block_finder.h).

#include <cstdint>
#include <span>
#include <string>

#include "platform/api/pc.h"

namespace vk {

// Reads the issue from `issueBlock` (which must outlive the run) and runs
// the program with it. A block that holds no sound issue, or tables that
// point outside the archive, end the start through Program::Fail.
[[noreturn]] void RunIssue(platform::Pc& pc, std::span<const uint8_t> issueBlock);

// What RunIssue would fail on, as it would say it; empty for a sound issue.
// For a host that checks a file before it keeps it.
[[nodiscard]] std::string IssueTrouble(std::span<const uint8_t> issueBlock);

}  // namespace vk
