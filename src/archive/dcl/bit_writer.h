#pragma once
// Bits out as the format reads them: each byte filled from its least
// significant bit upward.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace vk::dcl {

class BitWriter {
 public:
  // Whole bytes; only before any bits.
  void PutByte(uint8_t value) { bytes_.push_back(value); }

  // The low `count` (at most 32) bits of `value`, lowest first. They are
  // held until 32 have gathered, then stored at once.
  void Put(uint32_t value, unsigned count) {
    pending_ |= (uint64_t{value} & ((uint64_t{1} << count) - 1)) << held_;
    held_ += count;
    if (held_ >= 32) {
      const size_t at = bytes_.size();
      bytes_.resize(at + 4);
      for (unsigned i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(pending_ >> (8 * i));
      pending_ >>= 32;
      held_ -= 32;
    }
  }

  [[nodiscard]] bool OnByteBoundary() const { return held_ % 8 == 0; }

  // The whole bytes so far, for a writer that hands them over as it goes.
  [[nodiscard]] std::span<const uint8_t> WholeBytes() {
    StoreWholeBytes();
    return bytes_;
  }
  void ForgetWholeBytes() { bytes_.clear(); }

  // Pads the last byte with zero bits.
  std::vector<uint8_t> Finish() {
    StoreWholeBytes();
    if (held_ != 0) bytes_.push_back(static_cast<uint8_t>(pending_));
    pending_ = 0;
    held_ = 0;
    return std::move(bytes_);
  }

 private:
  void StoreWholeBytes() {
    for (; held_ >= 8; held_ -= 8) {
      bytes_.push_back(static_cast<uint8_t>(pending_));
      pending_ >>= 8;
    }
  }

  std::vector<uint8_t> bytes_;
  uint64_t pending_ = 0;
  unsigned held_ = 0;
};

}  // namespace vk::dcl
