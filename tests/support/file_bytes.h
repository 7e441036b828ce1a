#pragma once
// Whole files as bytes, for tests that set up or inspect what the program
// reads and writes. A missing file reads as no bytes.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vk::test {

[[nodiscard]] std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace vk::test
