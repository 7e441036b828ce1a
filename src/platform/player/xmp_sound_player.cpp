/*
 * Connects the program's player operations to ModulePlayer, going through the machine's DOS and
 * BIOS calls for files, screen and keyboard. SoundSetup fills the settings, InitDevice turns them
 * into an output format, LoadModule reads the file, and StartPlayback opens the host's audio on
 * the module. Changed settings are not heard until InitDevice and then StartPlayback have run.
 */
#include "platform/player/xmp_sound_player.h"

#include <string>
#include <vector>

#include "platform/player/sound_setup.h"

namespace vk::platform::player {

namespace {

constexpr uint16_t kDosPrintString = 0x0900;
constexpr uint16_t kDosOpenForReading = 0x3D00;
constexpr uint16_t kDosClose = 0x3E00;
constexpr uint16_t kDosRead = 0x3F00;
constexpr uint16_t kKeyboardReadKey = 0x0000;
constexpr uint16_t kReadChunkBytes = 0x8000;

// The kit took module memory from DOS: no module is larger than what
// conventional memory could hold.
constexpr size_t kLargestModuleBytes = kConventionalBytes;

class PcConsole final : public SetupConsole {
 public:
  explicit PcConsole(Pc& pc) : pc_(pc) {}

  void Print(std::string_view text) override {
    std::string dollarEnded(text);
    // DOS function 09h prints up to a '$', so the text itself must not contain one.
    dollarEnded += '$';
    Registers r;
    r.ax = kDosPrintString;
    r.dsdx = reinterpret_cast<const uint8_t*>(dollarEnded.data());
    pc_.Dos(r);
  }

  char ReadKey() override {
    Registers r;
    r.ax = kKeyboardReadKey;
    pc_.KeyboardBios(r);
    // Keys without a character, such as the function keys, give 0 here, which the setup loops
    // ignore.
    return static_cast<char>(r.al());
  }

 private:
  Pc& pc_;
};

}  // namespace

XmpSoundPlayer::XmpSoundPlayer(Pc& pc, Host& host) : pc_(pc), host_(host) {}

XmpSoundPlayer::~XmpSoundPlayer() {
  // Runs before the members are destroyed, so the audio is closed while module_ still exists.
  if (audioOpen_) host_.CloseAudio();
}

void XmpSoundPlayer::SoundSetup() {
  PcConsole console(pc_);
  RunSoundSetup(console, settings_);
}

void XmpSoundPlayer::InitDevice() {
  output_ = OutputForSettings(settings_);
}

bool XmpSoundPlayer::LoadModule(const char* fileName) {
  // The old module goes first, so a failed load leaves none.
  module_.Free();
  std::string name(fileName);
  Registers r;
  r.ax = kDosOpenForReading;
  r.dsdx = reinterpret_cast<const uint8_t*>(name.data());
  pc_.Dos(r);
  if (r.carry) return false;
  const uint16_t handle = r.ax;

  std::vector<uint8_t> bytes;
  bool fits = true;
  for (;;) {
    const size_t at = bytes.size();
    // Grows by a full chunk for DOS to fill, then shrinks to the bytes that arrived; a read of 0
    // bytes ends the file.
    bytes.resize(at + kReadChunkBytes);
    r = Registers{};
    r.ax = kDosRead;
    r.bx = handle;
    r.cx = kReadChunkBytes;
    r.dsdxBuffer = bytes.data() + at;
    pc_.Dos(r);
    const size_t got = r.carry ? 0 : r.ax;
    bytes.resize(at + got);
    if (got == 0) break;
    if (bytes.size() > kLargestModuleBytes) {
      fits = false;
      break;
    }
  }
  r = Registers{};
  r.ax = kDosClose;
  r.bx = handle;
  pc_.Dos(r);
  return fits && module_.Load(bytes);
}

void XmpSoundPlayer::StartPlayback() {
  StopPlayback();
  module_.Start(output_);
  // Without a module, or when libxmp refuses to start, the audio stays closed.
  if (!module_.Playing()) return;
  host_.OpenAudio(output_.format, module_);
  audioOpen_ = true;
}

void XmpSoundPlayer::StopPlayback() {
  if (audioOpen_) {
    host_.CloseAudio();
    audioOpen_ = false;
  }
  module_.Stop();
}

void XmpSoundPlayer::FreeModule() {
  // Does not close the audio; if it is open, Render supplies silence from here on.
  module_.Free();
}

}  // namespace vk::platform::player
