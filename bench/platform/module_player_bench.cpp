// How long the player takes to fill one host audio buffer (1,024 frames) at
// the stored rates: the audio thread's budget is the buffer's length, 16 ms
// at 62,799 Hz and 257 ms at 3,990 Hz.
//
//   build/bench/platform/module_player_bench --benchmark_time_unit=us

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/player/device_output.h"
#include "platform/player/module_player.h"
#include "tiny_module.h"

namespace vk::platform::player {
namespace {

constexpr size_t kBufferFrames = 1024;

void BM_RenderBuffer(benchmark::State& state) {
  SoundSettings settings;
  settings.rateDivisor = static_cast<uint16_t>(state.range(0));
  settings.soundDevice = static_cast<uint16_t>(state.range(1));
  const DeviceOutput output = OutputForSettings(settings);
  ModulePlayer player;
  player.Load(test::TinyModule());
  player.Start(output);
  std::vector<int16_t> buffer(kBufferFrames * static_cast<size_t>(output.format.channels));
  for (auto _ : state) {
    player.Render(buffer.data(), kBufferFrames);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBufferFrames));
  state.SetLabel(std::to_string(output.format.rateHz) + " Hz, " + std::to_string(output.format.channels) +
                 " ch");
}
// Divisor and device: 62,799 Hz stereo (resampled past libxmp's top rate),
// 44,191 Hz stereo, 15,909 Hz mono, 3,990 Hz on the speaker (below its lowest).
BENCHMARK(BM_RenderBuffer)->Args({19, 6})->Args({27, 6})->Args({75, 1})->Args({299, 4});

}  // namespace
}  // namespace vk::platform::player

BENCHMARK_MAIN();
