#pragma once
// The page's sound: the player's samples, rendered on the machine's thread
// whenever it idles, kept kQueueUs ahead of what the page's audio graph
// (an AudioWorklet at the player's own rate) takes at its next pull, which
// is a tenth of a second of sound at once. The browser lets the
// graph run only after the first click or key; until then nothing is
// rendered, so the music starts where it began.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host.h"

namespace vk::host {

// Topped up in half of it at a time, which leaves a tenth of a second for
// a frame of heavy drawing between two idles; short enough that the music
// menu's changes are heard at once.
inline constexpr uint64_t kQueueUs = 200'000;

class WebAudio {
 public:
  void Open(const platform::AudioFormat& format, platform::AudioSource& source);
  void Close();
  // Tops the page's queue up; how long until it wants more, none while
  // nothing is fed.
  std::optional<uint64_t> Feed();

 private:
  platform::AudioSource* source_ = nullptr;
  platform::AudioFormat format_{};
  std::vector<int16_t> buffer_;
};

}  // namespace vk::host
