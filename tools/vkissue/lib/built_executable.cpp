/*
 * Opens a finished program file, checks that its issue block and the archive at its end belong
 * together, and hands out single pieces. The constructor decodes the block into catalogue_,
 * locates the archive by counting back from the file's end, checks its checksum and bounds, and
 * only then creates reader_. Stored() and Unpack() rely on those checks. tables_ refers into
 * catalogue_, so catalogue_ must stay in place and unchanged afterwards.
 */
#include "vkissue/lib/built_executable.h"

#include <fstream>
#include <stdexcept>

#include "data/issue_block.h"
#include "vkissue/lib/issue_file.h"

namespace vk::issue {

namespace {

constexpr size_t kReadPartBytes = 1 << 20;

}  // namespace

// The table views are bound while catalogue_ is still empty: its fixed arrays keep their addresses
// when it is assigned. The inline picture table is a vector, so its view is set after decoding.
BuiltExecutable::BuiltExecutable(const std::filesystem::path& path)
    : path_(path), name_(path.string()), tables_{catalogue_.menuTable,
                                                 {},
                                                 {},
                                                 catalogue_.font,
                                                 catalogue_.buttonBitmaps,
                                                 catalogue_.arrowPointer,
                                                 catalogue_.diskPointer} {
  const FoundBlock found = FindBlockInFile(path);
  try {
    catalogue_ = DecodeIssueBlock(found.block);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(name_ + ": " + e.what());
  }
  // The first test keeps the subtraction from wrapping. The archive must start behind the block:
  // with the block ending at 600 and an archive of 300, a file of 1000 passes and one of 850 does
  // not.
  if (catalogue_.archiveBytes > found.fileBytes ||
      found.at + data::kIssueBlockBytes > found.fileBytes - catalogue_.archiveBytes) {
    throw std::runtime_error(name_ +
                             ": the archive its issue block describes does not fit behind the program (file "
                             "truncated?)");
  }
  archiveStart_ = found.fileBytes - catalogue_.archiveBytes;
  {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(archiveStart_));
    std::vector<uint8_t> part(kReadPartBytes);
    uint32_t crc = Crc32({});
    // The last read usually falls short and fails, yet gcount() still reports bytes that belong in
    // the checksum.
    while (in.read(reinterpret_cast<char*>(part.data()), static_cast<std::streamsize>(part.size())) ||
           in.gcount() > 0) {
      crc = Crc32(std::span(part).first(static_cast<size_t>(in.gcount())), crc);
    }
    if (in.bad() || crc != catalogue_.archiveCrc) {
      throw std::runtime_error(name_ +
                               ": the archive at the end of the file is not the one its issue block "
                               "describes (bytes appended, or the file cut short?)");
    }
  }
  // Widened to 64 bits, since negating the unsigned 32-bit length would wrap.
  if (catalogue_.directory.archiveStartFromEnd != -static_cast<int64_t>(catalogue_.archiveBytes)) {
    throw std::runtime_error(name_ + ": ResourceDirectory and catalogue disagree on the archive's length");
  }
  for (const CataloguePiece& piece : catalogue_.pieces) {
    // The offset is tested first, so that the subtraction cannot wrap.
    if (piece.offset > catalogue_.archiveBytes || piece.storedSize > catalogue_.archiveBytes - piece.offset) {
      throw std::runtime_error(name_ + ": piece " + piece.name + " lies outside the archive");
    }
  }
  tables_.resources = catalogue_.directory;
  tables_.inlinePictureTable = catalogue_.inlinePictureTable;
  reader_ = std::make_unique<ProgramArchive>(path, tables_);
}

std::vector<uint8_t> BuiltExecutable::Stored(const CataloguePiece& piece) {
  std::ifstream in(path_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(archiveStart_ + piece.offset));
  std::vector<uint8_t> bytes(piece.storedSize);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    throw std::runtime_error(name_ + ": " + piece.name + ": cannot read");
  }
  return bytes;
}

// Parts reach write before the final size and checksum are known, so a caller must discard them if
// this throws.
void BuiltExecutable::Unpack(const CataloguePiece& piece,
                             const std::function<void(std::span<const uint8_t>)>& write) {
  uint64_t size = 0;
  uint32_t crc = Crc32({});
  const auto check = [&](std::span<const uint8_t> part) {
    size += part.size();
    // Cut short rather than hand on more than was built.
    if (size > piece.unpackedSize) throw std::runtime_error("unpacks to more than was built");
    crc = Crc32(part, crc);
    write(part);
  };
  try {
    // The background is stored as it is; the other kinds go through Explode.
    if (piece.kind == PieceKind::kBackground) {
      reader_->ReadToEnd(piece.offset, check);
    } else {
      reader_->Explode(piece.offset, check);
    }
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(name_ + ": " + piece.name + ": " + e.what());
  }
  if (size != piece.unpackedSize || crc != piece.unpackedCrc) {
    throw std::runtime_error(name_ + ": " + piece.name + " does not unpack to what was built");
  }
}

// Returns no partial content: a failed check throws first.
std::vector<uint8_t> BuiltExecutable::Unpack(const CataloguePiece& piece) {
  std::vector<uint8_t> content;
  Unpack(piece,
         [&](std::span<const uint8_t> part) { content.insert(content.end(), part.begin(), part.end()); });
  return content;
}

}  // namespace vk::issue
