#pragma once
// The issue the program is built with: its tables, font and images, in the
// source that the issue tool generates beside the archive it appends.

#include "data/issue_data.h"

namespace vk::data {

const IssueData& BuiltInIssue();

}  // namespace vk::data
