/*
 * Draws a test picture through the chosen chipset method and waits for the user. RunSmoke sets the
 * mode, fills the five banks, loads the palette, waits, and then reports in text mode how the wait
 * ended. A host quit during any of this skips the remaining steps but still restores text mode and
 * reaches Terminate.
 */
#include "smoke/smoke.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/bank_switch.h"
#include "display/chipset_table.h"
#include "platform/api/termination.h"
#include "services/bios_calls.h"
#include "services/dos_calls.h"
#include "services/mouse_calls.h"

namespace vk::smoke {
namespace {

constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kInputStatus1 = 0x3DA;
constexpr uint8_t kVerticalRetrace = 0x08;
constexpr uint32_t kFrameBytes = 640 * 480;
constexpr uint32_t kBankBytes = 0x10000;
constexpr int kBanks = 5;
constexpr uint8_t kEverexChipsetId = 12;
constexpr uint8_t kS3ChipsetId = 16;

// As the magazine sets its mode: the method's own BIOS mode number, with the
// VESA mode number beside it; Everex and S3 by their own calls.
void SetMode640x480(platform::Pc& pc, uint8_t chipsetId) {
  if (chipsetId == kEverexChipsetId) {
    services::SetMode(pc, 0x0070, 0x0030);
  } else if (chipsetId == kS3ChipsetId) {
    services::SetMode(pc, 0x0069);
  } else {
    // The at() lookup throws for an id beyond the table instead of reading past it.
    services::SetMode(pc, display::kChipsetTable.at(chipsetId).modeWord640x480, 0x0101);
  }
}

void LoadPalette(platform::Pc& pc) {
  // Entries outside the bands and the marker stay zero, which is black.
  std::array<DacColour, 256> palette{};
  for (size_t b = 0; b < kBandColours.size(); ++b) palette[kBandColours[b]] = kBandDac[b];
  palette[kMarkerColour] = kMarkerDac;
  // The write index is set once; the DAC moves to the next entry after each red, green and blue
  // triple, so that order matters.
  pc.Out8(kDacWriteIndex, 0);
  for (const DacColour& colour : palette) {
    pc.Out8(kDacData, colour.red);
    pc.Out8(kDacData, colour.green);
    pc.Out8(kDacData, colour.blue);
  }
}

void DrawPattern(platform::Pc& pc, uint8_t chipsetId) {
  std::vector<uint8_t> bank(kBankBytes);
  for (int b = 0; b < kBanks; ++b) {
    const uint32_t first = static_cast<uint32_t>(b) * kBankBytes;
    // The frame has 307,200 bytes: four full banks take 262,144, and the last gets the remaining
    // 45,056.
    const uint32_t count = std::min(kBankBytes, kFrameBytes - first);
    for (uint32_t offset = 0; offset < count; ++offset) {
      // Banks do not begin at a row's start, so the column comes from the position in the whole
      // frame. Bank 1 begins at 65,536, which is x = 256, and its first marker is at offset 64.
      const bool marker = (first + offset) % 640 == kMarkerX;
      bank[offset] = marker ? kMarkerColour : kBandColours[static_cast<size_t>(b)];
    }
    display::SwitchBank(pc, chipsetId, static_cast<uint8_t>(b));
    pc.PokeBlock(platform::kVideoWindowSegment, 0, bank.data(), count);
  }
  display::SwitchBank(pc, chipsetId, 0);
}

enum class WaitEnd { Click, Key, Time };

// Takes the key that is waiting, if any.
bool KeyTaken(platform::Pc& pc) {
  // WaitForKey would block on an empty queue, hence the check first. Taking the key out keeps it
  // from ending the next wait as well.
  if (!services::KeyWaiting(pc)) return false;
  services::WaitForKey(pc);
  return true;
}

bool ButtonDown(platform::Pc& pc) {
  return (services::ReadMouse(pc).buttons & services::kMouseButtonBits) != 0;
}

// Counts retraces on port 3DAh until a click (a button going down: one held
// from before does not count), a key or `retraces` of them.
WaitEnd WaitForUser(platform::Pc& pc, int retraces) {
  // The starting state is sampled so that a retrace already under way is not counted.
  bool inRetrace = (pc.In8(kInputStatus1) & kVerticalRetrace) != 0;
  bool held = ButtonDown(pc);
  while (retraces > 0) {
    const bool down = ButtonDown(pc);
    if (down && !held) return WaitEnd::Click;
    // Updated on each pass, so a button held from before counts once it has been released and
    // pressed again. The click that ends the picture therefore does not also end the message.
    held = down;
    if (KeyTaken(pc)) return WaitEnd::Key;
    const bool now = (pc.In8(kInputStatus1) & kVerticalRetrace) != 0;
    // Counts only the change into retrace, since the loop may read the port many times during one.
    if (now && !inRetrace) --retraces;
    inRetrace = now;
  }
  return WaitEnd::Time;
}

const char* EndName(WaitEnd end) {
  switch (end) {
    case WaitEnd::Click:
      return "a click";
    case WaitEnd::Key:
      return "a key";
    case WaitEnd::Time:
      break;
  }
  return "time";
}

}  // namespace

void RunSmoke(platform::Pc& pc, uint8_t chipsetId) {
  try {
    services::ResetMouse(pc);  // the driver starts reporting
    SetMode640x480(pc, chipsetId);
    DrawPattern(pc, chipsetId);
    LoadPalette(pc);
    const WaitEnd end = WaitForUser(pc, kPatternRetraces);
    services::SetTextMode(pc);
    services::PrintString(pc, "\r\nvksmoke: method " + std::to_string(chipsetId) +
                                  " drew 640 x 480 in five banks; ended by " + EndName(end) + ".\r\n");
    WaitForUser(pc, kMessageRetraces);
  } catch (const platform::HostQuit&) {
    services::SetTextMode(pc);
  }
  // Outside the try block, so both the normal path and a host quit end here.
  services::Terminate(pc, 0);
}

}  // namespace vk::smoke
