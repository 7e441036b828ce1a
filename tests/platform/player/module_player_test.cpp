/*
 * Plays small built modules through ModulePlayer and judges the samples that come out. A test
 * usually loads a module, starts it for a given device output and renders, then measures the
 * loudest sample or counts the tone's periods. The render buffers start out filled with a loud
 * value, so a silent result means that zeros were really written. Most tests pull the sound on
 * their own thread; one renders on a second thread while the first loads, starts and stops, which
 * the player has to withstand.
 */
#include "platform/player/module_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/player/device_output.h"
#include "tiny_module.h"

namespace vk::platform::player {
namespace {

using test::ModuleLayout;
using test::TinyModule;
using test::TinyModuleOptions;

DeviceOutput Output(int rateHz, int channels, int sampleBits = 16) {
  DeviceOutput out;
  out.format.rateHz = rateHz;
  out.format.channels = channels;
  out.sampleBits = sampleBits;
  return out;
}

// The buffer starts at 0x5555, so a sample that Render leaves untouched counts as loud and spoils
// a check for silence. The last piece may be shorter: 0.2 s at 44100 Hz is 8820 frames, eight
// pieces of 1024 and one of 628.
std::vector<int16_t> RenderSeconds(ModulePlayer& player, const DeviceOutput& output, double seconds) {
  const auto frames = static_cast<size_t>(seconds * output.format.rateHz);
  std::vector<int16_t> samples(frames * static_cast<size_t>(output.format.channels), 0x5555);
  // In host-sized pieces, as an audio thread asks for them.
  constexpr size_t kPieceFrames = 1024;
  for (size_t at = 0; at < frames; at += kPieceFrames) {
    player.Render(samples.data() + at * static_cast<size_t>(output.format.channels),
                  std::min(kPieceFrames, frames - at));
  }
  return samples;
}

// The bounds count samples, not frames, and the upper one is cut to the buffer's size. Each sample
// is widened to int first, since the size of -32768 does not fit 16 bits. An empty range gives 0.
int Peak(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i)
    peak = std::max(peak, std::abs(int{samples[i]}));
  return peak;
}

// Rising zero crossings per second of channel 0.
double ToneHz(const std::vector<int16_t>& samples, int channels, int rateHz, double seconds) {
  // A simple tone crosses upwards once in each period. Over 0.2 s one crossing more or less
  // changes the result by 5 Hz, which is why callers allow a tolerance.
  int rises = 0;
  const auto frames = static_cast<size_t>(seconds * rateHz);
  for (size_t f = 1; f < frames; ++f) {
    if (samples[(f - 1) * channels] <= 0 && samples[f * channels] > 0) ++rises;
  }
  return rises / seconds;
}

class BothLayouts : public testing::TestWithParam<ModuleLayout> {};

TEST_P(BothLayouts, LoadsAndSounds) {
  ModulePlayer player;
  const std::vector<uint8_t> module = TinyModule({.layout = GetParam()});
  ASSERT_TRUE(player.Load(module));
  EXPECT_EQ(player.ModuleBytes(), module.size());
  const DeviceOutput output = Output(44'100, 2);
  player.Start(output);
  ASSERT_TRUE(player.Playing());
  const std::vector<int16_t> samples = RenderSeconds(player, output, 0.2);
  EXPECT_GT(Peak(samples), 1000);
  EXPECT_NEAR(ToneHz(samples, 2, 44'100, 0.2), test::kTinyModuleToneHz, 0.05 * test::kTinyModuleToneHz);
}

TEST_P(BothLayouts, PlaysOnPastTheEndOfTheSong) {
  ModulePlayer player;
  ASSERT_TRUE(player.Load(TinyModule({.layout = GetParam()})));
  const DeviceOutput output = Output(22'050, 1);
  player.Start(output);
  // The song lasts 0.48 s; its note sounds in the first half of every pass.
  const std::vector<int16_t> samples = RenderSeconds(player, output, 10 * 0.48);
  // Samples in one pass of the song, which in mono equals frames.
  const size_t pass = static_cast<size_t>(0.48 * 22'050);
  // The tenth pass must sound in its first half and be silent in its second, which shows that the
  // song repeats in time and does not merely go on making noise. The 200 samples left out at each
  // end, about 9 ms, keep the edges of the note out of the check.
  EXPECT_GT(Peak(samples, 9 * pass, 9 * pass + pass / 2), 1000);
  EXPECT_EQ(Peak(samples, 9 * pass + pass / 2 + 200, 10 * pass - 200), 0);
}

TEST_P(BothLayouts, PlaysWhateverItsNamesHold) {
  // Names in the magazine's character set, a control byte among them.
  const std::vector<uint8_t> module =
      TinyModule({.layout = GetParam(), .title = "Velkor zen\x82je", .sampleName = "n\x93i \x01hang"});
  ModulePlayer player;
  ASSERT_TRUE(player.Load(module));
  EXPECT_EQ(player.ModuleBytes(), module.size());
  const DeviceOutput output = Output(22'050, 1);
  player.Start(output);
  EXPECT_GT(Peak(RenderSeconds(player, output, 0.2)), 1000);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BothLayouts,
                         testing::Values(ModuleLayout::kThirtyOneInstruments,
                                         ModuleLayout::kFifteenInstruments),
                         [](const auto& param) {
                           // The name may hold only letters and digits, so each layout gets a
                           // plain word.
                           return param.param == ModuleLayout::kThirtyOneInstruments ? "MK31" : "Plain15";
                         });

TEST(ModulePlayer, RefusesWhatIsNoModuleAndStaysSilent) {
  ModulePlayer player;
  std::vector<uint8_t> garbage(700, 0xFF);
  EXPECT_FALSE(player.Load(garbage));
  EXPECT_EQ(player.ModuleBytes(), 0u);
  const DeviceOutput output = Output(44'100, 2);
  // Starting without a module must do nothing, and Render must still fill the buffer with zeros.
  player.Start(output);
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(Peak(RenderSeconds(player, output, 0.1)), 0);
}

TEST(ModulePlayer, MasterVolumeScalesAndZeroIsSilence) {
  ModulePlayer player;
  ASSERT_TRUE(player.Load(TinyModule()));
  const DeviceOutput output = Output(44'100, 1);

  // The volume is set before the start here and has to hold for the playing that follows.
  player.SetVolume(0);
  player.Start(output);
  EXPECT_EQ(Peak(RenderSeconds(player, output, 0.2)), 0);

  player.SetVolume(kFullVolume);
  player.Start(output);
  const int full = Peak(RenderSeconds(player, output, 0.2));
  player.SetVolume(32);
  player.Start(output);
  const int half = Peak(RenderSeconds(player, output, 0.2));
  // Volume 32 must give about half the peak, within a tenth of the full one.
  EXPECT_NEAR(half, full / 2, full / 10);

  // A value above the top of the scale is cut to kFullVolume.
  player.SetVolume(200);
  EXPECT_EQ(player.Volume(), kFullVolume);
}

TEST(ModulePlayer, LoweringTheVolumeWhilePlayingIsHeard) {
  ModulePlayer player;
  ASSERT_TRUE(player.Load(TinyModule()));
  const DeviceOutput output = Output(44'100, 1);
  player.Start(output);
  // Plays 0.05 s first, so that the volume drops in the middle of the note. With the 0.15 s that
  // follow, the test ends at 0.20 s, before the sample ends at 0.24 s.
  RenderSeconds(player, output, 0.05);
  player.SetVolume(0);
  const std::vector<int16_t> after = RenderSeconds(player, output, 0.15);
  // libxmp ramps to the new volume within a frame (20 ms). (Where a sample
  // ends, at 0.24 s, its anti-click ramp sounds whatever the volume.)
  EXPECT_EQ(Peak(after, 2'000), 0);
}

TEST(ModulePlayer, StopAndFreeLeaveSilenceAndNoModule) {
  ModulePlayer player;
  ASSERT_TRUE(player.Load(TinyModule()));
  const DeviceOutput output = Output(44'100, 2);
  player.Start(output);
  player.Stop();
  EXPECT_EQ(Peak(RenderSeconds(player, output, 0.1)), 0);
  player.Free();
  EXPECT_EQ(player.ModuleBytes(), 0u);
  // After Free there is nothing left to play, so this start must be without effect.
  player.Start(output);
  EXPECT_FALSE(player.Playing());
}

TEST(ModulePlayer, LoadingReplacesTheModuleHeld) {
  ModulePlayer player;
  const std::vector<uint8_t> first = TinyModule({.sampleBytes = 4'000});
  const std::vector<uint8_t> second = TinyModule({.layout = ModuleLayout::kFifteenInstruments});
  ASSERT_TRUE(player.Load(first));
  player.Start(Output(44'100, 2));
  // Loading while the first module plays has to stop it. The new one does not sound until it is
  // started.
  ASSERT_TRUE(player.Load(second));
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(player.ModuleBytes(), second.size());
}

// The host's audio thread renders while the program loads, starts, stops
// and turns the volume, as a real device pulls; once the program lets the
// module play, the audio thread hears it.
TEST(ModulePlayer, RendersOnTheAudioThreadWhileTheProgramChangesIt) {
  ModulePlayer player;
  const DeviceOutput output = Output(22'050, 2);
  std::atomic<bool> playing = false;
  // Has two uses: the audio thread sets it when it hears the module, and either thread ends the
  // audio loop by setting it.
  std::atomic<bool> heard = false;
  std::thread audio([&] {
    std::vector<int16_t> piece(1024 * 2);
    while (!heard.load()) {
      // Read before rendering, so a piece counts only if the final start came before it. Read
      // afterwards, sound left from one of the rounds could pass for the final one.
      const bool wasPlaying = playing.load();
      player.Render(piece.data(), 1024);
      if (wasPlaying && Peak(piece) > 1000) heard = true;
    }
  });
  for (int round = 0; round < 20; ++round) {
    // EXPECT, not ASSERT: leaving the test here would destroy a thread that has not been joined,
    // and that ends the whole process.
    EXPECT_TRUE(player.Load(TinyModule()));
    player.Start(output);
    player.SetVolume(static_cast<uint8_t>(round * 3));
    player.Stop();
  }
  // The rounds leave the volume at 19 * 3 = 57, so it is set to full again before the start that
  // must be heard.
  player.SetVolume(kFullVolume);
  player.Start(output);
  playing = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!heard.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // Returns whether the sound was heard in time and, by setting the flag, ends the audio loop even
  // after a timeout, so that the join cannot hang.
  const bool soundReached = heard.exchange(true);
  audio.join();
  EXPECT_TRUE(soundReached);
}

// The stored rates reach below and above what libxmp renders; the pitch must
// not move with the rate, and the old devices' grain shows in the samples.
struct OutputCase {
  int rateHz;
  int channels;
  int sampleBits;
};

class OutputFormats : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputFormats, KeepPitchChannelsAndGrain) {
  const OutputCase c = GetParam();
  ModulePlayer player;
  ASSERT_TRUE(player.Load(TinyModule()));
  const DeviceOutput output = Output(c.rateHz, c.channels, c.sampleBits);
  player.Start(output);
  const auto frames = static_cast<size_t>(0.2 * c.rateHz);
  // The 16 samples past the end are a guard: Render must not touch them, and a mistake between
  // frames and samples would show there.
  std::vector<int16_t> samples(frames * c.channels + 16, 0x5555);
  // The whole stretch is asked for in one call, up to 12559 frames, not in pieces of 1024.
  player.Render(samples.data(), frames);
  EXPECT_TRUE(std::all_of(samples.end() - 16, samples.end(), [](int16_t s) { return s == 0x5555; }));
  samples.resize(frames * c.channels);
  EXPECT_GT(Peak(samples), 1000);
  EXPECT_NEAR(ToneHz(samples, c.channels, c.rateHz, 0.2), test::kTinyModuleToneHz,
              0.05 * test::kTinyModuleToneHz);
  // A device with fewer bits can only reach multiples of a coarser step: 8 bits give 256 and 6
  // bits give 1024. At 16 bits the step is 1 and the check holds for any sample.
  const int grain = 1 << (16 - c.sampleBits);
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [grain](int16_t s) { return s % grain == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Rates, OutputFormats,
                         testing::Values(OutputCase{3'990, 1, 8}, OutputCase{15'909, 1, 6},
                                         OutputCase{44'191, 2, 8}, OutputCase{62'799, 2, 8},
                                         OutputCase{62'799, 1, 16}),
                         [](const auto& param) {
                           const OutputCase& c = param.param;
                           // Gives names such as 44191Hz2ch8bit, made of letters and digits only.
                           return std::to_string(c.rateHz) + "Hz" + std::to_string(c.channels) + "ch" +
                                  std::to_string(c.sampleBits) + "bit";
                         });

}  // namespace
}  // namespace vk::platform::player
