/*
 * Runs the sound setup dialogue against a scripted keyboard and checks both the settings it stores
 * and the text it prints. The script is a queue of keys: the dialogue takes them through ReadKey,
 * while Print gathers its output in a transcript that the tests search. The last test starts from
 * stored device and divisor numbers and checks the rate, channels and sample width derived from
 * them.
 */
#include "platform/player/sound_setup.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "platform/player/device_output.h"

namespace vk::platform::player {
namespace {

class ScriptedConsole final : public SetupConsole {
 public:
  explicit ScriptedConsole(std::string keys) : keys_(keys.begin(), keys.end()) {}
  void Print(std::string_view text) override { transcript += text; }
  char ReadKey() override {
    // Throwing ends a dialogue that asks for more than the test scripted; nothing could bring
    // another key.
    if (keys_.empty()) throw std::runtime_error("the dialogue waits for a key the script does not have");
    const char key = keys_.front();
    keys_.pop_front();
    return key;
  }
  [[nodiscard]] bool AllKeysTaken() const { return keys_.empty(); }

  std::string transcript;

 private:
  std::deque<char> keys_;
};

TEST(SoundSetup, RateKeysGiveTheTimerDivisors) {
  // A divisor of 0 means that the key stands for no rate; C and H count in either case.
  const std::pair<char, uint16_t> cases[] = {
      {'1', 299}, {'2', 150}, {'3', 100}, {'4', 75}, {'5', 60}, {'6', 50}, {'7', 43}, {'8', 38}, {'9', 34},
      {'C', 27},  {'c', 27},  {'H', 19},  {'h', 19}, {'0', 0},  {'A', 0},  {'x', 0},  {'\r', 0}, {' ', 0},
  };
  for (const auto& [key, divisor] : cases) EXPECT_EQ(RateDivisorForKey(key), divisor) << "key " << key;
}

TEST(SoundSetup, SoundBlasterAsksPortAndIrqAndIgnoresOtherKeys) {
  SoundSettings settings;
  // The last key of each piece is the answer, and the question must pass over those before it: x,
  // 9 and 0, then 6 for the device; 0 and 8, then 3 for port 230h; 5, then 2 for IRQ 7; z and 0,
  // then c for the rate.
  ScriptedConsole console(
      "x906"
      "083"
      "52"
      "z0c");
  RunSoundSetup(console, settings);
  EXPECT_TRUE(console.AllKeysTaken());
  EXPECT_EQ(settings.soundDevice, 6);
  EXPECT_EQ(settings.portBase, 0x230);
  EXPECT_EQ(settings.irqNumber, 7);
  EXPECT_EQ(settings.rateDivisor, 27);
  // No question covers the DMA channel, so it has to be 1 without a key.
  EXPECT_EQ(settings.dmaChannel, 1);

  const std::string& t = console.transcript;
  EXPECT_NE(t.find("Select a SoundDevice :\r\n"), std::string::npos);
  EXPECT_NE(t.find("  6 - Soundblaster PRO               * STEREO *\r\n"), std::string::npos);
  EXPECT_NE(t.find("Select Soundblaster port :\r\n  1 - 210h\r\n"), std::string::npos);
  EXPECT_NE(t.find("  7 - 270h\r\n"), std::string::npos);
  EXPECT_NE(t.find("Select Soundblaster IRQ :\r\n  1 - IRQ 5\r\n  2 - IRQ 7\r\n"), std::string::npos);
  // Only the accepted keys come back on the screen.
  EXPECT_NE(t.find("Select:6\r\n"), std::string::npos);
  EXPECT_NE(t.find("Select:3\r\n"), std::string::npos);
  EXPECT_NE(t.find("Select:2\r\n"), std::string::npos);
  EXPECT_NE(t.find("Select:c\r\n"), std::string::npos);
}

TEST(SoundSetup, OtherDevicesGoStraightToTheRate) {
  SoundSettings settings;
  ScriptedConsole console("4H");
  RunSoundSetup(console, settings);
  EXPECT_EQ(settings.soundDevice, 4);
  EXPECT_EQ(settings.rateDivisor, 19);
  // Port and IRQ hold these values without being asked for: the script has just two keys, and a
  // further question would find it empty.
  EXPECT_EQ(settings.portBase, 0x220);
  EXPECT_EQ(settings.irqNumber, 7);
  EXPECT_EQ(console.transcript.find("Soundblaster port"), std::string::npos);
  EXPECT_EQ(console.transcript.find("Soundblaster IRQ"), std::string::npos);
}

TEST(SoundSetup, ScreenLayout) {
  SoundSettings settings;
  ScriptedConsole console("16");
  RunSoundSetup(console, settings);
  const std::string& t = console.transcript;
  // Two heading lines, an empty line, then the device question.
  size_t lineEnd = t.find("\r\n");
  lineEnd = t.find("\r\n", lineEnd + 2);
  // Past the second line end, 24 characters cover the empty line's two and the 22 of the question.
  EXPECT_EQ(t.substr(lineEnd + 2, 24), "\r\nSelect a SoundDevice :");
  EXPECT_NE(t.find("Select Replay-Rate :\r\n  1 - 4000 Hz (for real slow computers)\r\n"), std::string::npos);
  EXPECT_NE(t.find("  6 - 24000 Hz (some 386)               Higher than 20000 works, but does\r\n"
                   "  7 - 28000 Hz (386)                    not sound good on the internal speaker.\r\n"),
            std::string::npos);
  EXPECT_NE(t.find("  C - 44100 Hz (Some 386)\r\n  H - 62799 Hz (Some 386/486)\r\n"), std::string::npos);
  // No line runs into the 80th column, where the screen would wrap it.
  size_t start = 0;
  for (size_t end; (end = t.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LT(end - start, 80u) << t.substr(start, end - start);
  }
}

TEST(DeviceOutput, FollowsTheStoredSettings) {
  struct Case {
    uint16_t device;
    uint16_t divisor;
    int rateHz;
    int channels;
    int sampleBits;
  };
  // The rates fit the PC timer clock divided by the divisor, rounded down: 1,193,180 / 75 gives
  // 15,909. Divisors outside 19 to 299 are held to the nearer end, so 0 gives 62,798 and 9,999
  // gives 3,990.
  const Case cases[] = {
      {1, 75, 15'909, 1, 8},   {2, 299, 3'990, 1, 8}, {3, 27, 44'191, 1, 8},
      {4, 60, 19'886, 1, 6},   {5, 19, 62'798, 2, 8}, {6, 27, 44'191, 2, 8},
      {7, 50, 23'863, 2, 8},   {8, 34, 35'093, 2, 8}, {0, 75, 15'909, 1, 8},  // before any setup
      {6, 0, 62'798, 2, 8},  // a damaged file: held to the setup's range
      {6, 9'999, 3'990, 2, 8},
  };
  for (const Case& c : cases) {
    SoundSettings settings;
    settings.soundDevice = c.device;
    settings.rateDivisor = c.divisor;
    const DeviceOutput out = OutputForSettings(settings);
    EXPECT_EQ(out.format.rateHz, c.rateHz) << c.device << "/" << c.divisor;
    EXPECT_EQ(out.format.channels, c.channels) << c.device;
    EXPECT_EQ(out.sampleBits, c.sampleBits) << c.device;
  }
}

}  // namespace
}  // namespace vk::platform::player
