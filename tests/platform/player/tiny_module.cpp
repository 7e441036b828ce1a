/*
 * Assembles a module file in a zero-filled buffer. The offsets are worked out first, because the
 * layouts differ in the number of sample headers and in the four signature bytes; then names,
 * sample header, song length, two pattern cells and the square wave are written in place. What
 * stays zero counts too: an order table of zeros plays pattern 0.
 */
#include "tiny_module.h"

#include <cstring>

namespace vk::test {

namespace {

constexpr size_t kTitleBytes = 20;
constexpr size_t kSampleHeaderBytes = 30;
constexpr size_t kSampleNameBytes = 22;
constexpr size_t kOrderBytes = 128;
constexpr size_t kPatternBytes = 64 * 4 * 4;
constexpr size_t kChannels = 4;

// The name must fit its field, as its whole length is copied; the zeros already there pad the
// rest.
void PutName(std::vector<uint8_t>& out, size_t at, const char* name) {
  std::memcpy(&out[at], name, std::strlen(name));
}

void PutWordBigEndian(std::vector<uint8_t>& out, size_t at, uint16_t value) {
  out[at] = static_cast<uint8_t>(value >> 8);
  out[at + 1] = static_cast<uint8_t>(value);
}

// The sample number is split across bytes 0 and 2, and the period takes 12 bits: sample 1, period
// 428, effect F, parameter 6 give 01 AC 1F 06.
void PutCell(std::vector<uint8_t>& out, size_t pattern, size_t row, size_t channel, uint8_t sample,
             uint16_t period, uint8_t effect, uint8_t parameter) {
  const size_t at = pattern + (row * kChannels + channel) * 4;
  out[at] = static_cast<uint8_t>((sample & 0xF0) | (period >> 8));
  out[at + 1] = static_cast<uint8_t>(period);
  out[at + 2] = static_cast<uint8_t>((sample << 4) | effect);
  out[at + 3] = parameter;
}

}  // namespace

std::vector<uint8_t> TinyModule(const TinyModuleOptions& options) {
  const bool fifteen = options.layout == ModuleLayout::kFifteenInstruments;
  const size_t instruments = fifteen ? 15 : 31;
  const size_t songLengthAt = kTitleBytes + instruments * kSampleHeaderBytes;
  // With the signature 950 + 2 + 128 + 4 = 1,084, without it 470 + 2 + 128 = 600.
  const size_t patternAt = songLengthAt + 2 + kOrderBytes + (fifteen ? 0 : 4);

  std::vector<uint8_t> out(patternAt + kPatternBytes + options.sampleBytes, 0);
  PutName(out, 0, options.title);
  const size_t header = kTitleBytes;
  PutName(out, header, options.sampleName);
  // Lengths count 16-bit words: 2,000 bytes are stored as 1,000.
  PutWordBigEndian(out, header + kSampleNameBytes, static_cast<uint16_t>(options.sampleBytes / 2));
  out[header + kSampleNameBytes + 3] = 64;                  // volume
  PutWordBigEndian(out, header + kSampleNameBytes + 6, 1);  // loop length 1 word: no loop

  out[songLengthAt] = 1;
  // 15 instruments: libxmp may read this byte as a tempo; 78h is the neutral one.
  out[songLengthAt + 1] = fifteen ? 0x78 : 0x7F;
  if (!fifteen) std::memcpy(&out[patternAt - 4], "M.K.", 4);

  PutCell(out, patternAt, 0, 0, 1, options.period, 0xF, 6);  // speed 6
  PutCell(out, patternAt, 3, 0, 0, 0, 0xD, 0);               // break to the start

  for (size_t i = 0; i < options.sampleBytes; ++i) {
    // Read as signed, 0x40 is +64 and 0xC0 is -64, so the wave swings evenly about zero.
    const bool high = (i / options.squareHalfBytes) % 2 == 0;
    out[patternAt + kPatternBytes + i] = static_cast<uint8_t>(high ? 0x40 : 0xC0);
  }
  return out;
}

}  // namespace vk::test
