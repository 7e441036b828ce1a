// The settings file and the first run, headless: what the text screen shows,
// which keys count, and the files left in the program's folder.

#include "main/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "display/chipset_table.h"
#include "support/exit_code.h"
#include "support/file_bytes.h"
#include "support/key_script.h"
#include "support/program_machine.h"
#include "tiny_module.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::Key;
using test::ReadBytes;
using test::WriteBytes;

// Fills a text row of 80 columns exactly.
constexpr char kBanner[] = "- - - - - - - - - - - - - - - VELKOR SETUP #04 - - - - - - - - - - - - - - - - -";
// Accented letters take two bytes in UTF-8, so comparisons use the byte length, sizeof less the
// final zero, and not the number of columns.
constexpr char kQuestion[] = "Akarsz zenét ???? (Szpíkereseknek is !!!!!) (I/N)";
constexpr char kUnpacked[] = "Unpacking MODULES.... OK!";
constexpr char kNoVga[] = "Hová rejtetted el a VGA kártyád? Nem találom!!!";

// A key is its scan code followed by its character; the arrow below has no character and gives 0.
constexpr Key kEnter{0x1C, '\r'};
constexpr Key kEsc{0x01, 0x1B};
constexpr Key kDown{0x50, 0};

// The scan codes of 1 to 9 run on from 0x02, so '6' gives 0x07. Not usable for '0', which would
// come out as 0x01, the code of Esc.
constexpr Key Digit(char c) {
  return {static_cast<uint8_t>(0x02 + (c - '1')), static_cast<uint8_t>(c)};
}

// Returns names without contents, in a set because directory order is unspecified.
std::set<std::string> FolderFiles(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

bool ScreenHolds(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// A program in a folder holding only "VK#04.EXE", with two small modules in
// its archive.
class SettingsTest : public ::testing::Test {
 protected:
  // Both modules must be in the archive before LoadSettings unpacks them. The configuration is a
  // parameter so that a derived fixture can change the hardware.
  explicit SettingsTest(platform::MachineConfig config = {}) : m(config) {
    m.issue.resources.module1 = m.issue.AddPiece(module1);
    m.issue.resources.module2 = m.issue.AddPiece(module2);
  }

  // Also checks that the folder is fresh, so a test that starts more than once must first remove
  // what the last run left.
  Program& Start() {
    Program& program = m.Start();
    EXPECT_EQ(FolderFiles(Folder()), std::set<std::string>{"VK#04.EXE"});
    return program;
  }
  [[nodiscard]] fs::path Folder() const { return m.directory.path; }
  [[nodiscard]] std::vector<uint8_t> Settings() const { return ReadBytes(Folder() / "VELKOR#4.CFG"); }
  void ExpectModulesUnpacked() const {
    EXPECT_EQ(ReadBytes(Folder() / "VELKORM1.MOD"), module1);
    EXPECT_EQ(ReadBytes(Folder() / "VELKORM2.MOD"), module2);
  }

  // Runs LoadSettings; the exit code when it left the program, else -1.
  int LoadSettingsExitCode(Program& program) {
    return test::ExitCodeOf([&] { LoadSettings(program); });
  }

  const std::vector<uint8_t> module1 = test::TinyModule();
  // Has another layout than the first module, so the two files cannot be mistaken for each other
  // in a comparison.
  const std::vector<uint8_t> module2 = test::TinyModule({.layout = test::ModuleLayout::kFifteenInstruments});
  test::ProgramMachine m;
};

// Follows the order question, modules, sound device, port, IRQ, rate, card. Wrong keys are mixed
// in to show that they are ignored. The script keeps the screen as it stood before each key, so
// screens[n] shows what key n answers.
TEST_F(SettingsTest, FirstRunAsksUnpacksSetsUpSoundAndCardAndWritesTheFile) {
  Program& program = Start();
  test::KeyScript keys(m.host, m.machine,
                       {{0x2D, 'x'},
                        kEnter,
                        Digit('1'),
                        {0x17, 'i'},  // the question
                        {0x2E, 'c'},
                        Digit('6'),
                        Digit('2'),
                        Digit('1'),  // device, port, IRQ
                        {0x2D, 'x'},
                        {0x2E, 'c'},  // rate
                        kDown,
                        kDown,
                        kEnter});  // TRIDENT
  LoadSettings(program);
  // A key left over would mean that a question was skipped.
  EXPECT_EQ(keys.KeysLeft(), 0u);

  const std::vector<std::string> question = test::ScreenRows(keys.screens[0]);
  EXPECT_EQ(std::string(kBanner).size(), 80u);
  EXPECT_EQ(question[0], kBanner);
  EXPECT_EQ(question[1], std::string(80, ' '));
  EXPECT_EQ(question[2], std::string(80, ' '));
  EXPECT_EQ(question[3].substr(0, sizeof kQuestion - 1), kQuestion);
  // Screens 1 to 3 follow X, Enter and 1; being equal to the first, they show that none of these
  // answered the question.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(keys.screens[i], keys.screens[0]) << "key " << i << " is ignored";

  const std::vector<std::string> device = test::ScreenRows(keys.screens[4]);
  EXPECT_EQ(device[1].substr(0, sizeof kUnpacked - 1), kUnpacked);
  // Screen 4 is the first after the answer I, and the unpacking line stands above the device list,
  // so the modules are written before any sound question.
  EXPECT_TRUE(ScreenHolds(keys.screens[4], "Select a SoundDevice :"));
  EXPECT_EQ(keys.screens[5], keys.screens[4]) << "C is no device";
  EXPECT_TRUE(ScreenHolds(keys.screens[6], "Select Soundblaster port :"));
  EXPECT_TRUE(ScreenHolds(keys.screens[7], "Select Soundblaster IRQ :"));
  EXPECT_TRUE(ScreenHolds(keys.screens[8], "Select Replay-Rate :"));
  EXPECT_TRUE(ScreenHolds(keys.screens[10], "DETECTED : "));

  // Two Downs and Enter choose entry 2; the entry's index is also the chipset number stored in the
  // file.
  const display::ChipsetEntry& trident = display::kChipsetTable[2];
  // Words are stored low byte first. The rate is kept as a timer divisor: about 1,193,182 / 27
  // gives the 44,191 Hz noted below.
  const std::vector<uint8_t> expected = {
      0x01,
      0x00,  // music wanted
      0x02,  // TRIDENT
      static_cast<uint8_t>(trident.modeWord640x480),
      static_cast<uint8_t>(trident.modeWord640x480 >> 8),
      static_cast<uint8_t>(trident.modeWord640x400),
      static_cast<uint8_t>(trident.modeWord640x400 >> 8),
      static_cast<uint8_t>(trident.modeWord800x600),
      static_cast<uint8_t>(trident.modeWord800x600 >> 8),
      0x00,  // reserved
      27,
      0x00,  // 44,191 Hz
      0x01,
      0x00,  // DMA 1
      0x05,
      0x00,  // IRQ 5
      0x06,
      0x00,  // Soundblaster PRO
  };
  EXPECT_EQ(Settings(), expected);
  ExpectModulesUnpacked();
  EXPECT_EQ(FolderFiles(Folder()),
            (std::set<std::string>{"VK#04.EXE", "VELKOR#4.CFG", "VELKORM1.MOD", "VELKORM2.MOD"}));

  // The answer only allows music; loading the settings does not start it.
  EXPECT_EQ(program.music.musicEnabled, 1);
  EXPECT_EQ(program.music.musicPlaying, 0);
  EXPECT_EQ(program.banks.ChipsetId(), 2);
  EXPECT_EQ(program.banks.ModeWordsInUse().mode640x480, trident.modeWord640x480);
  // The record has no field for the port, so the answer 2, port 220h, is looked up in the player.
  EXPECT_EQ(m.machine.Player().Settings().portBase, 0x220);
}

// Refusing music skips nothing else: the device, rate and card are still asked for. Esc in the
// card list gives VESA.
TEST_F(SettingsTest, AnswerNStillUnpacksAndRunsTheSoundSetupAndNeverPlays) {
  Program& program = Start();
  test::KeyScript keys(m.host, m.machine, {{0x31, 'N'}, Digit('4'), Digit('1'), kEsc});
  LoadSettings(program);
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_TRUE(ScreenHolds(keys.screens[1], kUnpacked));
  // Screen 2 follows the choice of device 4 and must already be past the port question.
  EXPECT_FALSE(ScreenHolds(keys.screens[2], "Soundblaster port")) << "the speaker has no port";

  const display::ChipsetEntry& vesa = display::kChipsetTable[1];
  // The divisor 299 is 0x012B, hence 2B 01. DMA 1 and IRQ 7 are written although the speaker setup
  // never asks for them.
  const std::vector<uint8_t> expected = {
      0x00,
      0x00,
      0x01,  // no music, VESA
      static_cast<uint8_t>(vesa.modeWord640x480),
      static_cast<uint8_t>(vesa.modeWord640x480 >> 8),
      static_cast<uint8_t>(vesa.modeWord640x400),
      static_cast<uint8_t>(vesa.modeWord640x400 >> 8),
      static_cast<uint8_t>(vesa.modeWord800x600),
      static_cast<uint8_t>(vesa.modeWord800x600 >> 8),
      0x00,
      0x2B,
      0x01,  // reserved, divisor 299
      0x01,
      0x00,
      0x07,
      0x00,
      0x04,
      0x00,  // DMA 1, IRQ 7, internal speaker
  };
  EXPECT_EQ(Settings(), expected);
  ExpectModulesUnpacked();

  // Even a direct request to play must do nothing while music is off, so the host never receives
  // an audio source.
  program.music.StartModule("VELKORM1.MOD");
  EXPECT_EQ(program.music.musicPlaying, 0);
  EXPECT_EQ(m.host.audioSource, nullptr);
}

// The file a first run answered I, Soundblaster, 210h, IRQ 7, 62,799 Hz and
// S3 would leave.
const std::vector<uint8_t> kStoredSettings = {0x01, 0x00, 0x10, 0x01, 0x01, 0x01, 0x01, 0x03, 0x01,
                                              0x00, 0x13, 0x00, 0x01, 0x00, 0x07, 0x00, 0x03, 0x00};

TEST_F(SettingsTest, LaterStartsAskNothingAndPrintNothing) {
  Program& program = Start();
  WriteBytes(Folder() / "VELKOR#4.CFG", kStoredSettings);
  WriteBytes(Folder() / "VELKORM1.MOD", module1);
  WriteBytes(Folder() / "VELKORM2.MOD", module2);
  const std::string before = m.machine.TextScreenUtf8();
  test::KeyScript keys(m.host, m.machine);  // any wait for a key fails the test
  // Set to 1 beforehand, so that the 0 expected below proves LoadSettings clears it.
  program.music.musicPlaying = 1;
  LoadSettings(program);

  EXPECT_EQ(m.machine.TextScreenUtf8(), before);
  EXPECT_EQ(m.messages.str(), "");
  EXPECT_EQ(program.music.musicEnabled, 1);
  EXPECT_EQ(program.music.musicPlaying, 0);
  // Bytes 10 and 11 hold 13 00, which is 19.
  EXPECT_EQ(program.music.rateDivisor, 19);
  EXPECT_EQ(program.music.irqNumber, 7);
  EXPECT_EQ(program.music.soundDevice, 3);
  EXPECT_EQ(program.banks.ChipsetId(), 16);
  // Bytes 7 and 8 are 03 01, read low byte first as 0x0103.
  EXPECT_EQ(program.banks.ModeWordsInUse().mode800x600, 0x0103);
  EXPECT_EQ(Settings(), kStoredSettings) << "never written again";
}

// The first module exists but holds three wrong bytes and the second is absent. Both must end up
// whole, so the one that is there is overwritten too, and the settings stay as they were.
TEST_F(SettingsTest, AMissingModuleUnpacksBothAgainWithoutQuestions) {
  Program& program = Start();
  WriteBytes(Folder() / "VELKOR#4.CFG", kStoredSettings);
  WriteBytes(Folder() / "VELKORM1.MOD", {1, 2, 3});
  test::KeyScript keys(m.host, m.machine);
  LoadSettings(program);
  EXPECT_TRUE(ScreenHolds(m.machine.TextScreenUtf8(), kUnpacked));
  // The line goes to the program's message output as well as to the text screen.
  EXPECT_NE(m.messages.str().find(kUnpacked), std::string::npos);
  ExpectModulesUnpacked();
  EXPECT_EQ(Settings(), kStoredSettings);
}

// Three files are refused: one byte short of 18, empty, and of the right length with chipset
// number 22. Each must lead to the full list of questions and a new file.
TEST_F(SettingsTest, ASettingsFileThatCannotBeARecordRunsTheSetupAgain) {
  std::vector<uint8_t> unknownChipset = kStoredSettings;
  unknownChipset[2] = 22;
  const std::vector<std::vector<uint8_t>> files = {
      {kStoredSettings.begin(), kStoredSettings.begin() + 17},
      {},
      unknownChipset,
  };
  for (const std::vector<uint8_t>& file : files) {
    // A new machine for each file, because the setup leaves modules and settings behind in its
    // folder.
    test::ProgramMachine machine;
    machine.issue.resources.module1 = machine.issue.AddPiece(module1);
    machine.issue.resources.module2 = machine.issue.AddPiece(module2);
    Program& program = machine.Start();
    WriteBytes(machine.directory.path / "VELKOR#4.CFG", file);
    test::KeyScript keys(machine.host, machine.machine, {{0x17, 'I'}, Digit('1'), Digit('9'), kEnter});
    LoadSettings(program);
    // Uses at() so that a setup which asked nothing fails the test with an exception instead of
    // reading past the end.
    EXPECT_EQ(test::ScreenRows(keys.screens.at(0))[0], kBanner) << file.size();
    const std::vector<uint8_t> settings = ReadBytes(machine.directory.path / "VELKOR#4.CFG");
    // Must hold before the fixed indexes below are read.
    ASSERT_EQ(settings.size(), 18u);
    EXPECT_EQ(settings[2], 1) << "VESA";
    EXPECT_EQ(settings[10], 34) << "36,000 Hz";
    EXPECT_EQ(settings[16], 1) << "Covox in LPT1";
  }
}

// The modules are unpacked from the program's own file. With that gone, the run stops right after
// the question, which is why one key is enough, and no partly written module may stay behind.
TEST_F(SettingsTest, WithoutItsOwnFileTheFirstRunEndsWithAMessageAndNoSettings) {
  Program& program = Start();
  fs::remove(Folder() / "VK#04.EXE");
  test::KeyScript keys(m.host, m.machine, {{0x17, 'i'}});
  EXPECT_EQ(LoadSettingsExitCode(program), kFailureExitCode);
  EXPECT_TRUE(FolderFiles(Folder()).empty());
}

// The settings are written last, so both modules are already in the folder when the failure comes.
// The message tells a file that cannot be written from one that cannot be created.
TEST_F(SettingsTest, ASettingsFileThatCannotBeWrittenEndsTheRunWithAMessageNamingWhy) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* message;
  } cases[] = {
      {"a folder", [](const fs::path& file) { fs::create_directory(file); },
       "VK#04: cannot write VELKOR#4.CFG: access denied"},
      {"a read-only file too short to be one",
       [](const fs::path& file) {
         // The bytes go in first, as the file takes no more once it is read-only.
         WriteBytes(file, {1, 2, 3});
         fs::permissions(file, fs::perms::owner_read);
       },
       "VK#04: cannot create VELKOR#4.CFG: access denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the last case's text, which could otherwise satisfy the search below.
    m.messages.str("");
    Program& program = Start();
    const fs::path file = Folder() / "VELKOR#4.CFG";
    c.make(file);
    // The failed run must leave a folder a folder and a file a file.
    const auto before = fs::status(file).type();
    test::KeyScript keys(m.host, m.machine, {{0x17, 'i'}, Digit('1'), Digit('4'), kEnter});
    EXPECT_EQ(LoadSettingsExitCode(program), kFailureExitCode);
    EXPECT_NE(m.messages.str().find(c.message), std::string::npos) << m.messages.str();
    EXPECT_EQ(fs::status(file).type(), before);
    EXPECT_EQ(FolderFiles(Folder()),
              (std::set<std::string>{"VK#04.EXE", "VELKOR#4.CFG", "VELKORM1.MOD", "VELKORM2.MOD"}));
    // Gives the rights back so that the file can be deleted before the next case.
    fs::permissions(file, fs::perms::owner_all);
    // The names are a copy in a set, so deleting entries does not disturb a directory iterator.
    // remove_all also handles the case where the settings name is a folder.
    for (const auto& name : FolderFiles(Folder())) {
      if (name != "VK#04.EXE") fs::remove_all(Folder() / name);
    }
  }
}

class NoVgaTest : public SettingsTest {
 protected:
  NoVgaTest() : SettingsTest({.vgaPresent = false}) {}
};

// Covers a later start and a first run on the same machine. With settings present, the run ends
// without a key and before the missing modules are unpacked.
TEST_F(NoVgaTest, EveryStartEndsWithTheMessageAndExitCodeOne) {
  Program& program = Start();
  WriteBytes(Folder() / "VELKOR#4.CFG", kStoredSettings);
  test::KeyScript later(m.host, m.machine);
  EXPECT_EQ(LoadSettingsExitCode(program), 1);
  EXPECT_TRUE(ScreenHolds(m.machine.TextScreenUtf8(), kNoVga));
  EXPECT_NE(m.messages.str().find(kNoVga), std::string::npos);
  EXPECT_FALSE(fs::exists(Folder() / "VELKORM1.MOD")) << "the check comes before the modules";

  fs::remove(Folder() / "VELKOR#4.CFG");
  // Answers the question, device and rate but has no key for the card list: the run must end
  // before it, and without writing settings.
  test::KeyScript first(m.host, m.machine, {{0x17, 'i'}, Digit('1'), Digit('4')});
  EXPECT_EQ(LoadSettingsExitCode(program), 1);
  EXPECT_EQ(first.KeysLeft(), 0u);
  EXPECT_TRUE(ScreenHolds(m.machine.TextScreenUtf8(), kNoVga));
  EXPECT_FALSE(fs::exists(Folder() / "VELKOR#4.CFG"));
}

}  // namespace
}  // namespace vk
