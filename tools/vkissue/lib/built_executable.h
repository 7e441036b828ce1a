#pragma once
// A built VK#04.EXE read back: the catalogue found by its signature in the
// program part, and the pieces read through the program's own archive code.

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "vkissue/lib/catalogue.h"
#include "vkissue/lib/program_archive.h"

namespace vk::issue {

class BuiltExecutable {
 public:
  // Throws std::runtime_error naming the file when it holds no intact issue.
  explicit BuiltExecutable(const std::filesystem::path& path);
  BuiltExecutable(const BuiltExecutable&) = delete;
  BuiltExecutable& operator=(const BuiltExecutable&) = delete;

  const Catalogue& catalogue() const { return catalogue_; }
  std::span<const uint8_t> archive() const;

  // What the piece unpacks to, checked against its recorded size and checksum.
  std::vector<uint8_t> Unpack(const CataloguePiece& piece);

 private:
  std::string name_;
  std::vector<uint8_t> file_;
  Catalogue catalogue_;
  size_t archiveStart_ = 0;
  data::IssueData tables_;  // in catalogue_, as the program was built with them
  std::unique_ptr<ProgramArchive> reader_;
};

}  // namespace vk::issue
