#pragma once
// Finds the issue block in the bytes of a "VK#04.EXE" by its marker: for a
// host that has the file rather than the program image, and for the issue
// tool. A copy of the marker without a whole header behind it is passed over.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk::data {

// The file's bytes fed in order, in parts of any size; memory stays bounded.
class IssueBlockFinder {
 public:
  void Feed(std::span<const uint8_t> bytes);
  // Where in the file the one block starts; nothing when there is none or
  // more than one, and then `Trouble()` says which.
  [[nodiscard]] std::optional<uint64_t> Offset() const;
  [[nodiscard]] std::string Trouble() const;

 private:
  std::vector<uint8_t> window_;  // the last bytes fed, in which a header may have begun
  uint64_t windowStart_ = 0;     // where window_ starts in the file
  std::vector<uint64_t> found_;  // the first two blocks found
};

// The bytes from the one block of `file` to the file's end, or no bytes
// (which ReadIssueBlock refuses by name) when the file has none or several.
[[nodiscard]] std::span<const uint8_t> FindIssueBlock(std::span<const uint8_t> file);

}  // namespace vk::data
