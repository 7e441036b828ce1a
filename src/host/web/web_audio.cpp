#include "host/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(void, vk_web_audio_open, (int rateHz, int channels), {
  Module.page.audio.open(rateHz, channels);
});
EM_JS(void, vk_web_audio_close, (), {
  Module.page.audio.close();
});
// Frames queued ahead of the graph; -1 while the graph does not run.
EM_JS(int, vk_web_audio_queued, (), {
  return Module.page.audio.queuedFrames();
});
EM_JS(int, vk_web_audio_pull, (), {
  return Module.page.audio.pullFrames();
});
EM_JS(void, vk_web_audio_push, (const int16_t* samples, int frames), {
  Module.page.audio.push(HEAP16.subarray(samples >> 1, (samples >> 1) + frames * Module.page.audio.channels));
});
// clang-format on

namespace vk::host {

void WebAudio::Open(const platform::AudioFormat& format, platform::AudioSource& source) {
  source_ = &source;
  format_ = format;
  vk_web_audio_open(format.rateHz, format.channels);
}

void WebAudio::Close() {
  if (source_ == nullptr) return;
  source_ = nullptr;
  vk_web_audio_close();
}

std::optional<uint64_t> WebAudio::Feed() {
  if (source_ == nullptr) return std::nullopt;
  const int queued = vk_web_audio_queued();
  if (queued < 0) return std::nullopt;
  const auto spare = static_cast<int>(kQueueUs * static_cast<uint64_t>(format_.rateHz) / 1'000'000);
  // In chunks of half the spare: each one wakes the machine and costs the
  // page a message.
  const int wanted = vk_web_audio_pull() + spare;
  const int refillAt = wanted - spare / 2;
  if (queued <= refillAt) {
    const auto frames = static_cast<size_t>(wanted - queued);
    buffer_.resize(frames * static_cast<size_t>(format_.channels));
    source_->Render(buffer_.data(), frames);
    vk_web_audio_push(buffer_.data(), static_cast<int>(frames));
  }
  const int lasting = std::max(queued, wanted) - refillAt;
  return static_cast<uint64_t>(lasting) * 1'000'000 / static_cast<uint64_t>(format_.rateHz);
}

}  // namespace vk::host
