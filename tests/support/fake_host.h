#pragma once
// A host for tests: a clock that moves only when the machine idles, and a
// record of what the machine asked of the host. Link vk_test_fake_host and
// include "support/fake_host.h".

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace vk::fakes {

class FakeHost : public platform::Host {
 public:
  uint64_t NowUs() override { return nowUs; }

  // Jumps the clock to `untilUs`; a plain poll (0, or a time already past)
  // moves it by pollUs. onIdle runs first, so a test can feed input to a
  // machine that waits for it.
  void Idle(uint64_t untilUs) override {
    ++idleCalls;
    idleUntilUs = untilUs;
    if (onIdle) onIdle();
    nowUs = untilUs > nowUs ? untilUs : nowUs + pollUs;
  }

  void WarpPointer(int x, int y) override { warps.emplace_back(x, y); }

  void OpenAudio(const platform::AudioFormat& format, platform::AudioSource& source) override {
    audioFormat = format;
    audioSource = &source;
  }
  void CloseAudio() override { audioSource = nullptr; }

  uint64_t nowUs = 0;
  uint64_t pollUs = 0;
  int idleCalls = 0;
  uint64_t idleUntilUs = 0;  // of the Idle call in progress: 0 for a plain poll
  std::function<void()> onIdle;
  std::vector<std::pair<int, int>> warps;
  platform::AudioFormat audioFormat;
  platform::AudioSource* audioSource = nullptr;
};

}  // namespace vk::fakes
