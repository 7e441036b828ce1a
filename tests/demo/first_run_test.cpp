// The built magazine as a user meets it: the first start in a folder that
// holds only "VK#04.EXE", run headless with a script, checked on its text
// screens, its files and the sound it made; then the later starts.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/player/device_output.h"
#include "platform/player/module_player.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using vk::test::ReadBytes;
using vk::test::ReadText;

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(screen.substr(start, end - start));
  }
  return rows;
}

struct Wav {
  int rateHz = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  [[nodiscard]] size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// A 16-bit PCM file as the headless host writes it: the canonical 44-byte header.
Wav ReadWav(const fs::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  Wav wav;
  if (bytes.size() < 44) return wav;
  auto word = [&](size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
  wav.channels = word(22);
  wav.rateHz = word(24) | (word(26) << 16);
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(word(at)));
  return wav;
}

// The loudest sample of frames [from, to).
int Peak(const Wav& wav, size_t from, size_t to) {
  int peak = 0;
  to = std::min(to, wav.Frames());
  for (size_t i = from * wav.channels; i < to * wav.channels; ++i)
    peak = std::max(peak, std::abs(int{wav.samples[i]}));
  return peak;
}

// The first frame from which `wav` holds `expected` exactly, or npos.
size_t Find(const Wav& wav, const std::vector<int16_t>& expected) {
  const auto at = std::search(wav.samples.begin(), wav.samples.end(), expected.begin(), expected.end());
  if (at == wav.samples.end()) return std::string::npos;
  return static_cast<size_t>(at - wav.samples.begin()) / wav.channels;
}

class FirstRun : public ::testing::Test {
 protected:
  FirstRun() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("vk-first-run-" + std::to_string(random()));
    fs::create_directories(Folder());
    fs::create_directories(Snapshots());
    fs::copy_file(fs::path(VK_DEMO_FOLDER) / "VK#04.EXE", Folder() / "VK#04.EXE");
  }
  ~FirstRun() override { fs::remove_all(root_); }

  [[nodiscard]] fs::path Folder() const { return root_ / "magazine"; }
  [[nodiscard]] fs::path Snapshots() const { return root_ / "snapshots"; }
  [[nodiscard]] fs::path WavFile() const { return root_ / "sound.wav"; }
  [[nodiscard]] std::string Screen(const char* snapshot) const {
    return ReadText(Snapshots() / (std::string(snapshot) + ".txt"));
  }
  [[nodiscard]] std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) names.insert(entry.path().filename().string());
    return names;
  }

  // Runs the magazine in its folder on `script`; its exit code, and what it
  // wrote to standard error in `errors`.
  int Run(const std::string& script, const std::string& options = "") {
    const fs::path scriptFile = root_ / "script.vks";
    std::ofstream(scriptFile) << script;
    const fs::path errorFile = root_ / "errors.txt";
    const std::string command = "cd '" + Folder().string() + "' && ./'VK#04.EXE' --headless --script '" +
                                scriptFile.string() + "' --snapshots '" + Snapshots().string() + "' --wav '" +
                                WavFile().string() + "' " + options + " 2>'" + errorFile.string() + "'";
    const int status = std::system(command.c_str());
    errors = ReadText(errorFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string errors;

 private:
  fs::path root_;
};

const fs::path kDemoMusic = VK_DEMO_MUSIC_DIR;
constexpr char kBanner[] = "- - - - - - - - - - - - - - - VELKOR SETUP #04 - - - - - - - - - - - - - - - - -";

// The setup answered I, Soundblaster PRO, 220h, IRQ 5, 44,100 Hz; the card
// list walked (Up on row 0, into TSENG, Down held on BACK, back) and VESA
// taken; the opening picture cut short by a held button, the title left
// with Enter; then module 2 from the music menu, and the window closed while
// it plays.
constexpr char kFirstRunScript[] = R"(wait 3
snapshot question
key x
key enter
key 1
wait 3
snapshot ignored
key i
wait 3
snapshot device
key 6
wait 3
key 2
wait 3
key 1
wait 3
key c
wait 3
snapshot chipset
key up
key down
key down
key down
key enter
wait 3
snapshot tseng
key down
key down
key down
key enter
wait 3
snapshot back
key enter
wait 60
down left
wait 30
up left
wait 300
key enter
wait 300
click left 397 440
wait 300
click left 100 280
wait 300
click left 400 450
wait 300
)";

TEST_F(FirstRun, AsksUnpacksSetsUpAndPlaysModule1ThenModule2) {
  ASSERT_EQ(Run(kFirstRunScript), 0) << errors;

  const std::vector<std::string> question = Rows(Screen("question"));
  ASSERT_EQ(question.size(), 25u);
  EXPECT_EQ(question[0], kBanner);
  EXPECT_EQ(question[0].size(), 80u);
  EXPECT_TRUE(question[3].starts_with("Akarsz zenét ???? (Szpíkereseknek is !!!!!) (I/N) ")) << question[3];
  EXPECT_EQ(Screen("ignored"), Screen("question")) << "x, Enter and 1 are no answer";
  EXPECT_NE(Screen("device").find("Unpacking MODULES.... OK!"), std::string::npos);
  EXPECT_NE(Screen("device").find("Select a SoundDevice :"), std::string::npos);
  EXPECT_EQ(Rows(Screen("tseng"))[0].substr(0, 23), "          TSENG ET-3000");
  EXPECT_EQ(Screen("tseng").find("DETECTED"), std::string::npos);
  EXPECT_EQ(Rows(Screen("back")), Rows(Screen("chipset"))) << "BACK shows the list and the detection again";

  EXPECT_EQ(Files(), (std::set<std::string>{"VK#04.EXE", "VELKOR#4.CFG", "VELKORM1.MOD", "VELKORM2.MOD"}));
  const std::vector<uint8_t> settings = ReadBytes(Folder() / "VELKOR#4.CFG");
  const std::vector<uint8_t> expected = {0x01, 0x00, 0x01, 0x02, 0x4F, 0x02, 0x4F, 0x02, 0x4F,
                                         0x00, 0x1B, 0x00, 0x01, 0x00, 0x05, 0x00, 0x06, 0x00};
  EXPECT_EQ(settings, expected);
  EXPECT_EQ(ReadBytes(Folder() / "VELKORM1.MOD"), ReadBytes(kDemoMusic / "VELKORM1.MOD"));
  EXPECT_EQ(ReadBytes(Folder() / "VELKORM2.MOD"), ReadBytes(kDemoMusic / "VELKORM2.MOD"));

  // The sound: from module 1's start in the menu until the end of the run.
  const Wav wav = ReadWav(WavFile());
  EXPECT_EQ(wav.rateHz, 44'191);
  ASSERT_EQ(wav.channels, 2);
  const size_t second = 44'191;
  EXPECT_GT(Peak(wav, 0, second / 2), 2'000) << "module 1 plays behind the menu";

  // Module 2 from its first sample at full volume, as a player of its own
  // plays it, and module 1 faded out before it.
  vk::platform::player::ModulePlayer reference;
  const std::vector<uint8_t> module2 = ReadBytes(kDemoMusic / "VELKORM2.MOD");
  ASSERT_TRUE(reference.Load(module2));
  vk::platform::SoundSettings stored;
  stored.rateDivisor = 27;
  stored.soundDevice = 6;
  reference.Start(vk::platform::player::OutputForSettings(stored));
  std::vector<int16_t> module2Start(second * 2);
  reference.Render(module2Start.data(), second);
  const size_t switchAt = Find(wav, module2Start);
  ASSERT_NE(switchAt, std::string::npos) << "module 2 from its start";
  ASSERT_GT(switchAt, 2 * second);
  EXPECT_GT(Peak(wav, switchAt - 2 * second, switchAt - second), 2'000) << "module 1 before the fade";
  EXPECT_LT(Peak(wav, switchAt - second / 20, switchAt), 1'000) << "module 1 faded to silence";

  // Closing the window fades the music out before the program ends.
  EXPECT_GT(wav.Frames(), switchAt + 3 * second);
  const size_t end = wav.Frames();
  EXPECT_LT(8 * Peak(wav, end - second / 20, end), Peak(wav, end - 3 * second, end - 2 * second));
}

TEST_F(FirstRun, LaterStartsAskNothingAndUnpackAMissingModuleAgain) {
  ASSERT_EQ(Run("wait 3\nkey n\nwait 3\nkey 4\nwait 3\nkey 5\nwait 3\nkey esc\nwait 100\n"), 0) << errors;
  const std::vector<uint8_t> settings = ReadBytes(Folder() / "VELKOR#4.CFG");
  ASSERT_EQ(settings.size(), 18u);
  EXPECT_EQ(settings[0], 0) << "no music";
  EXPECT_EQ(settings[9], 0);
  EXPECT_EQ(settings[16], 4);
  EXPECT_EQ(ReadWav(WavFile()).Frames(), 0u) << "with no music nothing ever plays";

  ASSERT_EQ(Run("wait 30\nsnapshot later\nwait 100\n"), 0) << errors;
  // The extended-memory set-up's blanks are all that is printed.
  EXPECT_EQ(errors.find_first_not_of(" \r\n"), std::string::npos) << errors;
  EXPECT_EQ(ReadBytes(Folder() / "VELKOR#4.CFG"), settings);

  fs::remove(Folder() / "VELKORM2.MOD");
  std::ofstream(Folder() / "VELKORM1.MOD") << "damaged";
  ASSERT_EQ(Run("wait 100\n"), 0) << errors;
  EXPECT_NE(errors.find("Unpacking MODULES.... OK!"), std::string::npos) << errors;
  EXPECT_EQ(ReadBytes(Folder() / "VELKORM1.MOD"), ReadBytes(kDemoMusic / "VELKORM1.MOD"));
  EXPECT_EQ(ReadBytes(Folder() / "VELKORM2.MOD"), ReadBytes(kDemoMusic / "VELKORM2.MOD"));
  EXPECT_EQ(ReadBytes(Folder() / "VELKOR#4.CFG"), settings);
}

TEST_F(FirstRun, WithoutAVgaEveryStartEndsWithTheMessageAndExitCode1) {
  EXPECT_EQ(Run("wait 3\nkey i\nwait 3\nkey 1\nwait 3\nkey 1\nwait 30\n", "--no-vga"), 1);
  EXPECT_NE(errors.find("Hová rejtetted el a VGA kártyád? Nem találom!!!"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(Folder() / "VELKOR#4.CFG"));
}

}  // namespace
