/*
 * Serves the INT 10h video functions on the emulated card, dispatching on AH and, for the VESA
 * group, on AL. Cursor and teletype calls go to the card's text screen. Both the classic and the
 * VESA mode calls look their number up in a table, record it in currentMode_ and finish in
 * EnterMode. Functions that are not handled leave the registers untouched, except within the VESA
 * group, which reports failure in AX.
 */
#include "platform/video_bios.h"

#include <algorithm>
#include <optional>

#include "platform/api/pc.h"

namespace vk::platform {

namespace {

constexpr uint8_t kSetMode = 0x00;
constexpr uint8_t kCursorShape = 0x01;
constexpr uint8_t kCursorPosition = 0x02;
constexpr uint8_t kTeletype = 0x0E;
constexpr uint8_t kAlternateSelect = 0x12;
constexpr uint8_t kRefreshControl = 0x36;
constexpr uint8_t kDisplayCombination = 0x1A;
constexpr uint8_t kVesa = 0x4F;
constexpr uint8_t kVesaModeInfo = 0x01;
constexpr uint8_t kVesaSetMode = 0x02;
constexpr uint8_t kVesaCurrentMode = 0x03;
constexpr uint8_t kVesaWindowControl = 0x05;

constexpr uint8_t kKeepMemoryBit = 0x80;         // AL of function 00h
constexpr uint16_t kVesaKeepMemoryBit = 0x8000;  // BX of 4F02h
constexpr uint16_t kVesaSupported = 0x004F;
constexpr uint16_t kVesaFailed = 0x014F;
constexpr uint16_t kVgaColourDisplay = 0x0008;

constexpr uint8_t kTextCursorStart = 0x0D;
constexpr uint8_t kTextCursorEnd = 0x0E;

struct BiosMode {
  uint8_t number;
  VideoMode mode;
};

// The chipsets' own numbers for 640 x 480 x 256, and those of their 640 x 400
// and 800 x 600 modes. One chipset's 400- or 600-line number is another's
// 480-line one (5Ch, 5Eh, 61h, 62h, 69h, 2Fh...), so every one of them sets
// 640 x 480; VESA's numbers below give the other sizes.
constexpr BiosMode kBiosModes[] = {
    {0x03, VideoMode::Text80x25},   {0x13, VideoMode::Linear320x200}, {0x5F, VideoMode::Svga640x480},
    {0x5D, VideoMode::Svga640x480}, {0x2E, VideoMode::Svga640x480},   {0x67, VideoMode::Svga640x480},
    {0x62, VideoMode::Svga640x480}, {0x61, VideoMode::Svga640x480},   {0x53, VideoMode::Svga640x480},
    {0x79, VideoMode::Svga640x480}, {0x26, VideoMode::Svga640x480},   {0x59, VideoMode::Svga640x480},
    {0x2D, VideoMode::Svga640x480}, {0x2A, VideoMode::Svga640x480},   {0x69, VideoMode::Svga640x480},
    {0x70, VideoMode::Svga640x480},  // Everex: the mode in BL
    {0x5E, VideoMode::Svga640x480}, {0x5C, VideoMode::Svga640x480},   {0x2F, VideoMode::Svga640x480},
    {0x30, VideoMode::Svga640x480}, {0x66, VideoMode::Svga640x480},   {0x63, VideoMode::Svga640x480},
    {0x60, VideoMode::Svga640x480}, {0x78, VideoMode::Svga640x480},   {0x7B, VideoMode::Svga640x480},
    {0x25, VideoMode::Svga640x480}, {0x27, VideoMode::Svga640x480},   {0x58, VideoMode::Svga640x480},
    {0x5A, VideoMode::Svga640x480}, {0x2B, VideoMode::Svga640x480},   {0x29, VideoMode::Svga640x480},
    {0x2C, VideoMode::Svga640x480}, {0x54, VideoMode::Svga640x480},   {0x6B, VideoMode::Svga640x480},
};

struct VesaMode {
  uint16_t number;
  VideoMode mode;
};

constexpr VesaMode kVesaModes[] = {
    {0x100, VideoMode::Svga640x400},
    {0x101, VideoMode::Svga640x480},
    {0x103, VideoMode::Svga800x600},
};

// An empty result means the number is not supported; SetMode then does nothing.
std::optional<VideoMode> FindBiosMode(uint8_t number) {
  for (const BiosMode& m : kBiosModes) {
    if (m.number == number) return m.mode;
  }
  return std::nullopt;
}

std::optional<VideoMode> FindVesaMode(uint16_t number) {
  for (const VesaMode& m : kVesaModes) {
    if (m.number == number) return m.mode;
  }
  return std::nullopt;
}

// Stores the low byte first, whatever the host's byte order: 009Bh becomes 9Bh, 00h. The caller
// must make sure that both bytes lie inside the block.
void Put16(uint8_t* block, size_t at, uint16_t value) {
  block[at] = static_cast<uint8_t>(value);
  block[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

VideoBios::VideoBios(VideoCard& card, bool vesaBios, bool vgaPresent)
    : card_(card), vesaBios_(vesaBios), vgaPresent_(vgaPresent) {}

void VideoBios::Call(Registers& r) {
  TextScreen& text = card_.Text();
  switch (r.ah()) {
    case kSetMode:
      SetMode(r);
      return;
    case kCursorShape:
      text.SetCursorShape(r.ch(), r.cl());
      return;
    case kCursorPosition:
      text.SetCursor(r.dh(), r.dl());
      return;
    case kTeletype:
      text.Teletype(r.al());
      return;
    case kAlternateSelect:
      // AL = 0 turns refresh on and 1 turns it off. Setting AL to 12h tells the program that the
      // function is supported; other values change nothing.
      if (r.bl() == kRefreshControl && r.al() <= 1) {
        card_.SetRefresh(r.al() == 0);
        r.SetAl(kAlternateSelect);
      }
      return;
    case kDisplayCombination:
      // With no VGA present AL does not become 1Ah, which is how a program detects that this
      // function is missing.
      if (vgaPresent_ && r.al() == 0x00) {
        r.SetAl(kDisplayCombination);
        r.bx = kVgaColourDisplay;
      }
      return;
    case kVesa:
      // Without a VESA BIOS, AX stays as the caller set it, so the 004Fh that means success is not
      // returned.
      if (vesaBios_) Vesa(r);
      return;
    default:
      return;
  }
}

void VideoBios::SetMode(Registers& r) {
  // Bit 7 is a flag and not part of the number: AL = 93h sets mode 13h and keeps the video memory.
  const uint8_t number = r.al() & ~kKeepMemoryBit;
  const auto mode = FindBiosMode(number);
  if (!mode) return;
  // Recorded only after the lookup succeeds, so an unknown number changes neither the card nor the
  // mode reported by 4F03h.
  currentMode_ = number;
  EnterMode(*mode, (r.al() & kKeepMemoryBit) == 0);
}

void VideoBios::EnterMode(VideoMode mode, bool clearMemory) {
  card_.SetMode(mode, clearMemory);
  // Follows the card's mode change, so a shape set by the program before a return to text mode
  // does not survive it.
  if (mode == VideoMode::Text80x25) card_.Text().SetCursorShape(kTextCursorStart, kTextCursorEnd);
}

void VideoBios::Vesa(Registers& r) {
  switch (r.al()) {
    case kVesaModeInfo:
      VesaModeInfo(r);
      return;
    case kVesaSetMode: {
      // The low nine bits are the number, bit 15 keeps the memory, and bits 9 to 14 must be clear.
      // So 8101h enters 101h without clearing, while 4101h, which asks for a linear frame buffer,
      // fails.
      const auto mode = FindVesaMode(r.bx & 0x01FF);
      if (!mode || (r.bx & 0x7E00) != 0) {
        r.ax = kVesaFailed;
        return;
      }
      currentMode_ = r.bx & 0x01FF;
      EnterMode(*mode, (r.bx & kVesaKeepMemoryBit) == 0);
      r.ax = kVesaSupported;
      return;
    }
    case kVesaCurrentMode:
      // This is the number last accepted by either mode call, without its keep-memory bit: after
      // function 00h with 5Fh it returns 5Fh, not 101h.
      r.bx = currentMode_;
      r.ax = kVesaSupported;
      return;
    case kVesaWindowControl:
      if (r.bh() == 0x00) {  // set; there is no window B to move
        // Setting window B is ignored but still reported as a success, and reading it gives 0.
        if (r.bl() == 0x00) card_.SetVesaWindow(r.dx);
      } else if (r.bh() == 0x01) {  // get
        r.dx = r.bl() == 0x00 ? card_.Registers().vesaWindowA : 0;
      } else {
        r.ax = kVesaFailed;
        return;
      }
      r.ax = kVesaSupported;
      return;
    default:
      r.ax = kVesaFailed;
  }
}

void VideoBios::VesaModeInfo(Registers& r) {
  // Describes the mode named in CX, whether or not it is the current one; the card's state is
  // neither read nor changed.
  const auto mode = FindVesaMode(r.cx & 0x01FF);
  if (!mode || r.esdi == nullptr) {
    r.ax = kVesaFailed;
    return;
  }
  const ModeGeometry g = GeometryOf(*mode);
  uint8_t* info = r.esdi;
  // The caller's buffer must hold 256 bytes. Clearing it first makes the fields not set below read
  // as zero, among them the window function pointer at 0Ch, so programs move the window through
  // 4F05h.
  std::fill_n(info, 256, 0);
  Put16(info, 0x00, 0x009B);  // supported, extended information, colour, graphics
  info[0x02] = 0x07;          // window A: present, readable, writable
  info[0x03] = 0x00;          // no window B
  // Window positions count in these 4 KB steps, so moving on by a whole 64 KB window takes 16 of
  // them. A 640 x 480 picture is 307,200 bytes and spans five windows.
  Put16(info, 0x04, 4);       // granularity in KB
  Put16(info, 0x06, 64);      // window size in KB
  Put16(info, 0x08, kVideoWindowSegment);
  // At one byte per pixel the line length equals the width, so lines follow each other without
  // padding.
  Put16(info, 0x10, static_cast<uint16_t>(g.width));  // bytes per line
  Put16(info, 0x12, static_cast<uint16_t>(g.width));
  Put16(info, 0x14, static_cast<uint16_t>(g.height));
  info[0x16] = 8;   // character cell width
  info[0x17] = 16;  // and height
  info[0x18] = 1;   // planes
  info[0x19] = 8;   // bits per pixel
  info[0x1A] = 1;   // banks
  info[0x1B] = 4;   // packed pixels
  info[0x1D] = 0;   // image pages beyond the first
  info[0x1E] = 1;   // reserved, 1 by the VESA standard
  r.ax = kVesaSupported;
}

}  // namespace vk::platform
