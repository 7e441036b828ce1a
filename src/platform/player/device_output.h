#pragma once
// What the stored sound settings mean on a machine whose sound is the host's:
// the replay rate the timer divisor gave, mono or stereo by the device, and
// the coarse sample steps of the old devices.

#include <cstdint>

#include "platform/api/sound_player.h"
#include "platform/host.h"

namespace vk::platform::player {

inline constexpr uint32_t kTimerClockHz = 1'193'180;
// The divisors the setup offers; a stored value outside them can only come
// from a damaged settings file and is held to the nearest.
inline constexpr uint16_t kFastestRateDivisor = 19;
inline constexpr uint16_t kSlowestRateDivisor = 299;

struct DeviceOutput {
  AudioFormat format;
  // Resolution of the device's samples: 8 for the DACs and Sound Blasters,
  // 6 for the internal speaker's pulse widths.
  int sampleBits = 8;
};

DeviceOutput OutputForSettings(const SoundSettings& settings);

}  // namespace vk::platform::player
