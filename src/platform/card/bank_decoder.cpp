#include "platform/card/bank_decoder.h"

#include <array>

namespace vk::platform {

namespace {

constexpr uint32_t k4Kb = 0x1000;
constexpr uint32_t k16Kb = 0x4000;
constexpr uint32_t k64Kb = 0x10000;

// Ahead's bank bits in GC 00h (Set/Reset on a plain VGA) count only while its
// extensions are enabled.
constexpr uint8_t kAheadEnable = 0x0F;
constexpr uint8_t kAheadEnabled = 0x20;
constexpr uint8_t kSetReset = 0x00;

struct BankRegister {
  RegisterFile file;
  uint8_t index;
  BankMethod method;
};

constexpr std::array<BankRegister, 13> kBankRegisters = {{
    {RegisterFile::Graphics, 0x09, BankMethod::Paradise},
    {RegisterFile::Sequencer, 0x0E, BankMethod::Trident},
    {RegisterFile::Sequencer, 0xF9, BankMethod::Video7},
    {RegisterFile::Sequencer, 0xF6, BankMethod::Video7},
    {RegisterFile::AtiExtended, 0xB2, BankMethod::Ati},
    {RegisterFile::Graphics, kSetReset, BankMethod::AheadA},
    {RegisterFile::Graphics, 0x0D, BankMethod::AheadB},
    {RegisterFile::Sequencer, 0x18, BankMethod::Ncr},
    {RegisterFile::Sequencer, 0x08, BankMethod::Everex},
    {RegisterFile::ChipsExtended, 0x10, BankMethod::ChipsAndTech},
    {RegisterFile::Crtc, 0x35, BankMethod::S3},
    {RegisterFile::Sequencer, 0xC5, BankMethod::Mx},
    {RegisterFile::Graphics, 0x45, BankMethod::Compaq},
}};

uint32_t MiscPage(const CardRegisters& r) {
  return (r.miscOutput & kMiscPageBit) ? 1 : 0;
}

}  // namespace

std::optional<BankMethod> BankMethodOf(RegisterFile file, uint8_t index, const CardRegisters& r) {
  for (const BankRegister& reg : kBankRegisters) {
    if (reg.file != file || reg.index != index) continue;
    if (reg.method == BankMethod::AheadA && r.graphics[kAheadEnable] != kAheadEnabled) return std::nullopt;
    return reg.method;
  }
  return std::nullopt;
}

BankMethod TsengMethodOf(uint8_t segment) {
  // ET-3000: 01b in bits 7-6 (64 KB segments), the same bank in bits 5-3 (read)
  // and 2-0 (write). ET-4000 repeats its bank in both nibbles; the two
  // patterns never meet.
  const bool et3000 = (segment & 0xC0) == 0x40 && (segment & 0x07) == ((segment >> 3) & 0x07);
  return et3000 ? BankMethod::TsengEt3000 : BankMethod::TsengEt4000;
}

uint32_t WindowBase(BankMethod method, const CardRegisters& r) {
  // The window follows the write bank where a chip has separate read and
  // write banks; every method here sets both alike.
  switch (method) {
    case BankMethod::None:
      return 0;
    case BankMethod::Vesa:
      return r.vesaWindowA * k4Kb;
    case BankMethod::Paradise:
      return r.graphics[0x09] * k4Kb;
    case BankMethod::Trident:  // bit 1 is stored inverted
      return ((r.sequencer[0x0E] ^ 0x02) & 0x0F) * k64Kb;
    case BankMethod::TsengEt4000:
      return (r.tsengSegment & 0x0F) * k64Kb;
    case BankMethod::TsengEt3000:
      return (r.tsengSegment & 0x07) * k64Kb;
    case BankMethod::Video7:
      return ((r.sequencer[0xF9] & 0x01) | (MiscPage(r) << 1) | (r.sequencer[0xF6] & 0x0C)) * k64Kb;
    case BankMethod::Ati:
      return ((r.atiExtended[0xB2] >> 1) & 0x0F) * k64Kb;
    case BankMethod::AheadA:
      return (MiscPage(r) | ((r.graphics[kSetReset] & 0x07) << 1)) * k64Kb;
    case BankMethod::AheadB:
      return (r.graphics[0x0D] & 0x0F) * k64Kb;
    case BankMethod::Ncr:
      return r.sequencer[0x18] * k16Kb;
    case BankMethod::Everex:  // two bits: banks 0-3 only; Misc bit 5 inverted
      return (((r.sequencer[0x08] >> 7) & 0x01) | ((MiscPage(r) ^ 1) << 1)) * k64Kb;
    case BankMethod::Oak:
      return (r.oakBank & 0x0F) * k64Kb;
    case BankMethod::ChipsAndTech:
      return r.chipsExtended[0x10] * k16Kb;
    case BankMethod::Realtek:
      return r.realtekBank * k64Kb;
    case BankMethod::S3:
      return (r.crtc[0x35] & 0x0F) * k64Kb;
    case BankMethod::Mx:
      return r.sequencer[0xC5] * k64Kb;
    case BankMethod::Primus:
      return r.primusBank * k64Kb;
    case BankMethod::Compaq:
      return r.graphics[0x45] * k4Kb;
  }
  return 0;
}

}  // namespace vk::platform
