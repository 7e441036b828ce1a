#include "vkissue/lib/catalogue.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "vkissue/lib/bytes.h"

namespace vk::issue {

namespace {

constexpr uint16_t kFormatVersion = 1;
// Signature, version, body length, body checksum.
constexpr size_t kHeaderBytes = kCatalogueSignature.size() + 2 + 4 + 4;

void PutString(ByteWriter& out, const std::string& text) {
  out.U32(static_cast<uint32_t>(text.size()));
  out.Text(text);
}

std::string GetString(ByteReader& in) {
  return in.Text(in.U32());
}

template <size_t N>
void GetArray(ByteReader& in, std::array<uint8_t, N>& out) {
  const auto bytes = in.Take(N);
  std::copy(bytes.begin(), bytes.end(), out.begin());
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes its lengths as uInt: feed large inputs in parts.
  for (size_t at = 0; at < bytes.size();) {
    const size_t part = std::min<size_t>(bytes.size() - at, 1u << 30);
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(part));
    at += part;
  }
  return static_cast<uint32_t>(crc);
}

std::vector<uint8_t> EncodeCatalogue(const Catalogue& c, CatalogueSpans* spans) {
  ByteWriter body;
  CatalogueSpans at;
  PutString(body, c.issue);
  at.menuTable = kHeaderBytes + body.size();
  body.Bytes(c.menuTable);
  const data::ResourceDirectory& d = c.directory;
  body.U32(static_cast<uint32_t>(d.archiveStartFromEnd));
  for (uint32_t offset : {d.titlePicture, d.module1, d.module2, d.splashPicture, d.infoPicture,
                          d.musicMenuPicture, d.exitPicture, d.background}) {
    body.U32(offset);
  }
  body.U32(static_cast<uint32_t>(c.inlinePictureTable.size()));
  at.inlinePictureTable = kHeaderBytes + body.size();
  body.Bytes(c.inlinePictureTable);
  at.font = kHeaderBytes + body.size();
  body.Bytes(c.font);
  at.buttonBitmaps = kHeaderBytes + body.size();
  body.Bytes(c.buttonBitmaps);
  at.arrowPointer = kHeaderBytes + body.size();
  body.Bytes(c.arrowPointer);
  at.diskPointer = kHeaderBytes + body.size();
  body.Bytes(c.diskPointer);
  body.U32(c.archiveBytes);
  body.U32(c.archiveCrc);
  body.U32(static_cast<uint32_t>(c.pieces.size()));
  for (const CataloguePiece& p : c.pieces) {
    body.U8(static_cast<uint8_t>(p.kind));
    body.U32(p.offset);
    body.U32(p.storedSize);
    body.U32(p.unpackedSize);
    body.U32(p.unpackedCrc);
    PutString(body, p.name);
  }
  PutString(body, c.manifestJson);

  ByteWriter out;
  out.Bytes(kCatalogueSignature);
  out.U16(kFormatVersion);
  out.U32(static_cast<uint32_t>(body.size()));
  out.U32(Crc32(body.bytes()));
  out.Bytes(body.bytes());
  if (spans) *spans = at;
  return std::move(out.bytes());
}

Catalogue DecodeCatalogue(std::span<const uint8_t> bytes, size_t* length) {
  ByteReader header(bytes, "issue catalogue");
  if (!std::equal(kCatalogueSignature.begin(), kCatalogueSignature.end(),
                  header.Take(kCatalogueSignature.size()).begin())) {
    throw std::runtime_error("issue catalogue: no signature");
  }
  if (header.U16() != kFormatVersion)
    throw std::runtime_error("issue catalogue: made by another version of vkissue");
  const uint32_t bodyBytes = header.U32();
  const uint32_t bodyCrc = header.U32();
  if (bodyBytes > header.remaining()) throw std::runtime_error("issue catalogue: cut short");
  const auto bodySpan = header.Take(bodyBytes);
  if (Crc32(bodySpan) != bodyCrc) throw std::runtime_error("issue catalogue: damaged (checksum)");

  ByteReader in(bodySpan, "issue catalogue");
  Catalogue c;
  c.issue = GetString(in);
  GetArray(in, c.menuTable);
  data::ResourceDirectory& d = c.directory;
  d.archiveStartFromEnd = static_cast<int32_t>(in.U32());
  for (uint32_t* offset : {&d.titlePicture, &d.module1, &d.module2, &d.splashPicture, &d.infoPicture,
                           &d.musicMenuPicture, &d.exitPicture, &d.background}) {
    *offset = in.U32();
  }
  const uint32_t tableBytes = in.U32();
  if (tableBytes % data::kInlinePictureRecordBytes != 0) {
    throw std::runtime_error("issue catalogue: inline picture table of broken length");
  }
  const auto table = in.Take(tableBytes);
  c.inlinePictureTable.assign(table.begin(), table.end());
  GetArray(in, c.font);
  GetArray(in, c.buttonBitmaps);
  GetArray(in, c.arrowPointer);
  GetArray(in, c.diskPointer);
  c.archiveBytes = in.U32();
  c.archiveCrc = in.U32();
  const uint32_t count = in.U32();
  if (count > in.remaining()) throw std::runtime_error("issue catalogue: piece list cut short");
  for (uint32_t i = 0; i < count; ++i) {
    CataloguePiece p;
    const uint8_t kind = in.U8();
    if (kind < 1 || kind > kLastPieceKind) throw std::runtime_error("issue catalogue: piece of unknown kind");
    p.kind = static_cast<PieceKind>(kind);
    p.offset = in.U32();
    p.storedSize = in.U32();
    p.unpackedSize = in.U32();
    p.unpackedCrc = in.U32();
    p.name = GetString(in);
    c.pieces.push_back(std::move(p));
  }
  c.manifestJson = GetString(in);
  if (in.remaining() != 0) throw std::runtime_error("issue catalogue: bytes after its end");
  if (length) *length = header.position();
  return c;
}

}  // namespace vk::issue
