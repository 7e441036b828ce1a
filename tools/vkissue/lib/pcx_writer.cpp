#include "vkissue/lib/pcx_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "vkissue/lib/bytes.h"

namespace vk::issue {

namespace {

constexpr uint8_t kRunFlag = 0xC0;
constexpr int kLongestRun = 63;

struct Token {
  int count;
  uint8_t value;
  bool asRun;  // written as a run even where one literal byte would do

  size_t Bytes() const { return count == 1 && value < kRunFlag && !asRun ? 1 : 2; }
};

std::vector<Token> Tokenise(const IndexedPicture& picture, int bytesPerLine) {
  std::vector<Token> tokens;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width);
    auto at = [&](int x) -> uint8_t { return x < picture.width ? row[x] : 0; };
    // Runs stay inside their line, as readers expect.
    for (int x = 0; x < bytesPerLine;) {
      const uint8_t value = at(x);
      int count = 1;
      while (x + count < bytesPerLine && count < kLongestRun && at(x + count) == value) ++count;
      tokens.push_back({count, value, false});
      x += count;
    }
  }
  return tokens;
}

size_t StreamBytes(const std::vector<Token>& tokens) {
  size_t total = 0;
  for (const Token& t : tokens) total += t.Bytes();
  return total;
}

// Adds `extra` bytes to the stream, or `extra` + 1 where that is allowed and
// an exact fit is not to be had. A literal written as a run of one adds a
// byte; a run split in two runs adds two.
bool Lengthen(std::vector<Token>& tokens, size_t extra, bool oneMoreAllowed) {
  auto literal = [](const Token& t) { return t.Bytes() == 1; };
  if (extra % 2 == 1) {
    const auto it = std::find_if(tokens.begin(), tokens.end(), literal);
    if (it != tokens.end()) {
      it->asRun = true;
      --extra;
    } else if (oneMoreAllowed) {
      ++extra;
    } else {
      return false;
    }
  }
  while (extra > 0) {
    std::vector<Token> split;
    split.reserve(tokens.size() + extra / 2);
    for (const Token& t : tokens) {
      if (extra > 0 && t.count >= 2) {
        split.push_back({1, t.value, true});
        split.push_back({t.count - 1, t.value, true});
        extra -= 2;
      } else {
        split.push_back(t);
      }
    }
    const bool progress = split.size() > tokens.size();
    tokens = std::move(split);
    if (!progress) break;
  }
  for (Token& t : tokens) {
    if (extra == 0) break;
    if (literal(t)) {
      t.asRun = true;
      --extra;
    }
  }
  return extra == 0;
}

}  // namespace

std::vector<uint8_t> WritePcx(const IndexedPicture& picture, PcxLength length) {
  if (picture.width < 1 || picture.height < 1 || picture.width > 0xFFFF || picture.height > 0xFFFF ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    throw std::runtime_error("PCX: picture of inconsistent size");
  }
  const int bytesPerLine = picture.width + (picture.width & 1);
  std::vector<Token> tokens = Tokenise(picture, bytesPerLine);

  const size_t fixedBytes = kPcxHeaderBytes + 1 + kPcxPaletteBytes;
  const size_t natural = fixedBytes + StreamBytes(tokens);
  const size_t tail = natural % kExplodeBlockBytes;
  if (length == PcxLength::kMultipleOf4096 && tail != 0) {
    if (!Lengthen(tokens, kExplodeBlockBytes - tail, false)) {
      throw std::runtime_error("PCX: the picture's runs cannot make the file a multiple of 4,096 bytes");
    }
  } else if (length == PcxLength::kShortLastBlock && (tail == 0 || tail >= kPcxPaletteBytes)) {
    const size_t extra = tail == 0 ? 1 : kExplodeBlockBytes - tail + 1;
    if (!Lengthen(tokens, extra, true)) {
      throw std::runtime_error("PCX: the picture's runs cannot shorten the file's last block");
    }
  }

  ByteWriter out;
  out.U8(0x0A);  // ZSoft
  out.U8(5);     // version 5: 256-colour palette at the end
  out.U8(1);     // run-length coded
  out.U8(8);     // bits per pixel and plane
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<uint16_t>(picture.width - 1));
  out.U16(static_cast<uint16_t>(picture.height - 1));
  // The resolution fields hold the screen size: the picture view takes a
  // vertical resolution of 200 as a call for the 320 x 200 mode.
  out.U16(static_cast<uint16_t>(picture.width));
  out.U16(static_cast<uint16_t>(picture.height));
  out.Bytes(std::span(picture.palette).first(48));  // the 16-colour palette: the first 16 entries
  out.U8(0);
  out.U8(1);  // planes
  out.U16(static_cast<uint16_t>(bytesPerLine));
  out.U16(1);  // colour palette
  out.U16(0);
  out.U16(0);
  while (out.size() < kPcxHeaderBytes) out.U8(0);
  for (const Token& t : tokens) {
    if (t.Bytes() == 2) out.U8(static_cast<uint8_t>(kRunFlag | t.count));
    out.U8(t.value);
  }
  out.U8(kPcxPaletteMarker);
  out.Bytes(picture.palette);
  return std::move(out.bytes());
}

}  // namespace vk::issue
