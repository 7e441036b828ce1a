/*
 * Converts integers to and from bytes by shifting, so the result does not depend on the machine's
 * byte order. The free functions work on spans of fixed size, ByteWriter appends to a vector it
 * owns, and ByteReader walks a span it does not own, with every read passing through Take() for
 * the bounds check.
 */
#pragma once
// Little- and big-endian fields, written and read byte by byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vk::issue {

// Low byte first: 0x1234 becomes 34h 12h.
inline void PutU16(std::span<uint8_t, 2> out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}
inline void PutU32(std::span<uint8_t, 4> out, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline uint16_t GetU16(std::span<const uint8_t, 2> in) {
  return static_cast<uint16_t>(in[0] | (in[1] << 8));
}
inline uint32_t GetU32(std::span<const uint8_t, 4> in) {
  // Widened before shifting: a byte promoted to int and shifted by 24 could reach the sign bit.
  return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
         (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

// Appends fields to a growing byte string.
class ByteWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
  }
  // The low half goes first: 0x12345678 is appended as 78h 56h 34h 12h.
  void U32(uint32_t value) {
    U16(static_cast<uint16_t>(value));
    U16(static_cast<uint16_t>(value >> 16));
  }
  void U16BigEndian(uint16_t value) {
    U8(static_cast<uint8_t>(value >> 8));
    U8(static_cast<uint8_t>(value));
  }
  void U32BigEndian(uint32_t value) {
    U16BigEndian(static_cast<uint16_t>(value >> 16));
    U16BigEndian(static_cast<uint16_t>(value));
  }
  void Bytes(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  size_t size() const { return bytes_.size(); }
  // Mutable, so that the finished bytes can be moved out.
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads fields from a byte string; running past its end throws naming `what`.
class ByteReader {
 public:
  // The bytes must outlive the reader, which keeps only a view of them.
  ByteReader(std::span<const uint8_t> bytes, std::string what) : bytes_(bytes), what_(std::move(what)) {}

  uint8_t U8() { return Take(1)[0]; }
  uint16_t U16() { return GetU16(Take(2).first<2>()); }
  uint32_t U32() { return GetU32(Take(4).first<4>()); }
  uint16_t U16BigEndian() {
    const auto b = Take(2);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
  }
  uint32_t U32BigEndian() {
    // A statement of its own, as the order of two reads inside one expression is not fixed.
    const uint32_t high = U16BigEndian();
    return (high << 16) | U16BigEndian();
  }
  std::span<const uint8_t> Take(size_t count) {
    // position_ never exceeds the size, so the subtraction cannot wrap; a failed call leaves
    // position_ where it was.
    if (count > bytes_.size() - position_) throw std::runtime_error(what_ + ": ends too early");
    const auto part = bytes_.subspan(position_, count);
    position_ += count;
    return part;
  }
  std::string Text(size_t count) {
    const auto part = Take(count);
    return std::string(part.begin(), part.end());
  }
  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const uint8_t> bytes_;
  std::string what_;
  size_t position_ = 0;
};

}  // namespace vk::issue
