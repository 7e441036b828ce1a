#pragma once
// One module in libxmp, rendered on demand for the host's audio thread.
//
// The program thread loads, starts, stops and frees; the audio thread calls
// Render. The two meet at a mutex that only the program thread waits on: the
// audio thread merely tries it and renders silence for that buffer when a
// start or stop holds it, so it never stalls. The master volume is an atomic
// that the audio thread reads at every render.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include <xmp.h>

#include "platform/host.h"
#include "platform/player/device_output.h"

namespace vk::platform::player {

inline constexpr uint8_t kFullVolume = 64;

class ModulePlayer final : public AudioSource {
 public:
  ModulePlayer();
  ~ModulePlayer() override;
  ModulePlayer(const ModulePlayer&) = delete;
  ModulePlayer& operator=(const ModulePlayer&) = delete;

  // Takes the module in either layout (31 instruments with a signature at
  // byte 1,080, or 15 without); replaces the one loaded before. False when
  // libxmp does not accept the bytes; nothing is loaded then.
  bool Load(std::span<const uint8_t> moduleBytes);
  // Plays the loaded module from its first position for ever, in `output`.
  // Does nothing without a module.
  void Start(const DeviceOutput& output);
  void Stop();
  void Free();

  void SetVolume(uint8_t volume);  // 0..64, held there
  [[nodiscard]] uint8_t Volume() const { return volume_.load(std::memory_order_relaxed); }

  [[nodiscard]] bool Playing() const;
  // Size of the module held in memory, 0 when none.
  [[nodiscard]] size_t ModuleBytes() const;

  void Render(int16_t* interleaved, size_t frames) override;

 private:
  // Fills `frames` frames at the output rate from libxmp's rate, which
  // libxmp bounds to 4,000..49,170 Hz; the stored rates reach past both ends.
  void Resample(int16_t* interleaved, size_t frames);
  void NextSourceFrame();

  xmp_context context_;
  mutable std::mutex mutex_;

  // Guarded by mutex_.
  size_t moduleBytes_ = 0;
  bool playing_ = false;
  DeviceOutput output_;
  int sourceRateHz_ = 0;
  int appliedVolume_ = -1;
  std::vector<int16_t> source_;  // a block of frames at libxmp's rate
  size_t sourceFrame_ = 0;       // next unread frame in source_
  double sourcePhase_ = 0;       // position between the two frames below
  int16_t previousFrame_[2] = {0, 0};
  int16_t currentFrame_[2] = {0, 0};

  std::atomic<uint8_t> volume_{kFullVolume};
  // The channels of the buffers Render fills; readable without the mutex,
  // for the silence rendered while a start or stop holds it.
  std::atomic<int> channels_{AudioFormat{}.channels};
};

}  // namespace vk::platform::player
