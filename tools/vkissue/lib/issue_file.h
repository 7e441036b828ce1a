#pragma once
// A "VK#04.EXE" on disk as the tool meets it: its issue block found by the
// marker while the file is read in parts, and the program image an issue
// is built into.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vk::issue {

struct FoundBlock {
  uint64_t at = 0;  // where the block starts in the file
  uint64_t fileBytes = 0;
  std::vector<uint8_t> block;  // the block's bytes, as many as the file has
};

// Reads the file in parts of bounded size. Throws std::runtime_error
// naming the file when it cannot be read or holds no one issue block.
FoundBlock FindBlockInFile(const std::filesystem::path& path);

// A program image: a blank one as linked, or a built issue file without
// its archive (its block is written over all the same).
struct ProgramImage {
  std::vector<uint8_t> bytes;
  uint64_t blockAt = 0;
};

ProgramImage ReadProgramImage(const std::filesystem::path& path);

// The program image installed beside the tool (lib/vk04/VK#04.EXE under
// the tool's prefix), or else the one of the build tree the tool was built
// in. Throws std::runtime_error naming where it looked.
std::filesystem::path DefaultProgramImage();

// The magazine: the image with `block` written over its own, then the archive.
std::vector<uint8_t> IssueFileBytes(const ProgramImage& image, std::span<const uint8_t> block,
                                    std::span<const uint8_t> archive);

}  // namespace vk::issue
