#pragma once
// Which 64 KB of video memory the window at A000h shows. Every chipset family
// keeps its bank in registers of its own; the family written last decides,
// so the window follows whichever method the program uses.

#include <cstdint>
#include <optional>

#include "platform/card/card_registers.h"

namespace vk::platform {

enum class BankMethod : uint8_t {
  None,  // after a mode set: the window shows the start of memory
  Vesa,
  Paradise,  // also Cirrus
  Trident,
  TsengEt4000,
  TsengEt3000,
  Video7,
  Ati,
  AheadA,
  AheadB,
  Ncr,
  Everex,
  Oak,
  ChipsAndTech,
  Realtek,  // also Avance
  S3,
  Mx,
  Primus,
  Compaq,
};

enum class RegisterFile : uint8_t { Sequencer, Graphics, Crtc, AtiExtended, ChipsExtended };

// The family whose bank a write to `index` of `file` sets, if any; `r`
// already holds the new value.
std::optional<BankMethod> BankMethodOf(RegisterFile file, uint8_t index, const CardRegisters& r);
// Port 3CDh: the two Tseng encodings, told apart by their bit patterns.
BankMethod TsengMethodOf(uint8_t segment);

// The linear address the window starts at under `method`.
uint32_t WindowBase(BankMethod method, const CardRegisters& r);

}  // namespace vk::platform
