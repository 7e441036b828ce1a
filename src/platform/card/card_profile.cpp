/*
 * Gives each profile its identity through a ROM image and filtered register reads. The functions
 * keep no state: a read takes the stored byte and returns what the program should see, so the
 * registers themselves stay as written. The bank logic can therefore work from the raw values on
 * every profile.
 */
#include "platform/card/card_profile.h"

#include <algorithm>
#include <string_view>

namespace vk::platform {

namespace {

constexpr uint16_t kParadiseSignatureAt = 0x007D;
constexpr std::string_view kParadiseSignature = "VGA=";
constexpr uint16_t kAheadSignatureAt = 0x0025;
constexpr std::string_view kAheadSignature = "AHEA";

constexpr uint8_t kTridentModeControl = 0x0E;  // writes invert bit 1
constexpr uint8_t kTridentInvertedBit = 0x02;
constexpr uint8_t kRealtekId = 0x1F;
constexpr uint8_t kRealtekIdValue = 0x2A;
constexpr uint8_t kTsengEt4000Extension = 0x33;
constexpr uint8_t kNoDevice = 0xFF;

void Put(std::array<uint8_t, kVideoBiosRomBytes>& rom, uint16_t at, std::string_view text) {
  std::copy(text.begin(), text.end(), rom.begin() + at);
}

}  // namespace

std::array<uint8_t, kVideoBiosRomBytes> VideoBiosRom(CardProfile profile) {
  std::array<uint8_t, kVideoBiosRomBytes> rom{};
  rom[0] = 0x55;
  rom[1] = 0xAA;
  // The header counts 512-byte blocks: 8000h / 512 = 40h.
  rom[2] = kVideoBiosRomBytes / 512;
  if (profile == CardProfile::Paradise) Put(rom, kParadiseSignatureAt, kParadiseSignature);
  if (profile == CardProfile::Ahead) Put(rom, kAheadSignatureAt, kAheadSignature);
  return rom;
}

uint8_t SequencerRead(CardProfile profile, uint8_t index, uint8_t stored) {
  // Only the answer is flipped: a stored 00h reads as 02h, a stored 02h as 00h.
  if (profile == CardProfile::Trident && index == kTridentModeControl) return stored ^ kTridentInvertedBit;
  return stored;
}

uint8_t CrtcRead(CardProfile profile, uint8_t index, uint8_t stored) {
  if (profile == CardProfile::Realtek && index == kRealtekId) return kRealtekIdValue;
  // ET3000 gets 0 here too, which separates it from ET4000, since both answer at 3CDh.
  if (profile != CardProfile::TsengEt4000 && index == kTsengEt4000Extension) return 0;
  return stored;
}

uint8_t TsengSegmentRead(CardProfile profile, uint8_t stored) {
  const bool tseng = profile == CardProfile::TsengEt4000 || profile == CardProfile::TsengEt3000;
  return tseng ? stored : kNoDevice;
}

}  // namespace vk::platform
