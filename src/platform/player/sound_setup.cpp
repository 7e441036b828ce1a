/*
 * Runs the setup dialogue on a SetupConsole and writes each answer into the SoundSettings as it is
 * given. Questions are asked in a fixed order, with port and IRQ only for the two Sound Blaster
 * devices. Select handles the numbered lists, while the replay rate has its own loop because its
 * keys include letters. Both loops wait until a valid key arrives, so the dialogue cannot be
 * cancelled.
 */
#include "platform/player/sound_setup.h"

#include <array>
#include <string>

namespace vk::platform::player {

namespace {

constexpr std::string_view kNewLine = "\r\n";
constexpr std::string_view kHeading =
    "VPC Module Player, version 1.0\r\n"
    "Virtual PC edition: plays through the host's sound\r\n";

// The order is part of the settings: the stored device number is the position here counted from 1,
// and OutputForSettings relies on 4 being the speaker and 5 to 8 the stereo devices.
constexpr std::array<std::string_view, 8> kDevices = {
    "Soundplayer / Covox speechthing in LPT1",
    "Soundplayer / Covox speechthing in LPT2",
    "Soundblaster",
    "Internal Speaker",
    "Soundplayers in LPT1 and LPT2  * STEREO *",
    "Soundblaster PRO               * STEREO *",
    "Stereo-Soundplayer in LPT1     * STEREO *",
    "Stereo-Soundplayer in LPT2     * STEREO *",
};
constexpr uint16_t kSoundBlaster = 3;
constexpr uint16_t kSoundBlasterPro = 6;

constexpr uint16_t kPortBaseStart = 0x200;
constexpr uint16_t kPortStep = 0x10;
constexpr int kPortChoices = 7;
constexpr std::array<uint16_t, 2> kIrqLines = {5, 7};

struct RateChoice {
  char key;
  std::string_view label;
  std::string_view note;  // printed beside the choice
};
constexpr std::array<RateChoice, 11> kRates = {{
    {'1', "4000 Hz (for real slow computers)", ""},
    {'2', "8000 Hz (286)", ""},
    {'3', "12000 Hz (286)", ""},
    {'4', "16000 Hz (some 286)", ""},
    {'5', "20000 Hz (some 286)", ""},
    {'6', "24000 Hz (some 386)", "Higher than 20000 works, but does"},
    {'7', "28000 Hz (386)", "not sound good on the internal speaker."},
    {'8', "32000 Hz (386)", ""},
    {'9', "36000 Hz (Some 386)", ""},
    {'C', "44100 Hz (Some 386)", ""},
    {'H', "62799 Hz (Some 386/486)", ""},
}};
constexpr size_t kNoteColumn = 40;

constexpr uint16_t kDivisor44100Hz = 27;
constexpr uint16_t kDivisor62799Hz = 19;
constexpr int kTimerTicksPerStep = 1192;  // the setup's own rounding of 1,193,180 / 1,000

void PrintChoice(SetupConsole& console, char key, std::string_view label, std::string_view note = {}) {
  std::string line = "  ";
  line += key;
  line += " - ";
  line += label;
  if (!note.empty()) {
    // Pads to the note column. resize would also cut a longer line, so a label with a note must
    // stay within 34 characters after the 6-character prefix.
    line.resize(kNoteColumn, ' ');
    line += note;
  }
  line += kNewLine;
  console.Print(line);
}

// Waits for a key from `first` to `first + count - 1` and echoes it.
int Select(SetupConsole& console, char first, int count) {
  console.Print("Select:");
  for (;;) {
    const char key = console.ReadKey();
    // Other keys are dropped without an echo. The result counts from 1, so with first = '1' the
    // key '3' returns 3.
    if (key >= first && key < first + count) {
      console.Print(std::string(1, key) + std::string(kNewLine) + std::string(kNewLine));
      return key - first + 1;
    }
  }
}

}  // namespace

uint16_t RateDivisorForKey(char key) {
  // Integer division, then one added: key '5' gives 1192 / 20 + 1 = 60, which is 19,886 Hz for the
  // 20,000 on the label. Key '1' gives 299, the slowest divisor OutputForSettings accepts.
  if (key >= '1' && key <= '9') return static_cast<uint16_t>(kTimerTicksPerStep / (4 * (key - '0')) + 1);
  if (key == 'C' || key == 'c') return kDivisor44100Hz;
  if (key == 'H' || key == 'h') return kDivisor62799Hz;
  return 0;
}

void RunSoundSetup(SetupConsole& console, SoundSettings& settings) {
  console.Print(kHeading);
  console.Print(kNewLine);

  console.Print("Select a SoundDevice :\r\n");
  for (size_t i = 0; i < kDevices.size(); ++i) PrintChoice(console, static_cast<char>('1' + i), kDevices[i]);
  settings.soundDevice = static_cast<uint16_t>(Select(console, '1', static_cast<int>(kDevices.size())));

  // For the other devices the port and IRQ keep the values they had.
  if (settings.soundDevice == kSoundBlaster || settings.soundDevice == kSoundBlasterPro) {
    console.Print("Select Soundblaster port :\r\n");
    for (int i = 1; i <= kPortChoices; ++i) {
      const char digit = static_cast<char>('0' + i);
      // The array has no terminating zero, so the view below is built with an explicit size.
      const char label[] = {'2', digit, '0', 'h'};
      PrintChoice(console, digit, std::string_view(label, sizeof label));
    }
    const int port = Select(console, '1', kPortChoices);
    // Key '2' gives 200h + 2 * 10h = 220h, matching the label printed for it.
    settings.portBase = static_cast<uint16_t>(kPortBaseStart + kPortStep * port);

    console.Print("Select Soundblaster IRQ :\r\n");
    for (size_t i = 0; i < kIrqLines.size(); ++i) {
      PrintChoice(console, static_cast<char>('1' + i), "IRQ " + std::to_string(kIrqLines[i]));
    }
    // Select counts from 1 and the array from 0, hence the subtraction: the second choice stores
    // IRQ 7.
    settings.irqNumber =
        kIrqLines[static_cast<size_t>(Select(console, '1', static_cast<int>(kIrqLines.size())) - 1)];
  }

  console.Print("Select Replay-Rate :\r\n");
  for (const RateChoice& rate : kRates) PrintChoice(console, rate.key, rate.label, rate.note);
  console.Print("Select:");
  for (;;) {
    const char key = console.ReadKey();
    const uint16_t divisor = RateDivisorForKey(key);
    if (divisor != 0) {
      console.Print(std::string(1, key) + std::string(kNewLine));
      settings.rateDivisor = divisor;
      return;
    }
  }
}

}  // namespace vk::platform::player
