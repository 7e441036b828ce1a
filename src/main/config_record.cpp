/*
 * Converts the settings record to and from its stored bytes one field at a time, so the struct's
 * padding and the machine's byte order never reach the file. Packer and Unpacker each advance a
 * running position, which means a field's offset comes only from the order of the calls. Both
 * functions must therefore name the same fields in the same order and widths.
 */
#include "main/config_record.h"

namespace vk {

namespace {

class Packer {
 public:
  explicit Packer(std::array<uint8_t, kConfigRecordBytes>& out) : out_(out) {}
  // Nothing checks the position here: two Byte and eight Word calls fill exactly 2 + 16 = 18
  // bytes.
  void Byte(uint8_t value) { out_[at_++] = value; }
  void Word(uint16_t value) {
    Byte(static_cast<uint8_t>(value));
    Byte(static_cast<uint8_t>(value >> 8));
  }

 private:
  std::array<uint8_t, kConfigRecordBytes>& out_;
  size_t at_ = 0;
};

class Unpacker {
 public:
  explicit Unpacker(std::span<const uint8_t, kConfigRecordBytes> bytes) : bytes_(bytes) {}
  uint8_t Byte() { return bytes_[at_++]; }
  uint16_t Word() {
    // Read in a statement of its own, because C++ does not fix which operand of | runs first.
    // Bytes 0x34, 0x12 give 0x1234.
    const uint8_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }

 private:
  std::span<const uint8_t, kConfigRecordBytes> bytes_;
  size_t at_ = 0;
};

}  // namespace

std::array<uint8_t, kConfigRecordBytes> PackConfigRecord(const ConfigRecord& record) {
  std::array<uint8_t, kConfigRecordBytes> out{};
  Packer p(out);
  p.Word(record.musicEnabled);
  p.Byte(record.chipsetId);
  p.Word(record.modeWord640x480);
  p.Word(record.modeWord640x400);
  p.Word(record.modeWord800x600);
  p.Byte(record.reserved);
  p.Word(record.rateDivisor);
  p.Word(record.dmaChannel);
  p.Word(record.irqNumber);
  p.Word(record.soundDevice);
  return out;
}

ConfigRecord UnpackConfigRecord(std::span<const uint8_t, kConfigRecordBytes> bytes) {
  Unpacker u(bytes);
  ConfigRecord record;
  record.musicEnabled = u.Word();
  record.chipsetId = u.Byte();
  record.modeWord640x480 = u.Word();
  record.modeWord640x400 = u.Word();
  record.modeWord800x600 = u.Word();
  record.reserved = u.Byte();
  record.rateDivisor = u.Word();
  record.dmaChannel = u.Word();
  record.irqNumber = u.Word();
  record.soundDevice = u.Word();
  return record;
}

}  // namespace vk
