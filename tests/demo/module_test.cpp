// The issue's two modules as other players see them: the layout each loader
// recognises, a minute or more before the song loops, four channels of
// music rather than noise or silence, and both sides of the stereo level.

#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the two music modules as files, with no part of the magazine's own player involved. Each
// test runs once per entry in the case table and reads its module afresh from disk. Some look at
// raw bytes, others load the module with libxmp or libopenmpt and compare counts, playing time,
// note variety and loudness. The last one compares libxmp's figures with the text of the closing
// note, so a changed module needs a changed note.
struct ModuleCase {
  const char* file;
  int instruments;
  bool signature;  // "M.K." at byte 1,080
};

constexpr ModuleCase kModules[] = {
    {"VELKORM1.MOD", 31, true},
    {"VELKORM2.MOD", 15, false},
};

constexpr double kShortestLoopSeconds = 60.0;

// A file that cannot be opened comes back as an empty vector; the tests notice it through the size
// check or a failed load.
std::vector<char> ReadModule(const char* name) {
  std::ifstream in(std::string(VK_DEMO_MUSIC_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DemoModule : public testing::TestWithParam<ModuleCase> {};

TEST_P(DemoModule, HasTheLayoutOfItsKind) {
  const ModuleCase& c = GetParam();
  const std::vector<char> bytes = ReadModule(c.file);
  // Makes sure that bytes 1,080 to 1,083 exist before the signature is cut out.
  ASSERT_GT(bytes.size(), 1084u) << c.file;
  const std::string atSignature(bytes.begin() + 1080, bytes.begin() + 1084);
  if (c.signature) {
    // 20 bytes of title, 31 * 30 of instruments, 2 for length and restart and 128 orders put the
    // signature at 1,080.
    EXPECT_EQ(atSignature, "M.K.");
  } else {
    // The 15-instrument header ends at byte 600 with the song and its orders.
    EXPECT_NE(atSignature, "M.K.");
    // The length follows the title and 15 instruments, 20 + 15 * 30 = 470. The cast matters
    // because 128 would be negative in a signed char.
    const auto songLength = static_cast<uint8_t>(bytes[470]);
    EXPECT_GE(songLength, 1);
    EXPECT_LE(songLength, 128);
  }
}

TEST_P(DemoModule, LoadsInLibxmp) {
  const ModuleCase& c = GetParam();
  std::vector<char> bytes = ReadModule(c.file);
  xmp_context context = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0) << c.file;
  xmp_module_info info{};
  xmp_get_module_info(context, &info);
  EXPECT_EQ(info.mod->ins, c.instruments) << info.mod->type;
  EXPECT_EQ(info.mod->chn, 4);
  // Fatal, because the next line reads the first sequence.
  ASSERT_GE(info.num_sequences, 1);
  // libxmp counts in milliseconds, the constant in seconds.
  EXPECT_GE(info.seq_data[0].duration, kShortestLoopSeconds * 1000) << c.file;
  // info.mod belongs to the loaded module, so everything is read from it before the release.
  xmp_release_module(context);
  xmp_free_context(context);
}

TEST_P(DemoModule, LoadsInLibopenmpt) {
  const ModuleCase& c = GetParam();
  openmpt::module module(ReadModule(c.file));
  EXPECT_EQ(module.get_num_samples(), c.instruments);
  EXPECT_EQ(module.get_num_channels(), 4);
  EXPECT_GE(module.get_duration_seconds(), kShortestLoopSeconds) << c.file;
}

// Melody, bass and drums: every channel is heard, and the song uses many
// pitches and many sounds.
TEST_P(DemoModule, EveryChannelPlaysMusic) {
  const ModuleCase& c = GetParam();
  openmpt::module module(ReadModule(c.file));
  std::set<int> pitches, samples;
  // Walks the patterns as stored, not in playing order, so a pattern counts once however often the
  // song repeats it.
  for (int pattern = 0; pattern < module.get_num_patterns(); ++pattern) {
    for (int row = 0; row < module.get_pattern_num_rows(pattern); ++row) {
      for (int channel = 0; channel < 4; ++channel) {
        const int note =
            module.get_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_note);
        const int sample = module.get_pattern_row_channel_command(pattern, row, channel,
                                                                  openmpt::module::command_instrument);
        // 0 marks a cell without a note, and values from 120 up are left out of the pitches.
        if (note > 0 && note < 120) pitches.insert(note);
        if (sample > 0) samples.insert(sample);
      }
    }
  }
  EXPECT_GE(pitches.size(), 12u);
  EXPECT_GE(samples.size(), 5u);

  constexpr int kRateHz = 8000;
  // 800 frames at 8,000 Hz last a tenth of a second, the step of t in the loop below.
  std::vector<float> block(kRateHz / 10);
  float loudest[4] = {};
  for (double t = 0; t < kShortestLoopSeconds; t += 0.1) {
    if (module.read(kRateHz, block.size(), block.data()) == 0) break;
    for (int channel = 0; channel < 4; ++channel) {
      // The meter shows the state after the block just rendered, so it is read after each one and
      // the highest value kept.
      loudest[channel] = std::max(loudest[channel], module.get_current_channel_vu_mono(channel));
    }
  }
  for (int channel = 0; channel < 4; ++channel) EXPECT_GT(loudest[channel], 0.1f) << "channel " << channel;
}

// On the Amiga's left-right-right-left channels neither side drowns the
// other: the whole song, as libopenmpt renders it, is level within 1.5 dB.
TEST_P(DemoModule, LeftAndRightPlayAtOneLevel) {
  const ModuleCase& c = GetParam();
  openmpt::module module(ReadModule(c.file));
  constexpr int kRateHz = 22050;
  std::vector<float> left(4096), right(4096);
  double leftEnergy = 0, rightEnergy = 0;
  // read returns 0 once the song is over, which ends the loop; by default libopenmpt plays a song
  // through once.
  while (const size_t frames = module.read(kRateHz, left.size(), left.data(), right.data())) {
    for (size_t i = 0; i < frames; ++i) {
      leftEnergy += double{left[i]} * left[i];
      rightEnergy += double{right[i]} * right[i];
    }
  }
  // Both sides must have sounded, or the ratio below would divide by zero or take the logarithm of
  // zero.
  ASSERT_GT(leftEnergy, 0);
  ASSERT_GT(rightEnergy, 0);
  // The sums are energies, so the factor is 10 and not 20. 1.5 dB is a ratio of about 1.41: a
  // ratio of 1.2 gives 0.8 dB and passes, 1.5 gives 1.8 dB and fails.
  const double leftOverRightDb = 10 * std::log10(leftEnergy / rightEnergy);
  EXPECT_LE(std::abs(leftOverRightDb), 1.5) << c.file << ": left " << leftOverRightDb << " dB over right";
}

// The closing note gives each module's playing time, instruments and patterns.
TEST_P(DemoModule, IsDescribedRightInTheClosingNote) {
  const ModuleCase& c = GetParam();
  std::vector<char> bytes = ReadModule(c.file);
  xmp_context context = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
  xmp_module_info info{};
  xmp_get_module_info(context, &info);
  // Adding 500 rounds to the nearest second: 83,600 ms becomes 84, written as "1 perc 24
  // másodperc". Seconds below ten get no leading zero.
  const int seconds = (info.seq_data[0].duration + 500) / 1000;
  const std::string says = std::to_string(seconds / 60) + " perc " + std::to_string(seconds % 60) +
                           " másodperc, " + std::to_string(c.instruments) + " hangszer, " +
                           std::to_string(info.mod->pat) + " mintázat";
  xmp_release_module(context);
  xmp_free_context(context);
  std::ifstream in(VK_DEMO_CLOSING_NOTE, std::ios::binary);
  std::string line;
  // Stops at the first line that names the file, so the whole description has to stand on that
  // line.
  while (std::getline(in, line) && line.find(c.file) == std::string::npos) {
  }
  EXPECT_NE(line.find(says), std::string::npos)
      << "the closing note's line on " << c.file << " should say: " << says;
}

INSTANTIATE_TEST_SUITE_P(Issue, DemoModule, testing::ValuesIn(kModules),
                         [](const testing::TestParamInfo<ModuleCase>& param) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the dot and extension are cut: "VELKORM1.MOD" becomes
                           // "VELKORM1". The first eight characters must differ between modules,
                           // since names may not repeat.
                           return std::string(param.param.file).substr(0, 8);
                         });

}  // namespace
