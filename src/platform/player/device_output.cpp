/*
 * Turns the stored sound settings into the replay format and sample resolution that ModulePlayer
 * renders with.
 */
#include "platform/player/device_output.h"

#include <algorithm>

namespace vk::platform::player {

namespace {

constexpr uint16_t kInternalSpeaker = 4;
constexpr uint16_t kFirstStereoDevice = 5;
constexpr uint16_t kLastStereoDevice = 8;
constexpr int kSpeakerSampleBits = 6;
constexpr int kDacSampleBits = 8;

}  // namespace

DeviceOutput OutputForSettings(const SoundSettings& settings) {
  // The clamp also keeps a stored 0 from dividing by zero: it becomes 19, giving 1,193,180 / 19 =
  // 62,798 Hz, while 299 gives 3,990 Hz.
  const uint16_t divisor = std::clamp(settings.rateDivisor, kFastestRateDivisor, kSlowestRateDivisor);
  const bool stereo = settings.soundDevice >= kFirstStereoDevice && settings.soundDevice <= kLastStereoDevice;
  DeviceOutput out;
  out.format.rateHz = static_cast<int>(kTimerClockHz / divisor);
  out.format.channels = stereo ? 2 : 1;
  out.sampleBits = settings.soundDevice == kInternalSpeaker ? kSpeakerSampleBits : kDacSampleBits;
  return out;
}

}  // namespace vk::platform::player
