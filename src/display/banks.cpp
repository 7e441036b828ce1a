/*
 * Writes, fills and copies into banked video memory on behalf of drawing code. The writing methods
 * go through SelectBank, which reaches the card only when the bank differs from the cached one.
 */
#include "display/banks.h"

#include <algorithm>
#include <array>

#include "display/bank_switch.h"

namespace vk::display {

namespace {

constexpr size_t kFillChunkBytes = 4096;

}  // namespace

// The cache is not updated, so after this call currentBank_ may name another bank than the one
// showing. Follow it with InvalidateBank or a switch back before drawing through SelectBank.
void Banks::SwitchBank(uint8_t bank) {
  screenCleared_ = false;
  display::SwitchBank(pc_, chipsetId_, bank);
}

void Banks::SelectBank(uint8_t bank) {
  // Done before the early return, because a write may follow even when the bank is already the
  // right one.
  screenCleared_ = false;
  if (bank == currentBank_) return;
  currentBank_ = bank;
  SwitchBank(bank);
}

void Banks::WriteByte(uint32_t bank, uint16_t offset, uint8_t value) {
  if (bank >= kVideoMemoryBanks) return;
  SelectBank(static_cast<uint8_t>(bank));
  pc_.Poke(platform::kVideoWindowSegment, offset, value);
}

void Banks::FillInBank(uint32_t bank, uint16_t offset, uint8_t value, uint32_t count) {
  if (bank >= kVideoMemoryBanks || count == 0) return;
  SelectBank(static_cast<uint8_t>(bank));
  // Filled once and sent repeatedly: 10,000 bytes go out as 4,096, 4,096 and 1,808.
  std::array<uint8_t, kFillChunkBytes> chunk;
  std::fill_n(chunk.begin(), std::min<uint32_t>(count, kFillChunkBytes), value);
  uint32_t at = offset;
  while (count > 0) {
    const auto n = std::min<uint32_t>(count, kFillChunkBytes);
    pc_.PokeBlock(platform::kVideoWindowSegment, static_cast<uint16_t>(at), chunk.data(), n);
    at += n;
    count -= n;
  }
}

void Banks::CopyInBank(uint32_t bank, uint16_t offset, const uint8_t* bytes, uint32_t count) {
  if (bank >= kVideoMemoryBanks || count == 0) return;
  SelectBank(static_cast<uint8_t>(bank));
  pc_.PokeBlock(platform::kVideoWindowSegment, offset, bytes, count);
}

void Banks::ClearLinear(uint32_t from, uint32_t to) {
  to = std::min(to, kVideoMemoryBytes);
  while (from < to) {
    const uint32_t bank = from / kBankBytes;
    const uint32_t offset = from % kBankBytes;
    // Stops at the bank's end: from 65,000 to 70,000 clears 536 bytes in bank 0, then 4,464 at the
    // start of bank 1.
    const uint32_t n = std::min(to - from, kBankBytes - offset);
    FillInBank(bank, static_cast<uint16_t>(offset), 0, n);
    from += n;
  }
}

}  // namespace vk::display
