/*
 * Packs a Catalogue into the fixed-size issue block and unpacks it again. The program's tables go
 * to fixed places in the block, while the rest is serialised into one record of varying length
 * behind a size field. EncodeIssueBlock checks capacities, fills the block and adds the header
 * last; DecodeIssueBlock gets the tables from ReadIssueBlock, copies them, then parses the record.
 * Crc32 stands apart from both and can be run over data in parts.
 */
#include "vkissue/lib/catalogue.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "data/issue_block.h"
#include "vkissue/lib/bytes.h"

namespace vk::issue {

namespace {

// The length comes before the text, so the text may hold any byte, zeros included.
void PutString(ByteWriter& out, const std::string& text) {
  out.U32(static_cast<uint32_t>(text.size()));
  out.Text(text);
}

// A length beyond the record's end throws in the reader before any string is built.
std::string GetString(ByteReader& in) {
  return in.Text(in.U32());
}

template <size_t N>
void Put(std::vector<uint8_t>& block, size_t at, const std::array<uint8_t, N>& table) {
  std::copy(table.begin(), table.end(), block.begin() + static_cast<ptrdiff_t>(at));
}

template <size_t N>
void Get(std::span<const uint8_t, N> table, std::array<uint8_t, N>& out) {
  std::copy(table.begin(), table.end(), out.begin());
}

// Expects size above capacity, as the excess is an unsigned subtraction: 130 records against 100
// report 30 more.
[[noreturn]] void TooLarge(const std::string& table, size_t size, size_t capacity, const std::string& unit) {
  throw std::runtime_error("the issue is larger than the program's issue block holds: " + table + " of " +
                           std::to_string(size) + " " + unit + ", " + std::to_string(size - capacity) +
                           " more than its " + std::to_string(capacity));
}

// What only the tool reads: the issue's name, the archive's length and
// checksum, the pieces and the manifest.
std::vector<uint8_t> EncodeCatalogueRecord(const Catalogue& c) {
  // The order and widths here are the format; DecodeCatalogueRecord must read the same fields in
  // the same order.
  ByteWriter out;
  PutString(out, c.issue);
  out.U32(c.archiveBytes);
  out.U32(c.archiveCrc);
  out.U32(static_cast<uint32_t>(c.pieces.size()));
  for (const CataloguePiece& p : c.pieces) {
    out.U8(static_cast<uint8_t>(p.kind));
    out.U32(p.offset);
    out.U32(p.storedSize);
    out.U32(p.unpackedSize);
    out.U32(p.unpackedCrc);
    PutString(out, p.name);
  }
  PutString(out, c.manifestJson);
  return std::move(out.bytes());
}

void DecodeCatalogueRecord(std::span<const uint8_t> bytes, Catalogue& c) {
  ByteReader in(bytes, "the issue block's catalogue");
  c.issue = GetString(in);
  c.archiveBytes = in.U32();
  c.archiveCrc = in.U32();
  const uint32_t count = in.U32();
  // A rough bound that stops an absurd count early: a piece takes at least 21 bytes, so no valid
  // count exceeds the bytes left.
  if (count > in.remaining()) throw std::runtime_error("the issue block's catalogue: piece list cut short");
  for (uint32_t i = 0; i < count; ++i) {
    CataloguePiece p;
    const uint8_t kind = in.U8();
    // Checked before the cast, so that p.kind is one of the named kinds. A kind added after the
    // last one needs kLastPieceKind moved along.
    if (kind < 1 || kind > kLastPieceKind) {
      throw std::runtime_error("the issue block's catalogue: piece of unknown kind");
    }
    p.kind = static_cast<PieceKind>(kind);
    p.offset = in.U32();
    p.storedSize = in.U32();
    p.unpackedSize = in.U32();
    p.unpackedCrc = in.U32();
    p.name = GetString(in);
    c.pieces.push_back(std::move(p));
  }
  c.manifestJson = GetString(in);
  if (in.remaining() != 0) throw std::runtime_error("the issue block's catalogue: bytes after its end");
}

}  // namespace

// Passing one call's result as previous continues the checksum over the next part; empty input
// returns previous unchanged.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous) {
  uLong crc = previous;
  // zlib takes its lengths as uInt: feed large inputs in parts.
  for (size_t at = 0; at < bytes.size();) {
    // An input of 2.5 GiB takes three calls, of 1, 1 and 0.5 GiB.
    const size_t part = std::min<size_t>(bytes.size() - at, 1u << 30);
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(part));
    at += part;
  }
  return static_cast<uint32_t>(crc);
}

std::vector<uint8_t> EncodeIssueBlock(const Catalogue& c) {
  const size_t records = c.inlinePictureTable.size() / data::kInlinePictureRecordBytes;
  // Capacities are checked before anything is copied, as the copies below write into a block of
  // fixed size.
  if (records > data::kInlinePictureRecordsMost) {
    TooLarge("the InlinePictureTable", records, data::kInlinePictureRecordsMost, "records");
  }
  const std::vector<uint8_t> record = EncodeCatalogueRecord(c);
  if (record.size() > data::kCatalogueCapacity) {
    TooLarge("the catalogue (piece names and the manifest)", record.size(), data::kCatalogueCapacity,
             "bytes");
  }

  // Starts zero-filled, so the room that shorter tables leave unused has a fixed content for the
  // checksum.
  std::vector<uint8_t> block(data::kIssueBlockBytes);
  Put(block, data::kIssueBlockMenuTableAt, c.menuTable);
  const data::ResourceDirectory& d = c.directory;
  size_t at = data::kIssueBlockDirectoryAt;
  // The signed offset is stored as its two's complement bits: -1000 becomes 0xFFFFFC18.
  for (uint32_t value : {static_cast<uint32_t>(d.archiveStartFromEnd), d.titlePicture, d.module1, d.module2,
                         d.splashPicture, d.infoPicture, d.musicMenuPicture, d.exitPicture, d.background}) {
    data::PutIssueBlockU32(block, at, value);
    at += 4;
  }
  data::PutIssueBlockU32(block, data::kIssueBlockInlinePicturesAt, static_cast<uint32_t>(records));
  std::copy(c.inlinePictureTable.begin(), c.inlinePictureTable.end(),
            block.begin() + data::kIssueBlockInlinePicturesAt + 4);
  Put(block, data::kIssueBlockFontAt, c.font);
  Put(block, data::kIssueBlockButtonsAt, c.buttonBitmaps);
  Put(block, data::kIssueBlockArrowPointerAt, c.arrowPointer);
  Put(block, data::kIssueBlockDiskPointerAt, c.diskPointer);
  data::PutIssueBlockU32(block, data::kIssueBlockCatalogueAt, static_cast<uint32_t>(record.size()));
  std::copy(record.begin(), record.end(), block.begin() + data::kIssueBlockCatalogueAt + 4);

  // Made last, since the checksum covers all the bytes after the header.
  const auto header = data::IssueBlockHeader(
      data::kIssueBlockFilled,
      data::IssueBlockChecksum(std::span<const uint8_t>(block).subspan(data::kIssueBlockHeaderBytes)));
  std::copy(header.begin(), header.end(), block.begin());
  return block;
}

Catalogue DecodeIssueBlock(std::span<const uint8_t> block) {
  const data::IssueData tables = data::ReadIssueBlock(block);
  // The fixed tables arrive as views, so their contents are copied into c, which then stands on
  // its own.
  Catalogue c;
  Get(tables.menuTable, c.menuTable);
  c.directory = tables.resources;
  c.inlinePictureTable.assign(tables.inlinePictureTable.begin(), tables.inlinePictureTable.end());
  Get(tables.font, c.font);
  Get(tables.buttonBitmaps, c.buttonBitmaps);
  Get(tables.arrowPointer, c.arrowPointer);
  Get(tables.diskPointer, c.diskPointer);
  const uint32_t recordBytes = data::IssueBlockU32(block, data::kIssueBlockCatalogueAt);
  // Checked first, as subspan does not test its range.
  if (recordBytes > data::kCatalogueCapacity) {
    throw std::runtime_error("issue block damaged (catalogue of broken length)");
  }
  DecodeCatalogueRecord(block.subspan(data::kIssueBlockCatalogueAt + 4, recordBytes), c);
  return c;
}

}  // namespace vk::issue
