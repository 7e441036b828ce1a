// How long vkartgen takes, picture by picture and for the whole set; it runs
// in every build, so the whole set should stay well under 20 s on one core.
//
//   build/bench/demo/art_bench --benchmark_time_unit=ms

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "picture_set.h"

namespace {

const vk::art::Font& TheFont() {
  static const vk::art::Font font = vk::art::Font::Load(VK_DEMO_FONT);
  return font;
}

const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vk-art-bench-" + std::to_string(getpid()));
  return folder;
}

void PaintOne(benchmark::State& state, const vk::art::PictureJob& job) {
  for (auto _ : state) job.write(Scratch() / job.path, TheFont());
}

void PaintEverything(benchmark::State& state) {
  const auto jobs = vk::art::PictureSet();
  for (auto _ : state) {
    for (const auto& job : jobs) job.write(Scratch() / job.path, TheFont());
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const vk::art::PictureJob& job : vk::art::PictureSet()) {
    benchmark::RegisterBenchmark(job.path.c_str(), PaintOne, job)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("the whole set", PaintEverything)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(Scratch());
  return 0;
}
