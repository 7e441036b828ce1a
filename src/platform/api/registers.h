#pragma once
// The register file of a software-interrupt call. The program fills it as it
// would before an INT instruction and reads the answer back from it.

#include <cstdint>

namespace vk::platform {

struct Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  bool carry = false;  // CF on return: the call failed
  bool zero = false;   // ZF on return (keyboard 01h: no key waiting)

  // Far pointers of the calls that take one, as host pointers. DS:DX is what
  // a DOS call reads (a name, a string, the bytes to write) or, for a read,
  // `dsdxBuffer`, the buffer it fills. DS:SI is the XMS move record, ES:DI
  // the VESA mode information block the BIOS fills.
  const uint8_t* dsdx = nullptr;
  uint8_t* dsdxBuffer = nullptr;
  const uint8_t* dssi = nullptr;
  uint8_t* esdi = nullptr;

  [[nodiscard]] uint8_t al() const { return static_cast<uint8_t>(ax); }
  [[nodiscard]] uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  [[nodiscard]] uint8_t bl() const { return static_cast<uint8_t>(bx); }
  [[nodiscard]] uint8_t bh() const { return static_cast<uint8_t>(bx >> 8); }
  [[nodiscard]] uint8_t cl() const { return static_cast<uint8_t>(cx); }
  [[nodiscard]] uint8_t ch() const { return static_cast<uint8_t>(cx >> 8); }
  [[nodiscard]] uint8_t dl() const { return static_cast<uint8_t>(dx); }
  [[nodiscard]] uint8_t dh() const { return static_cast<uint8_t>(dx >> 8); }
  void SetAl(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
  void SetAh(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
  void SetBl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }
  void SetBh(uint8_t v) { bx = static_cast<uint16_t>((bx & 0x00FF) | (v << 8)); }
  void SetCl(uint8_t v) { cx = static_cast<uint16_t>((cx & 0xFF00) | v); }
  void SetCh(uint8_t v) { cx = static_cast<uint16_t>((cx & 0x00FF) | (v << 8)); }
  void SetDl(uint8_t v) { dx = static_cast<uint16_t>((dx & 0xFF00) | v); }
  void SetDh(uint8_t v) { dx = static_cast<uint16_t>((dx & 0x00FF) | (v << 8)); }
};

}  // namespace vk::platform
