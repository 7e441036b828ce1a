// How long a full-screen picture takes from the archive to the screen, split
// by stage, and how long the background redraw takes.
//
//   build/bench/display/display_bench --benchmark_time_unit=us

#include <benchmark/benchmark.h>

#include <vector>

#include "archive/dcl/explode.h"
#include "archive/dcl/implode.h"
#include "display/pcx_stream.h"
#include "display/video_mode.h"
#include "support/pcx_writer.h"
#include "support/program_machine.h"

namespace vk {
namespace {

// A picture with the mix of runs and single bytes the test pattern gives,
// its PCX stream and that stream compressed.
struct Picture {
  Picture() : pcx(test::WritePcx(test::PatternImage(640, 480, 42))), piece(dcl::Implode(pcx)) {}
  std::vector<uint8_t> pcx;
  std::vector<uint8_t> piece;
};

const Picture& ThePicture() {
  static const Picture picture;
  return picture;
}

// A machine that does nothing: what is left is the decoder's own work.
class NullPc : public platform::Pc {
 public:
  uint8_t In8(uint16_t) override { return 0; }
  void Out8(uint16_t, uint8_t) override {}
  uint16_t In16(uint16_t) override { return 0; }
  void Out16(uint16_t, uint16_t) override {}
  uint8_t Peek(uint16_t, uint16_t) override { return 0; }
  void Poke(uint16_t, uint16_t, uint8_t) override {}
  void PokeBlock(uint16_t, uint16_t, const uint8_t*, size_t) override {}
  void PeekBlock(uint16_t, uint16_t, uint8_t*, size_t) override {}
  uint8_t* Conventional(uint16_t, uint16_t, size_t) override { return nullptr; }
  void VideoBios(platform::Registers&) override {}
  void KeyboardBios(platform::Registers&) override {}
  void MouseDriver(platform::Registers&) override {}
  void Multiplex(platform::Registers&) override {}
  void XmsDriver(platform::Registers&) override {}
  void Dos(platform::Registers&) override {}
  void Pause(uint32_t) override {}
  platform::SoundPlayer& Player() override { return machine.machine.Player(); }

  test::ProgramMachine machine;
};

void FeedBlocks(display::PcxBlockWriter& writer, const std::vector<uint8_t>& stream) {
  std::span<const uint8_t> rest(stream);
  while (rest.size() >= dcl::kWriteBlockBytes) {
    writer.Write(rest.first(dcl::kWriteBlockBytes));
    rest = rest.subspan(dcl::kWriteBlockBytes);
  }
  writer.Write(rest);
}

// Stage 1: the decompressor alone, from memory, into a write that keeps nothing.
void BM_Decompress(benchmark::State& state) {
  const auto& piece = ThePicture().piece;
  dcl::Exploder exploder;
  for (auto _ : state) {
    size_t offset = 0;
    size_t produced = 0;
    const auto result = exploder.Explode(
        [&](std::span<uint8_t> buffer) {
          const size_t n = std::min(buffer.size(), piece.size() - offset);
          std::copy_n(piece.begin() + static_cast<std::ptrdiff_t>(offset), n, buffer.begin());
          offset += n;
          return n;
        },
        [&](std::span<const uint8_t> block) { produced += block.size(); });
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(produced);
  }
}
BENCHMARK(BM_Decompress)->Unit(benchmark::kMicrosecond);

// Stage 2: the PCX decoder on a machine that drops every write.
void BM_PcxDecode(benchmark::State& state) {
  NullPc pc;
  Program program(pc, pc.machine.issue.Data());
  display::PcxBlockWriter writer(program.banks, program.videoMode);
  for (auto _ : state) {
    writer.Reset();
    FeedBlocks(writer, ThePicture().pcx);
  }
}
BENCHMARK(BM_PcxDecode)->Unit(benchmark::kMicrosecond);

// Stages 2 and 3: the decoder writing into the virtual card's banks; less
// stage 2, the bank writes.
void BM_PcxDecodeIntoBanks(benchmark::State& state) {
  test::ProgramMachine m;
  Program& program = m.Start(static_cast<uint8_t>(state.range(0)));
  m.pc.recording = false;
  program.videoMode.SetVideoMode(display::kResolution640x480);
  display::PcxBlockWriter writer(program.banks, program.videoMode);
  for (auto _ : state) {
    writer.Reset();
    FeedBlocks(writer, ThePicture().pcx);
  }
}
BENCHMARK(BM_PcxDecodeIntoBanks)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

// The whole view: fade out, clear, archive read, decompress, decode, palette.
// The fade's pauses pass at once on the test host.
void BM_ShowPictureBackdrop(benchmark::State& state) {
  test::ProgramMachine m;
  const uint32_t offset = m.issue.AddPiece(ThePicture().pcx);
  Program& program = m.Start(1);
  m.pc.recording = false;
  program.videoMode.SetVideoMode(display::kResolution640x480);
  for (auto _ : state) {
    program.pictureViews.ShowPictureBackdrop(offset);
  }
}
BENCHMARK(BM_ShowPictureBackdrop)->Unit(benchmark::kMicrosecond);

void BM_RedrawBackground(benchmark::State& state) {
  test::ProgramMachine m;
  std::vector<uint8_t> pixels(640 * 480);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i / 641);
  m.issue.SetBackground(pixels);
  Program& program = m.Start(1);
  m.pc.recording = false;
  program.backgroundStore.LoadBackground();
  program.videoMode.SetVideoMode(display::kResolution640x480);
  for (auto _ : state) {
    program.backgroundStore.RedrawBackground();
  }
}
BENCHMARK(BM_RedrawBackground)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
