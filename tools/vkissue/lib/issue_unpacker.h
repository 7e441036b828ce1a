#pragma once
// `vkissue unpack`: every piece of a built executable as a readable file
// under the name the manifest gave it, and the manifest itself, so that
// building from the folder gives the same issue again.

#include <filesystem>
#include <vector>

#include "vkissue/lib/built_executable.h"

namespace vk::issue {

// Returns the files written; writes all of them or none.
std::vector<std::filesystem::path> UnpackIssue(BuiltExecutable& executable,
                                               const std::filesystem::path& folder);

}  // namespace vk::issue
