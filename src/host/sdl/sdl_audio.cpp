/*
 * Plays an audio source through SDL, which calls Pull on a thread of its own whenever the device
 * wants samples. Open fills the fields that Pull reads before it starts the device, and Close
 * clears the source only after the device has stopped, so they need no lock. When sound cannot be
 * opened, a line goes to stderr and the run goes on silent.
 */
#include "host/sdl/sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iostream>

namespace vk::host {
namespace {

constexpr Uint16 kDeviceBufferFrames = 1024;

}  // namespace

SdlAudio::~SdlAudio() {
  // The device has to be closed before its subsystem is shut down.
  Close();
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Open(const platform::AudioFormat& format, platform::AudioSource& source) {
  // A second Open replaces the first device.
  Close();
  if (!subsystemStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::cerr << "no sound: " << SDL_GetError() << '\n';
      return;
    }
    subsystemStarted_ = true;
  }
  source_ = &source;
  channels_ = format.channels;
  SDL_AudioSpec wanted{};
  wanted.freq = format.rateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(format.channels);
  wanted.samples = kDeviceBufferFrames;
  wanted.callback = &SdlAudio::Pull;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to what the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    std::cerr << "no sound: " << SDL_GetError() << '\n';
    source_ = nullptr;
    return;
  }
  // obtained.size is in bytes: 1024 stereo frames are 4096 bytes, or 2048 samples.
  buffer_.assign(static_cast<size_t>(obtained.size) / sizeof(int16_t), 0);
  // 1024 frames at 44100 Hz last 23219 us, so Pull counts an underrun when calls lie more than
  // 46438 us apart.
  bufferUs_ = uint64_t{obtained.samples} * 1'000'000 / static_cast<uint64_t>(obtained.freq);
  // Zero marks that no pull has happened yet, so the first one is not measured against an earlier
  // device's last.
  lastPullUs_ = 0;
  // SDL opens a device paused; Pull may run from here on.
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running Pull
  device_ = 0;
  source_ = nullptr;
}

void SdlAudio::Pull(void* self, Uint8* stream, int lengthBytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const auto nowUs = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
  if (audio.lastPullUs_ != 0 && nowUs - audio.lastPullUs_ > 2 * audio.bufferUs_) {
    audio.underruns_.fetch_add(1, std::memory_order_relaxed);
  }
  audio.lastPullUs_ = nowUs;
  const auto frameSamples = static_cast<size_t>(audio.channels_);
  size_t remaining = static_cast<size_t>(lengthBytes) / sizeof(int16_t) / frameSamples;
  const size_t chunkFrames = audio.buffer_.size() / frameSamples;
  // Render gets no more frames than buffer_ holds, so a longer request takes several turns. An
  // empty buffer would never shrink `remaining`, hence the second test.
  while (remaining > 0 && chunkFrames > 0) {
    const size_t frames = std::min(remaining, chunkFrames);
    audio.source_->Render(audio.buffer_.data(), frames);
    const size_t bytes = frames * frameSamples * sizeof(int16_t);
    std::memcpy(stream, audio.buffer_.data(), bytes);
    stream += bytes;
    remaining -= frames;
  }
}

}  // namespace vk::host
