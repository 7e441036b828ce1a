#pragma once
// What makes the universal card look like one chipset to the first-run
// probes: a ROM signature or a register that answers its own way. Bank
// switching is the same on every profile.

#include <array>
#include <cstdint>

namespace vk::platform {

enum class CardProfile { Vesa, Trident, Paradise, Ahead, TsengEt4000, TsengEt3000, Realtek };

inline constexpr uint32_t kVideoBiosRomBytes = 0x8000;

// The ROM at C000h: an option-ROM header and, on Paradise and Ahead, the
// signature their probes look for.
std::array<uint8_t, kVideoBiosRomBytes> VideoBiosRom(CardProfile profile);

// Register reads as the profile's chip answers them, given what was stored.
uint8_t SequencerRead(CardProfile profile, uint8_t index, uint8_t stored);
uint8_t CrtcRead(CardProfile profile, uint8_t index, uint8_t stored);
// Port 3CDh has a register behind it on Tseng cards only.
uint8_t TsengSegmentRead(CardProfile profile, uint8_t stored);

}  // namespace vk::platform
