#pragma once
// A whole input file, for the commands that take one.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vk::issue {

// Throws std::runtime_error naming the file when it cannot be read.
std::vector<uint8_t> ReadInputFile(const std::filesystem::path& path);

}  // namespace vk::issue
