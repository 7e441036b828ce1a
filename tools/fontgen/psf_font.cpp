/*
 * Turns PSF1 and PSF2 fonts into an array of glyphs and a map from code point to glyph index. Load
 * reads the file through zlib, hands the bytes to Parse and puts the path in front of errors.
 * Parse takes the position of the glyphs and their count from the header, copies the glyphs, then
 * walks the Unicode table behind them, which holds one terminated entry per glyph in glyph order.
 * Find then needs only a lookup.
 */
#include "psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace vk::fontgen {

namespace {

constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeHasSequences = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;
// Neither this byte nor the sequence mark can occur in UTF-8, so the table loop can test for them
// before it decodes.
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2SequenceStart = 0xFE;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("PSF font: " + what);
}

uint16_t Le16(std::span<const uint8_t> b, size_t at) {
  if (at + 2 > b.size()) Fail("truncated");
  // Low byte first: FE FF gives 0xFFFE, the PSF1 sequence mark.
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  if (at + 4 > b.size()) Fail("truncated");
  // The bytes are widened before the shift, since a byte of 80h or more shifted by 24 would not
  // fit a signed int.
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// One UTF-8 sequence at `at`; advances `at`.
char32_t DecodeUtf8(std::span<const uint8_t> b, size_t& at) {
  // The caller must make sure that `at` is inside the data. For C3 8D the lead leaves 3, and (3 <<
  // 6) | 0Dh gives U+00CD.
  const uint8_t lead = b[at++];
  int more = 0;
  char32_t cp = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    cp = lead & 0x07;
  } else {
    Fail("bad UTF-8 in the Unicode table");
  }
  for (int i = 0; i < more; ++i) {
    // Checking each continuation byte keeps a broken sequence from swallowing the separator that
    // ends the glyph's entry.
    if (at >= b.size() || (b[at] & 0xC0) != 0x80) Fail("bad UTF-8 in the Unicode table");
    cp = (cp << 6) | (b[at++] & 0x3F);
  }
  return cp;
}

}  // namespace

PsfFont PsfFont::Parse(std::span<const uint8_t> b) {
  PsfFont font;
  size_t glyphCount = 0;
  size_t glyphStart = 0;
  size_t tableStart = 0;
  bool psf2 = false;
  // The size test covers only the magic; Le32 checks the rest of the header as it is read.
  if (b.size() >= 4 && std::equal(std::begin(kPsf2Magic), std::end(kPsf2Magic), b.begin())) {
    psf2 = true;
    const uint32_t headerBytes = Le32(b, 8);
    const uint32_t flags = Le32(b, 12);
    glyphCount = Le32(b, 16);
    const uint32_t bytesPerGlyph = Le32(b, 20);
    const uint32_t height = Le32(b, 24);
    const uint32_t width = Le32(b, 28);
    if (width != 8 || height != kGlyphBytes || bytesPerGlyph != kGlyphBytes) Fail("glyphs are not 8 x 16");
    if ((flags & kPsf2HasTable) == 0) Fail("no Unicode table");
    // The header states its own length, so the glyphs are found even behind a longer header.
    glyphStart = headerBytes;
  } else if (b.size() >= 4 && b[0] == kPsf1Magic[0] && b[1] == kPsf1Magic[1]) {
    const uint8_t mode = b[2];
    if (b[3] != kGlyphBytes) Fail("glyphs are not 8 x 16");
    if ((mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) == 0) Fail("no Unicode table");
    glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
    glyphStart = 4;
  } else {
    Fail("not a PSF font");
  }
  // For a PSF1 font of 256 glyphs this is 4 + 256 * 16 = 4,100; with 512 glyphs it is 8,196.
  tableStart = glyphStart + glyphCount * kGlyphBytes;
  // Must come before the resize and the copy: it rejects a glyph count larger than the data can
  // hold, and the copy has no bounds check of its own.
  if (tableStart > b.size()) Fail("truncated");
  font.glyphs_.resize(glyphCount);
  for (size_t g = 0; g < glyphCount; ++g) {
    std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(glyphStart + g * kGlyphBytes), kGlyphBytes,
                font.glyphs_[g].begin());
  }

  // The first glyph that names a code point keeps it; sequences of several
  // code points (combining forms) are of no use for single cells.
  size_t at = tableStart;
  // Entries vary in length, so `at` runs on from glyph to glyph and each entry must be read up to
  // its separator.
  for (size_t g = 0; g < glyphCount; ++g) {
    // Once set, it holds until the separator: the code points of sequences are still decoded, to
    // keep the position right, but not stored.
    bool inSequence = false;
    for (;;) {
      if (at >= b.size()) Fail("truncated Unicode table");
      char32_t cp = 0;
      if (psf2) {
        if (b[at] == kPsf2Separator) {
          ++at;
          break;
        }
        if (b[at] == kPsf2SequenceStart) {
          ++at;
          inSequence = true;
          continue;
        }
        cp = DecodeUtf8(b, at);
      } else {
        const uint16_t v = Le16(b, at);
        at += 2;
        if (v == kPsf1Separator) break;
        if (v == kPsf1SequenceStart) {
          inSequence = true;
          continue;
        }
        cp = v;
      }
      if (!inSequence) font.glyphOf_.try_emplace(cp, g);
    }
  }
  return font;
}

PsfFont PsfFont::Load(const std::filesystem::path& path) {
  try {
    return Parse(ReadMaybeGzipped(path));
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

std::optional<Glyph> PsfFont::Find(char32_t codePoint) const {
  const auto it = glyphOf_.find(codePoint);
  if (it == glyphOf_.end()) return std::nullopt;
  return glyphs_[it->second];
}

std::vector<uint8_t> ReadMaybeGzipped(const std::filesystem::path& path) {
  // gzread passes a file that is not gzipped through unchanged.
  const std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), &gzclose);
  if (!file) throw std::runtime_error(path.string() + ": cannot open");
  std::vector<uint8_t> bytes;
  uint8_t chunk[16384];
  for (;;) {
    // The unpacked size is not known beforehand, so the content is gathered in chunks until gzread
    // returns 0; a negative count is an error.
    const int n = gzread(file.get(), chunk, sizeof chunk);
    if (n < 0) throw std::runtime_error(path.string() + ": cannot read");
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

}  // namespace vk::fontgen
