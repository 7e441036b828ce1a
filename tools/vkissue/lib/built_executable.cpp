#include "vkissue/lib/built_executable.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace vk::issue {

BuiltExecutable::BuiltExecutable(const std::filesystem::path& path)
    : name_(path.string()), tables_{catalogue_.menuTable,
                                    {},
                                    {},
                                    catalogue_.font,
                                    catalogue_.buttonBitmaps,
                                    catalogue_.arrowPointer,
                                    catalogue_.diskPointer} {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(name_ + ": cannot open");
  file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(name_ + ": cannot read");

  // Every copy of the signature is a candidate; the one that decodes and lies
  // in front of the archive it describes is the catalogue.
  const std::boyer_moore_searcher searcher(kCatalogueSignature.begin(), kCatalogueSignature.end());
  std::string lastError = "no issue catalogue in it (not an executable built with an issue?)";
  bool found = false;
  for (auto it = std::search(file_.begin(), file_.end(), searcher); it != file_.end();
       it = std::search(it + 1, file_.end(), searcher)) {
    const auto at = static_cast<size_t>(it - file_.begin());
    Catalogue candidate;
    size_t length = 0;
    try {
      candidate = DecodeCatalogue(std::span(file_).subspan(at), &length);
    } catch (const std::runtime_error& e) {
      lastError = e.what();
      continue;
    }
    if (candidate.archiveBytes > file_.size() || at + length > file_.size() - candidate.archiveBytes) {
      lastError = "the archive its catalogue describes does not fit behind the program (file truncated?)";
      continue;
    }
    if (found) throw std::runtime_error(name_ + ": more than one issue catalogue in it");
    catalogue_ = std::move(candidate);
    archiveStart_ = file_.size() - catalogue_.archiveBytes;
    found = true;
  }
  if (!found) throw std::runtime_error(name_ + ": " + lastError);
  if (Crc32(archive()) != catalogue_.archiveCrc) {
    throw std::runtime_error(name_ +
                             ": the archive at the end of the file is not the one its catalogue "
                             "describes (bytes appended, or the file cut short?)");
  }
  if (catalogue_.directory.archiveStartFromEnd != -static_cast<int64_t>(catalogue_.archiveBytes)) {
    throw std::runtime_error(name_ + ": ResourceDirectory and catalogue disagree on the archive's length");
  }
  for (const CataloguePiece& piece : catalogue_.pieces) {
    if (piece.offset > catalogue_.archiveBytes || piece.storedSize > catalogue_.archiveBytes - piece.offset) {
      throw std::runtime_error(name_ + ": piece " + piece.name + " lies outside the archive");
    }
  }
  tables_.resources = catalogue_.directory;
  tables_.inlinePictureTable = catalogue_.inlinePictureTable;
  reader_ = std::make_unique<ProgramArchive>(path, tables_);
}

std::span<const uint8_t> BuiltExecutable::archive() const {
  return std::span(file_).subspan(archiveStart_);
}

std::vector<uint8_t> BuiltExecutable::Unpack(const CataloguePiece& piece) {
  std::vector<uint8_t> content;
  try {
    content = piece.kind == PieceKind::kBackground ? reader_->ReadToEnd(piece.offset)
                                                   : reader_->Explode(piece.offset);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(name_ + ": " + piece.name + ": " + e.what());
  }
  if (content.size() != piece.unpackedSize || Crc32(content) != piece.unpackedCrc) {
    throw std::runtime_error(name_ + ": " + piece.name + " does not unpack to what was built");
  }
  return content;
}

}  // namespace vk::issue
