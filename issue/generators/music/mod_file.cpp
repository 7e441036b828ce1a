/*
 * Turns a module in memory into the bytes of a MOD file. WriteModule checks nearly everything
 * first, then appends the parts in file order: title, sample headers, orders, optional signature,
 * patterns, sample data. The format stores no offsets, so each part must have its exact size for
 * the next one to be found. Errors are thrown as std::invalid_argument, and since the bytes are
 * only returned at the end, no caller sees a partial file.
 */
#include "mod_file.h"

#include <algorithm>
#include <stdexcept>

namespace vk::music {
namespace {

constexpr size_t kTitleBytes = 20;
constexpr size_t kSampleNameBytes = 22;
constexpr size_t kOrderSlots = 128;
// In two-byte words, so 65,536 bytes; this also keeps the lengths within the header's 16-bit
// fields.
constexpr size_t kMaxSampleWords = 0x8000;
// The 15-instrument layout's byte 471: read as a tempo by some players, so it
// carries the neutral value and the songs set their speed with an effect.
constexpr uint8_t kFifteenTempoByte = 0x78;
constexpr uint8_t kRestartAtFirstOrder = 0x7F;

void RequirePrintable(const std::string& text, size_t maxBytes, const char* what) {
  if (text.size() > maxBytes) throw std::invalid_argument(std::string(what) + " too long: " + text);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 127) throw std::invalid_argument(std::string(what) + " not plain ASCII: " + text);
  }
}

// Pads with zeros to the fixed width; a text that fills the field has no terminator.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Keeps only the low 16 bits, so callers must pass values already checked: 0x1234 becomes 0x12,
// 0x34.
void PutWordBigEndian(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value & 0xFF));
}

void CheckSample(const Sample& sample, ModLayout layout) {
  RequirePrintable(sample.name, kSampleNameBytes, "sample name");
  const size_t length = sample.data.size();
  if (length % 2 != 0) throw std::invalid_argument("odd sample length: " + sample.name);
  if (length / 2 > kMaxSampleWords) throw std::invalid_argument("sample too long: " + sample.name);
  if (sample.volume > 64) throw std::invalid_argument("sample volume above 64: " + sample.name);
  // The loop start is not examined for a sample that plays once, because PutSampleHeader writes 0
  // in its place.
  if (sample.loopLengthBytes == 0) return;
  if (sample.loopStartBytes % 2 != 0 || sample.loopLengthBytes % 2 != 0 ||
      sample.loopStartBytes + sample.loopLengthBytes > length) {
    throw std::invalid_argument("bad loop: " + sample.name);
  }
  if (layout == ModLayout::kFifteenInstruments && sample.loopStartBytes != 0) {
    // Players of this layout disagree on whether the part before the loop is heard.
    throw std::invalid_argument("15-instrument loops start at 0: " + sample.name);
  }
}

void PutSampleHeader(std::vector<uint8_t>& out, const Sample& sample) {
  PutText(out, sample.name, kSampleNameBytes);
  PutWordBigEndian(out, sample.data.size() / 2);
  out.push_back(0);  // finetune
  out.push_back(sample.volume);
  const bool looped = sample.loopLengthBytes > 0;
  PutWordBigEndian(out, looped ? sample.loopStartBytes / 2 : 0);
  // Lengths are in words, and a loop length of one word is the format's way of saying "no loop".
  PutWordBigEndian(out, looped ? sample.loopLengthBytes / 2 : 1);
}

// Packs a cell into four bytes, with the sample number split between the first and third. Sample
// 17, period 428 (0x1AC), effect 0xC and parameter 0x20 give 11 AC 1C 20.
void PutCell(std::vector<uint8_t>& out, const Cell& cell) {
  if (cell.period > 0x0FFF || cell.effect > 0x0F) throw std::invalid_argument("cell out of range");
  out.push_back(static_cast<uint8_t>((cell.sample & 0xF0) | (cell.period >> 8)));
  out.push_back(static_cast<uint8_t>(cell.period & 0xFF));
  out.push_back(static_cast<uint8_t>(((cell.sample & 0x0F) << 4) | cell.effect));
  out.push_back(cell.param);
}

}  // namespace

std::vector<uint8_t> WriteModule(const Module& module, ModLayout layout) {
  const size_t slots = layout == ModLayout::kThirtyOneInstruments ? 31 : 15;
  RequirePrintable(module.title, kTitleBytes, "title");
  if (module.samples.size() > slots) throw std::invalid_argument("too many samples for the layout");
  for (const Sample& sample : module.samples) CheckSample(sample, layout);
  if (module.orders.empty() || module.orders.size() > kOrderSlots) {
    throw std::invalid_argument("song length must be 1..128");
  }
  // Needs the check above, as an empty order list has no maximum. The file holds no pattern count:
  // readers derive it from the highest order, so a mismatch would make them look for the sample
  // data in the wrong place.
  const uint8_t highest = *std::max_element(module.orders.begin(), module.orders.end());
  if (highest > 0x7F || module.patterns.size() != size_t{highest} + 1) {
    throw std::invalid_argument("the orders must name every pattern, and only those");
  }
  for (const Pattern& pattern : module.patterns) {
    for (const auto& row : pattern) {
      for (const Cell& cell : row) {
        if (cell.sample > module.samples.size()) throw std::invalid_argument("cell names a missing sample");
      }
    }
  }

  std::vector<uint8_t> out;
  PutText(out, module.title, kTitleBytes);
  // Unused slots still take a full 30-byte header, with length 0.
  const Sample empty;
  for (size_t i = 0; i < slots; ++i)
    PutSampleHeader(out, i < module.samples.size() ? module.samples[i] : empty);
  out.push_back(static_cast<uint8_t>(module.orders.size()));
  out.push_back(layout == ModLayout::kThirtyOneInstruments ? kRestartAtFirstOrder : kFifteenTempoByte);
  // All 128 slots are written whatever the song's length, because the patterns start at a fixed
  // position.
  for (size_t i = 0; i < kOrderSlots; ++i) out.push_back(i < module.orders.size() ? module.orders[i] : 0);
  if (layout == ModLayout::kThirtyOneInstruments) PutText(out, "M.K.", 4);

  for (const Pattern& pattern : module.patterns) {
    for (const auto& row : pattern) {
      for (const Cell& cell : row) PutCell(out, cell);
    }
  }
  // Same order as the headers, whose lengths are all that separates one sample from the next.
  for (const Sample& sample : module.samples) {
    for (int8_t value : sample.data) out.push_back(static_cast<uint8_t>(value));
  }
  return out;
}

}  // namespace vk::music
