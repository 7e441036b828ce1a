#pragma once
// The audio device: signed 16-bit samples in the format the player asks for,
// pulled by SDL's audio thread from the AudioSource. SDL's own drivers apply
// (SDL_AUDIODRIVER=disk captures the real path to a file).
//
// An underrun is a pull that comes more than two device buffers after the
// one before: the device, which holds two, ran dry in between.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace vk::host {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Without a device the run goes on silent, after one line on standard error.
  void Open(const platform::AudioFormat& format, platform::AudioSource& source);
  void Close();

  // Underruns since the host began; readable from any thread.
  [[nodiscard]] uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

 private:
  static void Pull(void* self, Uint8* stream, int lengthBytes);

  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  platform::AudioSource* source_ = nullptr;
  int channels_ = 2;
  std::vector<int16_t> buffer_;  // sized at Open: the audio thread never allocates
  uint64_t bufferUs_ = 0;        // how long one device buffer plays
  uint64_t lastPullUs_ = 0;      // audio thread only; 0 before the first pull
  std::atomic<uint64_t> underruns_{0};
};

}  // namespace vk::host
