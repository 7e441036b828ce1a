#pragma once
// The machine as the program sees it: I/O ports, real-mode memory, the BIOS,
// DOS and driver calls, and the sound player. This is the only way the
// program reaches the world; everything behind it is the virtual PC.

#include <cstddef>
#include <cstdint>

#include "platform/api/registers.h"
#include "platform/api/sound_player.h"

namespace vk::platform {

// Real-mode segments the program addresses.
inline constexpr uint16_t kVideoWindowSegment = 0xA000;  // 64 KB banked graphics window
inline constexpr uint16_t kTextScreenSegment = 0xB800;   // 80 x 25 colour text, char + attribute
inline constexpr uint16_t kVideoBiosSegment = 0xC000;    // video BIOS ROM (read only)
// Conventional RAM runs from segment 0 to just below A000h; the program keeps
// the buffers it hands to drivers by real-mode address (the XMS move) there.
inline constexpr uint32_t kConventionalBytes = 0xA0000;

class Pc {
 public:
  virtual ~Pc() = default;

  // --- I/O ports. A 16-bit write puts the low byte at `port`, the high byte
  // at `port + 1`, as the processor does.
  virtual uint8_t In8(uint16_t port) = 0;
  virtual void Out8(uint16_t port, uint8_t value) = 0;
  virtual uint16_t In16(uint16_t port) = 0;
  virtual void Out16(uint16_t port, uint16_t value) = 0;

  // --- Real-mode memory at segment:offset (A000h window, B800h text screen,
  // C000h ROM, conventional RAM). Offsets wrap inside the 64 KB segment as
  // on the processor. Writes to ROM and beyond the card's memory are dropped.
  virtual uint8_t Peek(uint16_t segment, uint16_t offset) = 0;
  virtual void Poke(uint16_t segment, uint16_t offset, uint8_t value) = 0;
  // Block forms for speed; the same rules byte by byte.
  virtual void PokeBlock(uint16_t segment, uint16_t offset, const uint8_t* bytes, size_t count) = 0;
  virtual void PeekBlock(uint16_t segment, uint16_t offset, uint8_t* bytes, size_t count) = 0;
  // A host pointer to `count` bytes of conventional RAM at segment:offset, or
  // nullptr when the range does not lie inside conventional RAM.
  virtual uint8_t* Conventional(uint16_t segment, uint16_t offset, size_t count) = 0;

  // --- Software interrupts, by their register interface.
  // INT 10h: 00h set mode (chipset modes, 03h, 13h), 01h cursor shape,
  // 02h cursor position, 0Eh teletype, 12h/BL 36h refresh off (AL 1) and on
  // (AL 0), 1Ah display combination, 4F01h/4F02h/4F03h/4F05h VESA,
  // 0070h Everex mode set.
  virtual void VideoBios(Registers& r) = 0;
  // INT 16h: 00h wait for a key (AH scan code, AL character), 01h key
  // waiting (ZF clear, AX as 00h would give, key left in the queue).
  virtual void KeyboardBios(Registers& r) = 0;
  // INT 33h: 0 reset (AX FFFFh when a mouse is present), 1 show, 2 hide,
  // 3 position and buttons (CX, DX, BX), 4 set position, 7/8 ranges.
  virtual void MouseDriver(Registers& r) = 0;
  // INT 2Fh: 4300h XMS installed (AL 80h), 4310h driver entry.
  virtual void Multiplex(Registers& r) = 0;
  // The XMS driver entry, function in AH: 00h version, 08h query free
  // (AX largest, DX total, in KB), 09h allocate (DX KB; AX 1 and DX handle
  // on success), 0Ah free (DX handle), 0Bh move (DS:SI the 16-byte move
  // record). Handle 0 in a move record means a real-mode segment:offset,
  // which may name the A000h window. AX 0 and an error code in BL on failure.
  virtual void XmsDriver(Registers& r) = 0;
  // INT 21h: 09h print a `$`-terminated string (DS:DX), 3Ch create (CX
  // attribute), 3Dh open (AL mode), 3Eh close, 3Fh read, 40h write (BX handle,
  // CX count, DS:DX buffer; AX bytes done), 42h seek (AL origin 0/1/2,
  // CX:DX signed distance; DX:AX new position), 4Ah resize memory block,
  // 4Ch terminate with AL (throws ProgramExit, never returns). Files are the
  // current directory's; names are bare names. CF set and AX an error code
  // on failure.
  virtual void Dos(Registers& r) = 0;

  // --- Timing. Stands in for a busy loop the original counted in rounds:
  // the host sleeps (or advances its clock) for about this long.
  virtual void Pause(uint32_t microseconds) = 0;

  virtual SoundPlayer& Player() = 0;
};

}  // namespace vk::platform
