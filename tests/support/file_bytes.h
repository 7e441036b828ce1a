#pragma once
// Whole files as bytes or text, for tests that set up or inspect what the
// program reads and writes. A missing file reads as empty.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vk::test {

[[nodiscard]] std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
[[nodiscard]] std::string ReadText(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace vk::test
