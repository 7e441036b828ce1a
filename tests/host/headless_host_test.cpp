/*
 * Runs small scripts on the headless host and checks when each step happens, what reaches the
 * machine and what is written to disk. Idle moves a virtual clock and runs the script steps that
 * fall due, so exact microseconds can be compared; it throws HostQuit when the script ends. A Rig
 * joins a host to a fake machine that records its input with the host's time. The snapshot and
 * capture tests read the files back and compare them with the frame, text or samples put in.
 */
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fake_machine.h"
#include "host/common/host_error.h"
#include "host/common/stop_signals.h"
#include "host/headless/snapshot.h"
#include "platform/api/termination.h"
#include "snapshot_pixels.h"
#include "support/file_size_limit.h"
#include "support/fixture_issue.h"

namespace vk::host {
namespace {

using testing::FakeMachine;
using testing::InputEvent;
using Kind = InputEvent::Kind;

struct Rig {
  explicit Rig(const char* script, HeadlessOutputs outputs = {})
      : host(ParseScript(script, "t"), std::move(outputs)), machine(host) {
    host.Attach(machine);
  }
  // Idles with `untilUs` until the script ends the run; the clock then.
  uint64_t RunToQuit(uint64_t untilUs) {
    // Once the clock has reached untilUs, further calls are polls that still move it on. The limit
    // keeps a script without an end from hanging the test.
    for (int i = 0; i < 1000; ++i) {
      try {
        host.Idle(untilUs);
      } catch (const platform::HostQuit&) {
        return host.NowUs();
      }
    }
    ADD_FAILURE() << "the script never ended the run";
    return 0;
  }
  // The machine keeps a reference to the host, so the host is declared first: members are built in
  // this order and destroyed in reverse.
  HeadlessHost host;
  FakeMachine machine;
};

TEST(HeadlessHost, PollsStepTheClockAndStopAtEachRetrace) {
  Rig rig("wait 1000");
  rig.host.Idle(0);  // runs the wait at 0
  EXPECT_EQ(rig.host.NowUs(), 0u);
  // At 60 Hz the next retrace is due at 1,000,000 / 60 = 16,666 us. Sixteen polls of 1 ms reach
  // 16,000; one more would give 17,000 and is cut short at the retrace.
  for (int i = 0; i < 16; ++i) rig.host.Idle(0);
  EXPECT_EQ(rig.host.NowUs(), 16'000u);
  rig.host.Idle(0);
  EXPECT_EQ(rig.host.NowUs(), 16'666u);  // the second retrace begins
  rig.host.Idle(0);
  EXPECT_EQ(rig.host.NowUs(), 17'666u);
  rig.host.Idle(5'000'000);
  EXPECT_EQ(rig.host.NowUs(), 5'000'000u);
  rig.host.Idle(1'000);  // a time gone by is a poll
  EXPECT_EQ(rig.host.NowUs(), 5'001'000u);
}

TEST(HeadlessHost, StepsRunWhenTheirRetraceBegins) {
  Rig rig("move 5 6\nwait 2\nkey enter\nclick left\nwait 1\ndown right\nup right\nquit");
  const uint64_t quitUs = rig.RunToQuit(10'000'000);
  // A click holds its button for one retrace: pressed at 33,333, released at 50,000, and the wait
  // 1 counts from there. The fourth retrace is at 4 * 1,000,000 / 60 = 66,666; adding up rounded
  // periods would drift to 66,664.
  const std::vector<InputEvent> expected{
      {Kind::Move, 0, 5, 6},         {Kind::Key, 33'333, 0x1C, 0x0D}, {Kind::Buttons, 33'333, 1, 0},
      {Kind::Buttons, 50'000, 0, 0}, {Kind::Buttons, 66'666, 2, 0},   {Kind::Buttons, 66'666, 0, 0},
  };
  EXPECT_EQ(rig.machine.input, expected);
  EXPECT_EQ(quitUs, 66'666u);
}

TEST(HeadlessHost, TypedTextIsOneKeyARetrace) {
  Rig rig("type ab\nkey esc");
  rig.RunToQuit(10'000'000);
  // The last typed character does not hold up the next step, so b and Esc share a retrace.
  const std::vector<InputEvent> expected{
      {Kind::Key, 0, 0x1E, 'a'}, {Kind::Key, 16'666, 0x30, 'b'}, {Kind::Key, 16'666, 0x01, 0x1B}};
  EXPECT_EQ(rig.machine.input, expected);
}

TEST(HeadlessHost, WaitsFollowTheCurrentRefresh) {
  Rig rig("wait 7\nkey esc");
  // Set after the host is built and before its first Idle, so the rate must be asked for as the
  // script runs. 7 / 70 s is 100,000 us; at 60 Hz it would be 116,666.
  rig.machine.refreshHz = 70;
  EXPECT_EQ(rig.RunToQuit(10'000'000), 100'000u);
  ASSERT_EQ(rig.machine.input.size(), 1u);
  EXPECT_EQ(rig.machine.input[0].atUs, 100'000u);
}

TEST(HeadlessHost, QuitsThenTimeRunsFreeUntilTheGraceIsOver) {
  Rig rig("");
  EXPECT_THROW(rig.host.Idle(0), platform::HostQuit);
  EXPECT_NO_THROW(rig.host.Idle(3'000'000));
  EXPECT_EQ(rig.host.NowUs(), 3'000'000u);
  EXPECT_NO_THROW(rig.host.Idle(0));
  EXPECT_EQ(rig.host.NowUs(), 3'001'000u);
  // The wait that crosses the end of the grace still returns; after it a poll and a long wait both
  // throw again.
  EXPECT_NO_THROW(rig.host.Idle(kQuitGraceUs + 1));
  EXPECT_THROW(rig.host.Idle(0), platform::HostQuit);
  EXPECT_THROW(rig.host.Idle(kQuitGraceUs * 2), platform::HostQuit);
}

// In a child process: the signal handlers and their flag are the process's.
TEST(HeadlessHostDeathTest, AStopSignalQuitsAtTheNextWaitAndASecondEndsTheProcess) {
  // The script still has 100 retraces to wait, so a HostQuit here comes from the signal. Exit
  // codes 1 and 2 mean that the first or the second signal had no effect, and neither satisfies
  // KilledBySignal.
  EXPECT_EXIT(
      {
        CatchStopSignals();
        Rig rig("wait 100\n");
        rig.host.Idle(0);
        std::raise(SIGTERM);
        try {
          rig.host.Idle(0);
          std::exit(1);
        } catch (const platform::HostQuit&) {
        }
        std::raise(SIGTERM);
        std::exit(2);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST(HeadlessHost, SnapshotWritesTheFrameAndTheTextScreen) {
  test::TempDirectory dir;
  Rig rig("wait 1\nsnapshot shot", {.snapshotDirectory = dir.path});
  rig.machine.frame.width = 3;
  rig.machine.frame.height = 2;
  // Palette indexes, row by row: pixel 0,1 is the fourth value, index 2, whose palette bytes 00h,
  // 82h and 41h must reach the PNG unchanged.
  rig.machine.frame.pixels = {0, 1, 2, 2, 1, 255};
  rig.machine.frame.palette[3] = 0xFC;  // colour 1: a red the DAC makes of 63
  rig.machine.frame.palette[2 * 3 + 1] = 0x82;
  rig.machine.frame.palette[2 * 3 + 2] = 0x41;
  rig.machine.frame.palette[255 * 3] = 0xFF;
  rig.machine.frame.palette[255 * 3 + 1] = 0xFF;
  rig.machine.frame.palette[255 * 3 + 2] = 0xFF;
  rig.machine.text = "A\xE2\x95\x94\n";
  rig.RunToQuit(1'000'000);

  const auto image = tools::ReadPng(dir.path / "shot.png");
  ASSERT_FALSE(image.indexed);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(testing::RgbAt(image, 0, 0), 0x000000u);
  EXPECT_EQ(testing::RgbAt(image, 1, 0), 0xFC0000u);
  EXPECT_EQ(testing::RgbAt(image, 2, 0), 0x008241u);
  EXPECT_EQ(testing::RgbAt(image, 0, 1), 0x008241u);
  EXPECT_EQ(testing::RgbAt(image, 2, 1), 0xFFFFFFu);
  std::ifstream text(dir.path / "shot.txt", std::ios::binary);
  std::stringstream content;
  content << text.rdbuf();
  EXPECT_EQ(content.str(), rig.machine.text);
}

TEST(HeadlessHost, SnapshotThatCannotBeWrittenIsAnError) {
  test::TempDirectory dir;
  Rig rig("snapshot shot", {.snapshotDirectory = dir.path / "gone"});
  rig.machine.frame = {.width = 1, .height = 1, .pixels = {0}};
  EXPECT_THROW(rig.host.Idle(0), HostError);
}

TEST(SnapshotDirectory, IsMadeOrRefused) {
  test::TempDirectory dir;
  EXPECT_NO_THROW(PrepareSnapshotDirectory(dir.path / "new" / "deeper"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "new" / "deeper"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path / "new" / "deeper"));
  // The temporary stream closes at the end of this statement, so the file exists before a folder
  // is asked for below it.
  std::ofstream(dir.path / "file") << "x";
  try {
    PrepareSnapshotDirectory(dir.path / "file" / "sub");
    ADD_FAILURE() << "a folder under a file was accepted";
  } catch (const HostError& e) {
    EXPECT_NE(std::string(e.what()).find((dir.path / "file" / "sub").string()), std::string::npos);
  }
}

TEST(SnapshotDirectory, OnAFullDiskIsRefusedWithoutLeavingItsProbe) {
  test::TempDirectory dir;
  const test::FileSizeLimit full(0);
  EXPECT_THROW(PrepareSnapshotDirectory(dir.path), HostError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// A ramp, so a test can see where each rendered sample came from.
class MonoRamp final : public platform::AudioSource {
 public:
  // Writes one sample a frame, which fills the buffer for mono only.
  void Render(int16_t* interleaved, size_t frames) override {
    for (size_t i = 0; i < frames; ++i) interleaved[i] = next_++;
  }

 private:
  // Starts at 1 so that a 0 in the capture means silence, and runs on across Render calls and a
  // reopened device.
  int16_t next_ = 1;
};

std::vector<int16_t> WavSamples(const std::filesystem::path& file, uint32_t& rateHz, uint16_t& channels) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44) return {};
  const auto u32 = [&bytes](size_t at) {
    return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
           (uint32_t{bytes[at + 3]} << 24);
  };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // Both sizes depend on the number of samples, so they have to match the finished file: 10,000
  // mono samples make 20,044 bytes, with 20,036 here and 20,000 at offset 40.
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(u32(40), bytes.size() - 44);
  rateHz = u32(24);
  channels = static_cast<uint16_t>(bytes[22] | (bytes[23] << 8));
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return samples;
}

TEST(HeadlessHost, CapturesAudioAlongTheVirtualClock) {
  test::TempDirectory dir;
  const auto wav = dir.path / "out.wav";
  MonoRamp source;
  {
    Rig rig("wait 600", {.wavFile = wav});
    rig.host.Idle(0);
    // Half a second at 8000 Hz gives samples 1 to 4000, the closed half second becomes 4000 zeros,
    // and the last quarter second gives 4001 to 6000: 10,000 in all.
    rig.host.OpenAudio({.rateHz = 8000, .channels = 1}, source);
    rig.host.Idle(500'000);
    rig.host.CloseAudio();
    rig.host.Idle(1'000'000);
    rig.host.OpenAudio({.rateHz = 8000, .channels = 1}, source);
    rig.host.Idle(1'250'000);
    // The file has one header and so one format; a different channel count is refused.
    EXPECT_THROW(rig.host.OpenAudio({.rateHz = 8000, .channels = 2}, source), HostError);
    rig.host.Finish();
  }
  uint32_t rateHz = 0;
  uint16_t channels = 0;
  const auto samples = WavSamples(wav, rateHz, channels);
  EXPECT_EQ(rateHz, 8000u);
  EXPECT_EQ(channels, 1u);
  ASSERT_EQ(samples.size(), 10'000u);
  EXPECT_EQ(samples[0], 1);
  EXPECT_EQ(samples[3999], 4000);
  EXPECT_EQ(samples[4000], 0);  // the half second without audio
  EXPECT_EQ(samples[7999], 0);
  EXPECT_EQ(samples[8000], 4001);
  EXPECT_EQ(samples[9999], 6000);
}

TEST(HeadlessHost, CaptureThatFillsTheDiskFailsOnceAndClosesQuietly) {
  test::TempDirectory dir;
  MonoRamp source;
  Rig rig("wait 600", {.wavFile = dir.path / "out.wav"});
  rig.host.Idle(0);
  rig.host.OpenAudio({.rateHz = 8000, .channels = 1}, source);
  // Two seconds need 32,000 bytes, so the limit is hit inside the next Idle. That call throws, the
  // ones after it stay quiet, and Finish reports the failure again.
  const test::FileSizeLimit diskFills(16384);
  EXPECT_THROW(rig.host.Idle(2'000'000), HostError);
  // The player closes its audio as that error unwinds it.
  EXPECT_NO_THROW(rig.host.CloseAudio());
  EXPECT_NO_THROW(rig.host.OpenAudio({.rateHz = 8000, .channels = 1}, source));
  EXPECT_NO_THROW(rig.host.Idle(3'000'000));
  EXPECT_THROW(rig.host.Finish(), HostError);
}

TEST(HeadlessHost, CaptureWithoutSoundIsAnEmptyWav) {
  test::TempDirectory dir;
  const auto wav = dir.path / "quiet.wav";
  Rig rig("", {.wavFile = wav});
  rig.host.Finish();
  uint32_t rateHz = 0;
  uint16_t channels = 0;
  EXPECT_TRUE(WavSamples(wav, rateHz, channels).empty());
  // WavSamples also returns nothing for a file shorter than a header, so the size is what shows
  // that all 44 bytes were written.
  EXPECT_EQ(std::filesystem::file_size(wav), 44u);
}

}  // namespace
}  // namespace vk::host
