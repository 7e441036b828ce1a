// The program's music on the virtual PC: what reaches the host's audio
// output when modules start, fade out, switch and stop.

#include "music/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/program.h"
#include "platform/player/xmp_sound_player.h"
#include "platform/virtual_pc.h"
#include "support/fake_host.h"
#include "support/tracing_pc.h"
#include "tiny_module.h"

namespace vk::music {
namespace {

namespace fs = std::filesystem;

constexpr char kModule1[] = "VELKORM1.MOD";
constexpr char kModule2[] = "VELKORM2.MOD";

// The tables the program is built with; music needs none of them.
struct EmptyIssue {
  std::array<uint8_t, data::kMenuTableBytes> menuTable{};
  std::array<uint8_t, data::kFontBytes> font{};
  std::array<uint8_t, data::kButtonBitmapsBytes> buttons{};
  std::array<uint8_t, data::kPointerBytes> pointer{};
  // Declared after the arrays because members are initialised in order and this one is built from
  // them. The one pointer array fills both of the last two slots.
  data::IssueData data{menuTable, {}, {}, font, buttons, pointer, pointer};
};

std::vector<uint8_t> Module1() {
  return test::TinyModule({.layout = test::ModuleLayout::kThirtyOneInstruments});
}
// Differs from module 1 in its layout and sets its own period. The tests tell which module is
// loaded by comparing ModuleBytes with the size of these bytes.
std::vector<uint8_t> Module2() {
  return test::TinyModule({.layout = test::ModuleLayout::kFifteenInstruments, .period = 214});
}

class MusicTest : public ::testing::Test {
 protected:
  MusicTest()
      : directory_(fs::temp_directory_path() /
                   ("vk-music-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // The process id and the test name give each test its own directory, so runs side by side do
    // not share files. Clearing it first removes what an aborted run with the same id may have
    // left.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    WriteFile(kModule1, Module1());
    WriteFile(kModule2, Module2());
    // The machine takes the host, the tracer wraps the machine and the program runs on the tracer,
    // so they are built in this order. The destructor takes them down in reverse, and deletes the
    // files once nothing uses them.
    pc_ = std::make_unique<platform::VirtualPc>(
        host, platform::MachineConfig{.directory = directory_, .messages = &messages_});
    traced_ = std::make_unique<test::TracingPc>(*pc_);
    program_ = std::make_unique<Program>(*traced_, issue_.data);
    Music& m = music();
    m.musicEnabled = 1;
    m.rateDivisor = 27;  // 44,191 Hz
    m.soundDevice = 6;   // stereo
    m.irqNumber = 7;
    m.dmaChannel = 1;
  }
  ~MusicTest() override {
    program_.reset();
    traced_.reset();
    pc_.reset();
    fs::remove_all(directory_);
  }

  void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a test asks for it.
    std::ofstream(directory_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  Music& music() { return program_->music; }
  Program& program() { return *program_; }
  test::TracingPc& traced() { return *traced_; }
  // The cast to a reference throws if the machine has some other kind of player, so a test cannot
  // go on with the wrong object.
  platform::player::XmpSoundPlayer& player() {
    return dynamic_cast<platform::player::XmpSoundPlayer&>(pc_->Player());
  }

  // What the host's audio thread would take next; nothing when no output is open.
  std::vector<int16_t> Take(size_t frames) {
    // An empty result has a Peak of 0, so a test that must tell silence from a closed output also
    // looks at host.audioSource.
    if (host.audioSource == nullptr) return {};
    std::vector<int16_t> samples(frames * static_cast<size_t>(host.audioFormat.channels));
    host.audioSource->Render(samples.data(), frames);
    return samples;
  }

  fakes::FakeHost host;

 private:
  fs::path directory_;
  std::ostringstream messages_;
  EmptyIssue issue_;
  std::unique_ptr<platform::VirtualPc> pc_;
  std::unique_ptr<test::TracingPc> traced_;
  std::unique_ptr<Program> program_;
};

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  // Widened to int before abs, because the magnitude of -32,768 does not fit in an int16_t.
  for (const int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  return peak;
}

TEST_F(MusicTest, OutputFollowsTheStoredRateAndDevice) {
  struct Case {
    uint16_t rateDivisor;
    uint16_t soundDevice;
    int rateHz;
    int channels;
  };
  // The expected rate is 1,193,180 divided by the divisor and cut to a whole number: 1,193,180 /
  // 27 gives 44,191 and 1,193,180 / 299 gives 3,990. Devices 5 and 6 give two channels, the others
  // listed here one.
  const Case cases[] = {
      {27, 6, 44'191, 2}, {19, 5, 62'798, 2}, {150, 3, 7'954, 1}, {299, 4, 3'990, 1}, {75, 1, 15'909, 1},
  };
  for (const Case& c : cases) {
    music().rateDivisor = c.rateDivisor;
    music().soundDevice = c.soundDevice;
    music().StartModule(kModule1);
    EXPECT_EQ(music().musicPlaying, 1);
    EXPECT_EQ(host.audioFormat.rateHz, c.rateHz);
    EXPECT_EQ(host.audioFormat.channels, c.channels);
    EXPECT_GT(Peak(Take(4'000)), 1'000) << c.rateHz;
    // Needed before the next round, since StartModule leaves a module that is already playing as
    // it is and the new rate would not be taken up.
    music().StopMusic();
  }
}

TEST_F(MusicTest, StopFadesInSixtyFourStepsOverAboutASecondThenSilence) {
  music().StartModule(kModule1);
  ASSERT_EQ(player().MasterVolume(), 64);
  std::vector<int> volumes;
  std::vector<int> peaks;
  // The fade gives way to the host between its steps, so this hook sees each volume in turn and
  // takes 441 frames, about 10 ms of sound, at that volume.
  host.onIdle = [&] {
    volumes.push_back(player().MasterVolume());
    peaks.push_back(Peak(Take(441)));
  };
  traced().Clear();
  const uint64_t startUs = host.nowUs;
  music().StopMusic();

  ASSERT_EQ(volumes.size(), 64u);
  // The first idle comes after the first step down, so the volumes run from 63 to 0 and the full
  // 64 is not among them.
  for (size_t i = 0; i < volumes.size(); ++i) EXPECT_EQ(volumes[i], 63 - static_cast<int>(i));
  EXPECT_GT(peaks.front(), 1'000);
  EXPECT_LT(peaks[32], peaks.front());
  EXPECT_LT(peaks.back() * 20, peaks.front());
  const uint64_t fadeUs = host.nowUs - startUs;
  EXPECT_GE(fadeUs, 500'000u);
  EXPECT_LE(fadeUs, 1'500'000u);

  EXPECT_EQ(music().musicPlaying, 0);
  EXPECT_EQ(host.audioSource, nullptr);
  EXPECT_EQ(player().ModuleBytes(), 0u);
  EXPECT_FALSE(player().Playing());
  // The stop has to write the byte 0 to port 21h, the PC's interrupt mask, at some point; where it
  // falls among the other writes is left open.
  const auto& writes = traced().portWrites;
  EXPECT_TRUE(std::find(writes.begin(), writes.end(), test::PortWrite{0x21, 0, false}) != writes.end());

  const int idles = host.idleCalls;
  music().StopMusic();  // a second stop does nothing
  EXPECT_EQ(host.idleCalls, idles);
}

TEST_F(MusicTest, SwitchingPlaysTheOtherModuleFromItsStartAtFullVolume) {
  // What module 2 sounds like when it is the first to play.
  music().StartModule(kModule2);
  // Taken before any other module has played, as the reference for the last round below. It
  // matches sample for sample only if 25 switches leave no position, volume or mixer state behind.
  const std::vector<int16_t> fresh = Take(20'000);
  music().StopMusic();

  for (int round = 0; round < 25; ++round) {
    music().StartModule(kModule1);
    Take(3'000);
    EXPECT_EQ(player().ModuleBytes(), Module1().size());
    music().StopMusic();
    music().StartModule(kModule2);
    EXPECT_EQ(player().ModuleBytes(), Module2().size()) << "one module's memory at a time";
    EXPECT_EQ(player().MasterVolume(), 64);
    if (round == 24) {
      EXPECT_EQ(Take(20'000), fresh);
    }
    music().StopMusic();
  }
}

TEST_F(MusicTest, StartWhilePlayingChangesNothing) {
  music().StartModule(kModule1);
  Take(5'000);
  music().StartModule(kModule2);
  // The size is still module 1's, so the second start neither loaded its file nor replaced the one
  // playing.
  EXPECT_EQ(player().ModuleBytes(), Module1().size());
  EXPECT_EQ(music().musicPlaying, 1);
}

TEST_F(MusicTest, MusicNotWantedNeverPlays) {
  music().musicEnabled = 0;
  music().StartModule(kModule1);
  EXPECT_EQ(music().musicPlaying, 0);
  EXPECT_EQ(host.audioSource, nullptr);
  EXPECT_EQ(player().ModuleBytes(), 0u);
  // Even with the playing flag set by hand, a stop has nothing to fade while music is disabled.
  // The idle count of 0 shows that it did not wait through the 64 steps.
  music().musicPlaying = 1;  // as the music menu sets it
  music().StopMusic();
  EXPECT_EQ(host.idleCalls, 0);
}

TEST_F(MusicTest, AModuleThatCannotBeReadPlaysAsSilence) {
  music().StartModule("NOSUCH.MOD");
  // The flag is set although the file is missing, so callers see the same state as with real music
  // and the later stop has to clear it.
  EXPECT_EQ(music().musicPlaying, 1);
  EXPECT_EQ(Peak(Take(1'000)), 0);
  music().StopMusic();
  EXPECT_EQ(music().musicPlaying, 0);
}

TEST_F(MusicTest, ShutdownWhilePlayingStopsTheMusicFirst) {
  music().StartModule(kModule1);
  try {
    program().Shutdown();
    // Shutdown leaves by throwing ProgramExit, so this line is reached only if it comes back. The
    // checks below then see the state as it was when the exit was thrown.
    FAIL() << "Shutdown returned";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(music().musicPlaying, 0);
  EXPECT_EQ(host.audioSource, nullptr);
  EXPECT_FALSE(player().Playing());
  EXPECT_EQ(player().ModuleBytes(), 0u);
}

}  // namespace
}  // namespace vk::music
