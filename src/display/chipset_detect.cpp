/*
 * Guesses which SVGA chip is present by testing registers and by looking for text in the video
 * BIOS, and separately asks for VESA support. The chip probes run in a fixed order until one
 * answers, while the VESA question is put whatever they found. Some probes write to the card, so
 * they run during setup, before any drawing depends on its registers.
 */
#include "display/chipset_detect.h"

#include <array>

#include "services/bios_calls.h"

namespace vk::display {

namespace {

constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kSequencerData = 0x3C5;
constexpr uint16_t kMiscOutputRead = 0x3CC;
constexpr uint16_t kTsengSegmentSelect = 0x3CD;
constexpr uint16_t kColourCrtcIndex = 0x3D4;
constexpr uint16_t kMonoCrtcIndex = 0x3B4;

constexpr uint8_t kTridentModeControl = 0x0E;
constexpr uint8_t kTridentAnswer = 0x02;
constexpr uint8_t kTsengTestPattern = 0x55;
constexpr uint8_t kEt4000Extension = 0x33;
constexpr uint8_t kEt4000Toggle = 0x0F;
constexpr uint8_t kRealtekId = 0x1F;
constexpr uint8_t kRealtekAnswer = 0x2A;

constexpr uint16_t kParadiseSignatureAt = 0x007D;
constexpr uint16_t kAheadSignatureAt = 0x0025;

constexpr uint8_t kVesaAnswer = 0x4F;
constexpr uint16_t kVesaMode640x400 = 0x0100;
constexpr size_t kVesaModeInfoBytes = 256;
constexpr size_t kWindowAAttributesAt = 2;
constexpr uint8_t kWindowUsable = 0x07;  // present, readable, writable

// The probe's accesses at 3C5h are 16 bits wide, so the DAC pixel mask at
// 3C6h goes along: it is 00h during the test and restored afterwards.
bool ProbeTrident(platform::Pc& pc) {
  pc.Out8(kSequencerIndex, kTridentModeControl);
  const uint8_t pixelMask = static_cast<uint8_t>(pc.In16(kSequencerData) >> 8);
  pc.Out16(kSequencerData, 0x0000);
  const uint8_t first = static_cast<uint8_t>(pc.In16(kSequencerData));
  pc.Out16(kSequencerData, 0x0000);
  const uint8_t second = static_cast<uint8_t>(pc.In16(kSequencerData));
  pc.Out16(kSequencerData, static_cast<uint16_t>(first | (pixelMask << 8)));
  // Zero was written, so a plain register would read back zero. A 2 in the low nibble shows bit 1
  // inverted, the same inversion the TRIDENT bank switch allows for.
  return (second & 0x0F) == kTridentAnswer;
}

// Only reads memory, and stops at the first byte that differs.
bool RomSays(platform::Pc& pc, uint16_t at, const std::array<uint8_t, 4>& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (pc.Peek(platform::kVideoBiosSegment, static_cast<uint16_t>(at + i)) != text[i]) return false;
  }
  return true;
}

// Bit 0 of the miscellaneous output register tells whether the CRTC answers at the colour or the
// monochrome address.
uint16_t CrtcIndexPort(platform::Pc& pc) {
  return (pc.In8(kMiscOutputRead) & 0x01) != 0 ? kColourCrtcIndex : kMonoCrtcIndex;
}

// A card with no register here does not give the pattern back. The old value is restored before
// the comparison, so the segment selection is the same whatever the answer.
bool TsengSegmentAnswers(platform::Pc& pc) {
  const uint8_t saved = pc.In8(kTsengSegmentSelect);
  pc.Out8(kTsengSegmentSelect, kTsengTestPattern);
  const uint8_t back = pc.In8(kTsengSegmentSelect);
  pc.Out8(kTsengSegmentSelect, saved);
  return back == kTsengTestPattern;
}

bool Et4000ExtensionAnswers(platform::Pc& pc) {
  const uint16_t index = CrtcIndexPort(pc);
  const auto data = static_cast<uint16_t>(index + 1);
  pc.Out8(index, kEt4000Extension);
  const uint8_t saved = pc.In8(data);
  // Flipping the low four bits makes the test value differ from the one already there: 05h becomes
  // 0Ah. A port that ignores writes therefore cannot pass.
  const auto toggled = static_cast<uint8_t>(saved ^ kEt4000Toggle);
  pc.Out8(data, toggled);
  const uint8_t back = pc.In8(data);
  pc.Out8(data, saved);
  return back == toggled;
}

bool ProbeRealtek(platform::Pc& pc) {
  const uint16_t index = CrtcIndexPort(pc);
  const auto data = static_cast<uint16_t>(index + 1);
  pc.Out8(index, kRealtekId);
  // Writes back what was just read; the answer is taken from a second read after that write.
  pc.Out8(data, pc.In8(data));
  return pc.In8(data) == kRealtekAnswer;
}

uint8_t ProbeVesa(platform::Pc& pc) {
  if (services::VesaCurrentModeAnswer(pc) != kVesaAnswer) return 0;
  // Zeroed first, so if the call fills nothing in, the attribute byte stays 0 and the flag comes
  // out 0.
  std::array<uint8_t, kVesaModeInfoBytes> info{};
  services::VesaModeInfo(pc, kVesaMode640x400, info);
  // The whole byte must equal 07h; a window with a further attribute bit set does not count.
  return info[kWindowAAttributesAt] == kWindowUsable ? 1 : 0;
}

uint8_t ProbeChip(platform::Pc& pc) {
  if (ProbeTrident(pc)) return kTrident;
  if (RomSays(pc, kParadiseSignatureAt, {'V', 'G', 'A', '='})) return kParadise;
  if (RomSays(pc, kAheadSignatureAt, {'A', 'H', 'E', 'A'})) return kAhead;
  // Both TSENG chips have the segment register, so it only settles the family; CRTC register 33h
  // then tells ET-4000 from ET-3000.
  if (TsengSegmentAnswers(pc)) return Et4000ExtensionAnswers(pc) ? kTsengEt4000 : kTsengEt3000;
  if (ProbeRealtek(pc)) return kRealtek;
  return kNoChipDetected;
}

}  // namespace

Detection DetectChipset(platform::Pc& pc) {
  Detection result;
  result.detectedChip = ProbeChip(pc);
  result.vesaFlag = ProbeVesa(pc);
  return result;
}

std::string_view DetectedChipName(uint8_t detectedChip) {
  // Indexed by DetectedChip, so the names must stay in the order of its values.
  constexpr std::array<std::string_view, 7> kNames = {
      "", "TRIDENT 8900 or 9000", "PARADISE", "AHEAD", "TSENG ET-4000", "TSENG ET-3000", "REALTEK",
  };
  return detectedChip < kNames.size() ? kNames[detectedChip] : std::string_view{};
}

}  // namespace vk::display
