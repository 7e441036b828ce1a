/*
 * Makes a chosen 64 KB bank visible through the card's own registers. The chipset id picks a
 * function from a table, and that function turns the bank number into port writes or, for VESA, a
 * BIOS call. No state is kept here, so a call runs its full sequence even when the bank is already
 * selected; skipping repeats is left to the caller. Where a register also holds bits unrelated to
 * the bank, the function reads it first and puts those bits back.
 */
#include "display/bank_switch.h"

#include <array>

#include "display/chipset_table.h"
#include "services/bios_calls.h"

namespace vk::display {

namespace {

constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kMiscOutputWrite = 0x3C2;
constexpr uint16_t kMiscOutputRead = 0x3CC;
constexpr uint16_t kAtiIndex = 0x1CE;
constexpr uint16_t kTsengKey = 0x3BF;
constexpr uint16_t kTsengModeControl = 0x3D8;
constexpr uint16_t kTsengSegment = 0x3CD;
constexpr uint16_t kOakBank = 0x3DF;
constexpr uint16_t kChipsSetup = 0x46E8;
constexpr uint16_t kChipsGlobalEnable = 0x0103;
constexpr uint16_t kChipsIndex = 0x3D6;
constexpr uint16_t kPrimusBank = 0x3D6;
constexpr uint16_t kRealtekBank = 0x3D7;
constexpr uint8_t kMiscPageBit = 0x20;

uint8_t Byte(int v) {
  return static_cast<uint8_t>(v);
}

// Register i of the index/data pair at `indexPort`.
void Set(platform::Pc& pc, uint16_t indexPort, uint8_t index, uint8_t value) {
  pc.Out8(indexPort, index);
  pc.Out8(static_cast<uint16_t>(indexPort + 1), value);
}

// Leaves the index port on `index`, so a later access to the data port alone would reach this
// register.
uint8_t Get(platform::Pc& pc, uint16_t indexPort, uint8_t index) {
  pc.Out8(indexPort, index);
  return pc.In8(static_cast<uint16_t>(indexPort + 1));
}

// The miscellaneous output register is read at 3CCh but written at 3C2h. Its other bits, the clock
// select among them, must go back unchanged or the picture's timing would change.
void SetMiscPage(platform::Pc& pc, bool on) {
  const uint8_t misc = pc.In8(kMiscOutputRead);
  pc.Out8(kMiscOutputWrite, on ? Byte(misc | kMiscPageBit) : Byte(misc & ~kMiscPageBit));
}

// The register counts in 4 KB steps, 16 to a bank: bank 4 is written as 40h.
void Paradise(platform::Pc& pc, uint8_t b) {
  Set(pc, kGraphicsIndex, 0x09, Byte(b * 16));
}

void Vesa(platform::Pc& pc, uint8_t b) {
  services::VesaSetWindowA(pc, static_cast<uint16_t>(b * 16));  // in 4 KB units
}

void Trident(platform::Pc& pc, uint8_t b) {
  Set(pc, kGraphicsIndex, 0x06, Byte(Get(pc, kGraphicsIndex, 0x06) | 0x04));
  // Read for its side effect, the value being dropped: on this chip, reading 0Bh makes 0Eh act as
  // the bank register. It must come before the write below.
  Get(pc, kSequencerIndex, 0x0B);
  // The chip takes bit 1 inverted: bank 0 is written as 02h, bank 2 as 00h and bank 5 as 07h.
  Set(pc, kSequencerIndex, 0x0E, Byte(b ^ 0x02));
}

// The first two writes are the key that opens the chip's extended registers. The segment register
// has one nibble for writing and one for reading, so the bank goes into both: bank 5 gives 55h.
void TsengEt4000(platform::Pc& pc, uint8_t b) {
  pc.Out8(kTsengKey, 0x03);
  pc.Out8(kTsengModeControl, 0xA0);
  pc.Out8(kTsengSegment, Byte((b & 0x0F) * 0x11));
}

// The bank's bits are spread over three registers, once EAh in 06h has opened the extensions. Bit
// 0 goes to F9h, bit 1 to the miscellaneous page bit, and bits 2-3 twice into the low nibble of
// F6h. Bank 6 gives 0 in F9h, the page bit set and 5 in that nibble.
void Video7(platform::Pc& pc, uint8_t b) {
  Set(pc, kSequencerIndex, 0x06, 0xEA);
  Set(pc, kSequencerIndex, 0xF9, Byte(b & 0x01));
  const uint8_t high = b & 0x0C;
  Set(pc, kSequencerIndex, 0xF6, Byte((Get(pc, kSequencerIndex, 0xF6) & 0xF0) | high | (high >> 2)));
  SetMiscPage(pc, (b & 0x02) != 0);
}

void Ati(platform::Pc& pc, uint8_t b) {
  // The mask E1h clears bits 1-4, where the bank goes: bank 5 adds 0Ah.
  Set(pc, kAtiIndex, 0xB2, Byte((Get(pc, kAtiIndex, 0xB2) & 0xE1) | (b * 2)));
}

void AheadA(platform::Pc& pc, uint8_t b) {
  Set(pc, kGraphicsIndex, 0x0F, 0x20);
  // Bit 0 of the bank is the page bit, and the rest goes into the low three bits of register 0:
  // bank 5 sets the page bit and writes 2.
  SetMiscPage(pc, (b & 0x01) != 0);
  Set(pc, kGraphicsIndex, 0x00, Byte((Get(pc, kGraphicsIndex, 0x00) & 0xF8) | (b >> 1)));
}

void AheadB(platform::Pc& pc, uint8_t b) {
  Set(pc, kGraphicsIndex, 0x0F, 0x20);
  Set(pc, kGraphicsIndex, 0x0D, Byte(b * 0x11));
}

void Ncr(platform::Pc& pc, uint8_t b) {
  Set(pc, kSequencerIndex, 0x18, Byte(b * 4));
}

void TsengEt3000(platform::Pc& pc, uint8_t b) {
  // The bank fills bits 0-2 and again bits 3-5: bank 5 gives 2Dh, and 6Dh with 40h added.
  pc.Out8(kTsengSegment, Byte(0x40 | ((b & 0x07) * 9)));
}

void Everex(platform::Pc& pc, uint8_t b) {
  const uint8_t old = Get(pc, kSequencerIndex, 0x08) & 0x7F;
  Set(pc, kSequencerIndex, 0x08, (b & 0x01) ? Byte(old | 0x80) : old);
  // The page bit is the inverse of the bank's bit 1: set for banks 0 and 1, clear for 2 and 3.
  SetMiscPage(pc, (b & 0x02) == 0);
}

void Oak(platform::Pc& pc, uint8_t b) {
  pc.Out8(kOakBank, Byte((b & 0x0F) * 0x11));
}

void ChipsAndTech(platform::Pc& pc, uint8_t b) {
  pc.Out16(kChipsSetup, 0x001E);
  pc.Out16(kChipsGlobalEnable, 0x0080);
  pc.Out16(kChipsSetup, 0x000E);
  // A 16-bit write puts the low byte in the index port and the high byte in the data port after
  // it: bank 3 goes out as 0C10h, which is 0Ch into register 10h.
  pc.Out16(kChipsIndex, static_cast<uint16_t>(0x10 | (Byte(b * 4) << 8)));
}

void Realtek(platform::Pc& pc, uint8_t b) {
  pc.Out8(kRealtekBank, b);
}
void S3(platform::Pc& pc, uint8_t b) {
  Set(pc, kCrtcIndex, 0x35, b);
}
void Mx(platform::Pc& pc, uint8_t b) {
  Set(pc, kSequencerIndex, 0xC5, b);
}
void Primus(platform::Pc& pc, uint8_t b) {
  pc.Out8(kPrimusBank, b);
}
void Compaq(platform::Pc& pc, uint8_t b) {
  Set(pc, kGraphicsIndex, 0x45, Byte(b * 16));
}

using BankMethod = void (*)(platform::Pc&, uint8_t);

// Indexed by ChipsetId, as the rows of kChipsetTable.
constexpr std::array<BankMethod, kChipsetCount> kBankMethods = {
    Paradise,      // 0
    Vesa,          // 1
    Trident,       // 2
    TsengEt4000,   // 3
    Video7,        // 4
    Ati,           // 5
    AheadA,        // 6
    AheadB,        // 7
    TsengEt4000,   // 8 DIAMOND
    TsengEt4000,   // 9 STB
    Ncr,           // 10
    TsengEt3000,   // 11
    Everex,        // 12
    Oak,           // 13
    ChipsAndTech,  // 14
    Realtek,       // 15
    S3,            // 16
    Paradise,      // 17 CIRRUS LOGIC
    Mx,            // 18
    Primus,        // 19
    Realtek,       // 20 AVANCE
    Compaq,        // 21
};

}  // namespace

void SwitchBank(platform::Pc& pc, uint8_t chipsetId, uint8_t bank) {
  if (chipsetId < kBankMethods.size()) kBankMethods[chipsetId](pc, bank);
}

}  // namespace vk::display
