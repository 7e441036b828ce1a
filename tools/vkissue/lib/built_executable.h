#pragma once
// A built VK#04.EXE read back in bounded memory: the issue block found by
// its marker, the catalogue in it, and the pieces read through the
// program's own archive code, from the file, one part at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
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

  // The piece's bytes as the archive stores them.
  std::vector<uint8_t> Stored(const CataloguePiece& piece);
  // What the piece unpacks to, part by part, checked against its recorded
  // size and checksum once the last part is through.
  void Unpack(const CataloguePiece& piece, const std::function<void(std::span<const uint8_t>)>& write);
  std::vector<uint8_t> Unpack(const CataloguePiece& piece);

 private:
  std::filesystem::path path_;
  std::string name_;
  Catalogue catalogue_;
  uint64_t archiveStart_ = 0;
  data::IssueData tables_;  // in catalogue_, as the program reads them
  std::unique_ptr<ProgramArchive> reader_;
};

}  // namespace vk::issue
